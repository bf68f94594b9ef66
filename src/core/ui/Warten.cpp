/*
 * Warten spins a local event loop until a timer quits it; Sanduhr sets and restores the override
 * cursor in pairs.
 */
#include "Warten.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace korvella::core {

void Warten(int sekunden)
{
    if (sekunden <= 0)
        return;
    QEventLoop schleife;
    QTimer::singleShot(sekunden * 1000, &schleife, &QEventLoop::quit);
    schleife.exec();
}

Sanduhr::Sanduhr()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Sanduhr::~Sanduhr()
{
    QApplication::restoreOverrideCursor();
}

} // namespace korvella::core
