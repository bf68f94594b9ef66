/*
 * Builds the what() text of DbFehler and its text for the error log, and picks German user
 * messages for engine failures by error number or by the engine's codes.
 */
#include "DbFehler.h"

namespace korvella::data {

// what() reads "<nummer>: <text>", converted to a std::string.
DbFehler::DbFehler(int nummer, const QString& text, const QString& vorgang, const QString& tabelle, EngineFehler engine)
    : std::runtime_error(QStringLiteral("%1: %2").arg(nummer).arg(text).toStdString())
    , m_nummer(nummer)
    , m_text(text)
    , m_vorgang(vorgang)
    , m_tabelle(tabelle)
    , m_engine(std::move(engine))
{
}

// The user's text stands alone when the engine said nothing or said the same. Otherwise the
// engine's words are appended, labelled with the SQLSTATE when there is one, else with a nonzero
// native code, else with no code at all.
QString DbFehler::protokollText() const
{
    if (m_engine.text.isEmpty() || m_engine.text == m_text)
        return m_text;
    QString code;
    if (!m_engine.sqlState.isEmpty())
        code = QString::fromLatin1(m_engine.sqlState);
    else if (m_engine.code != 0)
        code = QString::number(m_engine.code);
    return code.isEmpty() ? QStringLiteral("%1 (Datenbank: %2)").arg(m_text, m_engine.text)
                          : QStringLiteral("%1 (Datenbank %2: %3)").arg(m_text, code, m_engine.text);
}

// A known adapter number decides the message whatever the engine's codes are. Only for other
// numbers are the codes checked. An empty result tells the caller to use the engine's own text.
QString deutscherText(int nummer, const EngineFehler& engine)
{
    switch (nummer) {
    case fehlernr::Gesperrt:
        return QStringLiteral("Die Daten werden gerade an einem anderen Arbeitsplatz geändert. "
                              "Bitte versuchen Sie es in einem Moment noch einmal.");
    case fehlernr::NurLesen:
        return QStringLiteral("Die Datenbank ist schreibgeschützt; die Änderung kann nicht gespeichert werden.");
    case fehlernr::DatentraegerFehler:
        return QStringLiteral("Beim Lesen oder Schreiben der Datenbank ist ein Fehler des Datenträgers aufgetreten.");
    case fehlernr::DatentraegerVoll:
        return QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei; die Änderung wurde nicht gespeichert.");
    case fehlernr::DateiBeschaedigt:
        return QStringLiteral("Die Datenbankdatei ist beschädigt.");
    case fehlernr::UngueltigesKennwort:
        return QStringLiteral("Das Datenbankkennwort ist falsch, oder die Datei ist keine Korvella-Datenbank.");
    case fehlernr::KeinZugriff:
        return QStringLiteral("Die Datenbankdatei kann nicht geöffnet werden: Es fehlen Rechte, "
                              "oder sie wird anderweitig benutzt.");
    case fehlernr::VerbindungFehlgeschlagen:
        return QStringLiteral("Die Verbindung zum Datenbankserver ist unterbrochen.");
    default:
        break;
    }
    // Failures of the engine itself that carry no number of their own.
    const int primaer = engine.code & 0xff;
    if (primaer == 7 || engine.sqlState == "53200") // out of memory
        return QStringLiteral("Für die Datenbankoperation ist nicht genug Arbeitsspeicher frei.");
    if (primaer == 9 || engine.sqlState == "57014") // interrupted, cancelled
        return QStringLiteral("Die Datenbankoperation wurde abgebrochen.");
    return {};
}

} // namespace korvella::data
