#pragma once

#include <QString>

class QMainWindow;
class QStatusBar;

namespace korvella::core {

// Builds the two panels of the main window's status bar: "Status:" and the hint text, named
// "Panel(1)" and "Panel(2)".
void StatusleisteEinrichten(QStatusBar* leiste);

// The program's main window: the top-level window that holds the MDI area (else any main window).
QMainWindow* Hauptfenster();

// Writes the text into panel 2 of the main window's status bar; without a main window or a status
// bar there is nowhere to write it.
void StatusTextSetzen(const QString& text);

} // namespace korvella::core
