// The invoice statistics window: the three sortings with their rows and the total row, the member
// choice, the administrator rule for the user list, the function box and its print, and the window
// opened from the ribbon of the main window. Runs on either engine.

#include "TestDatenbank.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/ui/Ausgabeprotokolle.h"
#include "support/ui/Finden.h"
#include "support/ui/Hauptfenster.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/ui/Auswahlfeld.h"
#include "invoicing/ui/frmRechnungGesamt.h"
#include "platform/BerichtDokument.h"

#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace korvella;
using invoicing::frmRechnungGesamt;

namespace {

// The user with administrator rights in these tests; Müller below is inserted without them.
const QString Anwender = QStringLiteral("Administrator");
const QString Mueller = QStringLiteral("Müller");
// Fixed "today" in 2016, so the year list preselects 2016.
const QDate Heute(2016, 5, 10);

// Collects the text of every column of every top-level row, so a whole table can be compared in
// one QCOMPARE.
QList<QStringList> zeilen(QWidget* w, const QString& liste)
{
    QList<QStringList> z;
    auto* t = test::finden<QTreeWidget>(w, liste);
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        QStringList texte;
        for (int s = 0; s < t->columnCount(); ++s)
            texte << t->topLevelItem(i)->text(s);
        z << texte;
    }
    return z;
}

// Emits activated by hand, since setCurrentIndex alone does not, so the window reacts as to a user
// choice.
void waehlen(QComboBox* liste, int index)
{
    liste->setCurrentIndex(index);
    Q_EMIT liste->activated(index);
}

} // namespace

// Tests the statistics window against a small database built per test function; reports go to a
// shared protocol instead of a screen.
class TestFrmRechnungGesamt : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void sortierungen_data();
    void sortierungen();
    void mitgliedWaehlen();
    void nurEigeneStatistik_data();
    void nurEigeneStatistik();
    void drucken();
    void imHauptfenster();

private:
    // Writes one invoice header with one position; a valid booking date marks it as booked.
    void rechnung(int nr, const QDate& datum, const QString& anwender, int mitglied, double stunden, double lohn,
        const QDate& gebucht = {});
    frmRechnungGesamt* fenster(const QString& anwender = Anwender, bool administrator = true);

    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<test::MdiBereich> m_bereich;
    // Shared with the report factory in fenster, so previews the window produces can be inspected
    // here.
    std::shared_ptr<test::Berichtsprotokoll> m_berichte;
};

void TestFrmRechnungGesamt::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

void TestFrmRechnungGesamt::init()
{
    // An empty database without demo data, so the only invoices are the four inserted below.
    m_db = std::make_unique<test::TestDatenbank>();
    m_bereich = std::make_unique<test::MdiBereich>();
    m_berichte = std::make_shared<test::Berichtsprotokoll>();
    data::Verbindung v = m_db->verbindung();
    v.Ausfuehren(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (1, 'Testverband')"));
    // Müller has no administrator rights; members 7 and 8 are both flagged for outgoing invoices.
    v.Ausfuehren(QStringLiteral("INSERT INTO Anwender (Anwender, AdminRechte) VALUES (:a, 0)"),
        {{QStringLiteral("a"), Mueller}});
    for (int id : {7, 8})
        v.Ausfuehren(QStringLiteral("INSERT INTO Mitgliederstamm (MitgliederID, Name, Vorname, AusgangsrechnungJN) "
                                    "VALUES (:id, :name, 'Eva', 1)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("name"), QStringLiteral("Mitglied %1").arg(id)}});
    // Net amounts are hours × wage: #1 2 × 50 = 100 and #2 1,5 × 100 = 150 in January, #3 3 × 10 =
    // 30 in February and booked in March, all as Administrator; #4 is Müller's, 4 × 25 = 100 in
    // January.
    rechnung(1, QDate(2016, 1, 4), Anwender, 7, 2, 50);
    rechnung(2, QDate(2016, 1, 20), Anwender, 8, 1.5, 100);
    rechnung(3, QDate(2016, 2, 2), Anwender, 7, 3, 10, QDate(2016, 3, 3));
    rechnung(4, QDate(2016, 1, 11), Mueller, 7, 4, 25);
}

void TestFrmRechnungGesamt::cleanup()
{
    // The area is reset before the database, so windows are destroyed while their data source
    // still exists.
    m_bereich.reset();
    m_db.reset();
    m_berichte.reset();
}

void TestFrmRechnungGesamt::rechnung(int nr, const QDate& datum, const QString& anwender, int mitglied, double stunden,
    double lohn, const QDate& gebucht)
{
    data::Verbindung v = m_db->verbindung();
    // Booked invoices get status 60 and a booking date; the others get status 10 and a null
    // booking date.
    v.Ausfuehren(QStringLiteral("INSERT INTO RechnungsKopf (RechnungsNr, RechnungsJahr, Monat, MitgliederID, Name, "
                                "FirmenID, MwStJN, Verarbeitungsstatus, DatumAnlage, Anwender, GebuchtJN, "
                                "Buchungsdatum) VALUES (:nr, :jahr, :monat, :mitglied, :name, 1, 1, :status, :datum, "
                                ":anwender, :gebucht, :buchung)"),
        {{QStringLiteral("nr"), nr}, {QStringLiteral("jahr"), datum.year()}, {QStringLiteral("monat"), datum.month()},
            {QStringLiteral("mitglied"), mitglied},
            {QStringLiteral("name"), QStringLiteral("Mitglied %1").arg(mitglied)},
            {QStringLiteral("status"), gebucht.isValid() ? 60 : 10}, {QStringLiteral("datum"), datum},
            {QStringLiteral("anwender"), anwender}, {QStringLiteral("gebucht"), gebucht.isValid()},
            {QStringLiteral("buchung"), gebucht.isValid() ? data::Wert(gebucht) : data::Wert()}});
    // Each invoice has a single position at 19 % VAT.
    v.Ausfuehren(QStringLiteral("INSERT INTO RechnungsPositionen (RechnungsNr, RechnungsJahr, Position, "
                                "AnzahlStunden, Lohn, MwSt, Taetigkeit) VALUES (:nr, :jahr, 1, :stunden, :lohn, 19, "
                                "'Beratung')"),
        {{QStringLiteral("nr"), nr}, {QStringLiteral("jahr"), datum.year()}, {QStringLiteral("stunden"), stunden},
            {QStringLiteral("lohn"), lohn}});
}

frmRechnungGesamt* TestFrmRechnungGesamt::fenster(const QString& anwender, bool administrator)
{
    const data::Datenquelle quelle = m_db->quelle();
    const auto protokoll = m_berichte;
    // The lambda keeps its own copy of the shared protocol; the window argument is ignored.
    const auto berichte = [quelle, protokoll, anwender](QWidget*) {
        return output::BerichtUmgebung{quelle, anwender, {}, protokoll};
    };
    auto* f = new frmRechnungGesamt({quelle, anwender, administrator, berichte, Heute});
    m_bereich->zeigen(f);
    f->Aufruf();
    return f;
}

void TestFrmRechnungGesamt::sortierungen_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QList<QStringList>>("liste");
    QTest::addColumn<QStringList>("gesamt");
    // By creation date, the administrator's invoices only: January 2 + 1,5 = 3,50 hours and 250,00
    // net, × 1,19 = 297,50 gross with 47,50 VAT; February adds 30,00, for a total of 280,00 net.
    QTest::newRow("Erstellungsdatum") << 0
                                      << QList<QStringList>{{"Januar", "3,50", "250,00 €", "297,50 €", "47,50 €"},
                                             {"Februar", "3,00", "30,00 €", "35,70 €", "5,70 €"}}
                                      << QStringList{"Jahres-Billanz:", "6,50", "280,00 €", "333,20 €", "53,20 €"};
    // By booking date only invoice #3 counts, in the month it was booked, March.
    QTest::newRow("Buchungsdatum") << 1 << QList<QStringList>{{"März", "3,00", "30,00 €", "35,70 €", "5,70 €"}}
                                   << QStringList{"Jahres-Billanz:", "3,00", "30,00 €", "35,70 €", "5,70 €"};
    // Total turnover covers every user: January adds Müller's 4 hours and 100,00, giving 7,50
    // hours and 350,00 net.
    QTest::newRow("Gesamtumsatz") << 2
                                  << QList<QStringList>{{"01.2016", "7,50", "350,00 €", "416,50 €", "66,50 €"},
                                         {"02.2016", "3,00", "30,00 €", "35,70 €", "5,70 €"}}
                                  << QStringList{"Jahres-Billanz:", "10,50", "380,00 €", "452,20 €", "72,20 €"};
}

void TestFrmRechnungGesamt::sortierungen()
{
    QFETCH(int, option);
    QFETCH(QList<QStringList>, liste);
    QFETCH(QStringList, gesamt);
    test::MeldungsProtokoll meldungen;
    frmRechnungGesamt* f = fenster();
    QCOMPARE(f->windowTitle(), QStringLiteral("Rechnungsauswertung (pro Jahr)"));
    // The window opens sorted by creation date, with the year of Heute selected.
    QVERIFY(test::finden<QRadioButton>(f, QStringLiteral("optSortiert(0)"))->isChecked());
    QCOMPARE(test::finden<QComboBox>(f, QStringLiteral("cmbJahr"))->currentText(), QStringLiteral("2016"));
    test::finden<QRadioButton>(f, QStringLiteral("optSortiert(%1)").arg(option))->click();
    QCOMPARE(zeilen(f, QStringLiteral("lvTable")), liste);
    // The total list always holds a single row.
    QCOMPARE(zeilen(f, QStringLiteral("lvTableGesamt")), QList<QStringList>{gesamt});
    QCOMPARE(meldungen.anzahl(), 0);

    const QString bilder = qEnvironmentVariable("KORVELLA_BILDER");
    if (!bilder.isEmpty())
        f->grab().save(QDir(bilder).filePath(QStringLiteral("frmRechnungGesamt_%1.png").arg(option)));
}

void TestFrmRechnungGesamt::mitgliedWaehlen()
{
    frmRechnungGesamt* f = fenster();
    auto* mitglied = test::finden<core::Auswahlfeld>(f, QStringLiteral("cmbMitglied"));
    // No member is preselected, and the list holds exactly the two inserted members.
    QCOMPARE(mitglied->currentText(), QString());
    QCOMPARE(mitglied->count(), 2);
    // wertSuchen turns the member ID "8" into its list index.
    waehlen(mitglied, mitglied->wertSuchen(QStringLiteral("8")));
    // Member 8 has only invoice #2: 1,5 hours, 150,00 net, 178,50 gross, 28,50 VAT.
    const QList<QStringList> achtImJanuar{{"Januar", "1,50", "150,00 €", "178,50 €", "28,50 €"}};
    QCOMPARE(zeilen(f, QStringLiteral("lvTable")), achtImJanuar);
    // An emptied field means all members again.
    mitglied->lineEdit()->clear();
    Q_EMIT mitglied->lineEdit()->editingFinished();
    QCOMPARE(zeilen(f, QStringLiteral("lvTable")).size(), 2);
    // Another year.
    auto* jahr = test::finden<QComboBox>(f, QStringLiteral("cmbJahr"));
    // No invoices in 2015, so the list is empty and the total row shows zeros.
    waehlen(jahr, jahr->findText(QStringLiteral("2015")));
    QVERIFY(zeilen(f, QStringLiteral("lvTable")).isEmpty());
    const QList<QStringList> leer{{"Jahres-Billanz:", "0,00", "0,00 €", "0,00 €", "0,00 €"}};
    QCOMPARE(zeilen(f, QStringLiteral("lvTableGesamt")), leer);
}

void TestFrmRechnungGesamt::nurEigeneStatistik_data()
{
    QTest::addColumn<QString>("anwender");
    QTest::addColumn<bool>("administrator");
    QTest::newRow("Administrator") << Anwender << true;
    QTest::newRow("ohne Administratorrechte") << Mueller << false;
}

void TestFrmRechnungGesamt::nurEigeneStatistik()
{
    QFETCH(QString, anwender);
    QFETCH(bool, administrator);
    test::MeldungsProtokoll meldungen;
    frmRechnungGesamt* f = fenster(anwender, administrator);
    auto* liste = test::finden<QComboBox>(f, QStringLiteral("cmbMirarbeiter"));
    // The user list shows the window's user and is enabled only with administrator rights; so is
    // the turnover sorting.
    QCOMPARE(liste->currentText(), anwender);
    QCOMPARE(liste->isEnabled(), administrator);
    QCOMPARE(test::finden<QRadioButton>(f, QStringLiteral("optSortiert(2)"))->isEnabled(), administrator);
    const QList<QStringList> eigene = zeilen(f, QStringLiteral("lvTable"));
    // Müller sees only invoice #4: January, 4,00 hours, 100,00 net, 119,00 gross, 19,00 VAT.
    QCOMPARE(eigene.size(), administrator ? 2 : 1);
    if (!administrator) {
        QCOMPARE(eigene.at(0), (QStringList{"Januar", "4,00", "100,00 €", "119,00 €", "19,00 €"}));
        // Even a list changed behind the window's back shows only the own invoices.
        liste->setCurrentIndex(liste->findText(Anwender));
        test::finden<QRadioButton>(f, QStringLiteral("optSortiert(1)"))->click();
        QVERIFY(zeilen(f, QStringLiteral("lvTable")).isEmpty());
        test::finden<QRadioButton>(f, QStringLiteral("optSortiert(0)"))->click();
        QCOMPARE(zeilen(f, QStringLiteral("lvTable")), eigene);
    } else {
        // An administrator choosing Müller sees his single January row.
        waehlen(liste, liste->findText(Mueller));
        QCOMPARE(zeilen(f, QStringLiteral("lvTable")).size(), 1);
    }
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmRechnungGesamt::drucken()
{
    test::MeldungsProtokoll meldungen;
    frmRechnungGesamt* f = fenster();
    auto* funktionen = test::finden<QComboBox>(f, QStringLiteral("cmbFunktionen"));
    auto* ausfuehren = test::finden<QPushButton>(f, QStringLiteral("cmdAusfuehren"));
    // The box holds a placeholder and two functions; execute stays disabled while the placeholder
    // is selected.
    QCOMPARE(funktionen->itemText(0), QStringLiteral("Bitte wählen ..."));
    QCOMPARE(funktionen->count(), 3);
    QVERIFY(!ausfuehren->isEnabled());
    funktionen->setCurrentIndex(funktionen->findText(QStringLiteral("Vorschau")));
    QVERIFY(ausfuehren->isEnabled());
    // The member choice does not reach the report.
    auto* mitglied = test::finden<core::Auswahlfeld>(f, QStringLiteral("cmbMitglied"));
    // Member 8 is chosen, yet the preview still contains "Mitglied 7", so the report ignores the
    // member filter.
    waehlen(mitglied, mitglied->wertSuchen(QStringLiteral("8")));
    ausfuehren->click();
    QCOMPARE(m_berichte->vorschauen.size(), 1);
    const QStringList texte = m_berichte->vorschauen[0]->texte(0);
    QVERIFY2(texte.contains(Anwender), qPrintable(texte.join(u'|')));
    QVERIFY(texte.contains(QStringLiteral("2016")));
    QVERIFY(texte.join(u'|').contains(QStringLiteral("Mitglied 7")));
    // Going back to the placeholder disables execute again.
    funktionen->setCurrentIndex(0);
    QVERIFY(!ausfuehren->isEnabled());
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmRechnungGesamt::imHauptfenster()
{
    test::MeldungsProtokoll meldungen;
    // A main window as Müller, who has no administrator rights in this database.
    test::Hauptfenster hauptfenster(m_db->ordner(), Mueller, {1100, 800});
    shell::frmMDI& mdi = hauptfenster.mdi();
    mdi.BefehlAusfuehren(QStringLiteral("Rechnungsstatistik"));
    QMdiSubWindow* unter = mdi.bereich()->activeSubWindow();
    QVERIFY(unter);
    QWidget* f = unter->widget();
    QCOMPARE(f->objectName(), QStringLiteral("frmRechnungGesamt"));
    auto* liste = test::finden<QComboBox>(f, QStringLiteral("cmbMirarbeiter"));
    // Opened from the ribbon, the window fixes the user list on Müller and disables it.
    QCOMPARE(liste->currentText(), Mueller);
    QVERIFY(!liste->isEnabled());
    QCOMPARE(meldungen.anzahl(), 0);
}

// QTEST_MAIN runs each private slot, and the moc include provides the meta-object code for the
// class declared in this file.
QTEST_MAIN(TestFrmRechnungGesamt)
#include "tst_frmRechnungGesamt.moc"
