#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace korvella::core {

class Programmordner;

// The calculators of the usual desktops, in the order they are looked for.
QStringList Taschenrechner();

// The calculator to start: the program named by the per-user setting "Taschenrechner" (section
// "Settings") when it is set, else the first of Taschenrechner() found on the search path (or in
// `suchpfade`). "" when there is none.
QString TaschenrechnerErmitteln(const QString& einstellung, const QStringList& suchpfade = {});

// Starts the calculator; tells the user when there is none to start.
bool RechnerStarten(QWidget* eltern);

// Opens Hilfe/Benutzerhandbuch.pdf of the program folder with the desktop's PDF viewer.
bool HandbuchAnzeigen(const Programmordner& ordner, QWidget* eltern);

} // namespace korvella::core
