// The Korvella desktop program.

#include "core/Ortszeit.h"
#include "core/Programmordner.h"
#include "core/Version.h"
#include "shell/ui/Programmstart.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace korvella;

namespace {

void deutscheOberflaeche(QApplication& app)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
}

} // namespace

int main(int argc, char* argv[])
{
    // Before any thread: local date-times are converted without asking for the zone file each time.
    core::OrtszeitEinmalLesen();
    shell::StartschrittMelden("main");
    // Databases, settings and letters written from here on are the account's alone.
    core::PrivateDateirechteSetzen();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvella"));
    QApplication::setApplicationName(QStringLiteral("Korvella"));
    QApplication::setApplicationVersion(core::Programmversion());
    // Lets the desktop match the windows with the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("de.korvella.Korvella"));
    deutscheOberflaeche(app);
    shell::StartschrittMelden("Anwendung angelegt");

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption datadir(
        QStringLiteral("datadir"), QStringLiteral("Programmordner"), QStringLiteral("ORDNER"));
    parser.addOption(datadir);
    parser.process(app);

    shell::Programmstart start(core::Programmordner::ermitteln(parser.value(datadir)), {});
    if (start.starten() == shell::Programmstart::Ergebnis::Beendet)
        return start.beendenCode();
    return QApplication::exec();
}
