// The Korvella desktop program: checks the installation's database, then opens the main window.

#include "core/Programmordner.h"
#include "data/DbFehler.h"
#include "data/Verbindung.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMessageBox>
#include <QStatusBar>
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
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvella"));
    QApplication::setApplicationName(QStringLiteral("Korvella"));
    QApplication::setApplicationDisplayName(core::Programmtitel);
    deutscheOberflaeche(app);

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption datadir(QStringLiteral("datadir"), QStringLiteral("Programmordner"),
                                     QStringLiteral("ORDNER"));
    parser.addOption(datadir);
    parser.process(app);

    const core::Programmordner ordner = core::Programmordner::ermitteln(parser.value(datadir));
    const data::Datenquelle quelle = core::Installationseinstellungen(ordner).datenquelle();
    try {
        data::Verbindung pruefung(quelle);
        pruefung.Tabellen();
    } catch (const data::DbFehler& f) {
        QMessageBox::critical(nullptr, core::Meldungstitel,
                              QStringLiteral("Die Datenbank kann nicht geöffnet werden:\n%1\n\n%2")
                                  .arg(quelle.beschreibung(), f.text()));
        return 1;
    }

    QMainWindow fenster;
    fenster.setObjectName(QStringLiteral("frmHauptmenue"));
    fenster.setWindowTitle(core::Programmtitel);
    auto* mdi = new QMdiArea(&fenster);
    mdi->setObjectName(QStringLiteral("mdiArea"));
    fenster.setCentralWidget(mdi);
    fenster.statusBar()->addPermanentWidget(new QLabel(QStringLiteral("Datenbank: %1").arg(quelle.beschreibung())));
    fenster.resize(1024, 700);
    fenster.show();
    return app.exec();
}
