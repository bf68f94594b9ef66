// The planning window: the tree by plan type, the plan head and its positions with every
// function, the letter file lock, the messages, and the plan printout; alone and inside the main
// window.

#include "scheduling/Planung.h"
#include "scheduling/ui/frmPlanungen.h"
#include "shell/Programmumgebung.h"
#include "shell/Testhilfen.h"
#include "shell/ui/Ribbon.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/ui/Auswahlfeld.h"
#include "core/ui/Pflichtfelder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace korvella;

namespace {

// Drives the plan window the way a user would. Each test builds a fresh test database, seeds it
// through Bestand and opens frmPlanungen with an environment from umgebung. It then clicks tree
// nodes, switches tabs, picks a function in cmbFunktion and presses cmdAusfuehren, checking
// fields, messages and table rows afterwards. Widgets are found by object name through feld.
// Message boxes are recorded by MeldungsProtokoll, whose preset answer decides the delete
// questions, and printouts go to Aufzeichnung. The last test walks the same path with the window
// opened from the main window's ribbon.
const QString Angelegt = QStringLiteral("Daten erfolgreich angelegt!");
const QString Geaendert = QStringLiteral("Daten erfolgreich geändert!");
// Fixed moment handed to PlanungskopfAnlegen for the seeded heads, so seeding does not depend on
// when the test runs.
const QDateTime Jetzt(QDate(2026, 3, 2), QTime(9, 30));

// Takes the printout instead of showing it.
class Aufzeichnung : public output::BerichtAusgabe {
public:
    // One entry per preview request, holding the texts that texte(0) returns for the document;
    // planAusdruck checks the count and searches the first entry.
    QList<QStringList> vorschauen;
    // Texts of report messages sent to the output object rather than to a message box;
    // planAusdruck expects this list to stay empty.
    QStringList meldungen;
    // Records the document instead of opening a preview window; the print target is ignored.
    void vorschauZeigen(
        std::shared_ptr<const platform::BerichtDokument> dokument, const platform::BerichtDruckziel&) override
    {
        vorschauen << dokument->texte(0);
    }
    void meldungZeigen(const output::BerichtMeldung& m) override { meldungen << m.text; }
    // Busy notifications are ignored; no test checks them.
    void beschaeftigt(bool) override { }
};

// Two plan types, one of them with "_" in its text, a third without plans, and one member.
struct Bestand {
    // Types and the member are written with plain SQL, but both heads go through
    // PlanungskopfAnlegen so their ids come from it. The fair's positions are then inserted by
    // hand with a gap (1, 2, 5), so tests can tell that the next number follows the highest one
    // (6) and not the count (4).
    explicit Bestand(const test::TestDatenbank& db)
    {
        auto v = db.verbindung();
        v.Ausfuehren(QStringLiteral("INSERT INTO Planungstypen (PlanungsTypID, PlanungsTyp) VALUES (1, 'Fest')"));
        v.Ausfuehren(QStringLiteral("INSERT INTO Planungstypen (PlanungsTypID, PlanungsTyp) VALUES (2, 'Messe_3')"));
        v.Ausfuehren(QStringLiteral("INSERT INTO Planungstypen (PlanungsTypID, PlanungsTyp) VALUES (3, 'Reise')"));
        v.Ausfuehren(QStringLiteral("INSERT INTO Mitgliederstamm (MitgliederID, Name, Vorname, Ort) "
                                    "VALUES (501, 'Kaiser', 'Jana', 'Kassel')"));
        const auto quelle = db.quelle();
        // Every seeded head gets the same board member "Berger" and start date 20.06.2026, which
        // planWaehlenUndNavigieren reads back; end date and second board member are left unset.
        auto kopf = [&](int typ, const QString& kurz) {
            return scheduling::PlanungskopfAnlegen(quelle,
                {{QStringLiteral("PlanungsTypID"), typ}, {QStringLiteral("Kurzbezeichnung"), kurz},
                    {QStringLiteral("Vorstand1"), QStringLiteral("Berger")},
                    {QStringLiteral("DatumStart"), QDate(2026, 6, 20)}},
                QStringLiteral("Erika"), Jetzt);
        };
        fest = kopf(1, QStringLiteral("Sommerfest"));
        // Created after fest, so messe holds the higher id; neuerPlanUndErstePosition expects the
        // next new head to get messe + 1.
        messe = kopf(2, QStringLiteral("Messestand"));
        // Positions 1, 2 and 5 of the fair.
        for (int pos : {1, 2, 5})
            v.Ausfuehren(QStringLiteral("INSERT INTO Planungspositionen (PlanungsID, Pos, MitgliederID, "
                                        "InfoschreibenJN, Beschreibung) VALUES (:p, :n, 501, 0, :b)"),
                {{QStringLiteral("p"), messe}, {QStringLiteral("n"), pos},
                    {QStringLiteral("b"), QStringLiteral("Aufgabe %1").arg(pos)}});
    }
    // Ids returned by PlanungskopfAnlegen; zero only until the constructor has run.
    int fest = 0;
    int messe = 0;
};

} // namespace

// Each case creates its own database, window and message recorder, so the cases do not rely on one
// another; only the settings object from initTestCase is shared.
class TestFrmPlanungen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void ladenUndBaum();
    void planWaehlenUndNavigieren();
    void neuerPlanUndErstePosition();
    void positionenHinzufuegenAendernLoeschen();
    void infoschreibenSperrtDatei();
    void planMitPositionenLoeschen();
    void pflichtfelderUndNichtGefunden();
    void planAusdruck();
    void imHauptfensterPerMenue();

private:
    // Window and report both get the test database's source and the user "Erika". ausgabe defaults
    // to empty, so only planAusdruck supplies a recorder for printouts.
    static scheduling::PlanungenUmgebung umgebung(
        const test::TestDatenbank& db, std::shared_ptr<output::BerichtAusgabe> ausgabe = {})
    {
        output::BerichtUmgebung bericht;
        bericht.quelle = db.quelle();
        bericht.angemeldet = QStringLiteral("Erika");
        bericht.ausgabe = std::move(ausgabe);
        return {db.quelle(), QStringLiteral("Erika"), bericht};
    }
    // The default type QLineEdit lets most calls name only the object. qFatal ends the whole run
    // instead of failing one case, because every caller dereferences the result at once.
    template <typename T = QLineEdit> static T* feld(QWidget* f, const QString& name)
    {
        auto* w = f->findChild<T*>(name);
        if (!w)
            qFatal("Steuerelement %s fehlt", qPrintable(name));
        return w;
    }
    static QTreeWidget* baum(QWidget* f) { return feld<QTreeWidget>(f, QStringLiteral("tvTable")); }
    static QTabWidget* seiten(QWidget* f) { return feld<QTabWidget>(f, QStringLiteral("tabPlanungen")); }
    // Works only for line edits; multi-line fields are read through feld<QPlainTextEdit> and
    // toPlainText.
    static QString text(QWidget* f, const QString& name) { return feld(f, name)->text(); }
    // Searches all tree levels for an exact text and returns the first hit, or nullptr when there
    // is none; planMitPositionenLoeschen uses the nullptr to show that a node is gone.
    static QTreeWidgetItem* knoten(QWidget* f, const QString& text)
    {
        const auto treffer = baum(f)->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return treffer.isEmpty() ? nullptr : treffer.front();
    }
    // Scrolls first so the node's rectangle lies inside the viewport, then clicks its centre. This
    // goes through the same mouse path as a user instead of setting the current item directly.
    static void klicken(QWidget* f, QTreeWidgetItem* k)
    {
        QTreeWidget* b = baum(f);
        b->scrollToItem(k);
        QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, b->visualItemRect(k).center());
    }
    // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction, so
    // the signal is emitted by hand for the window to react to the choice.
    static void waehlen(QWidget* f, const QString& funktion)
    {
        auto* liste = feld<QComboBox>(f, QStringLiteral("cmbFunktion"));
        const int i = liste->findText(funktion);
        QVERIFY(i >= 0);
        liste->setCurrentIndex(i);
        Q_EMIT liste->activated(i);
    }
    // Choice and button press in one step; tests that must edit fields between the two call
    // waehlen, change the fields and click cmdAusfuehren themselves.
    static void ausfuehren(QWidget* f, const QString& funktion)
    {
        waehlen(f, funktion);
        feld<QPushButton>(f, QStringLiteral("cmdAusfuehren"))->click();
    }
    // Columns by index: 0 Pos, 1 MitgliederID, 2 InfoschreibenJN, 3 InfoschreibenFileName, 4
    // Budget, 5 Beschreibung; rows ascend by Pos, so row 0 is the lowest position.
    static data::Ergebnis positionen(const test::TestDatenbank& db, int plan)
    {
        return db.verbindung().Abfragen(
            QStringLiteral("SELECT Pos, MitgliederID, InfoschreibenJN, InfoschreibenFileName, Budget, Beschreibung "
                           "FROM Planungspositionen WHERE PlanungsID = :p ORDER BY Pos"),
            {{QStringLiteral("p"), plan}});
    }
    // Reads the first column of the first row, so it is meant for COUNT queries, which always
    // return exactly one row.
    static qint64 anzahl(const test::TestDatenbank& db, const QString& sql)
    {
        return db.verbindung().Abfragen(sql).zeilen[0][0].alsGanzzahl();
    }

    // Created once in initTestCase and kept alive for all cases of the run.
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
};

// Qt runs this slot before every other test slot, so the settings object exists before any window
// is built.
void TestFrmPlanungen::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

void TestFrmPlanungen::ladenUndBaum()
{
    test::TestDatenbank db;
    const Bestand b(db);
    test::MeldungsProtokoll meldungen;
    scheduling::frmPlanungen f(umgebung(db));
    f.Aufruf();
    QCOMPARE(f.windowTitle(), QStringLiteral("Planungen"));
    // Loading the window raises no message box.
    QCOMPARE(meldungen.anzahl(), 0);
    auto* funktion = feld<QComboBox>(&f, QStringLiteral("cmbFunktion"));
    QStringList funktionen;
    for (int i = 0; i < funktion->count(); ++i)
        funktionen << funktion->itemText(i);
    QCOMPARE(funktionen,
        (QStringList{
            "Bitte wählen ...", "Hinzufügen", "Bearbeiten", "Löschen", "Vorschau", "Drucken", "Zeige Pflichtfelder"}));
    QCOMPARE(funktion->currentText(), QStringLiteral("Bitte wählen ..."));
    QCOMPARE(seiten(&f)->currentIndex(), 0);
    QCOMPARE(seiten(&f)->tabText(0), QStringLiteral("Planung"));
    QCOMPARE(seiten(&f)->tabText(1), QStringLiteral("Details"));
    QVERIFY(feld(&f, QStringLiteral("txt(0)"))->isReadOnly());
    QVERIFY(feld(&f, QStringLiteral("txtPos(1)"))->isReadOnly());
    // An empty budget field still shows a formatted currency amount.
    QCOMPARE(text(&f, QStringLiteral("txt(9)")), QStringLiteral("0,00 €"));
    // Three entries, one per seeded type, including "Reise", which has no plans.
    QCOMPARE(feld<core::Auswahlfeld>(&f, QStringLiteral("cmbPlanungsTypen"))->count(), 3);
    // A member row joins id, name with first name, and place, separated by tabs.
    QCOMPARE(feld<core::Auswahlfeld>(&f, QStringLiteral("cmbMitglied"))->zeile(0),
        QStringLiteral("501\tKaiser Jana\tKassel"));

    // One top node per type in id order; the type without plans has no children.
    QTreeWidget* t = baum(&f);
    QCOMPARE(t->topLevelItemCount(), 3);
    QCOMPARE(t->topLevelItem(0)->text(0), QStringLiteral("Fest"));
    QCOMPARE(t->topLevelItem(1)->text(0), QStringLiteral("Messe_3"));
    QCOMPARE(t->topLevelItem(1)->childCount(), 1);
    QCOMPARE(t->topLevelItem(1)->child(0)->text(0), QStringLiteral("Messestand"));
    QCOMPARE(t->topLevelItem(2)->text(0), QStringLiteral("Reise"));
    QCOMPARE(t->topLevelItem(2)->childCount(), 0);

    // Clicking a type node does nothing.
    klicken(&f, t->topLevelItem(2));
    // Neither click on a type node loads a plan, so the plan number stays empty.
    klicken(&f, t->topLevelItem(1));
    QCOMPARE(text(&f, QStringLiteral("txt(0)")), QString());
    QCOMPARE(meldungen.anzahl(), 0);

    // Navigation only on "Details".
    auto* nav = feld<QPushButton>(&f, QStringLiteral("cmdNav(2)"));
    QVERIFY(!nav->isVisible());
    seiten(&f)->setCurrentIndex(1);
    QVERIFY(nav->isVisible());
    seiten(&f)->setCurrentIndex(0);
    QVERIFY(!nav->isVisible());
}

void TestFrmPlanungen::planWaehlenUndNavigieren()
{
    test::TestDatenbank db;
    const Bestand b(db);
    test::MeldungsProtokoll meldungen;
    scheduling::frmPlanungen f(umgebung(db));
    f.Aufruf();

    // The type text "Messe_3" holds "_" and a number: the plan shown is still the fair.
    klicken(&f, knoten(&f, QStringLiteral("Messestand")));
    QCOMPARE(meldungen.anzahl(), 0);
    // txt(0) shows the plan id, and txtPos(0) below repeats it for the position part.
    QCOMPARE(text(&f, QStringLiteral("txt(0)")), QString::number(b.messe));
    QCOMPARE(text(&f, QStringLiteral("txt(1)")), QStringLiteral("Messestand"));
    QCOMPARE(feld<core::Auswahlfeld>(&f, QStringLiteral("cmbPlanungsTypen"))->wert(), QStringLiteral("2"));
    QCOMPARE(feld<core::Auswahlfeld>(&f, QStringLiteral("cmbPlanungsTypen"))->currentText(), QStringLiteral("Messe_3"));
    QCOMPARE(text(&f, QStringLiteral("txt(5)")), QStringLiteral("20.06.2026"));
    QCOMPARE(text(&f, QStringLiteral("txt(6)")), QString());
    QCOMPARE(text(&f, QStringLiteral("txt(3)")), QString());
    QCOMPARE(text(&f, QStringLiteral("txtPos(0)")), QString::number(b.messe));
    // The lowest position, 1, is shown first.
    QCOMPARE(text(&f, QStringLiteral("txtPos(1)")), QStringLiteral("1"));
    QCOMPARE(feld<core::Auswahlfeld>(&f, QStringLiteral("cmbMitglied"))->currentText(), QStringLiteral("Kaiser Jana"));
    QCOMPARE(feld<QPlainTextEdit>(&f, QStringLiteral("txtPos(4)"))->toPlainText(), QStringLiteral("Aufgabe 1"));

    seiten(&f)->setCurrentIndex(1);
    // From 1, cmdNav(2) steps to 2, the next existing number rather than a counted one; cmdNav(3)
    // jumps to the last, 5, and cmdNav(0) back to the first.
    feld<QPushButton>(&f, QStringLiteral("cmdNav(2)"))->click();
    QCOMPARE(text(&f, QStringLiteral("txtPos(1)")), QStringLiteral("2"));
    feld<QPushButton>(&f, QStringLiteral("cmdNav(3)"))->click();
    QCOMPARE(text(&f, QStringLiteral("txtPos(1)")), QStringLiteral("5"));
    QCOMPARE(feld<QPlainTextEdit>(&f, QStringLiteral("txtPos(4)"))->toPlainText(), QStringLiteral("Aufgabe 5"));
    // At the last position the forward button is disabled.
    QVERIFY(!feld<QPushButton>(&f, QStringLiteral("cmdNav(2)"))->isEnabled());
    feld<QPushButton>(&f, QStringLiteral("cmdNav(0)"))->click();
    QCOMPARE(text(&f, QStringLiteral("txtPos(1)")), QStringLiteral("1"));

    // Another plan replaces the positions: the fest has none.
    klicken(&f, knoten(&f, QStringLiteral("Sommerfest")));
    QCOMPARE(text(&f, QStringLiteral("txt(0)")), QString::number(b.fest));
    QCOMPARE(text(&f, QStringLiteral("txtPos(0)")), QString::number(b.fest));
    // Sommerfest has no positions, so the position fields are emptied instead of keeping the
    // fair's values.
    QCOMPARE(text(&f, QStringLiteral("txtPos(1)")), QString());
    QCOMPARE(feld<QPlainTextEdit>(&f, QStringLiteral("txtPos(4)"))->toPlainText(), QString());
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmPlanungen::neuerPlanUndErstePosition()
{
    test::TestDatenbank db;
    const Bestand b(db);
    test::MeldungsProtokoll meldungen;
    scheduling::frmPlanungen f(umgebung(db));
    f.Aufruf();
    klicken(&f, knoten(&f, QStringLiteral("Messestand")));

    // Pressed while the fair is still shown; the required-field check reports four missing fields,
    // so nothing is written yet.
    ausfuehren(&f, QStringLiteral("Hinzufügen"));
    // Choosing "Hinzufügen" started from empty fields, so the check names the four required ones.
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(4)});
    meldungen.leeren();
    // Type 3 is "Reise", which later becomes the new node's parent in the tree.
    feld<core::Auswahlfeld>(&f, QStringLiteral("cmbPlanungsTypen"))->wertSetzen(QStringLiteral("3"));
    feld(&f, QStringLiteral("txt(1)"))->setText(QStringLiteral("Vereinsausflug"));
    feld(&f, QStringLiteral("txt(2)"))->setText(QStringLiteral("Berger"));
    feld(&f, QStringLiteral("txt(5)"))->setText(QStringLiteral("12.09.2026"));
    feld(&f, QStringLiteral("txt(7)"))->setText(QStringLiteral("08:00"));
    // German amount text with a thousands separator and currency sign; it is stored below as
    // 2500.0.
    feld(&f, QStringLiteral("txt(9)"))->setText(QStringLiteral("2.500,00 €"));
    feld<QPlainTextEdit>(&f, QStringLiteral("txt(10)"))->setPlainText(QStringLiteral("Rathausplatz"));
    feld<QPushButton>(&f, QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(), QStringList{Angelegt});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Information);

    const data::Ergebnis e = db.verbindung().Abfragen(
        QStringLiteral("SELECT PlanungsID, PlanungsTypID, Kurzbezeichnung, DatumStart, DatumEnde, UhrzeitStart, "
                       "UhrzeitEnde, Budget, Adresse, Vorstand2, Anwender FROM Planungskopf "
                       "WHERE Kurzbezeichnung = 'Vereinsausflug'"));
    QCOMPARE(e.zeilen.size(), size_t(1));
    const QString neu = e.zeilen[0][0].alsText();
    // The new head's id is one above the highest seeded id, messe.
    QCOMPARE(e.zeilen[0][0].alsGanzzahl(), qint64(b.messe + 1));
    QCOMPARE(e.zeilen[0][1].alsGanzzahl(), qint64(3));
    QCOMPARE(e.zeilen[0][3].alsDatum(), QDate(2026, 9, 12));
    // The end date left empty is stored as NULL, and the end time as empty text.
    QVERIFY(e.zeilen[0][4].istNull());
    QCOMPARE(e.zeilen[0][5].alsText(), QStringLiteral("08:00"));
    QCOMPARE(e.zeilen[0][6].alsText(), QString());
    QCOMPARE(e.zeilen[0][7].alsZahl(), 2500.0);
    QCOMPARE(e.zeilen[0][8].alsText(), QStringLiteral("Rathausplatz"));
    // The second board member, never filled, is stored as empty text, not NULL, unlike the end
    // date.
    QCOMPARE(e.zeilen[0][9].alsText(), QString());
    QVERIFY(!e.zeilen[0][9].istNull());
    // Anwender comes from the user in the environment, not from any field.
    QCOMPARE(e.zeilen[0][10].alsText(), QStringLiteral("Erika"));
    // The new number in both fields at once; the tree shows the plan under its type.
    QCOMPARE(text(&f, QStringLiteral("txt(0)")), neu);
    QCOMPARE(text(&f, QStringLiteral("txtPos(0)")), neu);
    // A new plan has no positions, so the position number stays empty.
    QCOMPARE(text(&f, QStringLiteral("txtPos(1)")), QString());
    QTreeWidgetItem* k = knoten(&f, QStringLiteral("Vereinsausflug"));
    QVERIFY(k);
    QCOMPARE(k->parent()->text(0), QStringLiteral("Reise"));
    QCOMPARE(baum(&f)->currentItem(), k);

    // Right away the first position.
    meldungen.leeren();
    seiten(&f)->setCurrentIndex(1);
    // Only chosen, not run: member and budget are set first, then the button is pressed.
    waehlen(&f, QStringLiteral("Hinzufügen"));
    feld<core::Auswahlfeld>(&f, QStringLiteral("cmbMitglied"))->wertSetzen(QStringLiteral("501"));
    feld(&f, QStringLiteral("txtPos(3)"))->setText(QStringLiteral("40,00"));
    feld<QPushButton>(&f, QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(), QStringList{Angelegt});
    // The first position of an empty plan gets number 1.
    QCOMPARE(text(&f, QStringLiteral("txtPos(1)")), QStringLiteral("1"));
    const data::Ergebnis p = positionen(db, neu.toInt());
    QCOMPARE(p.zeilen.size(), size_t(1));
    QCOMPARE(p.zeilen[0][0].alsGanzzahl(), qint64(1));
    QCOMPARE(p.zeilen[0][1].alsGanzzahl(), qint64(501));
    // "40,00" is read with a decimal comma and stored as 40.
    QCOMPARE(p.zeilen[0][4].alsZahl(), 40.0);
}

void TestFrmPlanungen::positionenHinzufuegenAendernLoeschen()
{
    test::TestDatenbank db;
    const Bestand b(db);
    test::MeldungsProtokoll meldungen;
    scheduling::frmPlanungen f(umgebung(db));
    f.Aufruf();
    klicken(&f, knoten(&f, QStringLiteral("Messestand")));
    seiten(&f)->setCurrentIndex(1);

    // After positions 1, 2 and 5 the next one is 6.
    ausfuehren(&f, QStringLiteral("Hinzufügen"));
    QCOMPARE(text(&f, QStringLiteral("txtPos(0)")), QString::number(b.messe));
    QCOMPARE(text(&f, QStringLiteral("txtPos(1)")), QStringLiteral("6"));
    QCOMPARE(meldungen.texte(), QStringList{Angelegt});
    // Three seeded rows plus the new one: 4 rows.
    QCOMPARE(positionen(db, b.messe).zeilen.size(), size_t(6 - 2));
    // The new position is the current one of the navigation.
    QVERIFY(!feld<QPushButton>(&f, QStringLiteral("cmdNav(3)"))->isEnabled());
    QVERIFY(feld<QPushButton>(&f, QStringLiteral("cmdNav(0)"))->isEnabled());

    // "Bearbeiten" changes the position shown ...
    meldungen.leeren();
    feld<QPlainTextEdit>(&f, QStringLiteral("txtPos(4)"))->setPlainText(QStringLiteral("Standaufbau"));
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{Geaendert});
    data::Ergebnis p = positionen(db, b.messe);
    QCOMPARE(p.zeilen.back()[0].alsGanzzahl(), qint64(6));
    QCOMPARE(p.zeilen.back()[5].alsText(), QStringLiteral("Standaufbau"));
    // ... and appends one when no position number is shown.
    meldungen.leeren();
    // Without a position number, "Bearbeiten" inserts: the highest number 6 plus one gives 7.
    feld(&f, QStringLiteral("txtPos(1)"))->setText(QString());
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{Angelegt});
    QCOMPARE(text(&f, QStringLiteral("txtPos(1)")), QStringLiteral("7"));

    // Deleting asks with No preselected; No keeps the position.
    feld<QPushButton>(&f, QStringLiteral("cmdNav(0)"))->click();
    QCOMPARE(text(&f, QStringLiteral("txtPos(1)")), QStringLiteral("1"));
    feld<QPushButton>(&f, QStringLiteral("cmdNav(2)"))->click();
    QCOMPARE(text(&f, QStringLiteral("txtPos(1)")), QStringLiteral("2"));
    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::No);
    ausfuehren(&f, QStringLiteral("Löschen"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Detailpositionen löschen?")});
    QCOMPARE(meldungen.meldungen()[0].vorgabe, QMessageBox::No);
    // No keeps all five rows: the three seeded plus 6 and 7.
    QCOMPARE(positionen(db, b.messe).zeilen.size(), size_t(5));
    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    ausfuehren(&f, QStringLiteral("Löschen"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Detailpositionen löschen?")});
    p = positionen(db, b.messe);
    QCOMPARE(p.zeilen.size(), size_t(4));
    // With position 2 gone, row 1 now holds position 5.
    QCOMPARE(p.zeilen[1][0].alsGanzzahl(), qint64(5));
    // After a delete the position fields are cleared.
    QCOMPARE(text(&f, QStringLiteral("txtPos(1)")), QString());
    QCOMPARE(feld<QPlainTextEdit>(&f, QStringLiteral("txtPos(4)"))->toPlainText(), QString());
    // With the fields emptied there is nothing left to delete.
    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    ausfuehren(&f, QStringLiteral("Löschen"));
    QCOMPARE(meldungen.letzterText(), QStringLiteral("Daten konnten nicht gefunden werden!"));
    QCOMPARE(meldungen.meldungen().last().symbol, QMessageBox::Critical);
    QCOMPARE(positionen(db, b.messe).zeilen.size(), size_t(4));

    // Without a plan a position cannot be saved.
    scheduling::frmPlanungen leer(umgebung(db));
    leer.Aufruf();
    seiten(&leer)->setCurrentIndex(1);
    meldungen.leeren();
    ausfuehren(&leer, QStringLiteral("Hinzufügen"));
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(2)});
    QCOMPARE(anzahl(db, QStringLiteral("SELECT COUNT(*) FROM Planungspositionen")), qint64(4));
}

void TestFrmPlanungen::infoschreibenSperrtDatei()
{
    test::TestDatenbank db;
    const Bestand b(db);
    test::MeldungsProtokoll meldungen;
    scheduling::frmPlanungen f(umgebung(db));
    f.Aufruf();
    klicken(&f, knoten(&f, QStringLiteral("Messestand")));
    seiten(&f)->setCurrentIndex(1);
    auto* info = feld<QCheckBox>(&f, QStringLiteral("chkInfoJN"));
    QLineEdit* datei = feld(&f, QStringLiteral("txtPos(2)"));
    QVERIFY(!info->isChecked());
    // The file field is locked while the checkbox is unticked.
    QVERIFY(!datei->isEnabled());

    info->click();
    QVERIFY(datei->isEnabled());
    datei->setText(QStringLiteral("einladung.docx"));
    // Saves the position shown, which is 1, the first of the fair.
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    data::Ergebnis p = positionen(db, b.messe);
    QCOMPARE(p.zeilen[0][2].alsBool(), true);
    QCOMPARE(p.zeilen[0][3].alsText(), QStringLiteral("einladung.docx"));

    // Unchecking empties the path before it is saved.
    info->click();
    QVERIFY(!datei->isEnabled());
    QCOMPARE(datei->text(), QString());
    meldungen.leeren();
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{Geaendert});
    p = positionen(db, b.messe);
    QCOMPARE(p.zeilen[0][2].alsBool(), false);
    // After unticking, the file name is stored as NULL, not as empty text.
    QVERIFY(p.zeilen[0][3].istNull());

    // A position shown with its letter unlocks the field.
    db.verbindung().Ausfuehren(
        QStringLiteral("UPDATE Planungspositionen SET InfoschreibenJN = 1, InfoschreibenFileName = 'brief.odt' "
                       "WHERE PlanungsID = :p AND Pos = 2"),
        {{QStringLiteral("p"), b.messe}});
    klicken(&f, knoten(&f, QStringLiteral("Messestand")));
    feld<QPushButton>(&f, QStringLiteral("cmdNav(2)"))->click();
    QVERIFY(info->isChecked());
    QVERIFY(datei->isEnabled());
    QCOMPARE(datei->text(), QStringLiteral("brief.odt"));
    // Position 1 has no letter, so moving to it locks and empties the file field again.
    feld<QPushButton>(&f, QStringLiteral("cmdNav(0)"))->click();
    QVERIFY(!datei->isEnabled());
    QCOMPARE(datei->text(), QString());
}

void TestFrmPlanungen::planMitPositionenLoeschen()
{
    test::TestDatenbank db;
    const Bestand b(db);
    test::MeldungsProtokoll meldungen;
    scheduling::frmPlanungen f(umgebung(db));
    f.Aufruf();
    klicken(&f, knoten(&f, QStringLiteral("Messestand")));

    // On the default "Planung" tab, "Löschen" concerns the whole plan, and its question differs
    // from the one on the Details tab.
    meldungen.antwortenMit(QMessageBox::No);
    ausfuehren(&f, QStringLiteral("Löschen"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Planung + Detailpositionen löschen?")});
    QCOMPARE(meldungen.meldungen()[0].vorgabe, QMessageBox::No);
    // No keeps the head and all three positions.
    QCOMPARE(positionen(db, b.messe).zeilen.size(), size_t(3));

    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    ausfuehren(&f, QStringLiteral("Löschen"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Planung + Detailpositionen löschen?")});
    QCOMPARE(anzahl(db, QStringLiteral("SELECT COUNT(*) FROM Planungskopf WHERE Kurzbezeichnung = 'Messestand'")),
        qint64(0));
    QCOMPARE(positionen(db, b.messe).zeilen.size(), size_t(0));
    // Only Sommerfest is left.
    QCOMPARE(anzahl(db, QStringLiteral("SELECT COUNT(*) FROM Planungskopf")), qint64(1));
    for (const char* name : {"txt(0)", "txt(1)", "txt(2)", "txt(5)", "txtPos(0)", "txtPos(1)"})
        QCOMPARE(text(&f, QString::fromLatin1(name)), QString());
    QVERIFY(!knoten(&f, QStringLiteral("Messestand")));
    // The type node "Messe_3" stays in the tree, now with no children.
    QCOMPARE(baum(&f)->topLevelItem(1)->childCount(), 0);
}

void TestFrmPlanungen::pflichtfelderUndNichtGefunden()
{
    test::TestDatenbank db;
    const Bestand b(db);
    test::MeldungsProtokoll meldungen;
    scheduling::frmPlanungen f(umgebung(db));
    f.Aufruf();
    klicken(&f, knoten(&f, QStringLiteral("Sommerfest")));

    // Required fields are checked before anything is written.
    feld(&f, QStringLiteral("txt(1)"))->setText(QString());
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(1)});
    QCOMPARE(anzahl(db, QStringLiteral("SELECT COUNT(*) FROM Planungskopf WHERE Kurzbezeichnung = 'Sommerfest'")),
        qint64(1));

    // Changing a plan that another workstation deleted meanwhile.
    meldungen.leeren();
    feld(&f, QStringLiteral("txt(1)"))->setText(QStringLiteral("Herbstfest"));
    // Removed through the library behind the window's back, as another workstation would.
    QVERIFY(scheduling::PlanungLoeschen(db.quelle(), b.fest));
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten konnten nicht gefunden werden!")});
    // The failed change does not re-create the head: only the fair remains.
    QCOMPARE(anzahl(db, QStringLiteral("SELECT COUNT(*) FROM Planungskopf")), qint64(1));
    // Its node, still in the tree, says so too.
    meldungen.leeren();
    // The stale node still sits in the tree; clicking it reports the missing plan and clears the
    // plan number.
    klicken(&f, knoten(&f, QStringLiteral("Sommerfest")));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten konnten nicht gefunden werden!")});
    QCOMPARE(text(&f, QStringLiteral("txt(0)")), QString());

    // "Zeige Pflichtfelder" marks without a message.
    meldungen.leeren();
    ausfuehren(&f, QStringLiteral("Zeige Pflichtfelder"));
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmPlanungen::planAusdruck()
{
    test::TestDatenbank db;
    const Bestand b(db);
    test::MeldungsProtokoll meldungen;
    auto ausgabe = std::make_shared<Aufzeichnung>();
    scheduling::frmPlanungen f(umgebung(db, ausgabe));
    f.Aufruf();

    // Without a plan the preview is refused with a message box and nothing is recorded.
    ausfuehren(&f, QStringLiteral("Vorschau"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Bitte wählen Sie zuerst eine Planung aus!")});
    QVERIFY(ausgabe->vorschauen.isEmpty());

    klicken(&f, knoten(&f, QStringLiteral("Messestand")));
    seiten(&f)->setCurrentIndex(1);
    // Asked from the Details tab, the printout still holds the head, the member and all three
    // positions, and ends with their count.
    ausfuehren(&f, QStringLiteral("Vorschau"));
    QCOMPARE(ausgabe->vorschauen.size(), 1);
    const QStringList texte = ausgabe->vorschauen.front();
    for (const char* erwartet :
        {"Messestand", "Messe_3", "Berger", "Kaiser Jana", "Aufgabe 1", "Aufgabe 5", "Positionen: 3"})
        QVERIFY2(texte.contains(QString::fromUtf8(erwartet)), erwartet);
    QVERIFY(ausgabe->meldungen.isEmpty());
    // The one recorded message is the earlier refusal; the preview itself raised no message box.
    QCOMPARE(meldungen.anzahl(), 1);
}

void TestFrmPlanungen::imHauptfensterPerMenue()
{
    test::TestDatenbank db;
    const Bestand b(db);
    // The user name set here is what later appears as Anwender of the new position.
    shell::Programmumgebung u(db.ordner());
    u.anmeldung.Anwender = QStringLiteral("Erika");
    u.anmeldung.Angemeldet = true;
    shell::frmMDI mdi(u);
    mdi.laden(false);
    // Sized and shown so the subwindow and its tree get real geometry for the mouse clicks.
    mdi.resize(1100, 750);
    mdi.show();
    test::MeldungsProtokoll meldungen;

    // The button "Planungen" of the ribbon.
    mdi.ribbon()->knopf(QStringLiteral("Planungen"))->click();
    QMdiSubWindow* unter = mdi.bereich()->activeSubWindow();
    QVERIFY(unter);
    auto* f = qobject_cast<scheduling::frmPlanungen*>(unter->widget());
    QVERIFY(f);
    QVERIFY(f->isVisible());
    // Opening the window writes a note into the third status panel.
    QCOMPARE(mdi.statusBar()->findChild<QLabel*>(QStringLiteral("Panel(2)"))->text(),
        QStringLiteral("Planungstool geladen ..."));
    QCOMPARE(baum(f)->topLevelItemCount(), 3);

    // The user's way through: a plan, then a position of it.
    klicken(f, knoten(f, QStringLiteral("Messestand")));
    QCOMPARE(text(f, QStringLiteral("txt(1)")), QStringLiteral("Messestand"));
    seiten(f)->setCurrentIndex(1);
    ausfuehren(f, QStringLiteral("Hinzufügen"));
    QCOMPARE(meldungen.texte(), QStringList{Angelegt});
    // Same next-number rule as alone: after 1, 2 and 5 comes 6.
    QCOMPARE(text(f, QStringLiteral("txtPos(1)")), QStringLiteral("6"));
    const data::Ergebnis e = db.verbindung().Abfragen(
        QStringLiteral("SELECT Anwender FROM Planungspositionen WHERE PlanungsID = :p AND Pos = 6"),
        {{QStringLiteral("p"), b.messe}});
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("Erika"));

    // A second command brings the same window back.
    mdi.BefehlAusfuehren(QStringLiteral("Planungen"));
    QCOMPARE(mdi.bereich()->activeSubWindow(), unter);
    QCOMPARE(mdi.bereich()->subWindowList().size(), 1);
    unter->close();
    // Lets pending events run so the close has taken effect before the status panel is read.
    QTest::qWait(0);
    // Closing the window resets the panel to a single space.
    QCOMPARE(mdi.statusBar()->findChild<QLabel*>(QStringLiteral("Panel(2)"))->text(), QStringLiteral(" "));
}

// Creates the application object and runs the private slots in the order they are declared.
QTEST_MAIN(TestFrmPlanungen)
#include "tst_frmPlanungen.moc"
