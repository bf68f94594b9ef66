/*
 * Gives each test a fresh data root by copying a template instead of building one. The constructor
 * fills in the demo-data builder, then takes one of two paths. For file tests it copies a cached
 * file template into its temp folder. For postgres tests it gets or creates a template database,
 * copies the default file template for the settings, has the server clone the template into a
 * uniquely named database, and writes its URL and password into the settings. The destructor
 * empties the connection pool and drops that database; template databases are dropped at process
 * exit.
 */
#include "TestDatenbank.h"

#include "admin/ServerDatenbank.h"
#include "admin/ServerWartung.h"
#include "demo/DemoDaten.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <cstdlib>
#include <map>
#include <memory>

#include <stdexcept>

namespace korvella::test {
namespace {

QString serverBasisUrl()
{
    const QString url = qEnvironmentVariable("KORVELLA_TEST_PG_URL");
    if (url.isEmpty())
        throw std::runtime_error("KORVELLA_TEST_ENGINE=postgres braucht KORVELLA_TEST_PG_URL");
    return url;
}

// postgresql://user@host:port/anything -> same server, database `name`
QString mitDatenbank(const QString& url, const QString& name)
{
    const int schraegstrich = url.lastIndexOf(u'/');
    return url.left(schraegstrich + 1) + name;
}

// Building a data root costs a password hash, the bank-code import and, with demo data, much
// more; each test process builds one per set of options and copies its files for every test.
const core::Programmordner& vorlage(const admin::InitOptionen& o)
{
    static std::map<QString, std::pair<std::unique_ptr<QTemporaryDir>, core::Programmordner>> vorlagen;
    // Options with equal values produce the same key and share one template; the two-argument arg
    // fills %3 and %4 at once.
    const QString schluessel = QStringLiteral("%1|%2|%3|%4|%5")
                                   .arg(o.demo)
                                   .arg(o.mitglieder)
                                   .arg(o.adminKennwort, o.blzDatei)
                                   .arg(o.schemaVersion);
    auto it = vorlagen.find(schluessel);
    if (it == vorlagen.end()) {
        auto temp = std::make_unique<QTemporaryDir>();
        core::Programmordner ordner(temp->path() + QStringLiteral("/vorlage"));
        admin::DatenbestandAnlegen(ordner, o);
        // Connections opened while building are dropped from the pool before the template is
        // handed out for copying.
        data::Verbindung::PoolLeeren();
        // The QTemporaryDir is kept in the static map so the template folder lives until the
        // process ends.
        it = vorlagen.emplace(schluessel, std::make_pair(std::move(temp), ordner)).first;
    }
    return it->second.second;
}

QString serverName(const QString& art)
{
    // Id128 gives 32 hex digits without braces; the first 16 make the name unique per call, so
    // tests and processes sharing one server do not collide.
    return QStringLiteral("korvella_%1_").arg(art) + QUuid::createUuid().toString(QUuid::Id128).left(16);
}

// On the server the same: one template database per set of options and process, copied by the
// server for every test; the templates are dropped when the process ends.
QStringList& servervorlagen()
{
    static QStringList urls;
    return urls;
}

void servervorlagenEntfernen()
{
    for (const QString& url : servervorlagen()) {
        try {
            admin::ServerDatenbankEntfernen(url, qEnvironmentVariable("KORVELLA_TEST_PG_KENNWORT"));
        } catch (const std::exception&) {
            // The throw-away cluster goes away with the test run anyway.
        }
    }
}

QString servervorlage(const admin::InitOptionen& o)
{
    static std::map<QString, QString> vorlagen;
    const QString schluessel = QStringLiteral("%1|%2|%3|%4|%5")
                                   .arg(o.demo)
                                   .arg(o.mitglieder)
                                   .arg(o.adminKennwort, o.blzDatei)
                                   .arg(o.schemaVersion);
    auto it = vorlagen.find(schluessel);
    if (it == vorlagen.end()) {
        const QString url = mitDatenbank(serverBasisUrl(), serverName(QStringLiteral("vorlage")));
        admin::ServerDatenbankAnlegen(url, qEnvironmentVariable("KORVELLA_TEST_PG_KENNWORT"), o);
        // Calling servervorlagen() here constructs its static list before std::atexit registers
        // the handler, so the list is destroyed only after the handler has run; the handler is
        // registered once, for the first template.
        if (servervorlagen().isEmpty())
            std::atexit(servervorlagenEntfernen);
        servervorlagen().append(url);
        it = vorlagen.emplace(schluessel, url).first;
    }
    return it->second;
}

void kopieren(const QString& von, const QString& nach)
{
    // QFile::copy does not overwrite an existing file, so a name already present in `nach` fails
    // and throws.
    QDir().mkpath(nach);
    const QDir quelle(von);
    for (const QFileInfo& f : quelle.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString ziel = nach + u'/' + f.fileName();
        if (f.isDir())
            kopieren(f.filePath(), ziel);
        else if (!QFile::copy(f.filePath(), ziel))
            throw std::runtime_error("Vorlage der Testdatenbank nicht kopierbar");
    }
}

} // namespace

bool TestDatenbank::serverTest()
{
    return qEnvironmentVariable("KORVELLA_TEST_ENGINE") == u"postgres";
}

TestDatenbank::TestDatenbank(const admin::InitOptionen& gewuenscht)
    : m_ordner(m_temp.path() + QStringLiteral("/daten"))
{
    // The example data live outside the program; tests get them as korvella-admin does.
    admin::InitOptionen optionen = gewuenscht;
    // Only filled in when demo data are wanted and the caller gave no builder.
    if (optionen.demo && !optionen.beispieldaten)
        optionen.beispieldaten = demo::DemoDatenAnlegen;
    if (!m_temp.isValid())
        throw std::runtime_error("Temporärer Ordner nicht verfügbar");
    if (!serverTest()) {
        kopieren(vorlage(optionen).wurzel(), m_ordner.wurzel());
        QFile::setPermissions(m_ordner.iniPfad(), QFile::ReadOwner | QFile::WriteOwner);
        return;
    }
    const QString vorlageUrl = servervorlage(optionen);
    m_serverUrl = mitDatenbank(serverBasisUrl(), serverName(QStringLiteral("test")));
    // The file root uses the default-options template, since the requested data live in the server
    // copy; it only serves for the settings written below.
    kopieren(vorlage(admin::InitOptionen{}).wurzel(), m_ordner.wurzel());
    admin::ServerDatenbankKopieren(admin::ServerAdresse::lesen(vorlageUrl), admin::ServerAdresse::lesen(m_serverUrl),
        qEnvironmentVariable("KORVELLA_TEST_PG_KENNWORT"));
    core::Installationseinstellungen(m_ordner).setzeWert(QStringLiteral("Server/Url"), m_serverUrl);
    core::Installationseinstellungen(m_ordner).setzeWert(
        QStringLiteral("Server/Kennwort"), qEnvironmentVariable("KORVELLA_TEST_PG_KENNWORT"));
}

TestDatenbank::~TestDatenbank()
{
    // Pooled connections are released first, so none is still open on the database being dropped.
    data::Verbindung::PoolLeeren();
    if (!m_serverUrl.isEmpty()) {
        try {
            admin::ServerDatenbankEntfernen(m_serverUrl, qEnvironmentVariable("KORVELLA_TEST_PG_KENNWORT"));
        } catch (const std::exception& e) {
            // A failed drop only warns, because the destructor must not throw.
            qWarning("Testdatenbank nicht entfernt: %s", e.what());
        }
    }
}

data::Datenquelle TestDatenbank::quelle() const
{
    // Read from the settings on every call, so a server test gets the Server/Url written by the
    // constructor.
    return core::Installationseinstellungen(m_ordner).datenquelle();
}

} // namespace korvella::test
