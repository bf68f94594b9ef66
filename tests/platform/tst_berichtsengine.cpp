/*
 * Checks the report engine: BerichtSetzen lays a BerichtLayout parsed from JSON over a
 * data::Ergebnis and returns a BerichtDokument whose pages hold placed bands, each with its
 * section, top and height in millimetres and, for detail bands, its row index. The tests find
 * placed elements through finde by page, section name and element name, and check page breaks,
 * group headers and footers, sums, name joining, overflow reports, runtime label changes, growing
 * and shrinking text, missing columns and fonts, and PDF output read back with pdftotext. The list
 * layout below, on A4 with 15 mm top and bottom margins, leaves 229 mm of body on the first page
 * and 249 mm on later ones.
 */
#include "platform/BerichtFehler.h"
#include "platform/BerichtSatz.h"
#include "platform/BerichtZeichnen.h"
#include "platform/Zahlenformat.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace korvella;
using platform::BerichtBereich;
using platform::BerichtDokument;
using platform::BerichtLayout;

namespace {

// A list: title in the report header, column heads in the page header, one 8 mm row per member,
// a group per town with a count and a sum, page numbers in the page footer.
const char* ListenLayout = R"({
  "name": "tstListe", "titel": "Testliste",
  "seite": {"format": "A4", "rand": {"oben": 15, "unten": 15, "links": 20, "rechts": 15}},
  "bereiche": [
    {"art": "berichtskopf", "hoehe": 20, "elemente": [
      {"typ": "text", "name": "lblTitel", "text": "Mitgliederliste", "x": 0, "y": 0, "b": 175, "h": 10,
       "schrift": {"groesse": 16, "fett": true}},
      {"typ": "text", "name": "lblName", "text": "", "x": 0, "y": 12, "b": 175, "h": 6}]},
    {"art": "seitenkopf", "hoehe": 8, "elemente": [
      {"typ": "text", "name": "lblSpalteName", "text": "Name", "x": 0, "y": 1, "b": 80, "h": 5},
      {"typ": "text", "name": "lblSpalteBetrag", "text": "Betrag", "x": 140, "y": 1, "b": 35, "h": 5,
       "ausrichtung": "rechts"}]},
    {"art": "gruppenkopf", "gruppe": "Ort", "hoehe": 9, "wiederholen": true, "elemente": [
      {"typ": "feld", "name": "txtOrt", "vorlage": "Ort: {Ort}", "x": 0, "y": 1, "b": 175, "h": 6}]},
    {"art": "detail", "hoehe": 8, "elemente": [
      {"typ": "feld", "name": "txtName", "quelle": "Name", "x": 0, "y": 1, "b": 80, "h": 5},
      {"typ": "feld", "name": "txtBetrag", "quelle": "Betrag", "format": "##,##0.00", "x": 140, "y": 1,
       "b": 35, "h": 5, "ausrichtung": "rechts"}]},
    {"art": "gruppenfuss", "gruppe": "Ort", "hoehe": 8, "elemente": [
      {"typ": "feld", "name": "txtAnzahl", "quelle": "Name", "funktion": "anzahl", "x": 0, "y": 1, "b": 80, "h": 5},
      {"typ": "feld", "name": "txtSumme", "quelle": "Betrag", "funktion": "summe", "format": "##,##0.00",
       "x": 140, "y": 1, "b": 35, "h": 5, "ausrichtung": "rechts"}]},
    {"art": "seitenfuss", "hoehe": 10, "elemente": [
      {"typ": "feld", "name": "txtSeite", "vorlage": "Seite {Seite} von {Seiten}", "x": 0, "y": 2, "b": 175,
       "h": 5, "ausrichtung": "rechts"}]},
    {"art": "berichtsfuss", "hoehe": 12, "elemente": [
      {"typ": "feld", "name": "txtGesamt", "quelle": "Betrag", "funktion": "summe", "format": "##,##0.00 €",
       "x": 100, "y": 2, "b": 75, "h": 6, "ausrichtung": "rechts"}]}
  ]})";

// Towns in blocks, amounts of 0.10 each so that a double sum would drift.
data::Ergebnis mitglieder(const QList<std::pair<QString, int>>& orte)
{
    data::Ergebnis e;
    e.spalten = {QStringLiteral("Name"), QStringLiteral("Ort"), QStringLiteral("Betrag")};
    // n counts across all towns, so the names run Mitglied 1, 2, … without restarting for each
    // town.
    int n = 0;
    for (const auto& [ort, anzahl] : orte) {
        for (int i = 0; i < anzahl; ++i)
            e.zeilen.push_back({data::Wert(QStringLiteral("Mitglied %1").arg(++n)), data::Wert(ort), data::Wert(0.1)});
    }
    return e;
}

// Parses the list layout again on each call, so each test changes only its own layout.
BerichtLayout liste()
{
    return BerichtLayout::ausJson(ListenLayout);
}

// Returns the top of the page footer band on a page, or -1 when that page has none, which
// seitenumbruchHaeltBaenderGanz rejects.
double fussOben(const BerichtDokument& doc, int seite)
{
    for (const auto& b : doc.seiten[static_cast<size_t>(seite)].baender) {
        if (b.bereich->art == BerichtBereich::Art::Seitenfuss)
            return b.oben;
    }
    return -1;
}

// Section names contain ß and are taken as UTF-8, element names as Latin-1. A single match yields
// its text; any other count yields text like "<0 mal>", so a QCOMPARE shows the count instead of
// touching an empty list.
QString einText(const BerichtDokument& doc, int seite, const char* bereich, const char* element)
{
    const auto treffer = doc.finde(seite, QString::fromUtf8(bereich), QString::fromLatin1(element));
    return treffer.size() == 1 ? treffer.front()->text : QStringLiteral("<%1 mal>").arg(treffer.size());
}

} // namespace

class TestBerichtsengine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seitenumbruchHaeltBaenderGanz()
    {
        // 88 rows over three towns force at least three pages.
        const BerichtDokument doc = BerichtSetzen(liste(), mitglieder({{"Aachen", 40}, {"Bonn", 45}, {"Celle", 3}}));
        QVERIFY(doc.seitenzahl() >= 3);
        // This is 297 mm minus the 15 mm bottom margin. The 10 mm page footer must end exactly
        // here, so its top is at 272 mm on each page.
        const double unten = 297.0 - 15.0;
        int details = 0;
        int letzteZeile = -1;
        for (int s = 0; s < doc.seitenzahl(); ++s) {
            const auto& baender = doc.seiten[static_cast<size_t>(s)].baender;
            const double fuss = fussOben(doc, s);
            QVERIFY2(fuss > 0, qPrintable(QStringLiteral("Seite %1 ohne Seitenfuß").arg(s + 1)));
            QCOMPARE(fuss + 10.0, unten);
            int koepfe = 0;
            for (const auto& b : baender) {
                if (b.bereich->art == BerichtBereich::Art::Seitenkopf) {
                    ++koepfe;
                    // On page one the page header follows the 20 mm report header and starts at 35
                    // mm; on later pages it starts at the 15 mm margin.
                    QCOMPARE(b.oben, s == 0 ? 15.0 + 20.0 : 15.0);
                } else if (b.bereich->art != BerichtBereich::Art::Seitenfuss) {
                    // Every body band lies whole between the page header and the page footer.
                    QVERIFY(b.oben >= 15.0);
                    // The 1e-6 absorbs rounding in the summed band heights.
                    QVERIFY2(b.oben + b.hoehe <= fuss + 1e-6,
                        qPrintable(
                            QStringLiteral("Band %1 ragt auf Seite %2 in den Fuß").arg(b.bereich->name).arg(s + 1)));
                }
                if (b.bereich->art == BerichtBereich::Art::Detail) {
                    // Detail rows must appear in order, with no gap or repeat across page breaks.
                    // Together with the count of 88, this shows that each row is placed once.
                    QCOMPARE(b.zeile, letzteZeile + 1);
                    letzteZeile = b.zeile;
                    ++details;
                }
            }
            // Exactly one page header per page.
            QCOMPARE(koepfe, 1);
            // {Seiten} needs the final page count, so the footer on page one already names the
            // total.
            QCOMPARE(einText(doc, s, "Seitenfuß", "txtSeite"),
                QStringLiteral("Seite %1 von %2").arg(s + 1).arg(doc.seitenzahl()));
            QCOMPARE(einText(doc, s, "Seitenkopf", "lblSpalteName"), QStringLiteral("Name"));
        }
        QCOMPARE(details, 88);
        // The report header only on the first page.
        QCOMPARE(doc.finde(0, QStringLiteral("Berichtskopf"), QStringLiteral("lblTitel")).size(), size_t(1));
        QCOMPARE(doc.finde(1, QStringLiteral("Berichtskopf"), QStringLiteral("lblTitel")).size(), size_t(0));
    }

    void gruppenfussSummiertSeineGruppe()
    {
        // There are 3, 30 and 40 rows. Bonn's rows run onto page 2 and Celle's onto page 3.
        const BerichtDokument doc = BerichtSetzen(liste(), mitglieder({{"Aachen", 3}, {"Bonn", 30}, {"Celle", 40}}));
        QStringList summen;
        QStringList anzahlen;
        QStringList orte;
        for (int s = 0; s < doc.seitenzahl(); ++s) {
            for (const auto* e : doc.finde(s, QStringLiteral("Gruppenfuss"), QStringLiteral("txtSumme")))
                summen << e->text;
            for (const auto* e : doc.finde(s, QStringLiteral("Gruppenfuss"), QStringLiteral("txtAnzahl")))
                anzahlen << e->text;
            for (const auto* e : doc.finde(s, QStringLiteral("Gruppenkopf"), QStringLiteral("txtOrt")))
                orte << e->text;
        }
        // Each group footer sums only its own rows (3, 30 and 40 times 0.1), formatted with a
        // decimal comma.
        QCOMPARE(summen, QStringList({"0,30", "3,00", "4,00"}));
        // The anzahl function counts the rows of its group.
        QCOMPARE(anzahlen, QStringList({"3", "30", "40"}));
        // The group header comes again at the top of every page its group continues on.
        QVERIFY(orte.count(QStringLiteral("Ort: Celle")) >= 2);
        QCOMPARE(orte.first(), QStringLiteral("Ort: Aachen"));
        const int letzte = doc.seitenzahl() - 1;
        // The report footer sums all 73 rows. It stands on the last page, with the euro sign from
        // its format.
        QCOMPARE(einText(doc, letzte, "Berichtsfuß", "txtGesamt"), QStringLiteral("7,30 €"));
    }

    void gruppenkopfBleibtBeiSeinerErstenZeile()
    {
        // Aachen's 25 rows and footer leave 12 mm on the first page: room for Bonn's header (9 mm)
        // but not for the header and its first row (17 mm).
        const BerichtDokument doc = BerichtSetzen(liste(), mitglieder({{"Aachen", 25}, {"Bonn", 5}}));
        // Bonn's header would fit in the 12 mm that are left, but it moves to page 2 with its
        // first row. Page 1 therefore ends with Aachen's group footer and then the page footer.
        QCOMPARE(doc.seiten[0].baender.back().bereich->art, BerichtBereich::Art::Seitenfuss);
        QCOMPARE(
            doc.seiten[0].baender[doc.seiten[0].baender.size() - 2].bereich->art, BerichtBereich::Art::Gruppenfuss);
        QCOMPARE(einText(doc, 1, "Gruppenkopf", "txtOrt"), QStringLiteral("Ort: Bonn"));
        for (int s = 0; s < doc.seitenzahl(); ++s) {
            const auto& baender = doc.seiten[static_cast<size_t>(s)].baender;
            // Each group header on each page, repeated ones included, must be followed directly by
            // a detail band.
            for (size_t i = 0; i < baender.size(); ++i) {
                if (baender[i].bereich->art != BerichtBereich::Art::Gruppenkopf)
                    continue;
                QVERIFY2(i + 1 < baender.size() && baender[i + 1].bereich->art == BerichtBereich::Art::Detail,
                    qPrintable(QStringLiteral("Gruppenkopf ohne Zeile auf Seite %1").arg(s + 1)));
            }
        }
    }

    // A footer (group sum, report sum) never opens a page alone: the last row of its group moves
    // along with it. 26 rows leave the report sum alone on page 2, 27 the group sum and the report
    // sum, unless the rule holds.
    void fussNieOhneZeile_data()
    {
        QTest::addColumn<int>("zeilen");
        // Page 1 holds at most 27 rows (9 + 27 × 8 = 225 of 229 mm). With 56 rows, page 2 takes
        // the repeated header and 29 rows (9 + 232 = 241 mm), and the 8 mm group footer fills it
        // to 249, so the report footer would open page 3 alone.
        for (int n : {24, 25, 26, 27, 28, 29, 56})
            QTest::addRow("%d Zeilen", n) << n;
    }
    void fussNieOhneZeile()
    {
        QFETCH(int, zeilen);
        // A single group, so the only footers are its group footer and the report footer.
        const BerichtDokument doc = BerichtSetzen(liste(), mitglieder({{"Aachen", zeilen}}));
        int details = 0;
        for (int s = 0; s < doc.seitenzahl(); ++s) {
            bool zeileDa = false;
            for (const auto& b : doc.seiten[static_cast<size_t>(s)].baender) {
                if (b.bereich->art == BerichtBereich::Art::Detail) {
                    zeileDa = true;
                    ++details;
                }
                const bool fuss = b.bereich->art == BerichtBereich::Art::Gruppenfuss
                    || b.bereich->art == BerichtBereich::Art::Berichtsfuss;
                // A footer met before any detail band on the same page would mean it opened that
                // page alone.
                QVERIFY2(!fuss || zeileDa,
                    qPrintable(QStringLiteral("%1 ohne Zeile auf Seite %2").arg(b.bereich->name).arg(s + 1)));
                // No band may reach into the 15 mm bottom margin.
                QVERIFY(b.oben + b.hoehe <= 297.0 - 15.0 + 1e-6);
            }
        }
        QCOMPARE(details, zeilen);
        // The total is compared with ZahlFormatieren of the same value, so the check holds for
        // each row count.
        QCOMPARE(einText(doc, doc.seitenzahl() - 1, "Berichtsfuß", "txtGesamt"),
            platform::ZahlFormatieren(zeilen * 0.1, QStringLiteral("##,##0.00 €")));
    }

    // "{Name, Vorname}" joins the two columns as names are joined everywhere: no comma without a
    // first name.
    void namenOhneVorname()
    {
        // txtMit uses the join without a space after the comma, next to a plain {Nr} placeholder.
        const char* json = R"json({"name": "tstNamen", "bereiche": [
          {"art": "detail", "hoehe": 6, "elemente": [
            {"typ": "feld", "name": "txtName", "vorlage": "{Name, Vorname}", "x": 0, "y": 0, "b": 80, "h": 5},
            {"typ": "feld", "name": "txtMit", "vorlage": "Mitarbeiter: {Name,Vorname} ({Nr})", "x": 90, "y": 0,
             "b": 80, "h": 5}]}]})json";
        data::Ergebnis daten;
        daten.spalten = {QStringLiteral("Nr"), QStringLiteral("Name"), QStringLiteral("Vorname")};
        // Row 1 has no first name (null), row 3 has a blank one, and row 4 has no surname.
        daten.zeilen.push_back({data::Wert(1), data::Wert(QStringLiteral("Blumenhaus Köhler")), data::Wert()});
        daten.zeilen.push_back(
            {data::Wert(2), data::Wert(QStringLiteral("Müller")), data::Wert(QStringLiteral("Erika"))});
        daten.zeilen.push_back({data::Wert(3), data::Wert(QStringLiteral("Weber")), data::Wert(QStringLiteral("  "))});
        daten.zeilen.push_back({data::Wert(4), data::Wert(), data::Wert(QStringLiteral("Anna"))});
        const BerichtDokument doc = BerichtSetzen(BerichtLayout::ausJson(json), daten);
        QStringList namen;
        for (const auto* e : doc.finde(0, QStringLiteral("Detail"), QStringLiteral("txtName")))
            namen << e->text;
        // A null or blank first name drops the comma, and with no surname only the first name
        // remains.
        QCOMPARE(namen, QStringList({"Blumenhaus Köhler", "Müller, Erika", "Weber", "Anna"}));
        // front() is the element of the first row.
        QCOMPARE(doc.finde(0, QStringLiteral("Detail"), QStringLiteral("txtMit")).front()->text,
            QStringLiteral("Mitarbeiter: Blumenhaus Köhler (1)"));

        // A join of three columns is rejected with BerichtLayoutFehler when the report is set.
        QVERIFY_THROWS_EXCEPTION(platform::BerichtLayoutFehler,
            BerichtSetzen(BerichtLayout::ausJson(R"({"bereiche": [{"art": "detail", "hoehe": 6, "elemente": [
              {"typ": "feld", "vorlage": "{Name, Vorname, Nr}", "x": 0, "y": 0, "b": 80, "h": 5}]}]})"),
                daten));
    }

    // The fit check finds a line wider than its box and wrapped text taller than its box, by its
    // section, element and page; a line that may shrink and text that fits are not reported.
    void ueberlaufGefunden()
    {
        // The font family and size are fixed for the whole layout, so the measured widths do not
        // follow a default font.
        const char* json = R"({"name": "tstPlatz", "schrift": {"familie": "DejaVu Sans", "groesse": 9},
          "bereiche": [
          {"art": "detail", "hoehe": 12, "elemente": [
            {"typ": "feld", "name": "txtEng", "quelle": "Text", "x": 0, "y": 0, "b": 12, "h": 5},
            {"typ": "feld", "name": "txtBreit", "quelle": "Text", "x": 15, "y": 0, "b": 60, "h": 5},
            {"typ": "feld", "name": "txtKlein", "quelle": "Text", "x": 80, "y": 0, "b": 12, "h": 5,
             "verkleinern": true},
            {"typ": "feld", "name": "txtUmbruch", "quelle": "Text", "x": 95, "y": 0, "b": 25, "h": 5,
             "umbruch": true},
            {"typ": "feld", "name": "txtUmbruchHoch", "quelle": "Text", "x": 125, "y": 0, "b": 25, "h": 12,
             "umbruch": true}]}]})";
        data::Ergebnis daten;
        daten.spalten = {QStringLiteral("Text")};
        daten.zeilen.push_back({data::Wert(QStringLiteral("Bankeinzug aktiv"))});
        daten.zeilen.push_back({data::Wert(QStringLiteral("kurz"))});
        // The first row's text is long, while the second, "kurz", fits every box.
        const BerichtDokument doc = BerichtSetzen(BerichtLayout::ausJson(json), daten);
        // Each entry names the page, section, element and text, along with the box and the size
        // the text needs.
        const auto liste = platform::BerichtUeberlaeufe(doc);
        QStringList gefunden;
        for (const auto& u : liste) {
            gefunden << u.element + u'=' + u.text;
            QCOMPARE(u.seite, 0);
            QCOMPARE(u.bereich, QStringLiteral("Detail"));
            // Each reported text needs more than its box in at least one direction.
            QVERIFY(u.noetig.width() > u.box.width() || u.noetig.height() > u.box.height());
        }
        // txtBreit (60 mm) fits, txtKlein may shrink and txtUmbruchHoch's 12 mm hold the wrapped
        // lines. txtEng is too narrow, and txtUmbruch's wrapped text is taller than 5 mm.
        QCOMPARE(gefunden, QStringList({"txtEng=Bankeinzug aktiv", "txtUmbruch=Bankeinzug aktiv"}));
    }

    void beschriftungenAusDemProgramm()
    {
        BerichtLayout l = liste();
        // setzeText replaces a label's text before the report is set.
        l.setzeText(QStringLiteral("Berichtskopf"), QStringLiteral("lblName"), QStringLiteral("Mitarbeiter: Alle"));
        l.setzeSichtbar(QStringLiteral("Berichtskopf"), QStringLiteral("lblTitel"), false);
        // Hides the whole group footer section, so no sums are placed.
        l.setzeBereichSichtbar(QStringLiteral("Gruppenfuss"), false);
        const BerichtDokument doc = BerichtSetzen(std::move(l), mitglieder({{"Aachen", 2}, {"Bonn", 2}}));
        QCOMPARE(einText(doc, 0, "Berichtskopf", "lblName"), QStringLiteral("Mitarbeiter: Alle"));
        QVERIFY(doc.finde(0, QStringLiteral("Berichtskopf"), QStringLiteral("lblTitel")).empty());
        QVERIFY(doc.finde(0, QStringLiteral("Gruppenfuss"), QStringLiteral("txtSumme")).empty());
        // texte(0) gathers the text on page 0, and the hidden title must not be among it.
        QVERIFY(!doc.texte(0).contains(QStringLiteral("Mitgliederliste")));

        // A copy is changed alone (the layouts are implicitly shared).
        BerichtLayout vorlage = liste();
        BerichtLayout kopie = vorlage;
        kopie.setzeText(QStringLiteral("Berichtskopf"), QStringLiteral("lblName"), QStringLiteral("nur die Kopie"));
        // The template still holds the layout's own empty text.
        QCOMPARE(vorlage.text(QStringLiteral("Berichtskopf"), QStringLiteral("lblName")), QString());

        // A section or label the layout does not have is a failure, not a silent no-op.
        BerichtLayout l2 = liste();
        QVERIFY_THROWS_EXCEPTION(platform::BerichtLayoutFehler,
            l2.setzeText(QStringLiteral("Berichtskopf"), QStringLiteral("lblGibtsNicht"), {}));
        QVERIFY_THROWS_EXCEPTION(platform::BerichtLayoutFehler, l2.setzeBereichSichtbar(QStringLiteral("Kopf"), false));
        // txtName is a field, not a text label, so setting its text is refused as well.
        QVERIFY_THROWS_EXCEPTION(
            platform::BerichtLayoutFehler, l2.setzeText(QStringLiteral("Detail"), QStringLiteral("txtName"), {}));
    }

    void wachsenderTextSchiebtNachUnten()
    {
        // lblDarunter starts 3 mm below lblKopftext's bottom (8 − 5), and lblDaneben stands beside
        // it.
        const char* json = R"({"name": "tstWachsen", "bereiche": [
          {"art": "berichtskopf", "hoehe": 20, "elemente": [
            {"typ": "text", "name": "lblKopftext", "text": "", "x": 0, "y": 0, "b": 60, "h": 5, "wachsen": true},
            {"typ": "text", "name": "lblDarunter", "text": "darunter", "x": 0, "y": 8, "b": 60, "h": 5},
            {"typ": "text", "name": "lblDaneben", "text": "daneben", "x": 100, "y": 0, "b": 60, "h": 5}]}]})";
        BerichtLayout l = BerichtLayout::ausJson(json);
        l.setzeText(QStringLiteral("Berichtskopf"), QStringLiteral("lblKopftext"),
            QStringLiteral("Zeile eins\nZeile zwei\nZeile drei\nZeile vier mit etwas mehr Text, der umbricht"));
        // The data is empty, and the report header is set anyway.
        const BerichtDokument doc = BerichtSetzen(std::move(l), {});
        const auto* kopf = doc.finde(0, QStringLiteral("Berichtskopf"), QStringLiteral("lblKopftext")).front();
        const auto* unten = doc.finde(0, QStringLiteral("Berichtskopf"), QStringLiteral("lblDarunter")).front();
        const auto* neben = doc.finde(0, QStringLiteral("Berichtskopf"), QStringLiteral("lblDaneben")).front();
        // Four lines, one of them wrapping, need more than the 5 mm box.
        QVERIFY(kopf->rechteck.height() > 15.0);
        // The element below moves down and keeps its 3 mm gap.
        QVERIFY(unten->rechteck.top() >= kopf->rechteck.bottom() + 3.0 - 1e-6);
        // The element beside is not moved, and the header begins at 15 mm here as well.
        QCOMPARE(neben->rechteck.top(), 15.0);
        // The report header band grows past its 20 mm.
        QVERIFY(doc.seiten[0].baender.front().hoehe > 20.0);
    }

    void fehlenderTextGibtPlatzFrei()
    {
        // A header text for the first page only: on later pages the column heads move up.
        const char* json = R"({"name": "tstSchrumpfen", "bereiche": [
          {"art": "seitenkopf", "hoehe": 20, "elemente": [
            {"typ": "text", "name": "lblKopftext", "text": "Einleitung", "x": 0, "y": 0, "b": 60, "h": 8,
             "wachsen": true, "seiten": "erste"},
            {"typ": "text", "name": "lblSpalte", "text": "Spalte", "x": 0, "y": 10, "b": 60, "h": 5}]},
          {"art": "detail", "hoehe": 100, "elemente": [
            {"typ": "feld", "name": "txtNr", "quelle": "Nr", "x": 0, "y": 0, "b": 60, "h": 5},
            {"typ": "text", "name": "lblLeer", "text": "", "x": 100, "y": 0, "b": 60, "h": 5, "wachsen": true},
            {"typ": "text", "name": "lblUnten", "text": "bleibt", "x": 100, "y": 6, "b": 60, "h": 5}]},
          {"art": "berichtsfuss", "hoehe": 12, "elemente": [
            {"typ": "text", "name": "lblFusstext", "text": " ", "x": 0, "y": 0, "b": 60, "h": 6, "wachsen": true},
            {"typ": "text", "name": "lblGruss", "text": "Gruß", "x": 0, "y": 6, "b": 60, "h": 5}]}]})";
        data::Ergebnis daten;
        daten.spalten = {QStringLiteral("Nr")};
        // With detail bands of 100 mm each, four rows need at least two pages.
        for (int i = 1; i <= 4; ++i)
            daten.zeilen.push_back({data::Wert(i)});
        const BerichtDokument doc = BerichtSetzen(BerichtLayout::ausJson(json), daten);
        QVERIFY(doc.seitenzahl() >= 2);
        const auto spalte = [&](int s) {
            return doc.finde(s, QStringLiteral("Seitenkopf"), QStringLiteral("lblSpalte")).front()->rechteck.top();
        };
        // On page 1, lblSpalte stays at its y of 10 mm below the 15 mm margin.
        QCOMPARE(spalte(0), 15.0 + 10.0);
        // On later pages, the 8 mm of the first-page-only text are given back: 10 − 8 = 2 mm.
        QCOMPARE(spalte(1), 15.0 + 2.0);
        QVERIFY(doc.finde(1, QStringLiteral("Seitenkopf"), QStringLiteral("lblKopftext")).empty());
        // A blank text gives its lines back, unless something else stands on them.
        const int letzte = doc.seitenzahl() - 1;
        // This layout has no page footer, so the last band on the last page is the report footer.
        const double fussOben = doc.seiten[static_cast<size_t>(letzte)].baender.back().oben;
        const auto* gruss = doc.finde(letzte, QStringLiteral("Berichtsfuß"), QStringLiteral("lblGruss")).front();
        // lblFusstext holds a single space, which counts as blank, and nothing else stands on its
        // 6 mm. lblGruss therefore moves to the footer's top, and the 12 mm footer shrinks to 6
        // mm.
        QCOMPARE(gruss->rechteck.top(), fussOben);
        QCOMPARE(doc.seiten[static_cast<size_t>(letzte)].baender.back().hoehe, 6.0);
        const auto* unten = doc.finde(0, QStringLiteral("Detail"), QStringLiteral("lblUnten")).front();
        // lblLeer is empty, but txtNr stands on the same lines, so lblUnten keeps its y of 6 mm:
        // 15 + 20 (page header) + 6.
        QCOMPARE(unten->rechteck.top(), 15.0 + 20.0 + 6.0);
    }

    void fehlendeSpalteUndSchrift()
    {
        data::Ergebnis ohneBetrag;
        ohneBetrag.spalten = {QStringLiteral("Name"), QStringLiteral("Ort")};
        // The list layout reads Betrag, which this data lacks, so setting the report fails.
        QVERIFY_THROWS_EXCEPTION(platform::BerichtLayoutFehler, BerichtSetzen(liste(), ohneBetrag));

        BerichtLayout l = BerichtLayout::ausJson(
            R"({"schrift": {"familie": "Gibtsnicht Grotesk"}, "bereiche": [{"art": "detail", "hoehe": 5}]})");
        const BerichtDokument doc = BerichtSetzen(std::move(l), {});
        // An unknown family is reported in fehlendeSchriften.
        QCOMPARE(doc.fehlendeSchriften, QStringList{QStringLiteral("Gibtsnicht Grotesk")});
        QVERIFY(BerichtSetzen(liste(), mitglieder({{"A", 1}})).fehlendeSchriften.isEmpty());
    }

    void pdfEnthaeltDenText()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // Without pdftotext the test is skipped, not failed.
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) ist nicht installiert");
        data::Ergebnis daten = mitglieder({{"Aachen", 40}, {"Bonn", 45}});
        std::vector<data::Wert> erste = daten.zeilen[0];
        // The first row gets umlauts and an amount in the thousands, to be found again in the
        // extracted text.
        erste[0] = data::Wert(QStringLiteral("Müller-Lüdenscheidt, Jürgen"));
        erste[2] = data::Wert(1234.5);
        // ersetzen puts the changed row back at index 0.
        daten.zeilen.ersetzen(0, erste);
        const BerichtDokument doc = BerichtSetzen(liste(), daten);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
        // false means no overwriting, which is fine because the file does not exist yet.
        platform::BerichtAlsPdf(doc, pdf, false);

        QProcess p;
        p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // pdftotext ends each page with a form feed, so their count equals the page count.
        QCOMPARE(text.count(QChar(u'\f')), doc.seitenzahl());
        QVERIFY(text.contains(QStringLiteral("Mitgliederliste")));
        QVERIFY(text.contains(QStringLiteral("Müller-Lüdenscheidt, Jürgen")));
        QVERIFY(text.contains(QStringLiteral("1.234,50")));
        QVERIFY(text.contains(QStringLiteral("Seite 1 von %1").arg(doc.seitenzahl())));
        QVERIFY(text.contains(QStringLiteral("Seite %1 von %1").arg(doc.seitenzahl())));
        // 1234,50 plus 84 rows of 0,10 gives 1.242,90 €.
        QVERIFY(text.contains(QStringLiteral("1.242,90 €")));

        // An existing file is not written over unless asked, and a folder cannot be the target.
        try {
            // A second write to the same path without overwrite must throw DateiVorhanden.
            platform::BerichtAlsPdf(doc, pdf, false);
            QFAIL("vorhandene Datei überschrieben");
        } catch (const platform::BerichtAusgabeFehler& f) {
            QCOMPARE(f.code(), platform::berichtfehler::DateiVorhanden);
        }
        // With overwrite set, the same path is accepted.
        platform::BerichtAlsPdf(doc, pdf, true);
        try {
            // A folder as the target is refused with ZugriffVerweigert even with overwrite set.
            platform::BerichtAlsPdf(doc, dir.path(), true);
            QFAIL("Ordner als Ziel angenommen");
        } catch (const platform::BerichtAusgabeFehler& f) {
            QCOMPARE(f.code(), platform::berichtfehler::ZugriffVerweigert);
        }
    }
};

QTEST_MAIN(TestBerichtsengine)
#include "tst_berichtsengine.moc"
