/*
 * Stores an archived SEPA direct-debit run for the single-debit tests. archivAnlegen writes the
 * run's DTA_Archiv row, and zeileAnlegen writes one of its booking rows in tblDaten. laufAnlegen
 * combines the two to create run 7 of association 1 with three member rows. The archived account
 * holder, IBAN, BIC and SepaID are stored padded with spaces, and the tests that read them back
 * expect them without.
 */
#pragma once

#include "data/Verbindung.h"

#include <QDate>
#include <QVariant>

namespace korvella::test::lastschrift {

// The run the single-debit tests work on: run 7 of association 1, archived on 28.02.2019.
constexpr qint64 Lauf = 7;
// Used as both FirmenID and FirmenIDExtern of the archive row.
constexpr int Firma = 1;
// The message id archived with run 7.
const QString NachrichtenId = QStringLiteral("ID-190228-0930");

// The archive row of a SEPA run. Empty count and sum stay Null.
inline void archivAnlegen(data::Verbindung& v, qint64 lauf, int firma, const QDate& angelegt, const QVariant& anzahl,
    const QString& summeCent, const QString& bankname, const QString& nachricht)
{
    // Dates are stored as text. For 28.02.2019, DiskDatum becomes "280219" (ddMMyy), and
    // Ausfuehrungsdatum five days later becomes "05032019" (ddMMyyyy). DateiName is always
    // 'Datenaustausch/SEPA-LST.XML'.
    v.Ausfuehren(
        QStringLiteral("INSERT INTO DTA_Archiv (DTAIndex, FirmenID, FirmenIDExtern, Art, DiskDatum, "
                       "Ausfuehrungsdatum, DateiName, AnzahlDatensaetze, SummeBetraege, Waehrung, "
                       "Kontoinhaber, Bankname, IBAN, BIC, SepaID, NachrichtenID, SEPAJN, DatumAnlage, "
                       "Anwender) VALUES (:lauf, :firma, :firma, 'L', :disk, :ausf, 'Datenaustausch/SEPA-LST.XML', "
                       ":anzahl, :summe, 'EUR', ' FOERDERVEREIN NORDSTADT ', :bank, ' DE89370400440532013000 ', "
                       "' COBADEFF370 ', ' DE98ZZZ09999999999 ', :nachricht, 1, :angelegt, 'Erika')"),
        {{QStringLiteral("lauf"), lauf}, {QStringLiteral("firma"), firma},
            {QStringLiteral("disk"), angelegt.toString(QStringLiteral("ddMMyy"))},
            {QStringLiteral("ausf"), angelegt.addDays(5).toString(QStringLiteral("ddMMyyyy"))},
            {QStringLiteral("anzahl"), anzahl.isValid() ? data::Wert(anzahl.toInt()) : data::Wert()},
            {QStringLiteral("summe"), summeCent.isEmpty() ? data::Wert() : data::Wert(summeCent)},
            {QStringLiteral("bank"), bankname}, {QStringLiteral("nachricht"), nachricht},
            {QStringLiteral("angelegt"), angelegt}});
}

// One booking row of a run. By default it is not returned, not dunned, and has level "0".
struct Zeile {
    qint64 mitglied;
    QString transaktion;
    double betrag;
    QString blz;
    QString konto;
    bool rueckbuchung = false;
    double rueckbuchungsBetrag = 0;
    double zusatz = 0;
    bool mahnung = false;
    QString stufe = QStringLiteral("0");
};

inline void zeileAnlegen(data::Verbindung& v, qint64 lauf, const Zeile& z)
{
    // The amount is written to both Betrag and EinzugsBetrag, and the flags as 0 or 1. Empfaenger,
    // Verw1 and SepaZweck are derived from the member number, e.g. 'BEITRAG 101'.
    v.Ausfuehren(
        QStringLiteral("INSERT INTO tblDaten (DTAIndex, Art, MitgliederID, Empfaenger, Konto, BLZ, Bank, IBAN, "
                       "BIC, Betrag, Verw1, Verw2, Erw1, SepaZweck, ADatum, Aktiv, Anwender, TransaktionsID, "
                       "erledigt, RueckbuchungJN, RueckbuchungsBetrag, ZusatzBetrag, MahnungJN, Stufe, "
                       "EinzugsBetrag) VALUES (:lauf, 'L', :m, :empf, :konto, :blz, 'COMMERZBANK', "
                       "'DE89370400440532013000', 'COBADEFF370', :betrag, :verw1, 'Beitrag bis: 01.03.2019', "
                       "'', :zweck, '05.03.2019', 0, 'Erika', :tid, 1, :rj, :rb, :zb, :mj, :stufe, :betrag)"),
        {{QStringLiteral("lauf"), lauf}, {QStringLiteral("m"), z.mitglied},
            {QStringLiteral("empf"), QStringLiteral("MITGLIED %1").arg(z.mitglied)}, {QStringLiteral("konto"), z.konto},
            {QStringLiteral("blz"), z.blz}, {QStringLiteral("betrag"), z.betrag},
            {QStringLiteral("verw1"), QStringLiteral("Mitglieds-Nr: %1").arg(z.mitglied)},
            {QStringLiteral("zweck"), QStringLiteral("BEITRAG %1").arg(z.mitglied)},
            {QStringLiteral("tid"), z.transaktion}, {QStringLiteral("rj"), z.rueckbuchung ? 1 : 0},
            {QStringLiteral("rb"), z.rueckbuchungsBetrag}, {QStringLiteral("zb"), z.zusatz},
            {QStringLiteral("mj"), z.mahnung ? 1 : 0}, {QStringLiteral("stufe"), z.stufe}});
}

// Run 7 with three rows, staged out of file order: member 101 (25,00), 102 (40,00, returned with
// 8,00 costs and dunned at level 2), 103 (12,50, known only by its IBAN).
inline void laufAnlegen(data::Verbindung& v)
{
    // The stored sum is the three rows in cents: 25,00 + 40,00 + 12,50 = 77,50 → "0000000007750".
    archivAnlegen(v, Lauf, Firma, QDate(2019, 2, 28), QVariant(3), QStringLiteral("0000000007750"),
        QStringLiteral("Commerzbank"), NachrichtenId);
    // Member 103 has empty BLZ and account, leaving only the fixed IBAN.
    zeileAnlegen(v, Lauf, {103, QStringLiteral("0010"), 12.5, QString(), QString()});
    zeileAnlegen(v, Lauf, {101, QStringLiteral("0001"), 25.0, QStringLiteral("37040044"), QStringLiteral("532013000")});
    // For member 102: returned, with a return amount of 40,00, an extra 8,00, dunned, at level
    // "Stufe 2".
    zeileAnlegen(v, Lauf,
        {102, QStringLiteral("0002"), 40.0, QStringLiteral("37040044"), QStringLiteral("532013001"), true, 40.0, 8.0,
            true, QStringLiteral("Stufe 2")});
}

} // namespace korvella::test::lastschrift
