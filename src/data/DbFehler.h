#pragma once

#include <QString>

#include <stdexcept>

namespace korvella::data {

// Error numbers the windows and services test; both engines map their native codes to these.
namespace fehlernr {
constexpr int KeinAktuellerDatensatz = 3021;
constexpr int DoppelterSchluessel = 3022;
constexpr int DateiNichtGefunden = 3024;
constexpr int UngueltigesKennwort = 3031;   // wrong password or not a database file
constexpr int VerbindungFehlgeschlagen = 3151;
constexpr int DatensatzReferenziert = 3200;
constexpr int BeziehungVerbietet = 3201;
constexpr int Gesperrt = 3260;              // file or row locked by another workstation
constexpr int NurLesen = 3027;              // database opened read-only
constexpr int ObjektGeschlossen = 3704;
constexpr int Allgemein = 3146;             // any other engine failure
constexpr int UpdateOhneAddNewEdit = 3020;
constexpr int ZuWenigeParameter = 3061;
constexpr int DatensatzGeloescht = 3167;
constexpr int KeinZugriff = 3051;           // file exists but cannot be opened (rights, in use)
constexpr int FeldErforderlich = 3314;      // a required column was left empty
constexpr int DateiBeschaedigt = 3343;
constexpr int UnbekannterName = 3265;       // no such column, table or stored query
} // namespace fehlernr

// A failed database operation. `nummer` is one of fehlernr; `text` the engine's own message;
// `vorgang` and `tabelle` the context it happened in.
class DbFehler : public std::runtime_error {
public:
    DbFehler(int nummer, const QString& text, const QString& vorgang = {}, const QString& tabelle = {});

    int nummer() const { return m_nummer; }
    const QString& text() const { return m_text; }
    const QString& vorgang() const { return m_vorgang; }
    const QString& tabelle() const { return m_tabelle; }

private:
    int m_nummer;
    QString m_text;
    QString m_vorgang;
    QString m_tabelle;
};

} // namespace korvella::data
