// The single-debit editors as the office uses them: a run's rows shown with their boxes' rules,
// the return amount checked in whole cents against the booked amount, the return box cleared,
// the empty level, the required fields, one member's row with its locks (SEPA and DTAUS twin),
// and both opened through the main window's opener with the arguments the callers pass. Runs on
// either engine.

#include "payments/Lastschriftdaten.h"
#include "payments/ui/frmDTAEinzelsatz.h"
#include "payments/ui/frmSEPAEinzelsatz.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/Bilder.h"
#include "support/ui/Finden.h"
#include "support/ui/Hauptfenster.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/ui/Auswahlfeld.h"
#include "core/ui/Pflichtfelder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace korvella;
using namespace korvella::test::lastschrift;
using payments::Einzelsatzformular;

namespace {

// The message each successful save through "Bearbeiten" shows.
const QString Geaendert = QStringLiteral("Daten erfolgreich geändert!");

// The line edit txtDTA(i). In the SEPA window txtDTA(11) is a QPlainTextEdit and is looked up
// directly instead.
QLineEdit* txt(QWidget* w, int i)
{
    return test::finden<QLineEdit>(w, QStringLiteral("txtDTA(%1)").arg(i));
}

QCheckBox* box(QWidget* w, const char* name)
{
    return test::finden<QCheckBox>(w, QString::fromLatin1(name));
}

core::Auswahlfeld* stufe(QWidget* w)
{
    return test::finden<core::Auswahlfeld>(w, QStringLiteral("cmbStufe"));
}

// Sends a FocusOut straight to the field, which runs its leave check without moving real focus.
void verlassen(QWidget* feld)
{
    QFocusEvent weg(QEvent::FocusOut);
    QApplication::sendEvent(feld, &weg);
}

} // namespace

// Each slot gets a fresh database holding the run from laufAnlegen, whose rows the slots read as
// members 101, 102 and 103.
class TestFrmEinzelsatz : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void zeilenUndKaestchen();
    void rueckbelastungsbetrag_data();
    void rueckbelastungsbetrag();
    void rueckbuchungLoeschen();
    void leereStufeAlsNull();
    void pflichtfelderUndZiffern();
    void einMitglied_data();
    void einMitglied();
    void imHauptfenster();

private:
    // sepa selects the SEPA or the DTAUS editor. With mitglied 0 the editor shows every row of run
    // Lauf; otherwise it shows only that member's row.
    Einzelsatzformular* fenster(bool sepa, qint64 mitglied = 0);
    // Reads one stored column of run Lauf's row for a member. The column name is spliced into the
    // SQL text, while run and member are bound. The row must exist.
    data::Wert gespeichert(qint64 mitglied, const QString& spalte);

    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<test::MdiBereich> m_bereich;
};

void TestFrmEinzelsatz::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

void TestFrmEinzelsatz::init()
{
    m_db = std::make_unique<test::TestDatenbank>();
    data::Verbindung v = m_db->verbindung();
    laufAnlegen(v);
    m_bereich = std::make_unique<test::MdiBereich>();
}

void TestFrmEinzelsatz::cleanup()
{
    m_bereich.reset();
    m_db.reset();
}

Einzelsatzformular* TestFrmEinzelsatz::fenster(bool sepa, qint64 mitglied)
{
    const payments::EinzelsatzUmgebung u{m_db->quelle(), QStringLiteral("Erika")};
    // The static_cast gives both branches of the conditional the common base type.
    Einzelsatzformular* f = sepa ? static_cast<Einzelsatzformular*>(new payments::frmSEPAEinzelsatz(u))
                                 : new payments::frmDTAEinzelsatz(u);
    m_bereich->zeigen(f);
    f->Aufruf(QStringLiteral("Bearbeiten"), Lauf, mitglied);
    return f;
}

data::Wert TestFrmEinzelsatz::gespeichert(qint64 mitglied, const QString& spalte)
{
    const data::Ergebnis e = m_db->verbindung().Abfragen(
        QStringLiteral("SELECT %1 FROM tblDaten WHERE DTAIndex = :l AND MitgliederID = :m").arg(spalte),
        {{QStringLiteral("l"), Lauf}, {QStringLiteral("m"), mitglied}});
    return e.zeilen.at(0).at(0);
}

// The first row's values and locks in the SEPA editor, stepping through rows, ticking the boxes
// and searching by member number.
void TestFrmEinzelsatz::zeilenUndKaestchen()
{
    test::MeldungsProtokoll meldungen;
    Einzelsatzformular* f = fenster(true);
    QCOMPARE(f->windowTitle(), QStringLiteral("SEPA-Einzeldatensatz bearbeiten ..."));
    test::bildSpeichern(f, QStringLiteral("frmSEPAEinzelsatz"));
    // The first row of the file: 101, no return, so amounts, dunning box and level are closed.
    QCOMPARE(txt(f, 0)->text(), QStringLiteral("7"));
    QCOMPARE(txt(f, 1)->text(), QStringLiteral("101"));
    QCOMPARE(txt(f, 2)->text(), QStringLiteral("MITGLIED 101"));
    QCOMPARE(txt(f, 8)->text(), QStringLiteral("25,00"));
    QCOMPARE(txt(f, 9)->text(), QStringLiteral("0,00"));
    QCOMPARE(txt(f, 13)->text(), QStringLiteral("DE89370400440532013000"));
    QCOMPARE(
        test::finden<QPlainTextEdit>(f, QStringLiteral("txtDTA(11)"))->toPlainText(), QStringLiteral("BEITRAG 101"));
    QVERIFY(!box(f, "chkRueckbuchungJN")->isChecked());
    // Row 101 has no return, so the return amount (9), costs (10), dunning box and level are all
    // disabled.
    for (QWidget* zu : {static_cast<QWidget*>(txt(f, 9)), static_cast<QWidget*>(txt(f, 10)),
             static_cast<QWidget*>(box(f, "chkMahnungJN")), static_cast<QWidget*>(stufe(f))})
        QVERIFY2(!zu->isEnabled(), qPrintable(zu->objectName()));
    // Never editable, and in the SEPA window neither bank code nor account.
    for (int i : {0, 2, 3, 4, 5, 8, 12, 13})
        QVERIFY2(txt(f, i)->isReadOnly(), qPrintable(QString::number(i)));
    // Field 6 stays editable.
    QVERIFY(!txt(f, 6)->isReadOnly());
    QVERIFY(!test::finden<QPushButton>(f, QStringLiteral("cmdNav(0)"))->isHidden());

    // The next row is returned and dunned: its stored amounts and level, all open.
    test::finden<QPushButton>(f, QStringLiteral("cmdNav(2)"))->click();
    QCOMPARE(txt(f, 1)->text(), QStringLiteral("102"));
    QVERIFY(box(f, "chkRueckbuchungJN")->isChecked());
    QVERIFY(box(f, "chkMahnungJN")->isChecked());
    QCOMPARE(txt(f, 9)->text(), QStringLiteral("40,00"));
    QCOMPARE(txt(f, 10)->text(), QStringLiteral("8,00"));
    QCOMPARE(stufe(f)->currentText(), QStringLiteral("Stufe 2"));
    QVERIFY(txt(f, 9)->isEnabled());
    QVERIFY(stufe(f)->isEnabled());

    // Ticking the return box on a row proposes the booked amount and no costs.
    test::finden<QPushButton>(f, QStringLiteral("cmdNav(0)"))->click();
    box(f, "chkRueckbuchungJN")->click();
    QCOMPARE(txt(f, 9)->text(), QStringLiteral("25,00"));
    QCOMPARE(txt(f, 10)->text(), QStringLiteral("0,00"));
    QVERIFY(txt(f, 9)->isEnabled());
    QVERIFY(box(f, "chkMahnungJN")->isEnabled());
    // The level opens only after the dunning box has been ticked too.
    QVERIFY(!stufe(f)->isEnabled());
    box(f, "chkMahnungJN")->click();
    QVERIFY(stufe(f)->isEnabled());

    // A member number and Enter find that member's row.
    txt(f, 1)->setText(QStringLiteral("103"));
    // Enter in field 1 looks the typed member up in this run.
    QTest::keyClick(txt(f, 1), Qt::Key_Return);
    QCOMPARE(txt(f, 2)->text(), QStringLiteral("MITGLIED 103"));
    QCOMPARE(txt(f, 8)->text(), QStringLiteral("12,50"));
    // 103 is the last row, so the next button is disabled.
    QVERIFY(!test::finden<QPushButton>(f, QStringLiteral("cmdNav(2)"))->isEnabled());
    // An unknown member leaves the shown row at 103 without a message.
    txt(f, 1)->setText(QStringLiteral("999"));
    QTest::keyClick(txt(f, 1), Qt::Key_Return);
    QCOMPARE(txt(f, 1)->text(), QStringLiteral("103"));
    QCOMPARE(meldungen.anzahl(), 0);
}

// Each row gives the field to type into (9 for return, 10 for costs), the text typed, the message
// expected, the return amount then shown and the amount stored.
void TestFrmEinzelsatz::rueckbelastungsbetrag_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("rueckbelastung");
    QTest::addColumn<double>("gespeichert");

    const QString zuHoch = QStringLiteral("Der Rückbuchungsbetrag kann nicht höher als der Buchungsbetrag sein!");
    const QString keineZahl = QStringLiteral("Nur numerische Daten sind zugelassen!");
    // 100,00 is above the booked 25,00, so the message appears and the proposed 25,00 stays.
    QTest::newRow("100,00 bei 25,00") << "9"
                                      << "100,00" << zuHoch << "25,00" << 25.0;
    QTest::newRow("9,50") << "9"
                          << "9,50" << QString() << "9,50" << 9.5;
    // A whole number is shown with two decimals: 25 becomes 25,00.
    QTest::newRow("ganze Zahl") << "9"
                                << "25" << QString() << "25,00" << 25.0;
    // A non-number brings the numeric message and leaves field 9 empty, which is stored as 0.
    QTest::newRow("keine Zahl") << "9"
                                << "neun" << keineZahl << "" << 0.0;
    // Costs of 3,5 are shown as 3,50 and stored as 3.5. The return keeps the proposed 25,00.
    QTest::newRow("Zusatzkosten") << "10"
                                  << "3,5" << QString() << "25,00" << 25.0;
}

void TestFrmEinzelsatz::rueckbelastungsbetrag()
{
    QFETCH(QString, feld);
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    QFETCH(QString, rueckbelastung);
    QFETCH(double, gespeichert);
    test::MeldungsProtokoll meldungen;
    Einzelsatzformular* f = fenster(true);
    // Ticking the return box first opens fields 9 and 10 and proposes 25,00.
    box(f, "chkRueckbuchungJN")->click();
    QLineEdit* eingabeFeld = txt(f, feld.toInt());
    eingabeFeld->setText(eingabe);
    verlassen(eingabeFeld);
    QCOMPARE(meldungen.texte(), meldung.isEmpty() ? QStringList() : QStringList{meldung});
    if (!meldung.isEmpty()) {
        QCOMPARE(meldungen.meldungen().at(0).symbol, QMessageBox::Information);
        // The title is compared exactly, trailing space included.
        QCOMPARE(meldungen.meldungen().at(0).titel, QStringLiteral("Korvella 2015 "));
    }
    QCOMPARE(txt(f, 9)->text(), rueckbelastung);
    if (feld == u"10")
        QCOMPARE(txt(f, 10)->text(), QStringLiteral("3,50"));

    meldungen.leeren();
    test::funktionAusfuehren(f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{Geaendert});
    // The amount is read back as a number, so 9,50 must be stored as 9.5.
    QCOMPARE(this->gespeichert(101, QStringLiteral("RueckbuchungsBetrag")).alsZahl(), gespeichert);
    QVERIFY(this->gespeichert(101, QStringLiteral("RueckbuchungJN")).alsBool());
    QCOMPARE(this->gespeichert(101, QStringLiteral("ZusatzBetrag")).alsZahl(), feld == u"10" ? 3.5 : 0.0);
}

// In the DTAUS editor on row 102, clearing the return box empties both amounts and closes the
// amounts, dunning box and level. Saving then stores no return and zeros.
void TestFrmEinzelsatz::rueckbuchungLoeschen()
{
    test::MeldungsProtokoll meldungen;
    Einzelsatzformular* f = fenster(false);
    test::finden<QPushButton>(f, QStringLiteral("cmdNav(2)"))->click();
    QCOMPARE(txt(f, 1)->text(), QStringLiteral("102"));
    QCOMPARE(stufe(f)->currentText(), QStringLiteral("Stufe 2"));

    box(f, "chkRueckbuchungJN")->click();
    QCOMPARE(txt(f, 9)->text(), QStringLiteral("0,00"));
    QCOMPARE(txt(f, 10)->text(), QStringLiteral("0,00"));
    QVERIFY(!txt(f, 9)->isEnabled());
    QVERIFY(!txt(f, 10)->isEnabled());
    QVERIFY(!box(f, "chkMahnungJN")->isEnabled());
    QVERIFY(!stufe(f)->isEnabled());

    test::funktionAusfuehren(f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{Geaendert});
    QVERIFY(!gespeichert(102, QStringLiteral("RueckbuchungJN")).alsBool());
    QCOMPARE(gespeichert(102, QStringLiteral("RueckbuchungsBetrag")).alsZahl(), 0.0);
    QCOMPARE(gespeichert(102, QStringLiteral("ZusatzBetrag")).alsZahl(), 0.0);
}

// The level box has three entries and none chosen (index -1). Saving with the dunning box ticked
// but no level stores the text "0".
void TestFrmEinzelsatz::leereStufeAlsNull()
{
    test::MeldungsProtokoll meldungen;
    Einzelsatzformular* f = fenster(true);
    box(f, "chkRueckbuchungJN")->click();
    box(f, "chkMahnungJN")->click();
    QCOMPARE(stufe(f)->count(), 3);
    QCOMPARE(stufe(f)->currentIndex(), -1);
    test::funktionAusfuehren(f, QStringLiteral("Bearbeiten"));
    QCOMPARE(gespeichert(101, QStringLiteral("Stufe")).alsText(), QStringLiteral("0"));
    QVERIFY(gespeichert(101, QStringLiteral("MahnungJN")).alsBool());

    // A level chosen and the dunning box cleared again: the level goes with it.
    stufe(f)->setCurrentIndex(stufe(f)->findText(QStringLiteral("Stufe 3")));
    test::funktionAusfuehren(f, QStringLiteral("Bearbeiten"));
    QCOMPARE(gespeichert(101, QStringLiteral("Stufe")).alsText(), QStringLiteral("Stufe 3"));
    // Clearing the dunning box clears the level. The next save stores "0" and MahnungJN false.
    box(f, "chkMahnungJN")->click();
    QCOMPARE(stufe(f)->currentText(), QString());
    test::funktionAusfuehren(f, QStringLiteral("Bearbeiten"));
    QCOMPARE(gespeichert(101, QStringLiteral("Stufe")).alsText(), QStringLiteral("0"));
    QVERIFY(!gespeichert(101, QStringLiteral("MahnungJN")).alsBool());
    QCOMPARE(meldungen.texte(), (QStringList{Geaendert, Geaendert, Geaendert}));
}

// In the DTAUS editor the bank code is editable and checked for digits. Required fields block
// saving.
void TestFrmEinzelsatz::pflichtfelderUndZiffern()
{
    test::MeldungsProtokoll meldungen;
    Einzelsatzformular* f = fenster(false);
    QCOMPARE(f->windowTitle(), QStringLiteral("DTA-Einzeldatensatz bearbeiten ..."));
    test::bildSpeichern(f, QStringLiteral("frmDTAEinzelsatz"));
    QVERIFY(!txt(f, 3)->isReadOnly());
    // A letter in the bank code brings the numeric message and empties the field.
    txt(f, 3)->setText(QStringLiteral("3704a"));
    verlassen(txt(f, 3));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Nur numerische Daten sind zugelassen!")});
    QCOMPARE(txt(f, 3)->text(), QString());
    txt(f, 6)->clear();

    meldungen.leeren();
    test::funktionAusfuehren(f, QStringLiteral("Bearbeiten"));
    // Two required fields are empty (3 and 6), so nothing is saved and the bank code stays
    // 37040044.
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(2)});
    QCOMPARE(gespeichert(101, QStringLiteral("BLZ")).alsText(), QStringLiteral("37040044"));

    txt(f, 3)->setText(QStringLiteral("10020030"));
    txt(f, 6)->setText(QStringLiteral("Beitrag 2019"));
    test::finden<QLineEdit>(f, QStringLiteral("txtDTA(16)"))->setText(QStringLiteral("Sechste Zeile"));
    meldungen.leeren();
    test::funktionAusfuehren(f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{Geaendert});
    QCOMPARE(gespeichert(101, QStringLiteral("BLZ")).alsText(), QStringLiteral("10020030"));
    QCOMPARE(gespeichert(101, QStringLiteral("Verw1")).alsText(), QStringLiteral("Beitrag 2019"));
    QCOMPARE(gespeichert(101, QStringLiteral("Erw6")).alsText(), QStringLiteral("Sechste Zeile"));

    // A SEPA row of a member known only by the IBAN has no bank code or account to fill in: the
    // row still saves.
    Einzelsatzformular* s = fenster(true);
    // cmdNav(3) jumps to the last row, 103, whose bank code is empty.
    test::finden<QPushButton>(s, QStringLiteral("cmdNav(3)"))->click();
    QCOMPARE(txt(s, 1)->text(), QStringLiteral("103"));
    QVERIFY(txt(s, 3)->text().isEmpty());
    meldungen.leeren();
    test::funktionAusfuehren(s, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{Geaendert});
}

void TestFrmEinzelsatz::einMitglied_data()
{
    QTest::addColumn<bool>("sepa");
    QTest::newRow("SEPA") << true;
    QTest::newRow("DTAUS") << false;
}

// Opened for member 102 only, both editors hide navigation and disable fields 0 to 10, plus 12 and
// 13 in SEPA. Only the dunning box, the level and the text lines stay open.
void TestFrmEinzelsatz::einMitglied()
{
    QFETCH(bool, sepa);
    test::MeldungsProtokoll meldungen;
    Einzelsatzformular* f = fenster(sepa, 102);
    QCOMPARE(txt(f, 1)->text(), QStringLiteral("102"));
    for (int i = 0; i < 4; ++i)
        QVERIFY(test::finden<QPushButton>(f, QStringLiteral("cmdNav(%1)").arg(i))->isHidden());
    QList<int> zu{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    if (sepa)
        zu << 12 << 13;
    for (int i : zu)
        QVERIFY2(!txt(f, i)->isEnabled(), qPrintable(QString::number(i)));
    QVERIFY(!box(f, "chkRueckbuchungJN")->isEnabled());
    // The dunning letter and the text lines stay open.
    QVERIFY(box(f, "chkMahnungJN")->isEnabled());
    QVERIFY(stufe(f)->isEnabled());
    if (sepa) {
        auto* begleit = test::finden<QPlainTextEdit>(f, QStringLiteral("txtDTA(11)"));
        QVERIFY(begleit->isEnabled() && !begleit->isReadOnly());
        begleit->setPlainText(QStringLiteral("RUECKLASTSCHRIFT"));
    } else {
        for (int i = 11; i <= 16; ++i)
            QVERIFY(txt(f, i)->isEnabled() && !txt(f, i)->isReadOnly());
        txt(f, 11)->setText(QStringLiteral("Rücklastschrift"));
    }
    stufe(f)->setCurrentIndex(stufe(f)->findText(QStringLiteral("Stufe 3")));
    test::funktionAusfuehren(f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{Geaendert});
    QCOMPARE(gespeichert(102, QStringLiteral("Stufe")).alsText(), QStringLiteral("Stufe 3"));
    QCOMPARE(gespeichert(102, sepa ? QStringLiteral("SepaZweck") : QStringLiteral("Erw1")).alsText(),
        sepa ? QStringLiteral("RUECKLASTSCHRIFT") : QStringLiteral("Rücklastschrift"));
    // The locked return amount of 40 and costs of 8 keep their stored values through the save.
    QCOMPARE(gespeichert(102, QStringLiteral("RueckbuchungsBetrag")).alsZahl(), 40.0);
    QCOMPARE(gespeichert(102, QStringLiteral("ZusatzBetrag")).alsZahl(), 8.0);
    QVERIFY(gespeichert(102, QStringLiteral("RueckbuchungJN")).alsBool());
    test::bildSpeichern(
        f, sepa ? QStringLiteral("frmSEPAEinzelsatz_Mitglied") : QStringLiteral("frmDTAEinzelsatz_Mitglied"));
}

void TestFrmEinzelsatz::imHauptfenster()
{
    test::MeldungsProtokoll meldungen;
    test::Hauptfenster hauptfenster(m_db->ordner(), QStringLiteral("Erika"), {1200, 800});
    shell::frmMDI& mdi = hauptfenster.mdi();

    // The dunning list's call: mode, run and member.
    core::Fensteroeffner& oeffner = mdi;
    QWidget* w = oeffner.oeffnen(QStringLiteral("frmDTAEinzelsatz"), {QStringLiteral("Bearbeiten"), {Lauf, 101}});
    auto* f = qobject_cast<payments::frmDTAEinzelsatz*>(w);
    QVERIFY(f);
    QCOMPARE(mdi.bereich()->activeSubWindow()->widget(), w);
    QCOMPARE(f->modus(), QStringLiteral("Bearbeiten"));
    QCOMPARE(txt(f, 1)->text(), QStringLiteral("101"));
    // Asked for another member, the open window shows that one.
    QCOMPARE(oeffner.oeffnen(QStringLiteral("frmDTAEinzelsatz"), {QStringLiteral("Bearbeiten"), {Lauf, 102}}), w);
    QCOMPARE(txt(f, 1)->text(), QStringLiteral("102"));
    QVERIFY(box(f, "chkRueckbuchungJN")->isChecked());

    // The overview's call: every row of the run.
    QWidget* s = oeffner.oeffnen(QStringLiteral("frmSEPAEinzelsatz"), {QStringLiteral("Bearbeiten"), {Lauf, 0}});
    QVERIFY(qobject_cast<payments::frmSEPAEinzelsatz*>(s));
    QCOMPARE(txt(s, 1)->text(), QStringLiteral("101"));
    QVERIFY(!test::finden<QPushButton>(s, QStringLiteral("cmdNav(3)"))->isHidden());
    QVERIFY(txt(s, 9)->parentWidget()->isVisible());
    // The DTAUS editor was reused and the SEPA editor is new, so two windows are open.
    QCOMPARE(mdi.bereich()->subWindowList().size(), 2);
    test::bildSpeichern(s, QStringLiteral("frmSEPAEinzelsatz_mdi"));
    QCOMPARE(meldungen.anzahl(), 0);
}

QTEST_MAIN(TestFrmEinzelsatz)
#include "tst_frmEinzelsatz.moc"
