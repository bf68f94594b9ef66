// korvella-admin: headless administration of a Korvella data root.

#include "Argumente.h"
#include "IbanBefehle.h"
#include "SepaBefehle.h"
#include "Werkzeugbibliothek.h"

#include "core/Ortszeit.h"
#include "core/Programmordner.h"
#include "core/Version.h"
#include "data/DbFehler.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>

using namespace korvella::cli;

namespace {

QTextStream& fehlerAusgabe()
{
    static QTextStream s(stderr);
    return s;
}

void hilfeZeigen(const QList<Befehl>& befehle)
{
    QTextStream out(stdout);
    out << "Aufruf: korvella-admin BEFEHL [Optionen]\n\nBefehle:\n";
    for (const Befehl& b : befehle)
        out << "  " << b.aufruf << '\n';
    out << "\nJeder Befehl versteht --datadir ORDNER (Programmordner).\n"
        << QStringLiteral("korvella-admin --version zeigt die Version, korvella-admin hilfe diese Übersicht.\n");
}

Argumente zerlegen(const Befehl& befehl, const QStringList& roh)
{
    Argumente a;
    for (qsizetype i = 0; i < roh.size(); ++i) {
        const QString& t = roh[i];
        if (!t.startsWith(QLatin1String("--"))) {
            a.positionen << t;
            continue;
        }
        QString name = t.mid(2);
        QString wert;
        const qsizetype gleich = name.indexOf(u'=');
        if (gleich >= 0) {
            wert = name.mid(gleich + 1);
            name = name.left(gleich);
        }
        if (befehl.wertOptionen.contains(name) || name == u"datadir") {
            if (gleich < 0) {
                if (i + 1 >= roh.size())
                    throw Abbruch(QStringLiteral("Die Option --%1 braucht einen Wert.").arg(name));
                wert = roh[++i];
            }
        } else if (!befehl.schalter.contains(name)) {
            throw Abbruch(QStringLiteral("Unbekannte Option --%1 für den Befehl %2.").arg(name, befehl.name));
        }
        a.optionen.insert(name, wert);
    }
    return a;
}

// The GUI application's note about a missing runtime folder (usual for root and cron jobs) means
// nothing for a tool that never shows a window, and it would spoil the tool's one-line errors.
void meldungFiltern(QtMsgType typ, const QMessageLogContext& kontext, const QString& text)
{
    if (typ == QtWarningMsg && text.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR"))
        return;
    qt_message_output(typ, kontext, text);
}

// Every command in the order of the help; the tool library is loaded only for the others.
QList<Befehl> befehleSammeln(bool mitWerkzeugen)
{
    Werkzeugbefehle werkzeuge;
    if (mitWerkzeugen)
        WerkzeugeLaden().befehle(werkzeuge);
    QList<Befehl> befehle = werkzeuge.vorne;
    befehle += SepaBefehle();
    befehle += IbanBefehle();
    befehle += werkzeuge.hinten;
    return befehle;
}

bool eigenerBefehl(const char* name)
{
    for (const char* b : {"sepa-erneut", "beitragslauf", "iban"}) {
        if (qstrcmp(name, b) == 0)
            return true;
    }
    return false;
}

int ausfuehren(const QList<Befehl>& befehle)
{
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == u"hilfe" || args.first() == u"--help" || args.first() == u"-h") {
        hilfeZeigen(befehle);
        return args.isEmpty() ? 2 : 0;
    }
    for (const Befehl& b : befehle) {
        if (b.name != args.first())
            continue;
        try {
            const Argumente argumente = zerlegen(b, args.mid(1));
            // Told once: the next run finds the rights tightened.
            const QString hinweis
                = korvella::core::Programmordner::ermitteln(argumente.wert(QStringLiteral("datadir"))).rechteSichern();
            if (!hinweis.isEmpty())
                fehlerAusgabe() << "Hinweis: " << hinweis << Qt::endl;
            return b.ausfuehren(argumente);
        } catch (const korvella::data::DbFehler& f) {
            fehlerAusgabe() << "Fehler " << f.nummer() << ": " << f.text() << Qt::endl;
            return 1;
        } catch (const std::exception& e) {
            fehlerAusgabe() << QString::fromUtf8(e.what()) << Qt::endl;
            return 1;
        }
    }
    fehlerAusgabe()
        << QStringLiteral("Unbekannter Befehl: %1 (korvella-admin hilfe zeigt alle Befehle)").arg(args.first())
        << Qt::endl;
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    // Before any thread: local date-times are converted without asking for the zone file each time.
    korvella::core::OrtszeitEinmalLesen();
    // Databases, settings and letters written from here on are the account's alone.
    korvella::core::PrivateDateirechteSetzen();
    qInstallMessageHandler(meldungFiltern);
    const bool eigener = argc > 1 && (eigenerBefehl(argv[1]) || qstrcmp(argv[1], "--version") == 0);
    // Reports, letters and the user manual need fonts and therefore a GUI application (offscreen:
    // the tool never opens a window); every other command stays a plain console program.
    const bool grafisch = argc > 1
        && (qstrcmp(argv[1], "bericht") == 0 || qstrcmp(argv[1], "brief") == 0 || qstrcmp(argv[1], "init") == 0);
    if (grafisch && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    try {
        const std::unique_ptr<QCoreApplication> app(
            grafisch ? WerkzeugeLaden().grafischeAnwendung(argc, argv) : new QCoreApplication(argc, argv));
        QCoreApplication::setApplicationName(QStringLiteral("korvella-admin"));
        QCoreApplication::setApplicationVersion(korvella::core::Programmversion());
        if (argc > 1 && qstrcmp(argv[1], "--version") == 0) {
            QTextStream(stdout) << "korvella-admin " << korvella::core::Programmversion() << '\n';
            return 0;
        }
        return ausfuehren(befehleSammeln(!eigener));
    } catch (const Abbruch& e) {
        fehlerAusgabe() << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
}
