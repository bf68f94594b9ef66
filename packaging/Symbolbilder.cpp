// Writes the program icon in the sizes of the desktop's icon theme, drawn by the same function
// the main window takes its icon from: ZIELORDNER/<n>x<n>/apps/NAME.png. Run during the build.

#include "shell/ui/Bildliste.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 4) {
        QTextStream(stderr) << "Aufruf: korvella-symbolbilder ZIELORDNER NAME GRÖSSE…\n";
        return 2;
    }
    for (const QString& text : args.mid(3)) {
        bool ok = false;
        const int kante = text.toInt(&ok);
        if (!ok || kante < 8 || kante > 1024) {
            QTextStream(stderr) << "Ungültige Größe: " << text << '\n';
            return 2;
        }
        const QString ordner = QStringLiteral("%1/%2x%2/apps").arg(args[1]).arg(kante);
        const QString datei = QStringLiteral("%1/%2.png").arg(ordner, args[2]);
        if (!QDir().mkpath(ordner) || !korvella::shell::ProduktLogo(kante).save(datei, "PNG")) {
            QTextStream(stderr) << datei << " kann nicht geschrieben werden.\n";
            return 1;
        }
    }
    return 0;
}
