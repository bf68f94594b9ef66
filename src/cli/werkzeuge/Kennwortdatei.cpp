// Passwords for the tool's commands, read from a file or standard input.

#include "Werkzeuge.h"

#include <QFile>

#include <cstdio>

namespace korvella::cli {

// Only the first line counts. CR and LF are stripped, so the same password results from a file
// with Windows line ends; blanks at either end stay part of the password.
QString KennwortLesen(const QString& datei)
{
    QFile f;
    // Only the exact text "-" selects standard input.
    const bool eingabe = datei == u"-";
    const bool offen
        = eingabe ? f.open(stdin, QIODevice::ReadOnly) : (f.setFileName(datei), f.open(QIODevice::ReadOnly));
    if (!offen)
        throw Abbruch(QStringLiteral("Die Kennwortdatei %1 kann nicht gelesen werden.")
                          .arg(eingabe ? QStringLiteral("(Standardeingabe)") : datei));
    const QString kennwort = QString::fromUtf8(f.readLine()).remove(u'\r').remove(u'\n');
    if (kennwort.isEmpty())
        throw Abbruch(QStringLiteral("Die Kennwortdatei %1 enthält kein Kennwort.")
                          .arg(eingabe ? QStringLiteral("(Standardeingabe)") : datei));
    return kennwort;
}

} // namespace korvella::cli
