// The contribution window: its lists, the rule that ticking row k ticks rows 1 to k, the totals,
// the messages of its functions, and the hand-over as the user meets it in the main window: the
// ribbon's "DTA" opens it, a re-sorted list hands exactly the ticked members to the SEPA run
// window, and the list shows the booked state afterwards.

#include "members/ui/frmMitgliederFibu.h"
#include "payments/Beitragslaufdaten.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/Finden.h"
#include "support/ui/Hauptfenster.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/Programmordner.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/ListeSortieren.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace korvella;
using namespace korvella::test::beitragslauf;

namespace {

// Period January 2027, monthly interval, then "&Aktualisieren".
void auswaehlen(QWidget* f)
{
    // The year is chosen by its shown text, month and interval through wertSuchen with the key 1.
    auto* jahr = test::finden<core::Auswahlfeld>(f, "cmbJahr");
    jahr->setCurrentIndex(jahr->findText(QStringLiteral("2027")));
    auto* monat = test::finden<core::Auswahlfeld>(f, "cmbMonat");
    monat->setCurrentIndex(monat->wertSuchen(QStringLiteral("1")));
    auto* einzug = test::finden<core::Auswahlfeld>(f, "cmbEinzug");
    einzug->setCurrentIndex(einzug->wertSuchen(QStringLiteral("1")));
    // Clicking refresh afterwards loads the list for the chosen period.
    test::finden<QPushButton>(f, "cmdAktualisieren")->click();
}

void ankreuzen(QTreeWidget* liste, int zeile, bool an)
{
    // Sets the box directly without a click; the window's tick rule still reacts, as
    // listeUndAnkreuzregel shows.
    liste->topLevelItem(zeile)->setCheckState(0, an ? Qt::Checked : Qt::Unchecked);
}

QList<bool> angekreuzt(QTreeWidget* liste)
{
    // One flag per row, in the order the list shows now.
    QList<bool> l;
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        l << (liste->topLevelItem(i)->checkState(0) == Qt::Checked);
    return l;
}

} // namespace

class TestFrmMitgliederFibu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void listeUndAnkreuzregel();
    void funktionenOhneAuswahl();
    void uebergabeImHauptfenster();

private:
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
    // Rebuilt for each test by init, so the booking in uebergabeImHauptfenster does not leak into
    // other tests.
    std::unique_ptr<test::TestDatenbank> m_db;
};

void TestFrmMitgliederFibu::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

void TestFrmMitgliederFibu::init()
{
    m_db = std::make_unique<test::TestDatenbank>();
    // Ten new members; the totals below fit 10,00 each, with member 1's fee of 5 on top: 10 ×
    // 10,00 + 5,00 = 105,00.
    QList<Neu> mitglieder = reihe(10);
    mitglieder[0].gebuehr = 5;
    mitglieder[0].erst = false;
    auto v = m_db->verbindung();
    verbandAnlegen(v, mitglieder);
}

void TestFrmMitgliederFibu::cleanup()
{
    m_db.reset();
}

void TestFrmMitgliederFibu::listeUndAnkreuzregel()
{
    test::MeldungsProtokoll meldungen;
    test::MdiBereich bereich;
    auto* f = new members::frmMitgliederFibu(m_db->quelle(), QStringLiteral("Erika"), nullptr);
    bereich.zeigen(f);
    f->Aufruf();
    QCOMPARE(f->windowTitle(), QStringLiteral("Finanzen und Kontrolle"));
    QCOMPARE(test::finden<QLineEdit>(f, "txtIBAN")->text(), QStringLiteral("DE89370400440532013000"));
    QCOMPARE(test::finden<QLineEdit>(f, "txtSEPAID")->text(), GlaeubigerId);
    auto* liste = test::finden<QTreeWidget>(f, "lvTable");
    // Nothing is listed until a period and interval are chosen and refreshed.
    QCOMPARE(liste->topLevelItemCount(), 0);

    // No interval chosen: nothing is listed.
    test::finden<QPushButton>(f, "cmdAktualisieren")->click();
    QCOMPARE(liste->topLevelItemCount(), 0);

    auswaehlen(f);
    QCOMPARE(liste->topLevelItemCount(), 10);
    QCOMPARE(test::finden<QLineEdit>(f, "txtGesamt(0)")->text(), QStringLiteral("10"));
    QCOMPARE(test::finden<QLineEdit>(f, "txtGesamt(1)")->text(), QStringLiteral("105,00 € /10"));
    // Member 1 pays the fee with its first collection.
    QCOMPARE(liste->topLevelItem(0)->text(8), QStringLiteral("15,00 €"));
    QCOMPARE(liste->topLevelItem(0)->text(9), QStringLiteral("X"));
    QCOMPARE(liste->topLevelItem(1)->text(9), QString());
    QCOMPARE(liste->topLevelItem(0)->text(2), QStringLiteral("31.01.2027"));
    QCOMPARE(liste->topLevelItem(0)->text(12), QStringLiteral("Erfasst"));

    // Ticking row 5 ticks rows 1 to 5; clearing row 3 clears 1 to 3 and leaves 4 and 5.
    ankreuzen(liste, 4, true);
    QCOMPARE(angekreuzt(liste), (QList<bool>{true, true, true, true, true, false, false, false, false, false}));
    // Rows 1 to 5 give 5 × 10,00 plus member 1's 5,00 fee = 55,00.
    QCOMPARE(test::finden<QLineEdit>(f, "txtGesamt(1)")->text(), QStringLiteral("55,00 € /5"));
    ankreuzen(liste, 2, false);
    QCOMPARE(angekreuzt(liste), (QList<bool>{false, false, false, true, true, false, false, false, false, false}));
    QCOMPARE(test::finden<QLineEdit>(f, "txtGesamt(1)")->text(), QStringLiteral("0,00 € /0"));
    // Rows 4 and 5 stay ticked after row 3 is cleared, so their numbers are reported.
    QCOMPARE(f->angekreuzteMitglieder(), (QList<qint64>{4, 5}));
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmMitgliederFibu::funktionenOhneAuswahl()
{
    test::MeldungsProtokoll meldungen;
    test::MdiBereich bereich;
    auto* f = new members::frmMitgliederFibu(m_db->quelle(), QStringLiteral("Erika"), nullptr);
    bereich.zeigen(f);
    f->Aufruf();
    // Run before any list is loaded, the hand-over only reports that there are no records.
    test::funktionAusfuehren(f, QStringLiteral("An Fibu übergeben (SEPA)..."));
    QCOMPARE(
        meldungen.texte(), QStringList{QStringLiteral("Keine oder zuwenige Datensätze zur Übergabe vorhanden...")});

    // A list without ticks: nothing happens.
    meldungen.leeren();
    auswaehlen(f);
    test::funktionAusfuehren(f, QStringLiteral("An Fibu übergeben (SEPA)..."));
    QCOMPARE(meldungen.anzahl(), 0);

    // The help function shows exactly one message, with a fixed text opening.
    test::funktionAusfuehren(f, QStringLiteral("Hilfe ..."));
    QCOMPARE(meldungen.anzahl(), 1);
    QVERIFY(meldungen.letzterText().startsWith(QStringLiteral("Es werden nur Mitgliedsdaten angezeigt")));
}

void TestFrmMitgliederFibu::uebergabeImHauptfenster()
{
    test::MeldungsProtokoll meldungen;
    // A real main window on the test database's folder with a fixed size, so ribbon commands reach
    // actual windows.
    test::Hauptfenster hauptfenster(m_db->ordner(), QStringLiteral("Administrator"), {1300, 900});
    shell::frmMDI& mdi = hauptfenster.mdi();
    mdi.BefehlAusfuehren(QStringLiteral("DTA"));
    QMdiSubWindow* unter = mdi.bereich()->activeSubWindow();
    QVERIFY(unter);
    auto* f = qobject_cast<members::frmMitgliederFibu*>(unter->widget());
    QVERIFY(f);
    auswaehlen(f);
    auto* liste = test::finden<QTreeWidget>(f, "lvTable");

    // Sorted by number, descending: the first three rows are members 10, 9 and 8.
    core::ListeSortieren(liste, 0);
    core::ListeSortieren(liste, 0);
    QCOMPARE(liste->topLevelItem(0)->text(0), QStringLiteral("10"));
    // Ticking row 3 ticks rows 1 to 3 in the shown order, which here are members 10, 9 and 8.
    ankreuzen(liste, 2, true);
    QCOMPARE(f->angekreuzteMitglieder(), (QList<qint64>{10, 9, 8}));

    // The answer is set before the run so the confirmation question is answered with Yes.
    meldungen.antwortenMit(QMessageBox::Yes);
    test::funktionAusfuehren(f, QStringLiteral("An Fibu übergeben (SEPA)..."));
    // On failure all messages are printed, joined by " | ".
    QVERIFY2(meldungen.anzahl() == 1, qPrintable(meldungen.texte().join(QStringLiteral(" | "))));
    QCOMPARE(meldungen.letzterText(),
        QStringLiteral("Die Mitglieder werden nun an die Schnittstelle übergeben\r\nund das nächste "
                       "Fälligkeitsdatum berechnet!\r\nÜbergabe durchführen?"));
    QWidget* sepa = mdi.bereich()->activeSubWindow()->widget();
    QCOMPARE(sepa->objectName(), QStringLiteral("frmSEPA"));
    // The contribution window stays disabled while the SEPA window is open.
    QVERIFY(!f->isEnabled());
    QCOMPARE(test::finden<QLineEdit>(sepa, "txtSepa(0)")->text(), QStringLiteral("Förderverein Nordstadt e.V."));
    QCOMPARE(test::finden<QLineEdit>(sepa, "txtSepa(7)")->text(), QStringLiteral("Commerzbank"));

    // The directory is deleted when the test ends, so the created file does not remain.
    QTemporaryDir ordner;
    test::finden<QLineEdit>(sepa, "txtLW")->setText(ordner.path());
    meldungen.leeren();
    test::finden<QPushButton>(sepa, "cmdCreateDTA")->click();
    QCOMPARE(meldungen.anzahl(), 1);
    QVERIFY2(meldungen.letzterText().startsWith(QStringLiteral("Datei wurde erfolgreich erstellt")),
        qPrintable(meldungen.letzterText()));

    // Exactly the ticked members, at their positions in the query's order.
    auto v = m_db->verbindung();
    const data::Ergebnis zeilen
        = v.Abfragen(QStringLiteral("SELECT MitgliederID, TransaktionsID FROM tblDaten ORDER BY MitgliederID"));
    QCOMPARE(zeilen.zeilen.size(), size_t(3));
    QCOMPARE(zeilen.zeilen[0][0].alsGanzzahl(), 8);
    QCOMPARE(zeilen.zeilen[0][1].alsText(), QStringLiteral("0008"));
    QCOMPARE(zeilen.zeilen[2][1].alsText(), QStringLiteral("0010"));

    // Back in the list, the booked members are no longer due in January.
    QTRY_VERIFY(f->isEnabled());
    // Ten members minus the three booked ones leaves 7 due in January.
    QCOMPARE(liste->topLevelItemCount(), 7);
    QCOMPARE(test::finden<QLineEdit>(f, "txtGesamt(0)")->text(), QStringLiteral("7"));
}

QTEST_MAIN(TestFrmMitgliederFibu)
#include "tst_frmMitgliederFibu.moc"
