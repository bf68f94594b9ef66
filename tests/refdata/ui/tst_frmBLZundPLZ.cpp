// The bank-code and postcode windows: what the function box makes "&Ausführen" do, the look-up
// from the drop-down, and the columns each field is saved into.

#include "refdata/ui/frmBLZ.h"
#include "refdata/ui/frmPLZ.h"
#include "support/TestDatenbank.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/ui/Auswahlfeld.h"
#include "core/ui/Pflichtfelder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace korvella;

namespace {

// The user recorded in the Anwender and AenderungsAnwender columns of saved rows.
const QString Anwender = QStringLiteral("Erika");

// Chooses a function in the box, then clicks "Ausführen". setCurrentIndex does not emit activated,
// since Qt emits that only for user interaction, so the signal is emitted by hand to run the
// window's handler. QVERIFY2 only returns from this helper on failure, so the calling test checks
// for failure afterwards.
void ausfuehren(QWidget* f, const QString& funktion)
{
    auto* liste = f->findChild<QComboBox*>(QStringLiteral("cmbFunktion"));
    const int i = liste->findText(funktion);
    QVERIFY2(i >= 0, qPrintable(funktion));
    liste->setCurrentIndex(i);
    Q_EMIT liste->activated(i);
    f->findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
}

// Returns null when no line edit has that name, so a misspelt name crashes the test at the next
// call.
QLineEdit* feld(QWidget* f, const QString& name)
{
    return f->findChild<QLineEdit*>(name);
}

} // namespace

class TestFrmBLZundPLZ : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bankHinzufuegenUndBearbeiten();
    void postleitzahlen();
};

void TestFrmBLZundPLZ::bankHinzufuegenUndBearbeiten()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    refdata::frmBLZ f({db.quelle(), Anwender});
    f.Aufruf();
    QCOMPARE(f.windowTitle(), QStringLiteral("Bankleitzahlen"));
    auto* blz = f.findChild<core::Auswahlfeld*>(QStringLiteral("cmdBLZ"));
    // The test database arrives with more than a hundred banks, and the first is shown when the
    // window opens.
    QVERIFY(blz->count() > 100);
    QVERIFY(!blz->currentText().isEmpty());
    QVERIFY(!feld(&f, QStringLiteral("txtBLZ(1)"))->text().isEmpty());
    QCOMPARE(meldungen.anzahl(), 0);

    // "Hinzufügen" empties all six fields, and all six are required.
    ausfuehren(&f, QStringLiteral("Hinzufügen"));
    QCOMPARE(blz->currentText(), QString());
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(6)});
    meldungen.leeren();
    // The key goes into the drop-down's edit text. The five other values go into txtBLZ(0) to
    // txtBLZ(4), in the order of the SELECT columns plz, Name, Ort, BIC and PAN, so the loop below
    // compares them index by index.
    blz->setEditText(QStringLiteral("99999999"));
    const QStringList werte{QStringLiteral("12345"), QStringLiteral("Testbank"), QStringLiteral("Teststadt"),
        QStringLiteral("TESTDEFFXXX"), QStringLiteral("54321")};
    for (int i = 0; i < werte.size(); ++i)
        feld(&f, QStringLiteral("txtBLZ(%1)").arg(i))->setText(werte[i]);
    // The function box still holds "Hinzufügen", so a plain click saves the new bank.
    f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Bankleitzahl wurde erfolgreich hinzugefügt!")});
    const QString sql = QStringLiteral(
        "SELECT plz, Name, Ort, BIC, PAN, Anwender, AenderungsAnwender FROM BLZ WHERE BLZ = '99999999'");
    data::Ergebnis e = db.verbindung().Abfragen(sql);
    QCOMPARE(e.zeilen.size(), size_t(1));
    for (int i = 0; i < werte.size(); ++i)
        QCOMPARE(e.zeilen[0][size_t(i)].alsText(), werte[i]);
    // Column 5 is Anwender, the creating user.
    QCOMPARE(e.zeilen[0][5].alsText(), Anwender);
    QVERIFY(blz->wertSuchen(QStringLiteral("99999999 ")) >= 0);

    // Go elsewhere, come back through the drop-down and change the bank shown.
    f.findChild<QPushButton*>(QStringLiteral("cmdNav(0)"))->click();
    QVERIFY(blz->currentText() != QStringLiteral("99999999"));
    blz->setEditText(QStringLiteral("99999999"));
    // Return in the drop-down's edit line starts the look-up of the typed code.
    Q_EMIT blz->lineEdit()->returnPressed();
    QCOMPARE(feld(&f, QStringLiteral("txtBLZ(1)"))->text(), QStringLiteral("Testbank"));
    meldungen.leeren();
    feld(&f, QStringLiteral("txtBLZ(1)"))->setText(QStringLiteral("Neue Testbank"));
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Bankleitzahl wurde erfolgreich geändert!")});
    e = db.verbindung().Abfragen(sql);
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("12345"));
    QCOMPARE(e.zeilen[0][1].alsText(), QStringLiteral("Neue Testbank"));
    // Column 6, AenderungsAnwender, is only expected to be set by the edit.
    QCOMPARE(e.zeilen[0][6].alsText(), Anwender);
    f.close();
}

void TestFrmBLZundPLZ::postleitzahlen()
{
    test::TestDatenbank db;
    // An empty table makes the first "Ausführen" in edit mode find nothing to change.
    db.verbindung().Ausfuehren(QStringLiteral("DELETE FROM PLZ"));
    test::MeldungsProtokoll meldungen;
    refdata::frmPLZ f({db.quelle(), Anwender});
    // The window opens directly in the given mode, which modus() reports back.
    f.Aufruf(QStringLiteral("Bearbeiten"));
    QCOMPARE(f.windowTitle(), QStringLiteral("Postleitzahlen & Vorwahlen"));
    QCOMPARE(f.modus(), QStringLiteral("Bearbeiten"));
    // Nothing to edit yet.
    f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Bitte pflegen Sie Ihre Stammdaten!")});

    auto* plz = f.findChild<core::Auswahlfeld*>(QStringLiteral("cmdPLZ"));
    const QList<QStringList> orte{{QStringLiteral("10115"), QStringLiteral("Berlin"), QStringLiteral("030")},
        {QStringLiteral("20095"), QStringLiteral("Hamburg"), QStringLiteral("040")}};
    for (const QStringList& o : orte) {
        meldungen.leeren();
        plz->setEditText(o[0]);
        feld(&f, QStringLiteral("txtPLZ(1)"))->setText(o[1]);
        feld(&f, QStringLiteral("txtPLZ(2)"))->setText(o[2]);
        ausfuehren(&f, QStringLiteral("Hinzufügen"));
        // Once a postcode has been added, the mode reads "Erstellen".
        QCOMPARE(f.modus(), QStringLiteral("Erstellen"));
        QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Postleitzahl erfolgreich hinzugefügt")});
    }
    data::Ergebnis e = db.verbindung().Abfragen(
        QStringLiteral("SELECT plz, Ort, vorwahl, landerid, Anwender FROM PLZ ORDER BY plz"));
    QCOMPARE(e.zeilen.size(), size_t(2));
    QCOMPARE(e.zeilen[0][1].alsText(), QStringLiteral("Berlin"));
    // Rows are ordered by postcode, so row 1 is Hamburg; landerid, which the test never sets, is
    // expected to be 3.
    QCOMPARE(e.zeilen[1][3].alsGanzzahl(), qint64(3));
    QCOMPARE(e.zeilen[1][4].alsText(), Anwender);

    // Required: postcode and town.
    meldungen.leeren();
    // With the town cleared and the postcode still filled, one required field is missing.
    feld(&f, QStringLiteral("txtPLZ(1)"))->clear();
    f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(1)});

    // Editing: picking a postcode shows its row, which is then changed.
    ausfuehren(&f, QStringLiteral("Bitte wählen"));
    QCOMPARE(f.modus(), QStringLiteral("Bearbeiten"));
    const int berlin = plz->findText(QStringLiteral("10115"));
    QVERIFY(berlin >= 0);
    plz->setCurrentIndex(berlin);
    // As in ausfuehren, activated is emitted by hand because setCurrentIndex does not emit it.
    Q_EMIT plz->activated(berlin);
    QCOMPARE(feld(&f, QStringLiteral("txtPLZ(1)"))->text(), QStringLiteral("Berlin"));
    meldungen.leeren();
    feld(&f, QStringLiteral("txtPLZ(1)"))->setText(QStringLiteral("Berlin-Mitte"));
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Postleitzahl erfolgreich geändert")});
    e = db.verbindung().Abfragen(QStringLiteral("SELECT plz, Ort, AenderungsAnwender FROM PLZ ORDER BY plz"));
    QCOMPARE(e.zeilen.size(), size_t(2));
    QCOMPARE(e.zeilen[0][1].alsText(), QStringLiteral("Berlin-Mitte"));
    QCOMPARE(e.zeilen[0][2].alsText(), Anwender);
    QCOMPARE(e.zeilen[1][1].alsText(), QStringLiteral("Hamburg"));
}

QTEST_MAIN(TestFrmBLZundPLZ)
#include "tst_frmBLZundPLZ.moc"
