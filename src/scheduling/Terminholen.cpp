/*
 * Asks the stored query qryprmTermineIntervall for the user's appointments due at the given date
 * and time, and turns only the first row it returns into a FaelligerTermin; an empty result gives
 * nothing.
 */
#include "Terminholen.h"

#include "data/DbFehler.h"
#include "data/Verbindung.h"

namespace korvella::scheduling {

std::optional<FaelligerTermin> Terminholen(
    const data::Datenquelle& quelle, const QString& anwender, const QDate& datum, const QTime& uhrzeit)
{
    data::Verbindung v(quelle);
    // The time is passed as text to the minute, so 09:05:42 is sent as "09:05".
    const data::Ergebnis e = v.AbfrageLesen(QStringLiteral("qryprmTermineIntervall"),
        {{QStringLiteral("prmDatum"), datum}, {QStringLiteral("prmUhrZeit"), uhrzeit.toString(QStringLiteral("HH:mm"))},
            {QStringLiteral("prmAnwender"), anwender}});
    if (e.zeilen.empty())
        return std::nullopt;
    // The server engine reports column names in lower case.
    const auto spalte = [&](const char* name) {
        // Columns are found by a case-insensitive name search, so "zeitbeginn" matches
        // "ZeitBeginn"; a name that is not there throws DbFehler.
        for (int i = 0; i < e.spalten.size(); ++i) {
            if (e.spalten[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return i;
        }
        throw data::DbFehler(data::fehlernr::UnbekannterName, QString::fromLatin1(name), QStringLiteral("Terminholen"),
            QStringLiteral("qryprmTermineIntervall"));
    };
    const auto& zeile = e.zeilen.front();
    FaelligerTermin t;
    t.beginn = zeile[spalte("ZeitBeginn")].alsDatumZeit();
    const data::Wert ende = zeile[spalte("ZeitEnde")];
    // A NULL end is taken to be the begin.
    t.ende = ende.istNull() ? t.beginn : ende.alsDatumZeit();
    t.erinnerungsintervall = static_cast<int>(zeile[spalte("Erinnerungsintervall")].alsGanzzahl());
    t.betreff = zeile[spalte("Betreff")].alsText();
    return t;
}

} // namespace korvella::scheduling
