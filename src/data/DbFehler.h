#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace korvella::data {

// Error numbers the windows and services test; both engines map their native codes to these.
namespace fehlernr {
constexpr int KeinAktuellerDatensatz = 3021;
constexpr int DoppelterSchluessel = 3022;
constexpr int DateiNichtGefunden = 3024;
constexpr int UngueltigesKennwort = 3031; // wrong password or not a database file
constexpr int VerbindungFehlgeschlagen = 3151;
constexpr int DatensatzReferenziert = 3200;
constexpr int BeziehungVerbietet = 3201;
constexpr int Gesperrt = 3260; // file or row locked by another workstation
constexpr int NurLesen = 3027; // database opened read-only
constexpr int ObjektGeschlossen = 3704;
constexpr int Allgemein = 3146; // any other engine failure
constexpr int UpdateOhneAddNewEdit = 3020;
constexpr int ZuWenigeParameter = 3061;
constexpr int DatensatzGeloescht = 3167;
constexpr int KeinZugriff = 3051; // file exists but cannot be opened (rights, in use)
constexpr int FeldErforderlich = 3314; // a required column was left empty
constexpr int DateiBeschaedigt = 3343;
constexpr int UnbekannterName = 3265; // no such column, table or stored query
constexpr int DatentraegerFehler = 3043; // disk or network error while reading or writing
constexpr int DatentraegerVoll = 3035; // no space left for the database
} // namespace fehlernr

// What the engine itself said: its own code (the embedded engine's extended result code, 0
// when there is none), the server's SQLSTATE, and its message as it stands (English).
struct EngineFehler {
    int code = 0;
    QByteArray sqlState;
    QString text;
};

// A failed database operation. `nummer` is one of fehlernr; `text` the message for the user
// (German); `vorgang` and `tabelle` the context it happened in; `engine` what the engine said,
// for the error log.
class DbFehler : public std::runtime_error {
public:
    DbFehler(int nummer, const QString& text, const QString& vorgang = {}, const QString& tabelle = {},
        EngineFehler engine = {});

    int nummer() const { return m_nummer; }
    const QString& text() const { return m_text; }
    const QString& vorgang() const { return m_vorgang; }
    const QString& tabelle() const { return m_tabelle; }
    int nativerCode() const { return m_engine.code; }
    const QByteArray& sqlState() const { return m_engine.sqlState; }
    // The engine's own message; empty when the adapter raised the error itself.
    const QString& engineText() const { return m_engine.text; }
    // The user's text followed by the engine's own words where they differ, for the error log.
    QString protokollText() const;

private:
    int m_nummer;
    QString m_text;
    QString m_vorgang;
    QString m_tabelle;
    EngineFehler m_engine;
};

// The German message for a failure the engine reports in its own (English) words, by the
// adapter's error number and the engine's codes; empty when the engine's text is meant for the
// user as it stands (rules raised by the schema's own triggers, constraint texts).
QString deutscherText(int nummer, const EngineFehler& engine);

} // namespace korvella::data
