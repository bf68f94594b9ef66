/*
 * Reads an invoice's totals from the database and writes the label texts of an invoice or
 * credit-note layout from the position rows and those totals. RechnungSummenLesen is one
 * parameterised query; RechnungBeschriften does no database work and takes everything from the
 * rows and totals it is given, so a caller reads the totals first and passes them in. Every label
 * value comes from the first position row through BerichtZeilen, so column names match in any
 * letter case.
 */
#include "BerichtRechnung.h"

#include "BerichtZeilen.h"

#include "core/Faelligkeit.h"
#include "data/Verbindung.h"
#include "platform/Zahlenformat.h"

namespace korvella::output {
namespace {

// Section names passed to the setzeText calls exactly as written; two are spelled with ß, and
// Gruppenfuss is spelled with ss.
const QString Kopf = QStringLiteral("Berichtskopf");
const QString Seitenkopf = QStringLiteral("Seitenkopf");
const QString Seitenfuss = QStringLiteral("Seitenfuß");
const QString Gruppenfuss = QStringLiteral("Gruppenfuss");
const QString Fuss = QStringLiteral("Berichtsfuß");

} // namespace

RechnungsSummen RechnungSummenLesen(data::Verbindung& v, qint64 nummer, int jahr)
{
    const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT Netto, Steuer FROM vwRechnungsBetrag "
                                                       "WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
        {{QStringLiteral("nr"), nummer}, {QStringLiteral("jahr"), jahr}});
    RechnungsSummen s;
    // Only front() is read, so a second matching row is ignored; with no row, both totals stay
    // default-constructed Betrag values.
    if (!e.zeilen.empty()) {
        s.netto = core::Betrag::ausWert(e.zeilen.front().at(0));
        s.mwst = core::Betrag::ausWert(e.zeilen.front().at(1));
    }
    return s;
}

void RechnungBeschriften(
    platform::BerichtLayout& l, const data::Ergebnis& positionen, const RechnungsSummen& s, bool gutschrift, bool kopie)
{
    // z holds a reference to positionen, so it must not outlive this call. Every t(...) reads the
    // first row: it throws DbFehler 3021 when positionen is empty and 3265 for a column the result
    // lacks, and gives an empty text for a null field.
    const BerichtZeilen z(positionen);
    const auto t = [&](const char* spalte) { return z.text(QString::fromLatin1(spalte)); };

    l.setzeSichtbar(Kopf, QStringLiteral("lblKopie"), kopie);
    l.setzeText(Kopf, QStringLiteral("lblVerband"), t("VerbandName"));
    // Joins name, street, country, postcode and town with ' * ', e.g. 'Name * Street * D * 12345
    // Town'; empty fields still leave their separators.
    l.setzeText(Kopf, QStringLiteral("lblBriefkopf"),
        t("VerbandName") + QStringLiteral(" * ") + t("VerbandStrasse") + QStringLiteral(" * ") + t("VerbandLand")
            + QStringLiteral(" * ") + t("Verbandplz") + u' ' + t("VerbandOrt"));
    // The invoice date is read once and used twice: for the date label and as the start of the
    // due-date calculation below.
    const QDate datum = z.erste(QStringLiteral("DatumAnlage")).alsDatum();
    l.setzeText(Kopf, QStringLiteral("lblDatumRechnung"),
        QStringLiteral("Datum: ") + platform::DatumFormatieren(datum, QStringLiteral("DD.MM.YYYY")));
    l.setzeText(Kopf, QStringLiteral("lblAnrede"), t("Anrede"));
    l.setzeText(Kopf, QStringLiteral("lblName"), t("Name") + u' ' + t("Vorname"));
    l.setzeText(Kopf, QStringLiteral("lblStrasse"), t("Strasse"));
    // Gives country-postcode town, e.g. 'D-12345 Town'; with an empty country the text starts with
    // the hyphen.
    l.setzeText(Kopf, QStringLiteral("lblPlzOrt"), t("Land") + u'-' + t("plz") + u' ' + t("Ort"));

    // One label serves both kinds of document, and only the caption changes; the number reads
    // '<year> - <number>'.
    l.setzeText(Seitenkopf, QStringLiteral("lblRechnung"),
        (gutschrift ? QStringLiteral("Gutschrifts-Nr: ") : QStringLiteral("Rechnungs-Nr: ")) + t("RechnungsJahr")
            + QStringLiteral(" - ") + t("RechnungsNr"));
    l.setzeText(Seitenkopf, QStringLiteral("lblKopftext"), t("Kopftext"));

    // Eight lines joined with newlines; UStNr and SteuerNr appear without a caption, and an empty
    // field still leaves its line.
    l.setzeText(Seitenfuss, QStringLiteral("lblBankverbindung"),
        QStringList{QStringLiteral("Bankinformationen:"), QStringLiteral("Inhaber: ") + t("Kontoinhaber"),
            QStringLiteral("Bank: ") + t("Bankname"), QStringLiteral("BLZ: ") + t("BLZ"),
            QStringLiteral("Konto-Nr: ") + t("Konto"), QStringLiteral("IBAN: ") + t("IBAN"), t("UStNr"), t("SteuerNr")}
            .join(u'\n'));
    l.setzeText(Seitenfuss, QStringLiteral("lblFirma"),
        QStringList{t("VerbandName"), t("VerbandStrasse"),
            t("VerbandLand") + u' ' + t("Verbandplz") + u' ' + t("VerbandOrt"),
            QStringLiteral("Telefon: ") + t("VerbandTelefon"), QStringLiteral("Telefax: ") + t("VerbandTelefax"),
            QStringLiteral("Email: ") + t("Email"), QStringLiteral("Web: ") + t("Internet")}
            .join(u'\n'));

    // The whole group footer is hidden unless the first row's FahrtkostenJN is true, and its
    // captions are only written when it is shown.
    const bool fahrtkosten = z.erste(QStringLiteral("FahrtkostenJN")).alsBool();
    l.setzeBereichSichtbar(Gruppenfuss, fahrtkosten);
    if (fahrtkosten) {
        l.setzeText(Gruppenfuss, QStringLiteral("lblFahrkostenUeberschrift"), QStringLiteral("Fahrtkosten"));
        l.setzeText(Gruppenfuss, QStringLiteral("lblAnzahlFahrten"), QStringLiteral("Anzahl Fahrten"));
        l.setzeText(Gruppenfuss, QStringLiteral("lblKilometerBetrag"), QStringLiteral("Km\nBetrag"));
        l.setzeText(Gruppenfuss, QStringLiteral("lblGefahreneKilometer"), QStringLiteral("Anzahl\nKm"));
        l.setzeText(Gruppenfuss, QStringLiteral("lblPositionstext"), QStringLiteral("Positions-\nText"));
        l.setzeText(Gruppenfuss, QStringLiteral("lblFahrtkosten"), QStringLiteral("Gesamt\nBetrag"));
    }

    l.setzeText(Fuss, QStringLiteral("lblGesamt"), s.netto.textMitEuro());
    // Without MwStJN, lblMwSt keeps the text the layout already has, while lblMwStBetrag is still
    // filled from s.mwst.
    if (z.erste(QStringLiteral("MwStJN")).alsBool())
        l.setzeText(Fuss, QStringLiteral("lblMwSt"), QStringLiteral("MwSt "));
    l.setzeText(Fuss, QStringLiteral("lblMwStBetrag"), s.mwst.textMitEuro());
    // The amount due is netto + mwst, e.g. 100.00 net and 19.00 VAT give 119.00.
    l.setzeText(Fuss, QStringLiteral("lblBetrag"), s.zuZahlen().textMitEuro());
    l.setzeText(
        Fuss, QStringLiteral("lblZahlungsbedingung"), QStringLiteral("Zahlungsziel: ") + t("Zahlungsbedingung"));
    // Skontotage is narrowed to int. The 'Zahlbar bis' date is FaelligkeitBerechnen applied to the
    // invoice date and that day count.
    int tage = static_cast<int>(z.erste(QStringLiteral("Skontotage")).alsGanzzahl());
    l.setzeText(Fuss, QStringLiteral("lblZahlbarbis"),
        QStringLiteral("Zahlbar bis: ")
            + platform::DatumFormatieren(core::FaelligkeitBerechnen(datum, tage), QStringLiteral("Long Date")));
    l.setzeText(Fuss, QStringLiteral("lblFusstext"), t("Fusstext"));
}

} // namespace korvella::output
