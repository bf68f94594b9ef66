/*
 * Turns a due appointment into the reminder text. On each timer tick it decides whether to look
 * one up. The next-check time in the sign-in state limits how often the database is asked, and a
 * flag kept across ticks limits how often errors are logged.
 */
#include "Terminerinnerung.h"

#include "core/Logbuch.h"

namespace korvella::shell {
namespace {

QString zeitText(const QDateTime& zeit)
{
    return zeit.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace

QString TerminMeldung(const scheduling::FaelligerTermin& termin)
{
    return QStringLiteral("Es steht ein Termin an!\r\nStarten Sie Ihren Terminplaner\r\n\r\nTerminbeginn: %1\r\n"
                          "Termin-Ende : %2\r\n\r\nDiese Meldung erhalten Sie in %3 Min. wieder")
        .arg(zeitText(termin.beginn), zeitText(termin.ende))
        .arg(termin.erinnerungsintervall);
}

std::optional<QString> Terminerinnerung::pruefen(
    Anmeldezustand& zustand, const data::Datenquelle& quelle, const QDateTime& jetzt)
{
    if (!zustand.Angemeldet)
        return std::nullopt;
    if (zustand.NaechsteTerminpruefung.isValid() && jetzt < zustand.NaechsteTerminpruefung)
        return std::nullopt;
    // For example, at 10:00 the search on today's date runs up to 10:15. At 23:50 the look-ahead
    // would end at 00:05 the next day, so the search stops at 23:59.
    const QDateTime vorlauf = jetzt.addSecs(VorlaufMinuten * 60);
    const QTime bis = vorlauf.date() == jetzt.date() ? vorlauf.time() : QTime(23, 59);
    std::optional<scheduling::FaelligerTermin> termin;
    try {
        termin = scheduling::Terminholen(quelle, zustand.Anwender, jetzt.date(), bis);
        // A look-up that works clears the flag, so that the next outage is logged again.
        m_fehlerProtokolliert = false;
    } catch (const std::exception& f) {
        // The timer asks every ten seconds; one row per outage is enough.
        if (!m_fehlerProtokolliert)
            core::FehlschlagProtokollieren(quelle, f, QStringLiteral("Fehler beim Ermitteln der Termine"),
                QStringLiteral("Terminholen"), zustand.Anwender);
        m_fehlerProtokolliert = true;
        return std::nullopt;
    }
    if (!termin)
        return std::nullopt;
    // Only a found appointment moves the next check. For example, an interval of 5 found at 10:00
    // gives 10:05; the qint64 keeps minutes times 60 out of int arithmetic.
    zustand.NaechsteTerminpruefung = jetzt.addSecs(qint64(termin->erinnerungsintervall) * 60);
    return TerminMeldung(*termin);
}

} // namespace korvella::shell
