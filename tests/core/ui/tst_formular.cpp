/*
 * These tests check what FormularEinrichten adds to a form: centring in the MDI area with an
 * offset, pushing an oversized window back to the origin, button tooltips for each Textfeld kind,
 * field tooltips echoed in the status bar and shown as a formatted hint, and the gradient painted
 * on buttons. The Hauptfenster helper builds a main window with an MDI area and a status bar
 * prepared by StatusleisteEinrichten, and reads the label named Panel(2) as the status text.
 * FormularEinrichten is called after the child widgets exist.
 */
#include "core/Twips.h"
#include "core/ui/Formular.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Textfeld.h"

#include <QAction>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

using namespace korvella;

namespace {

struct Hauptfenster {
    QMainWindow fenster;
    // Handed to setCentralWidget in the constructor, so the main window owns it.
    QMdiArea* bereich = new QMdiArea;
    Hauptfenster()
    {
        fenster.setCentralWidget(bereich);
        core::StatusleisteEinrichten(fenster.statusBar());
        fenster.resize(1100, 760);
        fenster.show();
    }
    // Relies on StatusleisteEinrichten having created a label named Panel(2). Otherwise findChild
    // returns nullptr.
    QString status() const { return fenster.statusBar()->findChild<QLabel*>(QStringLiteral("Panel(2)"))->text(); }
};

} // namespace

class TestFormular : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wirdImMdiBereichZentriert();
    void zuGrossesFensterBleibtImBereich();
    void feldartenBekommenIhrenHinweis_data();
    void feldartenBekommenIhrenHinweis();
    void hinweisUndStatusleiste();
    void knoepfeHabenDenVerlauf();
};

void TestFormular::wirdImMdiBereichZentriert()
{
    Hauptfenster haupt;
    auto* form = new QWidget;
    core::FormularEinrichten(form);
    QMdiSubWindow* unter = haupt.bereich->addSubWindow(form);
    unter->resize(420, 330);
    unter->show();
    const QSize client = haupt.bereich->viewport()->size();
    const int versatz = core::TwipsZuPixel(200);
    // The expected position is the viewport centre, shifted 200 twips up and left. QTRY waits
    // because placement happens after show().
    QTRY_COMPARE(unter->pos(),
        QPoint(client.width() / 2 - unter->width() / 2 - versatz, client.height() / 2 - unter->height() / 2 - versatz));
    QCOMPARE(core::Hauptfenster(), &haupt.fenster);
}

void TestFormular::zuGrossesFensterBleibtImBereich()
{
    Hauptfenster haupt;
    auto* form = new QWidget;
    core::FormularEinrichten(form);
    QMdiSubWindow* unter = haupt.bereich->addSubWindow(form);
    unter->move(200, 200);
    unter->resize(1400, 900);
    unter->show();
    // At 1400x900 the window is larger than the 1100x760 main window, so it ends at 0,0 despite
    // the move to 200,200.
    QTRY_COMPARE(unter->pos(), QPoint(0, 0));
}

void TestFormular::feldartenBekommenIhrenHinweis_data()
{
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("hinweis");
    QTest::newRow("Währung") << int(core::Textfeld::Art::Waehrung) << "Währung inkl. Taschenrechner";
    QTest::newRow("Datum") << int(core::Textfeld::Art::Datum) << "Kalender öffnen";
    QTest::newRow("Datei") << int(core::Textfeld::Art::Datei) << "Datei auswählen";
    QTest::newRow("Ordner") << int(core::Textfeld::Art::Ordner) << "Ordner auswählen";
}

void TestFormular::feldartenBekommenIhrenHinweis()
{
    QFETCH(int, art);
    QFETCH(QString, hinweis);
    QWidget form;
    auto* feld = new core::Textfeld(&form, static_cast<core::Textfeld::Art>(art));
    auto* schlicht = new core::Textfeld(&form);
    core::FormularEinrichten(&form);
    QCOMPARE(feld->schaltflaeche()->toolTip(), hinweis);
    // A plain Textfeld gets no button. A special kind gets one, found as a QToolButton child with
    // the matching tooltip.
    QCOMPARE(schlicht->schaltflaeche(), nullptr);
    QCOMPARE(feld->findChild<QToolButton*>()->toolTip(), hinweis);
}

void TestFormular::hinweisUndStatusleiste()
{
    Hauptfenster haupt;
    auto* form = new QWidget;
    auto* txt0 = new core::Textfeld(form);
    txt0->setObjectName(QStringLiteral("txt(0)"));
    txt0->setToolTip(QStringLiteral("Die ID wird vom Programm vergeben"));
    auto* txt1 = new core::Textfeld(form);
    txt1->setToolTip(QStringLiteral("Wählen Sie einen Standard-Kalender aus"));
    auto* l = new QVBoxLayout(form);
    l->addWidget(txt0);
    l->addWidget(txt1);
    core::FormularEinrichten(form);
    haupt.bereich->addSubWindow(form)->show();
    // Waits for an active window so that setFocus delivers focus events, which update the status
    // text.
    QVERIFY(QTest::qWaitForWindowActive(&haupt.fenster));

    txt0->setFocus();
    QTRY_COMPARE(haupt.status(), QStringLiteral("Die ID wird vom Programm vergeben"));
    txt1->setFocus();
    QTRY_COMPARE(haupt.status(), QStringLiteral("Wählen Sie einen Standard-Kalender aus"));
    txt1->clearFocus();
    // Without focus, the status shows a single space, not an empty string.
    QTRY_COMPARE(haupt.status(), QStringLiteral(" "));

    // A synthetic tooltip event at the field's corner. The hint appears with a bold "Hinweis"
    // heading above the field's tooltip.
    QHelpEvent hilfe(QEvent::ToolTip, QPoint(2, 2), txt0->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(txt0, &hilfe);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("<b>Hinweis</b><br>Die ID wird vom Programm vergeben"));
    QToolTip::hideText();

    core::StatusTextSetzen(QStringLiteral("Kalender geladen..."));
    QCOMPARE(haupt.status(), QStringLiteral("Kalender geladen..."));
}

void TestFormular::knoepfeHabenDenVerlauf()
{
    QWidget form;
    auto* knopf = new QPushButton(QStringLiteral("&Ausführen"), &form);
    knopf->resize(120, 30);
    core::FormularEinrichten(&form);
    form.show();
    const QImage bild = knopf->grab().toImage();
    // Light at the top, a little darker at the bottom, a black border around.
    const QColor oben = bild.pixelColor(bild.width() / 2 + 40, 3);
    const QColor unten = bild.pixelColor(bild.width() / 2 + 40, bild.height() - 4);
    QVERIFY2(oben.lightness() > unten.lightness(), qPrintable(oben.name() + u' ' + unten.name()));
    QVERIFY(qAbs(oben.red() - 252) <= 3 && qAbs(unten.red() - 240) <= 3);
    QCOMPARE(bild.pixelColor(bild.width() / 2, 0), QColor(Qt::black));
}

QTEST_MAIN(TestFormular)
#include "tst_formular.moc"
