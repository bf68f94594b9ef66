/*
 * Computes the figures shown under the booking journal and writes them, with the period, into the
 * report's labels. JournalSummenLesen adds up the debit and credit columns of rows already read,
 * then asks the database once for the opening balance of the first row's month.
 * BuchungsjournalBeschriften only formats those figures.
 */
#include "BerichtBuchungsjournal.h"

#include "BerichtZeilen.h"

#include "core/Datumshilfen.h"
#include "data/Verbindung.h"

namespace korvella::output {

JournalSummen JournalSummenLesen(data::Verbindung& v, const data::Ergebnis& zeilen, int jahr)
{
    JournalSummen s;
    const BerichtZeilen z(zeilen);
    // With no rows, the sums keep their default values and no balance query is run.
    if (z.anzahl() == 0)
        return s;
    for (int i = 0; i < z.anzahl(); ++i) {
        s.soll += core::Betrag::ausWert(z.feld(i, QStringLiteral("Soll")));
        s.haben += core::Betrag::ausWert(z.feld(i, QStringLiteral("Haben")));
    }
    // Only the first row decides the month, so when all months are listed the opening balance is
    // that of whatever month the first row carries.
    const data::Wert monat = z.erste(QStringLiteral("Monat"));
    if (!monat.istNull()) {
        const data::Ergebnis bestand = v.AbfrageLesen(QStringLiteral("qryprmMonatsBestandVormonat"),
            {{QStringLiteral("prmJahr"), jahr}, {QStringLiteral("prmMonat"), monat}});
        const BerichtZeilen b(bestand);
        // If the balance query returns no row, the opening balance keeps its default value.
        if (b.anzahl() > 0)
            s.anfangsbestand = b.betrag(QStringLiteral("Monatsanfangsbestand"));
    }
    return s;
}

void BuchungsjournalBeschriften(platform::BerichtLayout& layout, const JournalSummen& summen, int jahr, int monat)
{
    const QString kopf = QStringLiteral("Berichtskopf");
    const QString fuss = QStringLiteral("Berichtsfuß");
    // Months 0, 100 or 13 fall outside 1..12 and produce "alle Monate"; month 3 produces "Monat "
    // followed by the name MonatsName gives for 3.
    const bool einMonat = monat >= 1 && monat <= 12;
    layout.setzeText(kopf, QStringLiteral("lblZeitraum"),
        QStringLiteral("Rechnungsjahr %1, ").arg(jahr)
            + (einMonat ? QStringLiteral("Monat ") + core::MonatsName(monat) : QStringLiteral("alle Monate")));
    layout.setzeText(fuss, QStringLiteral("lblAnfangsbestand"), summen.anfangsbestand.textMitEuro());
    layout.setzeText(fuss, QStringLiteral("lblSummeSoll"), summen.soll.textMitEuro());
    layout.setzeText(fuss, QStringLiteral("lblSummeHaben"), summen.haben.textMitEuro());
    layout.setzeText(fuss, QStringLiteral("lblEndbestand"), summen.endbestand().textMitEuro());
}

} // namespace korvella::output
