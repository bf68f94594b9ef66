// The run overview on the example office: the association and year lists, the runs with their
// formats, checksum and sum row, an association without runs, the messages of "&Ausführen", the
// five reports in preview and print, and, opened in the main window by its ribbon key, the single
// records and the file written again through the SEPA run window. Runs on either engine.

#include "payments/Lastschriftdaten.h"
#include "payments/SepaArchiv.h"
#include "payments/ui/frmDTAUebersicht.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/Ausgabeprotokolle.h"
#include "support/ui/Bilder.h"
#include "support/ui/Finden.h"
#include "support/ui/Hauptfenster.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include "admin/Datenbestand.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Statusleiste.h"
#include "demo/DemoDaten.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace korvella;
using namespace korvella::test::lastschrift;
using payments::frmDTAUebersicht;

namespace {

const QString Verbandswahl = QStringLiteral("Bitte wählen Sie ein Verband aus!");

// Looks the run list up by its object name on every call, so each check reads the list the window
// holds at that moment.
QTreeWidget* liste(QWidget* w)
{
    return test::finden<QTreeWidget>(w, QStringLiteral("lvTable"));
}

// Selects the entry of a named choice box whose visible text matches. When no entry has that text,
// findText gives -1 and QVERIFY2 fails naming the text. That QVERIFY2 returns only from this
// helper, so the calling test goes on with the old selection while the failure stays recorded.
void waehlen(QWidget* w, const char* liste, const QString& text)
{
    auto* l = test::finden<core::Auswahlfeld>(w, QString::fromLatin1(liste));
    const int i = l->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    l->setCurrentIndex(i);
}

// The row of a run in the list, selected.
void laufWaehlen(QWidget* w, qint64 lauf)
{
    QTreeWidget* l = liste(w);
    // Walks every top-level row and makes the one whose index column reads the run number current.
    // If two rows matched, the later one would stay current.
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        if (l->topLevelItem(i)->text(frmDTAUebersicht::SpIndex) == QString::number(lauf))
            l->setCurrentItem(l->topLevelItem(i));
    // Proves that a row for the run was found and is now the current one, before a function acts
    // on "the selected run".
    QCOMPARE(l->currentItem()->text(frmDTAUebersicht::SpIndex), QString::number(lauf));
}

} // namespace

// Each slot runs against its own database, built in init() and dropped in cleanup(). The slots
// open the overview either alone in a test MDI area (fenster()) or through the real main window
// (imHauptfenster).
class TestFrmDTAUebersicht : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void listenUndSummen();
    void ausfuehrungsdatumNachDatum();
    void verbandOhneLaeufe();
    void alleVerbaende();
    void berichte_data();
    void berichte();
    void imHauptfenster();

private:
    // Creates, shows and starts a fresh overview for the calling test.
    frmDTAUebersicht* fenster();
    // Runs a single-value query, such as a COUNT, and returns its first column of the first row as
    // an integer.
    qint64 zahl(const QString& sql);

    // Created once in initTestCase() and kept for all test functions.
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
    std::unique_ptr<test::TestDatenbank> m_db;
    // Rebuilt in init() and reset in cleanup() before m_db.
    std::unique_ptr<test::MdiBereich> m_bereich;
    // Shared by every report environment that fenster() hands out, so it gathers the previews and
    // report messages of one test function. init() replaces it for each function.
    std::shared_ptr<test::Berichtsprotokoll> m_vorschauen;
    // The PDF print target. It lives as long as the test object, so berichte counts new PDFs as a
    // difference rather than a total.
    QTemporaryDir m_druck;
};

void TestFrmDTAUebersicht::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

// Builds demo data with 40 members and the sample records, then adds runs Lauf and 8 for
// association Firma in 2019, plus association 3 with no run.
void TestFrmDTAUebersicht::init()
{
    admin::InitOptionen o;
    o.demo = true;
    o.mitglieder = 40;
    o.beispieldaten = demo::DemoDatenAnlegen;
    m_db = std::make_unique<test::TestDatenbank>(o);
    data::Verbindung v = m_db->verbindung();
    // Run 7 of 2019 for the first association, with rows of its own members and its file.
    archivAnlegen(v, Lauf, Firma, QDate(2019, 2, 28), QVariant(3), QStringLiteral("0000000123450"),
        QStringLiteral("Commerzbank"), NachrichtenId);
    // The first association's members in ascending id; the loop below uses the first three.
    const data::Ergebnis mitglieder
        = v.Abfragen(QStringLiteral("SELECT M.MitgliederID FROM Mitgliederstamm M JOIN PersonalstammExtern P ON "
                                    "P.PersonalID = M.PersonalID WHERE P.FirmenID = 1 ORDER BY M.MitgliederID"));
    // Three rows of 411,50 each with the member-number texts 0001, 0002 and 0003. 3 × 411,50 =
    // 1.234,50, the same amount that the archive entry 0000000123450 must show in listenUndSummen.
    for (int i = 0; i < 3; ++i)
        zeileAnlegen(v, Lauf,
            {mitglieder.zeilen.at(static_cast<size_t>(i)).at(0).alsGanzzahl(), QStringLiteral("000%1").arg(i + 1),
                411.5, QStringLiteral("37040044"), QStringLiteral("532013000")});
    // Archives a file for run Lauf. Its name comes back in the list as
    // Datenaustausch/SEPA-LST.XML, and its sha256 text comes back unchanged in the checksum
    // column.
    payments::SepaArchivDatei datei;
    datei.dtaIndex = Lauf;
    datei.dateiName = QStringLiteral("SEPA-LST.XML");
    datei.nachricht = QStringLiteral("pain.008.001.08");
    datei.inhalt = QByteArrayLiteral("<Document/>");
    datei.sha256 = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
    payments::SepaArchivieren(v, datei, QStringLiteral("Erika"), QDateTime(QDate(2019, 2, 28), QTime(9, 30)));
    // Run 8 of 2019 archived without a count.
    archivAnlegen(v, 8, Firma, QDate(2019, 6, 3), QVariant(), QStringLiteral("0000000001000"),
        QStringLiteral("Sparkasse"), QStringLiteral("ID-190603-1000"));
    // An association that never collected.
    v.Ausfuehren(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (3, 'Alpenverein Ohne Lauf')"));
    m_bereich = std::make_unique<test::MdiBereich>();
    m_vorschauen = std::make_shared<test::Berichtsprotokoll>();
}

void TestFrmDTAUebersicht::cleanup()
{
    m_bereich.reset();
    m_db.reset();
}

// The report callback ignores its widget argument. On each call it returns an environment that
// prints to PDF in m_druck and records previews in m_vorschauen. Aufruf runs only after the window
// has been shown in the area.
frmDTAUebersicht* TestFrmDTAUebersicht::fenster()
{
    payments::DtaUebersichtUmgebung u;
    u.quelle = m_db->quelle();
    u.anwender = QStringLiteral("Erika");
    u.berichte = [this](QWidget*) {
        return output::BerichtUmgebung{m_db->quelle(), QStringLiteral("Erika"),
            platform::BerichtDruckziel::ausText(QStringLiteral("PDF:") + m_druck.path()), m_vorschauen};
    };
    auto* f = new frmDTAUebersicht(u);
    m_bereich->zeigen(f);
    f->Aufruf();
    return f;
}

qint64 TestFrmDTAUebersicht::zahl(const QString& sql)
{
    return m_db->verbindung().Abfragen(sql).zeilen.at(0).at(0).alsGanzzahl();
}

// The start view, the year and association filters, the columns of the two 2019 runs, the sum row
// and sorting. No message box may appear at any point.
void TestFrmDTAUebersicht::listenUndSummen()
{
    test::MeldungsProtokoll meldungen;
    frmDTAUebersicht* f = fenster();
    QCOMPARE(f->windowTitle(), QStringLiteral("Finanzübersicht"));
    auto* firma = test::finden<core::Auswahlfeld>(f, QStringLiteral("cmbFirma"));
    QCOMPARE(firma->currentText(), QStringLiteral("Alle Anzeigen"));
    QCOMPARE(firma->wert(), QStringLiteral("*"));
    // Four entries: "Alle Anzeigen" and three associations, among them the one added in init().
    // Its value "*" stands for all associations.
    QCOMPARE(firma->count(), 4);
    // The associations by name after "Alle Anzeigen".
    QCOMPARE(firma->itemText(1), QStringLiteral("Alpenverein Ohne Lauf"));
    auto* jahr = test::finden<core::Auswahlfeld>(f, QStringLiteral("cmbJahr"));
    // The year box starts on the current year, so the starting list is checked against a count
    // taken from the database rather than a fixed number.
    QCOMPARE(jahr->currentText(), QString::number(QDate::currentDate().year()));
    QCOMPARE(jahr->itemText(0), QStringLiteral("Alle Anzeigen"));
    // Counts only archive rows with SEPAJN set and DatumAnlage inside the current year. Both %1
    // markers take the same year.
    QCOMPARE(qint64(liste(f)->topLevelItemCount()),
        zahl(QStringLiteral("SELECT COUNT(*) FROM DTA_Archiv WHERE SEPAJN <> 0 AND DatumAnlage >= '%1-01-01' AND "
                            "DatumAnlage <= '%1-12-31'")
                 .arg(QDate::currentDate().year())));
    QCOMPARE(
        test::finden<QComboBox>(f, QStringLiteral("cmbFunktion"))->currentText(), QStringLiteral("Bitte wählen ..."));

    // Every year.
    waehlen(f, "cmbJahr", QStringLiteral("Alle Anzeigen"));
    // With every year and every association chosen, all archive rows are counted, SEPA or not.
    // Runs 7 and 8 are among them.
    QCOMPARE(qint64(liste(f)->topLevelItemCount()), zahl(QStringLiteral("SELECT COUNT(*) FROM DTA_Archiv")));
    QVERIFY(liste(f)->topLevelItemCount() >= 4);

    // The first association in 2019: the two runs as archived, and their total.
    waehlen(f, "cmbFirma", QStringLiteral("Bürgerverein Nordstadt e.V."));
    waehlen(f, "cmbJahr", QStringLiteral("2019"));
    QTreeWidget* l = liste(f);
    QCOMPARE(l->topLevelItemCount(), 2);
    QCOMPARE(l->headerItem()->text(frmDTAUebersicht::SpSumme), QStringLiteral("Summe Beträge"));
    const QTreeWidgetItem* sieben = l->topLevelItem(0);
    // The columns in order, compared as text. The execution date is shown as 05032019 and the
    // creation date, 28.02.2019, as 280219. The amount uses a thousands dot, a decimal comma and
    // the euro sign.
    const QStringList erwartet{QStringLiteral("Datenaustausch/SEPA-LST.XML"), QStringLiteral("05032019"),
        QStringLiteral("280219"), QStringLiteral("3"), QStringLiteral("1.234,50 €"), QStringLiteral("7"),
        QStringLiteral("3"), QStringLiteral("Commerzbank"),
        QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08")};
    for (int i = 0; i < erwartet.size(); ++i)
        QCOMPARE(sieben->text(i), erwartet.at(i));
    const QTreeWidgetItem* acht = l->topLevelItem(1);
    // Run 8 was archived without a count, which shows as 0. It has no archived file, so its
    // checksum cell is empty.
    QCOMPARE(acht->text(frmDTAUebersicht::SpAnzahl), QStringLiteral("0"));
    QCOMPARE(acht->text(frmDTAUebersicht::SpSumme), QStringLiteral("10,00 €"));
    QCOMPARE(acht->text(frmDTAUebersicht::SpPruefsumme), QString());
    QTreeWidget* summe = test::finden<QTreeWidget>(f, QStringLiteral("lvSumme"));
    QCOMPARE(summe->topLevelItemCount(), 1);
    // One sum row holding 1.234,50 + 10,00 = 1.244,50 in column 1.
    QCOMPARE(summe->topLevelItem(0)->text(1), QStringLiteral("Gesamtsumme: 1.244,50 €"));

    // A click on a header sorts, a second one turns the order.
    Q_EMIT l->header()->sectionClicked(frmDTAUebersicht::SpSumme);
    QCOMPARE(l->topLevelItem(0)->text(frmDTAUebersicht::SpIndex), QStringLiteral("8"));
    Q_EMIT l->header()->sectionClicked(frmDTAUebersicht::SpSumme);
    QCOMPARE(l->topLevelItem(0)->text(frmDTAUebersicht::SpIndex), QStringLiteral("7"));
    test::bildSpeichern(f, QStringLiteral("frmDTAUebersicht"));
    QCOMPARE(meldungen.anzahl(), 0);
}

// Adds run 9, created 26.11.2019 with one row and 5,00, so that the three 2019 runs differ in
// their execution dates.
void TestFrmDTAUebersicht::ausfuehrungsdatumNachDatum()
{
    // Run 9 is carried out on 01.12.2019: as a number (1122019) it would come before the
    // March and June runs, as a date it comes last.
    data::Verbindung v = m_db->verbindung();
    archivAnlegen(v, 9, Firma, QDate(2019, 11, 26), QVariant(1), QStringLiteral("0000000000500"),
        QStringLiteral("Sparkasse"), QStringLiteral("ID-191126-500"));
    test::MeldungsProtokoll meldungen;
    frmDTAUebersicht* f = fenster();
    waehlen(f, "cmbFirma", QStringLiteral("Bürgerverein Nordstadt e.V."));
    waehlen(f, "cmbJahr", QStringLiteral("2019"));
    QTreeWidget* l = liste(f);
    // Reads the run numbers from the top of the list down.
    const auto laeufe = [l] {
        QStringList n;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            n << l->topLevelItem(i)->text(frmDTAUebersicht::SpIndex);
        return n;
    };
    // Reads the execution-date texts from the top of the list down.
    const auto daten = [l] {
        QStringList n;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            n << l->topLevelItem(i)->text(frmDTAUebersicht::SpAusfuehrung);
        return n;
    };
    Q_EMIT l->header()->sectionClicked(frmDTAUebersicht::SpAusfuehrung);
    QCOMPARE(laeufe(), (QStringList{"7", "8", "9"}));
    // The texts stay as archived.
    QCOMPARE(daten(), (QStringList{"05032019", "08062019", "01122019"}));
    // A second click on the same header reverses the order.
    Q_EMIT l->header()->sectionClicked(frmDTAUebersicht::SpAusfuehrung);
    QCOMPARE(laeufe(), (QStringList{"9", "8", "7"}));
    QCOMPARE(meldungen.anzahl(), 0);
}

// An association without runs: both lists stay empty, and the preview and file functions do
// nothing. They show no message and produce no preview.
void TestFrmDTAUebersicht::verbandOhneLaeufe()
{
    test::MeldungsProtokoll meldungen;
    frmDTAUebersicht* f = fenster();
    waehlen(f, "cmbJahr", QStringLiteral("Alle Anzeigen"));
    waehlen(f, "cmbFirma", QStringLiteral("Alpenverein Ohne Lauf"));
    QCOMPARE(liste(f)->topLevelItemCount(), 0);
    QCOMPARE(test::finden<QTreeWidget>(f, QStringLiteral("lvSumme"))->topLevelItemCount(), 0);
    test::funktionAusfuehren(f, QStringLiteral("Begleitzettel Vorschau ..."));
    test::funktionAusfuehren(f, QStringLiteral("Diskette erneut erstellen ..."));
    QCOMPARE(meldungen.anzahl(), 0);
    QVERIFY(m_vorschauen->vorschauen.isEmpty());
}

// Rows are listed while "Alle Anzeigen" is still the association. Each of the two functions
// refuses with exactly the Verbandswahl text and produces no preview.
void TestFrmDTAUebersicht::alleVerbaende()
{
    test::MeldungsProtokoll meldungen;
    frmDTAUebersicht* f = fenster();
    waehlen(f, "cmbJahr", QStringLiteral("Alle Anzeigen"));
    QVERIFY(liste(f)->topLevelItemCount() > 0);
    for (const QString& fkt :
        {QStringLiteral("Begleitzettel Vorschau ..."), QStringLiteral("Diskette erneut erstellen ...")}) {
        // Cleared before each function, so each one's messages are checked on their own.
        meldungen.leeren();
        test::funktionAusfuehren(f, fkt);
        QCOMPARE(meldungen.texte(), QStringList{Verbandswahl});
    }
    QVERIFY(m_vorschauen->vorschauen.isEmpty());
}

// Ten rows, a preview and a print for each of the five reports. enthaelt is text expected on the
// first preview page: NachrichtenId for Begleitzettel, the row amount 411,50 for
// Lastschriftenliste, and nothing for the others.
void TestFrmDTAUebersicht::berichte_data()
{
    QTest::addColumn<QString>("funktion");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("enthaelt");
    for (const char* bericht : {"Begleitzettel", "Lastschriftenliste", "Chefübersicht", "Provisionsabrechnung",
             "Provisionsabrechnung (Verband)"}) {
        const QString name = QString::fromUtf8(bericht);
        const QString inhalt = name == u"Begleitzettel" ? NachrichtenId
            : name == u"Lastschriftenliste"             ? QStringLiteral("411,50")
                                                        : QString();
        QTest::newRow(qPrintable(name + QStringLiteral(" Vorschau")))
            << name + QStringLiteral(" Vorschau ...") << name << inhalt;
        QTest::newRow(qPrintable(name + QStringLiteral(" Drucken")))
            << name + QStringLiteral(" Drucken ...") << name << inhalt;
    }
}

// Runs one report function on run Lauf of the first association in 2019.
void TestFrmDTAUebersicht::berichte()
{
    QFETCH(QString, funktion);
    QFETCH(QString, enthaelt);
    test::MeldungsProtokoll meldungen;
    frmDTAUebersicht* f = fenster();
    waehlen(f, "cmbFirma", QStringLiteral("Bürgerverein Nordstadt e.V."));
    waehlen(f, "cmbJahr", QStringLiteral("2019"));
    laufWaehlen(f, Lauf);
    // m_druck keeps the PDFs of earlier rows, so only the increase counts.
    const int pdfVorher = int(QDir(m_druck.path()).entryList({QStringLiteral("*.pdf")}).size());
    test::funktionAusfuehren(f, funktion);
    QCOMPARE(meldungen.anzahl(), 0);
    QVERIFY2(m_vorschauen->meldungen.isEmpty(), qPrintable(m_vorschauen->meldungen.join(u'\n')));
    const int pdf = int(QDir(m_druck.path()).entryList({QStringLiteral("*.pdf")}).size()) - pdfVorher;
    // A print writes exactly one new PDF and produces no preview; a preview writes no PDF.
    if (funktion.endsWith(QStringLiteral("Drucken ..."))) {
        QCOMPARE(pdf, 1);
        QVERIFY(m_vorschauen->vorschauen.isEmpty());
        return;
    }
    QCOMPARE(pdf, 0);
    QCOMPARE(m_vorschauen->vorschauen.size(), 1);
    const platform::BerichtDokument& d = *m_vorschauen->vorschauen.first();
    QVERIFY(d.seitenzahl() >= 1);
    // An empty enthaelt skips the content check. On failure, the first page's texts are shown
    // joined by '|'.
    if (!enthaelt.isEmpty())
        QVERIFY2(d.texte(0).join(u'\n').contains(enthaelt), qPrintable(d.texte(0).join(u'|')));
}

// Opens the overview through the main window by its ribbon key. From there it runs the row editor
// and the file function, then checks the status bar.
void TestFrmDTAUebersicht::imHauptfenster()
{
    test::MeldungsProtokoll meldungen;
    // The main window is built on the test database's folder for user Erika, at 1300 by 860.
    test::Hauptfenster hauptfenster(m_db->ordner(), QStringLiteral("Erika"), {1300, 860});
    shell::frmMDI& mdi = hauptfenster.mdi();

    mdi.BefehlAusfuehren(QStringLiteral("DTAÜ"));
    QCOMPARE(mdi.bereich()->subWindowList().size(), 1);
    QWidget* f = mdi.bereich()->activeSubWindow()->widget();
    QCOMPARE(f->objectName(), QStringLiteral("frmDTAUebersicht"));
    QVERIFY(f->isVisible());
    waehlen(f, "cmbFirma", QStringLiteral("Bürgerverein Nordstadt e.V."));
    waehlen(f, "cmbJahr", QStringLiteral("2019"));
    laufWaehlen(f, Lauf);
    test::bildSpeichern(f, QStringLiteral("frmDTAUebersicht_mdi"));

    // The run's rows, every one of them, in the single-record editor.
    test::funktionAusfuehren(f, QStringLiteral("Buchungssätze bearbeiten ..."));
    QCOMPARE(mdi.bereich()->subWindowList().size(), 2);
    QWidget* saetze = mdi.bereich()->activeSubWindow()->widget();
    QCOMPARE(saetze->objectName(), QStringLiteral("frmSEPAEinzelsatz"));
    QCOMPARE(test::finden<QLineEdit>(saetze, QStringLiteral("txtDTA(0)"))->text(), QStringLiteral("7"));
    QCOMPARE(test::finden<QLineEdit>(saetze, QStringLiteral("txtDTA(8)"))->text(), QStringLiteral("411,50"));
    QVERIFY(!test::finden<QPushButton>(saetze, QStringLiteral("cmdNav(2)"))->isHidden());
    QCOMPARE(meldungen.anzahl(), 0);

    // The file again: asked first, "No" leaves it.
    mdi.bereich()->setActiveSubWindow(mdi.bereich()->subWindowList().at(0));
    // The question that follows is answered No, and no third window may open.
    meldungen.antwortenMit(QMessageBox::No);
    test::funktionAusfuehren(f, QStringLiteral("Diskette erneut erstellen ..."));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Möchten Sie erneut die Diskette erstellen?")});
    QCOMPARE(meldungen.meldungen().at(0).symbol, QMessageBox::Question);
    QCOMPARE(mdi.bereich()->subWindowList().size(), 2);

    meldungen.leeren();
    // Answered Yes, the SEPA run window opens as the third window. The only message is the
    // question itself.
    meldungen.antwortenMit(QMessageBox::Yes);
    test::funktionAusfuehren(f, QStringLiteral("Diskette erneut erstellen ..."));
    QCOMPARE(meldungen.anzahl(), 1);
    QCOMPARE(mdi.bereich()->subWindowList().size(), 3);
    QWidget* sepa = mdi.bereich()->activeSubWindow()->widget();
    QCOMPARE(sepa->objectName(), QStringLiteral("frmSEPA"));
    // The archived account, trimmed, and the run's bank from the list.
    QCOMPARE(test::finden<QLineEdit>(sepa, QStringLiteral("txtSepa(0)"))->text(),
        QStringLiteral("Bürgerverein Nordstadt e.V."));
    QCOMPARE(
        test::finden<QLineEdit>(sepa, QStringLiteral("txtSepa(1)"))->text(), QStringLiteral("FOERDERVEREIN NORDSTADT"));
    QCOMPARE(
        test::finden<QLineEdit>(sepa, QStringLiteral("txtSepa(2)"))->text(), QStringLiteral("DE89370400440532013000"));
    QCOMPARE(test::finden<QLineEdit>(sepa, QStringLiteral("txtSepa(3)"))->text(), QStringLiteral("COBADEFF370"));
    QCOMPARE(test::finden<QLineEdit>(sepa, QStringLiteral("txtSepa(6)"))->text(), QStringLiteral("DE98ZZZ09999999999"));
    QCOMPARE(test::finden<QLineEdit>(sepa, QStringLiteral("txtSepa(7)"))->text(), QStringLiteral("Commerzbank"));

    // Opening wrote its status text; closing the overview clears it.
    auto* status = test::finden<QLabel>(&mdi, QStringLiteral("Panel(2)"));
    mdi.bereich()->setActiveSubWindow(mdi.bereich()->subWindowList().at(0));
    f->setFocus();
    // The status text is set explicitly before closing, so the empty check shows that closing
    // cleared it.
    core::StatusTextSetzen(QStringLiteral("Finanzübersicht geladen..."));
    mdi.bereich()->subWindowList().at(0)->close();
    // qWait(0) processes pending events, so the close handling runs before the status is read.
    QTest::qWait(0);
    QCOMPARE(status->text(), QString());
    QCOMPARE(meldungen.anzahl(), 1);
}

QTEST_MAIN(TestFrmDTAUebersicht)
#include "tst_frmDTAUebersicht.moc"
