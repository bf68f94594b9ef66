#pragma once

#include <QDir>
#include <QWidget>

namespace korvella::test {

// Saves a picture of the window's top-level window when KORVELLA_BILDER names a folder: to look
// at, not to check.
inline void bildSpeichern(QWidget* fenster, const QString& name)
{
    const QString ordner = qEnvironmentVariable("KORVELLA_BILDER");
    if (!ordner.isEmpty())
        fenster->window()->grab().save(QDir(ordner).filePath(name + QStringLiteral(".png")));
}

} // namespace korvella::test
