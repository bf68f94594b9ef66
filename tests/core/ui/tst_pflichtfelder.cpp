/*
 * Tests PflichtfelderPruefen. It checks a list of widgets for empty text, colours empty ones with
 * FarbePflichtfeldLeer and filled ones with Fensterfarbe, reports the count in one Critical
 * message, focuses the first empty field that can take focus, and returns true when any field was
 * empty. The last test covers PflichtfelderZeigen and SteuerelementeSperren. Fenster builds a
 * shown window with two line edits, an Auswahlfeld with two entries, a text edit, a label and a
 * check box; tests that check focus wait until the window is active.
 */
#include "ui/MeldungsProtokoll.h"

#include "core/ui/Auswahlfeld.h"
#include "core/ui/Feldstil.h"
#include "core/ui/Pflichtfelder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace korvella;

namespace {

// The second line of every empty-field message, after a CR LF.
const QString ZweiteZeile
    = QStringLiteral("\r\nBitte tragen Sie dort Wert(e) ein, damit die Verarbeitung fortgeführt werden kann.");

struct Fenster {
    QWidget w;
    QLineEdit* txt0 = new QLineEdit(&w);
    QLineEdit* txt1 = new QLineEdit(&w);
    core::Auswahlfeld* cmb = new core::Auswahlfeld(&w);
    QTextEdit* bemerkung = new QTextEdit(&w);
    QLabel* lbl = new QLabel(&w);
    QCheckBox* chk = new QCheckBox(QStringLiteral("gesperrt"), &w);

    Fenster()
    {
        auto* l = new QVBoxLayout(&w);
        for (QWidget* c : std::initializer_list<QWidget*>{txt0, txt1, cmb, bemerkung, lbl, chk})
            l->addWidget(c);
        core::Auswahlliste liste;
        liste.zeilen = QStringList{QStringLiteral("Herr"), QStringLiteral("Frau")};
        // The list is filled so that an empty cmb has a list to open in
        // leeresAuswahlfeldOeffnetSeineListe.
        cmb->anzeigen(liste);
        w.show();
        w.activateWindow();
    }
};

} // namespace

class TestPflichtfelder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leereFelderWerdenGemeldetUndMarkiert();
    void gefuellteFelderBekommenDieFensterfarbeZurueck();
    void leeresAuswahlfeldOeffnetSeineListe();
    void leereBeschriftungZaehltOhneFokus();
    void farbeIstAufDemBildschirm();
    void pflichtfelderZeigenUndSperren();
};

void TestPflichtfelder::leereFelderWerdenGemeldetUndMarkiert()
{
    test::MeldungsProtokoll protokoll;
    Fenster f;
    QVERIFY(QTest::qWaitForWindowActive(&f.w));
    f.txt0->setText(QStringLiteral("Meier"));
    f.bemerkung->setPlainText(QStringLiteral("x"));
    f.cmb->setEditText(QStringLiteral("Herr"));
    f.lbl->setText(QStringLiteral("17"));

    // The check box has no text in this sense and is passed over.
    QVERIFY(core::PflichtfelderPruefen({f.txt0, f.txt1, f.chk, f.cmb, f.bemerkung, f.lbl}));
    QCOMPARE(protokoll.anzahl(), 1);
    QCOMPARE(protokoll.letzterText(), QStringLiteral("Sie haben 1 Feld(er) nicht mit Daten gefüllt.") + ZweiteZeile);
    QCOMPARE(protokoll.meldungen().at(0).symbol, QMessageBox::Critical);
    QCOMPARE(protokoll.meldungen().at(0).titel, QStringLiteral("Korvella 2015 "));
    QCOMPARE(core::Hintergrund(f.txt1), core::FarbePflichtfeldLeer);
    QCOMPARE(core::Hintergrund(f.txt0), core::Fensterfarbe());
    QCOMPARE(QApplication::focusWidget(), f.txt1);

    // Two empty: counted and the first of them focused.
    f.txt0->clear();
    f.bemerkung->clear();
    protokoll.leeren();
    // txt0, txt1 and bemerkung are empty, giving 3; cmb still holds "Herr" and keeps the window
    // colour. Focus goes to txt0, the first empty field in list order.
    QVERIFY(core::PflichtfelderPruefen({f.txt0, f.txt1, f.cmb, f.bemerkung}));
    QCOMPARE(protokoll.letzterText(), QStringLiteral("Sie haben 3 Feld(er) nicht mit Daten gefüllt.") + ZweiteZeile);
    QCOMPARE(QApplication::focusWidget(), f.txt0);
    QCOMPARE(core::Hintergrund(f.bemerkung), core::FarbePflichtfeldLeer);
    QCOMPARE(core::Hintergrund(f.cmb), core::Fensterfarbe());
}

void TestPflichtfelder::gefuellteFelderBekommenDieFensterfarbeZurueck()
{
    test::MeldungsProtokoll protokoll;
    Fenster f;
    QVERIFY(core::PflichtfelderPruefen({f.txt0, f.txt1}));
    QCOMPARE(protokoll.letzterText(), QStringLiteral("Sie haben 2 Feld(er) nicht mit Daten gefüllt.") + ZweiteZeile);
    QCOMPARE(core::Hintergrund(f.txt0), core::FarbePflichtfeldLeer);

    f.txt0->setText(QStringLiteral("a"));
    f.txt1->setText(QStringLiteral("b"));
    protokoll.leeren();
    // With both fields filled the call returns false, shows no message and gives both fields the
    // window colour back.
    QVERIFY(!core::PflichtfelderPruefen({f.txt0, f.txt1}));
    QCOMPARE(protokoll.anzahl(), 0);
    QCOMPARE(core::Hintergrund(f.txt0), core::Fensterfarbe());
    QCOMPARE(core::Hintergrund(f.txt1), core::Fensterfarbe());
}

void TestPflichtfelder::leeresAuswahlfeldOeffnetSeineListe()
{
    test::MeldungsProtokoll protokoll;
    Fenster f;
    QVERIFY(QTest::qWaitForWindowActive(&f.w));
    f.txt0->setText(QStringLiteral("a"));
    QVERIFY(core::PflichtfelderPruefen({f.txt0, f.cmb}));
    // Polls until the list of the empty Auswahlfeld appears; hidePopup closes it again before the
    // window is destroyed.
    QTRY_VERIFY(f.cmb->tabelle()->isVisible());
    f.cmb->hidePopup();
}

void TestPflichtfelder::leereBeschriftungZaehltOhneFokus()
{
    test::MeldungsProtokoll protokoll;
    Fenster f;
    f.txt0->setText(QStringLiteral("a"));
    // The empty label counts in the message and is coloured, though no focus check is made for it.
    QVERIFY(core::PflichtfelderPruefen({f.lbl, f.txt0}));
    QCOMPARE(protokoll.letzterText(), QStringLiteral("Sie haben 1 Feld(er) nicht mit Daten gefüllt.") + ZweiteZeile);
    QCOMPARE(core::Hintergrund(f.lbl), core::FarbePflichtfeldLeer);
}

void TestPflichtfelder::farbeIstAufDemBildschirm()
{
    test::MeldungsProtokoll protokoll;
    Fenster f;
    // The fixed height leaves room to sample a pixel 8 pixels from the right edge at half height,
    // which shows the colour is actually painted and not only set.
    f.txt0->setMinimumHeight(30);
    core::PflichtfelderPruefen({f.txt0});
    const QImage bild = f.txt0->grab().toImage();
    QCOMPARE(QColor(bild.pixel(bild.width() - 8, bild.height() / 2)), core::FarbePflichtfeldLeer);
    f.txt0->setText(QStringLiteral("x"));
    core::PflichtfelderPruefen({f.txt0});
    const QImage danach = f.txt0->grab().toImage();
    QCOMPARE(QColor(danach.pixel(danach.width() - 8, danach.height() / 2)), core::Fensterfarbe());
}

void TestPflichtfelder::pflichtfelderZeigenUndSperren()
{
    Fenster f;
    core::PflichtfelderZeigen({f.txt0, f.cmb});
    // PflichtfelderZeigen marks the fields with the colour (201, 201, 158).
    QCOMPARE(core::Hintergrund(f.txt0), QColor(201, 201, 158));
    QCOMPARE(core::Hintergrund(f.cmb), QColor(201, 201, 158));

    f.txt1->setReadOnly(true);
    // Locking disables the widgets and colours them like buttons. Unlocking below enables all of
    // them again, including the read-only txt1.
    core::SteuerelementeSperren(true, {f.txt0, f.txt1, f.chk});
    QVERIFY(!f.txt0->isEnabled());
    QVERIFY(!f.chk->isEnabled());
    QCOMPARE(core::Hintergrund(f.txt0), core::Schaltflaechenfarbe());

    core::SteuerelementeSperren(false, {f.txt0, f.txt1, f.chk});
    QVERIFY(f.txt0->isEnabled());
    QVERIFY(f.txt1->isEnabled());
    QCOMPARE(core::Hintergrund(f.txt0), core::Fensterfarbe());
    // A read-only field keeps looking locked.
    QCOMPARE(core::Hintergrund(f.txt1), core::Schaltflaechenfarbe());
}

QTEST_MAIN(TestPflichtfelder)
#include "tst_pflichtfelder.moc"
