/*
 * Each function opens its own connection on `quelle` and works only on the `Buchungsjournal` rows.
 * Vormonatsbestand reads the closing balance of a month through a saved query, and Vormonat gives
 * the month before a given one. JahresabschlussBuchen marks a year's open entries as closed in a
 * single transaction.
 */
#include "Buchungsabschluss.h"

#include "data/Verbindung.h"

namespace korvella::invoicing {

core::Betrag Vormonatsbestand(const data::Datenquelle& quelle, int jahr, int monat)
{
    data::Verbindung v(quelle);
    const data::Ergebnis e = v.AbfrageLesen(QStringLiteral("qryprmMonatsBestandVormonat"),
        {{QStringLiteral("prmJahr"), jahr}, {QStringLiteral("prmMonat"), monat}});
    if (e.zeilen.empty())
        return {};
    int bestand = -1;
    // The result's columns are matched by name and without regard to case, so their order in the
    // query does not matter; if either column is missing the result is 0.
    int betrag = -1;
    for (int i = 0; i < e.spalten.size(); ++i) {
        if (e.spalten[i].compare(QLatin1String("Monatsanfangsbestand"), Qt::CaseInsensitive) == 0)
            bestand = i;
        else if (e.spalten[i].compare(QLatin1String("Betrag"), Qt::CaseInsensitive) == 0)
            betrag = i;
    }
    if (bestand < 0 || betrag < 0)
        return {};
    // Only the first row is used, and a null in either column gives 0 rather than a partial sum.
    const auto& zeile = e.zeilen.front();
    if (zeile[static_cast<size_t>(bestand)].istNull() || zeile[static_cast<size_t>(betrag)].istNull())
        return {};
    // Both are money: the sum in cents is exact where the double sum would not be.
    return core::Betrag::ausWert(zeile[static_cast<size_t>(bestand)])
        + core::Betrag::ausWert(zeile[static_cast<size_t>(betrag)]);
}

QDate Vormonat(int jahr, int monat)
{
    // The day is always the 1st, so every month works; for example (jahr, 1) becomes December 1 of
    // jahr - 1.
    return QDate(jahr, monat, 1).addMonths(-1);
}

int JahresabschlussBuchen(const JournalUmgebung& u, int jahr, const QDate& heute)
{
    data::Verbindung v(u.quelle);
    // Entries that are already closed are left untouched by the WHERE clause, so running it again
    // for the same year returns 0.
    data::Transaktion t(v, true);
    const qint64 anzahl = v.Ausfuehren(
        QStringLiteral(
            "UPDATE Buchungsjournal SET JahresabschlussJN = 1, DatumAenderung = :heute, Anwender = :anwender "
            "WHERE RechnungsJahr = :jahr AND JahresabschlussJN = 0"),
        {{QStringLiteral("heute"), heute}, {QStringLiteral("anwender"), u.anwender}, {QStringLiteral("jahr"), jahr}});
    t.Commit();
    return static_cast<int>(anzahl);
}

} // namespace korvella::invoicing
