/*
 * Sets up the status bar's two labels and writes hints into the second one. Each call finds the
 * main window afresh among the application's top-level widgets instead of keeping a pointer.
 */
#include "Statusleiste.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>

namespace korvella::core {

void StatusleisteEinrichten(QStatusBar* leiste)
{
    auto* panel1 = new QLabel(QStringLiteral("Status:"), leiste);
    panel1->setObjectName(QStringLiteral("Panel(1)"));
    auto* panel2 = new QLabel(leiste);
    panel2->setObjectName(QStringLiteral("Panel(2)"));
    panel2->setTextFormat(Qt::PlainText);
    leiste->addWidget(panel1);
    // Stretch 1 gives the hint label the spare width of the bar.
    leiste->addWidget(panel2, 1);
}

QMainWindow* Hauptfenster()
{
    // A main window with an MDI area as its central widget wins at once; otherwise the first main
    // window found is kept, and null is returned when there is none.
    QMainWindow* irgendeins = nullptr;
    const auto fenster = QApplication::topLevelWidgets();
    for (QWidget* w : fenster) {
        auto* haupt = qobject_cast<QMainWindow*>(w);
        if (!haupt)
            continue;
        if (qobject_cast<QMdiArea*>(haupt->centralWidget()))
            return haupt;
        if (!irgendeins)
            irgendeins = haupt;
    }
    return irgendeins;
}

void StatusTextSetzen(const QString& text)
{
    QMainWindow* haupt = Hauptfenster();
    if (!haupt)
        return;
    // statusBar() would create a bar; a hidden or absent one is left alone.
    auto* leiste = haupt->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!leiste)
        return;
    // Without the "Panel(2)" label, i.e. a bar not set up by StatusleisteEinrichten, the text
    // becomes the bar's temporary message.
    if (auto* panel = leiste->findChild<QLabel*>(QStringLiteral("Panel(2)")))
        panel->setText(text);
    else
        leiste->showMessage(text);
}

} // namespace korvella::core
