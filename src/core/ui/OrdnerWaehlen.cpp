/*
 * Asks for a folder with the desktop's dialog, starting in the documents folder. cleanPath drops a
 * trailing slash except on the root, so exactly one "/" ends the result and callers can append
 * file names to it.
 */
#include "OrdnerWaehlen.h"

#include "core/Programmordner.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace korvella::core {

QString OrdnerWaehlen(QWidget* fenster, const QString& titel)
{
    const QString start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString ordner
        = QFileDialog::getExistingDirectory(fenster, Meldungstitel + u' ' + titel, start, QFileDialog::ShowDirsOnly);
    if (ordner.isEmpty())
        return {};
    const QString pfad = QDir::cleanPath(ordner);
    return pfad.endsWith(u'/') ? pfad : pfad + u'/';
}

} // namespace korvella::core
