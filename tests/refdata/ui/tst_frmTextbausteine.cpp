// The invoice text windows: their button states, adding, changing and removing texts, and the
// choosing mode that hands the text to the invoice.

#include "refdata/ui/frmBausteine.h"
#include "refdata/ui/frmKopfFusstexte.h"
#include "support/TestDatenbank.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/Twips.h"
#include "core/ui/Pflichtfelder.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace korvella;

namespace {

// User name passed to every form; the edit test checks that a changed record stores exactly this
// value in its Anwender column.
const QString Anwender = QStringLiteral("Erika");

// What the invoice editor would receive.
class Empfaenger : public refdata::Textempfaenger {
public:
    // Collects each handed-over text in arrival order, so comparisons check both the content and
    // the order of what the form delivered.
    QStringList erhalten;
    void BausteinUebernehmen(const QString& baustein) override { erhalten << baustein; }
    // Header and footer arrive as two separate entries, header first, so a single call adds two
    // items to erhalten.
    void KopfFusstextUebernehmen(const QString& kopftext, const QString& fusstext) override
    {
        erhalten << kopftext << fusstext;
    }
};

// Looks the button up by object name; the tests rely on each form creating a button with that
// exact name and dereference the result directly.
QPushButton* knopf(QWidget* f, const QString& name)
{
    return f->findChild<QPushButton*>(name);
}

QPlainTextEdit* feld(QWidget* f, const QString& name)
{
    return f->findChild<QPlainTextEdit*>(name);
}

// The navigation buttons are named cmdNav(0) to cmdNav(3); with the first of two records current,
// 0 and 1 are disabled and 2 and 3 are enabled, and clicking cmdNav(2) moves from 'Beratung' to
// 'Anfahrt'.
bool navigationFrei(QWidget* f, int i)
{
    return knopf(f, QStringLiteral("cmdNav(%1)").arg(i))->isEnabled();
}

// Counts rows straight from the table rather than through the form, reading the single cell of the
// single result row as an integer.
int anzahl(const test::TestDatenbank& db, const QString& tabelle)
{
    return int(db.verbindung().Abfragen(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle).zeilen[0][0].alsGanzzahl());
}

} // namespace

// Each slot builds its own TestDatenbank, so no test sees rows left behind by another.
class TestFrmTextbausteine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kopfFusstexteHinzufuegenUndBearbeiten();
    void entfernen();
    void bausteinPflichtfeld();
    void auswahlModus();
    void verwendenSchliesstRahmen_data();
    void verwendenSchliesstRahmen();
};

// The seeded record has a NULL footer, which the form must show as an empty text; opening with "*"
// keeps cmdVerwenden hidden.
void TestFrmTextbausteine::kopfFusstexteHinzufuegenUndBearbeiten()
{
    test::TestDatenbank db;
    db.verbindung().Ausfuehren(QStringLiteral(
        "INSERT INTO KopfFusstexte (Kopftext, Fusstext) VALUES ('Sehr geehrte Damen und Herren,', NULL)"));
    test::MeldungsProtokoll meldungen;
    refdata::frmKopfFusstexte f({db.quelle(), Anwender});
    f.Aufruf(QStringLiteral("*"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Kopf, - & Fußtexte"));
    QVERIFY(!knopf(&f, QStringLiteral("cmdVerwenden"))->isVisible());
    QCOMPARE(feld(&f, QStringLiteral("txtKopftext"))->toPlainText(), QStringLiteral("Sehr geehrte Damen und Herren,"));
    QCOMPARE(feld(&f, QStringLiteral("txtFusstext"))->toPlainText(), QString());
    // One record, and it is current: backward navigation is off and forward navigation is on.
    QVERIFY(!navigationFrei(&f, 0) && !navigationFrei(&f, 1) && navigationFrei(&f, 2) && navigationFrei(&f, 3));
    QVERIFY(knopf(&f, QStringLiteral("cmdEntfernen"))->isEnabled());

    auto* hinzufuegen = knopf(&f, QStringLiteral("cmdHinzufuegen"));
    // The first click switches to adding: the caption becomes &Speichern, the fields are cleared,
    // and navigation, edit and remove are disabled until the new record is saved.
    hinzufuegen->click();
    QCOMPARE(hinzufuegen->text(), QStringLiteral("&Speichern"));
    QCOMPARE(feld(&f, QStringLiteral("txtKopftext"))->toPlainText(), QString());
    for (int i = 0; i < 4; ++i)
        QVERIFY(!navigationFrei(&f, i));
    QVERIFY(!knopf(&f, QStringLiteral("cmdBearbeiten"))->isEnabled());
    QVERIFY(!knopf(&f, QStringLiteral("cmdEntfernen"))->isEnabled());
    feld(&f, QStringLiteral("txtKopftext"))->setPlainText(QStringLiteral("Liebe Mitglieder,"));
    feld(&f, QStringLiteral("txtFusstext"))->setPlainText(QStringLiteral("Mit freundlichen Grüßen"));
    // The second click saves, taking the row count from 1 to 2 and restoring the &Hinzufügen
    // caption.
    hinzufuegen->click();
    QCOMPARE(hinzufuegen->text(), QStringLiteral("&Hinzufügen"));
    QCOMPARE(anzahl(db, QStringLiteral("KopfFusstexte")), 2);
    QVERIFY(knopf(&f, QStringLiteral("cmdBearbeiten"))->isEnabled());
    // cmdNav(0) enabled means the saved record, not the first one, is now current.
    QVERIFY(navigationFrei(&f, 0));
    QCOMPARE(meldungen.anzahl(), 0);

    // Change the text just added.
    auto* bearbeiten = knopf(&f, QStringLiteral("cmdBearbeiten"));
    // Editing blocks adding and navigation until &Fertigstellen is clicked.
    bearbeiten->click();
    QCOMPARE(bearbeiten->text(), QStringLiteral("&Fertigstellen"));
    QVERIFY(!hinzufuegen->isEnabled());
    QVERIFY(!navigationFrei(&f, 0));
    feld(&f, QStringLiteral("txtFusstext"))->setPlainText(QStringLiteral("Herzliche Grüße"));
    bearbeiten->click();
    QCOMPARE(bearbeiten->text(), QStringLiteral("&Bearbeiten"));
    // Ordering by ID puts the seeded row first; it was never edited, so its change date stays
    // NULL, while the added and then edited row gets today's date and the user.
    const data::Ergebnis e = db.verbindung().Abfragen(QStringLiteral(
        "SELECT Kopftext, Fusstext, DatumAenderung, Anwender FROM KopfFusstexte ORDER BY KopfFusstextID"));
    QCOMPARE(e.zeilen.size(), size_t(2));
    QVERIFY(e.zeilen[0][2].istNull());
    QCOMPARE(e.zeilen[1][0].alsText(), QStringLiteral("Liebe Mitglieder,"));
    QCOMPARE(e.zeilen[1][1].alsText(), QStringLiteral("Herzliche Grüße"));
    QCOMPARE(e.zeilen[1][2].alsDatum(), QDate::currentDate());
    QCOMPARE(e.zeilen[1][3].alsText(), Anwender);
}

void TestFrmTextbausteine::entfernen()
{
    test::TestDatenbank db;
    db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO Textbausteine (Baustein) VALUES ('Beratung')"));
    db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO Textbausteine (Baustein) VALUES ('Anfahrt')"));
    test::MeldungsProtokoll meldungen;
    refdata::frmBausteine f({db.quelle(), Anwender});
    f.Aufruf(QStringLiteral("*"));
    QCOMPARE(f.height(), core::TwipsZuPixel(6360));
    auto* text = feld(&f, QStringLiteral("txt"));
    QCOMPARE(text->toPlainText(), QStringLiteral("Beratung"));
    auto* entfernen = knopf(&f, QStringLiteral("cmdEntfernen"));
    // The dialog is answered with No; the question's default button is No, and declining leaves
    // both rows in place.
    meldungen.antwortenMit(QMessageBox::No);
    entfernen->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Datensatz wirklich löschen?")});
    QCOMPARE(meldungen.meldungen()[0].vorgabe, QMessageBox::No);
    QCOMPARE(anzahl(db, QStringLiteral("Textbausteine")), 2);
    meldungen.antwortenMit(QMessageBox::Yes);
    // Yes deletes the current record and the form moves on to the remaining 'Anfahrt'.
    entfernen->click();
    QCOMPARE(anzahl(db, QStringLiteral("Textbausteine")), 1);
    QCOMPARE(text->toPlainText(), QStringLiteral("Anfahrt"));
    meldungen.antwortenMit(QMessageBox::Yes);
    // Deleting the last row leaves an empty field and disables remove and all four navigation
    // buttons.
    entfernen->click();
    QCOMPARE(anzahl(db, QStringLiteral("Textbausteine")), 0);
    QCOMPARE(text->toPlainText(), QString());
    QVERIFY(!entfernen->isEnabled());
    for (int i = 0; i < 4; ++i)
        QVERIFY(!navigationFrei(&f, i));
    meldungen.leeren();
    // click() on a disabled button does nothing, so clicked is emitted directly to reach the
    // handler; it answers with a message instead of deleting, and leeren() ensures only that
    // message is counted.
    Q_EMIT entfernen->clicked();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Kein Datensatz zum löschen vorhanden!")});
}

// Starting from an empty table, so all navigation is off from the start.
void TestFrmTextbausteine::bausteinPflichtfeld()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    refdata::frmBausteine f({db.quelle(), Anwender});
    f.Aufruf(QStringLiteral("*"));
    for (int i = 0; i < 4; ++i)
        QVERIFY(!navigationFrei(&f, i));
    auto* hinzufuegen = knopf(&f, QStringLiteral("cmdHinzufuegen"));
    // The first click enters adding, and the second tries to save an empty text, which is refused
    // with the required-field message; nothing is written and the form stays in add mode.
    hinzufuegen->click();
    hinzufuegen->click();
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(1)});
    QCOMPARE(anzahl(db, QStringLiteral("Textbausteine")), 0);
    // Still adding: the text typed now is saved.
    QCOMPARE(hinzufuegen->text(), QStringLiteral("&Speichern"));
    feld(&f, QStringLiteral("txt"))->setPlainText(QStringLiteral("Wartung der Anlage"));
    hinzufuegen->click();
    QCOMPARE(anzahl(db, QStringLiteral("Textbausteine")), 1);

    // Changing with an empty text is refused as well and keeps the stored text.
    meldungen.leeren();
    auto* bearbeiten = knopf(&f, QStringLiteral("cmdBearbeiten"));
    // Clearing the text and finishing the edit is refused the same way, and the stored text is
    // unchanged.
    bearbeiten->click();
    feld(&f, QStringLiteral("txt"))->clear();
    bearbeiten->click();
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(1)});
    QCOMPARE(db.verbindung().Abfragen(QStringLiteral("SELECT Baustein FROM Textbausteine")).zeilen[0][0].alsText(),
        QStringLiteral("Wartung der Anlage"));
}

void TestFrmTextbausteine::auswahlModus()
{
    test::TestDatenbank db;
    db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO Textbausteine (Baustein) VALUES ('Beratung')"));
    db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO Textbausteine (Baustein) VALUES ('Anfahrt')"));
    db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO KopfFusstexte (Kopftext, Fusstext) VALUES ('Kopf', 'Fuß')"));
    test::MeldungsProtokoll meldungen;
    Empfaenger empfaenger;
    {
        // The receiver is passed to the form, and opening with "Verwenden" turns on choosing mode,
        // which shows cmdVerwenden.
        auto* f = new refdata::frmBausteine({db.quelle(), Anwender}, &empfaenger);
        // WA_DeleteOnClose makes closing delete the form; the QPointer turns null once that
        // deferred deletion has run, which QTRY_VERIFY waits for.
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->Aufruf(QStringLiteral("Verwenden"));
        QVERIFY(f->auswahlModus());
        QVERIFY(knopf(f, QStringLiteral("cmdVerwenden"))->isVisible());
        // Moving to the second record shows that the current record is handed over, not the first
        // one.
        knopf(f, QStringLiteral("cmdNav(2)"))->click();
        QPointer<QWidget> offen(f);
        knopf(f, QStringLiteral("cmdVerwenden"))->click();
        QCOMPARE(empfaenger.erhalten, QStringList{QStringLiteral("Anfahrt")});
        QTRY_VERIFY(offen.isNull());
    }
    empfaenger.erhalten.clear();
    // Lives on the stack without WA_DeleteOnClose, so the test can only check that it is hidden
    // after handing over both texts.
    refdata::frmKopfFusstexte k({db.quelle(), Anwender}, &empfaenger);
    k.Aufruf(QStringLiteral("Fuss"));
    QCOMPARE(k.height(), core::TwipsZuPixel(6360));
    knopf(&k, QStringLiteral("cmdVerwenden"))->click();
    QCOMPARE(empfaenger.erhalten, (QStringList{QStringLiteral("Kopf"), QStringLiteral("Fuß")}));
    QVERIFY(!k.isVisible());
    QCOMPARE(meldungen.anzahl(), 0);
}

// Runs verwendenSchliesstRahmen once for each form class.
void TestFrmTextbausteine::verwendenSchliesstRahmen_data()
{
    QTest::addColumn<bool>("kopfFuss");
    QTest::newRow("frmBausteine") << false;
    QTest::newRow("frmKopfFusstexte") << true;
}

void TestFrmTextbausteine::verwendenSchliesstRahmen()
{
    // "&Verwenden" hands the text over and closes the window with its frame.
    QFETCH(bool, kopfFuss);
    test::TestDatenbank db;
    db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO Textbausteine (Baustein) VALUES ('Beratung')"));
    db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO KopfFusstexte (Kopftext, Fusstext) VALUES ('Kopf', 'Fuß')"));
    test::MeldungsProtokoll meldungen;
    Empfaenger empfaenger;
    test::MdiBereich mdi;
    // Both forms are used through their common refdata::Textfenster base, so the same steps cover
    // either one.
    refdata::Textfenster* f = nullptr;
    if (kopfFuss)
        f = new refdata::frmKopfFusstexte({db.quelle(), Anwender}, &empfaenger);
    else
        f = new refdata::frmBausteine({db.quelle(), Anwender}, &empfaenger);
    // The window is shown inside the MDI area before opening in choosing mode; after cmdVerwenden
    // the area's window count must fall to 0, which QTRY_COMPARE polls for.
    mdi.zeigen(f);
    f->Aufruf(QStringLiteral("Verwenden"));
    knopf(f, QStringLiteral("cmdVerwenden"))->click();
    const QStringList erwartet = kopfFuss ? QStringList{QStringLiteral("Kopf"), QStringLiteral("Fuß")}
                                          : QStringList{QStringLiteral("Beratung")};
    QCOMPARE(empfaenger.erhalten, erwartet);
    QTRY_COMPARE(mdi.anzahl(), 0);
    QCOMPARE(meldungen.anzahl(), 0);
}

// QTEST_MAIN supplies main() with the application object, and the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFrmTextbausteine)
#include "tst_frmTextbausteine.moc"
