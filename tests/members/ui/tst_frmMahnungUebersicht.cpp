// The dunning list: its rows, the letters of the ticked rows in the list's order as one batch
// with progress, the editor of the selected run row by the run's format, and the whole list as a
// report.

#include "members/StatistikTestdaten.h"
#include "members/ui/frmMahnungUebersicht.h"
#include "support/KopierendesOffice.h"
#include "support/TestDatenbank.h"
#include "support/ui/Ausgabeprotokolle.h"
#include "support/ui/Finden.h"
#include "support/ui/Listenhilfen.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"
#include "support/ui/Oeffnerprotokoll.h"

#include "core/ui/Fensteroeffner.h"
#include "core/ui/ListeSortieren.h"
#include "platform/Dokumentvorlage.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace korvella;

// Each slot gets a fresh database, window area, temporary folder and protocols from init, so no
// slot sees letters, previews or window openings left by another.
class TestFrmMahnungUebersicht : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void listeUndGesamtliste();
    void bearbeitenNachFormat_data();
    void bearbeitenNachFormat();
    void mahnungenDerAngekreuzten();

private:
    members::frmMahnungUebersicht* fenster();

    // Rebuilt by init and filled with the statistics data and the dunning runs before any window
    // is created, so the window's first listing already sees them.
    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<test::MdiBereich> m_bereich;
    // Holds both the copying office and the "pdf" output folder; dropping it in cleanup removes
    // every letter a slot produced.
    std::unique_ptr<QTemporaryDir> m_ordnerHalter;
    // A plain member rather than a pointer, so init empties it instead of replacing it; the window
    // keeps its address for as long as it lives.
    test::Oeffnerprotokoll m_oeffner;
    // Shared with the report factory in fenster, so the previews and messages the window records
    // can be read here afterwards.
    std::shared_ptr<test::Berichtsprotokoll> m_berichte;
    std::shared_ptr<test::Briefprotokoll> m_briefe;
};

// Fills the database before the window exists, because fenster calls Aufruf at once and the list
// is read from these rows.
void TestFrmMahnungUebersicht::init()
{
    m_db = std::make_unique<test::TestDatenbank>();
    auto v = m_db->verbindung();
    test::statistikBestandAnlegen(v);
    test::mahnlaeufeAnlegen(v);
    m_bereich = std::make_unique<test::MdiBereich>();
    m_ordnerHalter = std::make_unique<QTemporaryDir>();
    m_oeffner.leeren();
    m_berichte = std::make_shared<test::Berichtsprotokoll>();
    m_briefe = std::make_shared<test::Briefprotokoll>();
}

// Drops the window area first, then the database the window reads from, then the folder that holds
// the output.
void TestFrmMahnungUebersicht::cleanup()
{
    m_bereich.reset();
    m_db.reset();
    m_ordnerHalter.reset();
}

// Builds the window with an opener and two factories; the lambdas capture copies of the source,
// folder and paths plus the shared protocols, so they stay usable however long the window keeps
// them. The letter environment uses the copying office, writes PDFs into the "pdf" subfolder and
// fixes today's date, so the content of each letter does not depend on when the test runs.
members::frmMahnungUebersicht* TestFrmMahnungUebersicht::fenster()
{
    const data::Datenquelle quelle = m_db->quelle();
    const core::Programmordner ordner = m_db->ordner();
    const QString office = test::kopierendesOffice(*m_ordnerHalter);
    const QString pdf = m_ordnerHalter->filePath(QStringLiteral("pdf"));
    auto berichte = m_berichte;
    auto briefe = m_briefe;
    auto* f = new members::frmMahnungUebersicht({quelle, QStringLiteral("Erika"), &m_oeffner,
        [quelle, berichte](QWidget*) {
            return output::BerichtUmgebung{quelle, QStringLiteral("Erika"), {}, berichte};
        },
        [ordner, quelle, briefe, office, pdf](QWidget*) {
            output::BriefUmgebung u = output::StandardBriefUmgebung(ordner, quelle, briefe);
            u.office = platform::Officebruecke(office);
            u.druckziel = {platform::BerichtDruckziel::Art::PdfOrdner, {}, pdf};
            u.heute = QDate(2024, 5, 2);
            return u;
        }});
    m_bereich->zeigen(f);
    f->Aufruf();
    return f;
}

// Checks the columns, the starting order 101, 102, 104, 999 and the cell formats, then the two
// functions that run without a selection.
void TestFrmMahnungUebersicht::listeUndGesamtliste()
{
    test::MeldungsProtokoll meldungen;
    auto* f = fenster();
    QCOMPARE(f->windowTitle(), QStringLiteral("Mahnungsübersicht"));
    auto* liste = test::finden<QTreeWidget>(f, "lvMahnung");
    QCOMPARE(liste->columnCount(), 11);
    QCOMPARE(liste->headerItem()->text(7), QStringLiteral("Betrag"));
    QCOMPARE(liste->headerItem()->text(10), QStringLiteral("Auftragsdatum"));
    QCOMPARE(test::nummern(liste), (QList<qint64>{101, 102, 104, 999}));
    QCOMPARE(liste->topLevelItem(1)->text(7), QStringLiteral("1.234,50 €"));
    QCOMPARE(liste->topLevelItem(1)->text(8), QStringLiteral("Stufe 2"));
    // Row 2 is member 104, which has no level; mahnungenDerAngekreuzten relies on this when it
    // expects 104 to be named and to get no letter.
    QCOMPARE(liste->topLevelItem(2)->text(8), QString());
    // This 8 in column 9 of row 104 comes back as the first number handed to the editor in the DTA
    // row of bearbeitenNachFormat.
    QCOMPARE(liste->topLevelItem(2)->text(9), QStringLiteral("8"));
    QCOMPARE(liste->topLevelItem(0)->checkState(0), Qt::Unchecked);
    auto* box = test::finden<QComboBox>(f, "cmbFunktion");
    QCOMPARE(box->currentText(), QStringLiteral("Bitte wählen ..."));
    QCOMPARE(box->count(), 4);
    QCOMPARE(box->itemText(3), QStringLiteral("Gesamtliste drucken"));

    // Nothing ticked: no letter.
    test::funktionAusfuehren(f, QStringLiteral("Drucken ..."));
    // With no ticked row, printing does not even create the output folder.
    QVERIFY(!QFileInfo::exists(m_ordnerHalter->filePath(QStringLiteral("pdf"))));

    test::funktionAusfuehren(f, QStringLiteral("Gesamtliste drucken"));
    QCOMPARE(m_berichte->vorschauen.size(), 1);
    QVERIFY(m_berichte->meldungen.isEmpty());
    QCOMPARE(meldungen.anzahl(), 0);
}

// The row index picks the run row: row 1 is member 102 and row 2 is member 104. The window key and
// the numbers passed to the editor depend on the run's format.
void TestFrmMahnungUebersicht::bearbeitenNachFormat_data()
{
    QTest::addColumn<int>("zeile");
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QList<qint64>>("nummern");
    QTest::newRow("SEPA-Lauf") << 1 << "frmSEPAEinzelsatz" << QList<qint64>{7, 102};
    QTest::newRow("DTA-Lauf") << 2 << "frmDTAEinzelsatz" << QList<qint64>{8, 104};
}

void TestFrmMahnungUebersicht::bearbeitenNachFormat()
{
    QFETCH(int, zeile);
    QFETCH(QString, schluessel);
    QFETCH(QList<qint64>, nummern);
    test::MeldungsProtokoll meldungen;
    auto* f = fenster();
    auto* liste = test::finden<QTreeWidget>(f, "lvMahnung");
    // Without a selected row nothing opens.
    test::funktionAusfuehren(f, QStringLiteral("Bearbeiten ..."));
    // With no current item the opener is never called, so its key list stays empty.
    QVERIFY(m_oeffner.schluessel.isEmpty());
    liste->setCurrentItem(liste->topLevelItem(zeile));
    test::funktionAusfuehren(f, QStringLiteral("Bearbeiten ..."));
    QCOMPARE(m_oeffner.schluessel, QStringList{schluessel});
    QCOMPARE(m_oeffner.argumente[0].modus, QStringLiteral("Bearbeiten"));
    QCOMPARE(m_oeffner.argumente[0].nummern, nummern);
    QCOMPARE(meldungen.anzahl(), 0);
}

// Two ticked rows with a level give two letters in the list's order, in one batch whose progress
// runs to the end; a ticked row without a level is named and gets none.
void TestFrmMahnungUebersicht::mahnungenDerAngekreuzten()
{
    test::MeldungsProtokoll meldungen;
    auto* f = fenster();
    auto* liste = test::finden<QTreeWidget>(f, "lvMahnung");
    // Two sorts on column 0 leave the list descending (999, 104, 102, 101). This way the letter
    // order has to follow the list rather than the member numbers.
    core::ListeSortieren(liste, 0);
    core::ListeSortieren(liste, 0);
    QCOMPARE(test::nummern(liste), (QList<qint64>{999, 104, 102, 101}));
    // Ticks rows 1 to 3, which are 104, 102 and 101, and leaves 999 unticked. Only 102 and 101
    // have a level, so they give the two letters and 104 is named in the message.
    for (int i = 1; i <= 3; ++i)
        liste->topLevelItem(i)->setCheckState(0, Qt::Checked);
    test::funktionAusfuehren(f, QStringLiteral("Drucken ..."));

    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral(
            "Für folgende Mitglieder ist keine Mahnstufe hinterlegt, es wird keine Mahnung gedruckt:\r\n104")});
    QVERIFY2(m_briefe->meldungen.isEmpty(), qPrintable(m_briefe->meldungen.join(u'|')));
    // The ordinal in the name is the letter's place in the batch.
    const QDir pdf(m_ordnerHalter->filePath(QStringLiteral("pdf")));
    QCOMPARE(pdf.entryList(QDir::Files).size(), 2);
    const QStringList erster = pdf.entryList({QStringLiteral("Mahnung_Stufe2_001*")}, QDir::Files);
    const QStringList zweiter = pdf.entryList({QStringLiteral("Mahnung_Stufe1_002*")}, QDir::Files);
    QVERIFY2(erster.size() == 1 && zweiter.size() == 1, qPrintable(pdf.entryList(QDir::Files).join(u' ')));
    QCOMPARE(platform::Dokumentvorlage(pdf.filePath(erster[0])).TextmarkeText(QStringLiteral("Tm_Name")),
        QStringLiteral("Berger, Eva"));
    QCOMPARE(platform::Dokumentvorlage(pdf.filePath(zweiter[0])).TextmarkeText(QStringLiteral("Tm_Name")),
        QStringLiteral("Adler, Eva"));

    auto* fortschritt = test::finden<QProgressBar>(f, "pbFortschritt");
    // The bar ends at its maximum, is hidden afterwards, and the window is enabled again once the
    // batch is done.
    QCOMPARE(fortschritt->maximum(), 4);
    QCOMPARE(fortschritt->value(), 4);
    QVERIFY(!fortschritt->isVisible());
    QVERIFY(f->isEnabled());
    // The last ticked row is the selected one.
    QCOMPARE(liste->currentItem(), liste->topLevelItem(3));
}

QTEST_MAIN(TestFrmMahnungUebersicht)
#include "tst_frmMahnungUebersicht.moc"
