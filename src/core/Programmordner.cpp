/*
 * Locates the program's data root and reads and writes its korvella.ini. A Programmordner turns
 * its root into a clean absolute path once and builds every file path by appending to it. Creating
 * the first one in a process sets the umask to 077. rechteSichern walks the root and strips group
 * and other rights from entries the current user owns. Installationseinstellungen opens a new
 * QSettings for each read, writes through a temporary copy that replaces the ini by rename, and
 * derives the database source from the ini keys.
 */
#include "Programmordner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sodium.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace korvella::core {

// From here on, anything the process creates loses the group and other bits: a file opened with
// 0666 ends up 0600, a folder made with 0777 ends up 0700.
void PrivateDateirechteSetzen()
{
    ::umask(077);
}

QString NeuesDatenbankKennwort()
{
    // Only a negative result is a failure; a repeated call after an earlier start is accepted.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium konnte nicht gestartet werden");
    unsigned char zufall[32];
    randombytes_buf(zufall, sizeof zufall);
    // 32 bytes become 43 Base64 characters once the padding is left off.
    const QByteArray text = QByteArray(reinterpret_cast<const char*>(zufall), sizeof zufall)
                                .toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals);
    // Wipes the raw bytes from the stack; the encoded copy in `text` is what gets returned.
    sodium_memzero(zufall, sizeof zufall);
    return QString::fromLatin1(text);
}

Programmordner::Programmordner(const QString& wurzel)
    : m_wurzel(QDir::cleanPath(QDir(wurzel).absolutePath()))
{
    // A function-local static is initialised once per process, even with several threads, so only
    // the first Programmordner sets the umask.
    static const bool gesetzt = (PrivateDateirechteSetzen(), true);
    Q_UNUSED(gesetzt);
}

QString Programmordner::rechteSichern() const
{
    // A root that does not exist yet, or is not a folder, gives "" without touching anything.
    if (!QFileInfo(m_wurzel).isDir())
        return {};
    QStringList geoeffnet;
    const auto sichern = [&](const QString& pfad) {
        struct stat st { };
        const QByteArray name = QFile::encodeName(pfad);
        // lstat reports on a link itself instead of following it, so links are skipped and never
        // change their targets. Entries owned by other accounts are skipped as well.
        if (::lstat(name.constData(), &st) != 0 || S_ISLNK(st.st_mode) || st.st_uid != ::geteuid())
            return;
        if ((st.st_mode & 077) == 0)
            return;
        // 07700 keeps the owner's rights and the setuid, setgid and sticky bits: 0644 becomes
        // 0600, 02775 becomes 02700. Only entries whose chmod succeeded are reported.
        if (::chmod(name.constData(), st.st_mode & 07700) == 0) {
            const QString relativ = QDir(m_wurzel).relativeFilePath(pfad);
            // The root is reported by its full path instead of ".".
            geoeffnet << (relativ == u"." ? m_wurzel : relativ);
        }
    };
    sichern(m_wurzel);
    // Records whether the root was reported, so the sort below leaves it in first place.
    const qsizetype wurzelGemeldet = geoeffnet.size();
    QDirIterator it(
        m_wurzel, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        sichern(it.next());
    if (geoeffnet.isEmpty())
        return {};
    std::sort(geoeffnet.begin() + wurzelGemeldet, geoeffnet.end());
    const qsizetype anzahl = geoeffnet.size();
    // Example: 8 entries become the first five followed by "… (8 insgesamt)". The count includes
    // the root when it was reported.
    if (anzahl > 5) {
        geoeffnet = geoeffnet.mid(0, 5);
        geoeffnet << QStringLiteral("… (%1 insgesamt)").arg(anzahl);
    }
    return QStringLiteral("Im Programmordner %1 waren Dateien für andere Benutzer des Rechners zugänglich; die Rechte "
                          "wurden auf den Eigentümer beschränkt: %2")
        .arg(m_wurzel, geoeffnet.join(QStringLiteral(", ")));
}

Programmordner Programmordner::ermitteln(const QString& datadirArgument)
{
    if (!datadirArgument.isEmpty())
        return Programmordner(datadirArgument);
    const QString home = qEnvironmentVariable("KORVELLA_HOME");
    if (!home.isEmpty())
        return Programmordner(home);
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty())
        xdg = QDir::homePath() + QStringLiteral("/.local/share");
    return Programmordner(xdg + QStringLiteral("/korvella"));
}

// Plain joining: `relativ` is not checked, so ".." or an absolute path is not stopped here.
QString Programmordner::pfad(const QString& relativ) const
{
    return m_wurzel + u'/' + relativ;
}

Installationseinstellungen::Installationseinstellungen(const Programmordner& ordner)
    : m_pfad(ordner.iniPfad())
    , m_ordner(ordner)
{
}

QVariant Installationseinstellungen::wert(const QString& schluessel, const QVariant& vorgabe) const
{
    // A new QSettings reads the file as it is now, so a read sees every write already done.
    const QSettings s(m_pfad, QSettings::IniFormat);
    return s.value(schluessel, vorgabe);
}

void Installationseinstellungen::setzeWert(const QString& schluessel, const QVariant& wert)
{
    aendern({{schluessel, wert}});
}

void Installationseinstellungen::entfernen(const QString& schluessel)
{
    aendern({}, {schluessel});
}

void Installationseinstellungen::aendern(const QList<QPair<QString, QVariant>>& setzen, const QStringList& entfernen)
{
    const QString fehler = QStringLiteral("Die Einstellungen %1 können nicht gespeichert werden.").arg(m_pfad);
    // If the path exists but is not a regular file, or cannot be read, this throws before any
    // temporary file is made.
    const QFileInfo info(m_pfad);
    QByteArray bisher;
    if (info.exists()) {
        QFile alt(m_pfad);
        if (!info.isFile() || !alt.open(QIODevice::ReadOnly))
            throw EinstellungsFehler(fehler);
        bisher = alt.readAll();
    }
    // The new file starts as a copy of the old one; QSettings then changes only the keys named.
    QString neu;
    {
        // The copy lies in the same folder as the ini so that the rename below replaces the file
        // on the same file system.
        QTemporaryFile datei(info.absolutePath() + QStringLiteral("/.korvella.ini.XXXXXX"));
        // Without this, QTemporaryFile would delete the copy when it goes out of scope at the
        // closing brace.
        datei.setAutoRemove(false);
        if (!datei.open())
            throw EinstellungsFehler(fehler);
        neu = datei.fileName();
        if (datei.write(bisher) != bisher.size() || !datei.flush()) {
            datei.remove();
            throw EinstellungsFehler(fehler);
        }
    }
    // Every later failure removes the copy and throws; the ini itself has not been touched yet.
    const auto verwerfen = [&] {
        QFile::remove(neu);
        throw EinstellungsFehler(fehler);
    };
    {
        QSettings s(neu, QSettings::IniFormat);
        for (const auto& [schluessel, wert] : setzen)
            s.setValue(schluessel, wert);
        for (const QString& schluessel : entfernen)
            s.remove(schluessel);
        s.sync();
        if (s.status() != QSettings::NoError)
            verwerfen();
    }
    {
        QFile datei(neu);
        // QSettings wrote the copy through its own file handle, so the copy is opened again here
        // only to fsync it.
        if (!datei.open(QIODevice::ReadWrite) || ::fsync(datei.handle()) != 0)
            verwerfen();
    }
    const QByteArray neuName = QFile::encodeName(neu);
    // The mode is set before the rename, so the file under the final name never has other rights.
    if (::chmod(neuName.constData(), 0600) != 0
        || ::rename(neuName.constData(), QFile::encodeName(m_pfad).constData()) != 0)
        verwerfen();
    // The rename itself reaches the disk with the folder.
    const int ordner = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    // A folder that cannot be opened, or an fsync that fails, is ignored: by this point the new
    // file is already in place.
    if (ordner >= 0) {
        ::fsync(ordner);
        ::close(ordner);
    }
}

QString Installationseinstellungen::datenbankKennwort() const
{
    return wert(QStringLiteral("Datenbank/Kennwort"), StandardDatenbankKennwort).toString();
}

QString Installationseinstellungen::kartenHost() const
{
    // A key that is empty or holds only blanks falls back to StandardKartenHost.
    const QString host = wert(QStringLiteral("Karte/Host")).toString().trimmed();
    return host.isEmpty() ? StandardKartenHost : host;
}

QString Installationseinstellungen::terminOrt() const
{
    return wert(QStringLiteral("Kalender/Ort")).toString().trimmed();
}

data::Datenquelle Installationseinstellungen::datenquelle() const
{
    // Order of choice: [Server] Url gives the server. Otherwise [Server] Datei gives that file,
    // opened with [Server] Kennwort or else datenbankKennwort(). Otherwise the embedded
    // DB/Daten.db is used.
    const QString url = wert(QStringLiteral("Server/Url")).toString();
    if (!url.isEmpty())
        return data::Datenquelle::server(url, wert(QStringLiteral("Server/Kennwort")).toString());
    const QString datei = wert(QStringLiteral("Server/Datei")).toString();
    if (!datei.isEmpty())
        return data::Datenquelle::eingebettet(
            datei, wert(QStringLiteral("Server/Kennwort"), datenbankKennwort()).toString());
    return data::Datenquelle::eingebettet(m_ordner.datenbankPfad(), datenbankKennwort());
}

} // namespace korvella::core
