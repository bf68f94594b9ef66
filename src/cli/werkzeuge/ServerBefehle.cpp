// server-init, link and migrate: put a data set on the shared server and point an installation at it.

#include "Werkzeuge.h"

#include "admin/Datenverknuepfung.h"
#include "admin/ServerAdresse.h"
#include "admin/ServerDatenbank.h"
#include "admin/ServerUmzug.h"
#include "core/Ordnersperre.h"
#include "data/DbFehler.h"
#include "demo/DemoDaten.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUrl>

namespace korvella::cli {
namespace {

core::Programmordner ordnerVon(const Argumente& a)
{
    return core::Programmordner::ermitteln(a.wert(QStringLiteral("datadir")));
}

// The server login's password never comes from the command line (other users see it there):
// a file named with --kennwort-datei (its first line), else $KORVELLA_PG_KENNWORT.
QString serverKennwort(const Argumente& a)
{
    // Unlike KennwortLesen, this never reads standard input for "-", and an empty first line gives
    // an empty password without an error.
    if (a.hat(QStringLiteral("kennwort-datei"))) {
        QFile f(a.wert(QStringLiteral("kennwort-datei")));
        if (!f.open(QIODevice::ReadOnly))
            throw Abbruch(QStringLiteral("Die Kennwortdatei %1 kann nicht gelesen werden.").arg(f.fileName()));
        return QString::fromUtf8(f.readLine()).remove(u'\r').remove(u'\n');
    }
    // When the variable is unset, the password is an empty string.
    return qEnvironmentVariable("KORVELLA_PG_KENNWORT");
}

// The address must be non-empty and must carry no password. `option` names the flag in the
// message, so link and migrate report the option that was actually used.
QString serverUrl(const Argumente& a, const QString& option)
{
    const QString url = a.wert(option);
    if (url.isEmpty())
        throw Abbruch(QStringLiteral("--%1 erwartet eine Serveradresse postgresql://benutzer@rechner:port/datenbank.")
                          .arg(option));
    if (!QUrl(url).password().isEmpty())
        throw Abbruch(QStringLiteral("Die Serveradresse darf kein Kennwort enthalten (--kennwort-datei oder "
                                     "KORVELLA_PG_KENNWORT verwenden)."));
    // The parse result is discarded here; the address is parsed again wherever it is shown.
    admin::ServerAdresse::lesen(url);
    return url;
}

int serverInit(const Argumente& a)
{
    const QString url = serverUrl(a, QStringLiteral("url"));
    admin::InitOptionen o;
    o.demo = a.hat(QStringLiteral("demo"));
    o.beispieldaten = demo::DemoDatenAnlegen;
    // --mitglieder must parse as a whole number of at least 0: "12" gives 12, while "-1" or a word
    // stops with Abbruch. Without the option, InitOptionen keeps its default.
    if (a.hat(QStringLiteral("mitglieder"))) {
        bool ok = false;
        o.mitglieder = a.wert(QStringLiteral("mitglieder")).toInt(&ok);
        if (!ok || o.mitglieder < 0)
            throw Abbruch(QStringLiteral("--mitglieder erwartet eine Anzahl (0 oder mehr)."));
    }
    // The server password is read only after the address and member count have passed their
    // checks.
    admin::ServerDatenbankAnlegen(url, serverKennwort(a), o);
    QTextStream(stdout) << "Serverdatenbank angelegt: " << admin::ServerAdresse::lesen(url).anzeige() << Qt::endl;
    return 0;
}

int link(const Argumente& a)
{
    const core::Programmordner ordner = ordnerVon(a);
    if (!QFileInfo(ordner.iniPfad()).isFile())
        throw Abbruch(QStringLiteral("Im Programmordner %1 gibt es keine Installation (zuerst korvella-admin init).")
                          .arg(ordner.wurzel()));
    // Exactly one of --url and --datei is required; giving both or neither stops with the usage
    // text.
    if (a.hat(QStringLiteral("url")) == a.hat(QStringLiteral("datei")))
        throw Abbruch(QStringLiteral("Aufruf: korvella-admin link --url URL | --datei PFAD"));
    data::Datenquelle ziel;
    if (a.hat(QStringLiteral("url"))) {
        // A server target takes its password from serverKennwort (file or environment), while a
        // file target below goes through KennwortLesen, which also accepts "-".
        ziel = data::Datenquelle::server(serverUrl(a, QStringLiteral("url")), serverKennwort(a));
    } else {
        // The shared file's own password (every data root has its own); without one given, the
        // file is taken to share this installation's password.
        const core::Installationseinstellungen einstellungen(ordner);
        const QString kennwort = a.hat(QStringLiteral("kennwort-datei"))
            ? KennwortLesen(a.wert(QStringLiteral("kennwort-datei")))
            : einstellungen.datenbankKennwort();
        ziel = data::Datenquelle::eingebettet(a.wert(QStringLiteral("datei")), kennwort);
    }
    try {
        // Only DbFehler is turned into Abbruch with the note that the link is unchanged; any other
        // exception passes through as it is.
        admin::TabellenVerknuepfen(ordner, ziel);
    } catch (const data::DbFehler& f) {
        throw Abbruch(QStringLiteral("Die Verknüpfung wurde nicht geändert. %1").arg(f.text()));
    }
    // The confirmation shows the display form of the server address, or the absolute path of the
    // file.
    const QString wohin = ziel.art == data::Datenquelle::Art::Server
        ? admin::ServerAdresse::lesen(ziel.serverUrl).anzeige()
        : QFileInfo(ziel.pfad).absoluteFilePath();
    QTextStream(stdout) << "Client-Datenbank aktualisiert: " << wohin << Qt::endl;
    return 0;
}

int migrate(const Argumente& a)
{
    // The target address is checked first, before anything in the local folder is opened.
    const QString url = serverUrl(a, QStringLiteral("to-server"));
    const core::Programmordner ordner = ordnerVon(a);
    if (!QFileInfo(ordner.datenbankPfad()).isFile())
        throw Abbruch(QStringLiteral("Im Programmordner %1 gibt es keine lokale Datenbank.").arg(ordner.wurzel()));
    // The lock lives until the function returns, so it spans opening the local database and the
    // whole copy.
    const core::Ordnersperre sperre(ordner);
    const core::Installationseinstellungen einstellungen(ordner);
    data::Verbindung lokal(data::Datenquelle::eingebettet(ordner.datenbankPfad(), einstellungen.datenbankKennwort()));
    const admin::UmzugsBericht bericht = admin::DatenbestandAufServer(lokal, url, serverKennwort(a));
    QTextStream out(stdout);
    if (!bericht.hinweis.isEmpty())
        out << "Hinweis: " << bericht.hinweis << '\n';
    for (const auto& [tabelle, zeilen] : bericht.tabellen)
        out << tabelle << ": " << zeilen << " Zeilen\n";
    // Milliseconds become seconds with one decimal and a decimal comma: 12345 ms prints as "12,3".
    out << "Umgezogen: " << bericht.tabellen.size() << " Tabellen, " << bericht.zeilen << " Zeilen in "
        << QString::number(static_cast<double>(bericht.millisekunden) / 1000.0, 'f', 1).replace(u'.', u',')
        << " s nach " << admin::ServerAdresse::lesen(url).anzeige() << "\n"
        << "Verknüpfen mit: korvella-admin link --url " << admin::ServerAdresse::lesen(url).anzeige() << Qt::endl;
    return 0;
}

} // namespace

// link accepts --kennwort-datei for both targets, and migrate shares it for the server login.
QList<Befehl> ServerBefehle()
{
    return {
        {QStringLiteral("server-init"),
            QStringLiteral("server-init --url URL [--kennwort-datei DATEI] [--demo] [--mitglieder N]  "
                           "Datenbestand auf dem Datenbankserver anlegen"),
            {QStringLiteral("url"), QStringLiteral("kennwort-datei"), QStringLiteral("mitglieder")},
            {QStringLiteral("demo")}, serverInit},
        {QStringLiteral("link"),
            QStringLiteral("link (--url URL | --datei PFAD) [--kennwort-datei DATEI]  "
                           "Installation mit einer anderen Datenbank verknüpfen"),
            {QStringLiteral("url"), QStringLiteral("datei"), QStringLiteral("kennwort-datei")}, {}, link},
        {QStringLiteral("migrate"),
            QStringLiteral("migrate --to-server URL [--kennwort-datei DATEI]  "
                           "lokale Datenbank in eine neue Serverdatenbank kopieren"),
            {QStringLiteral("to-server"), QStringLiteral("kennwort-datei")}, {}, migrate},
    };
}

} // namespace korvella::cli
