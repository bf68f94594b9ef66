/*
 * Brings a database's schema up to the program's version and rewrites the program's stored
 * queries. skripte collects the numbered SQL scripts from the resources once and groups them by
 * version. schritteAusfuehren runs the versions in a range, each in its own transaction, and
 * writes the reached version into Systeminfo. Anlegen and Aktualisieren choose that range, and
 * StandLesen reads where a database stands. Both then call AbfragenSchreiben, which replaces the
 * program's queries in the Abfragen table.
 */
#include "Schema.h"

#include "DbFehler.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>

namespace korvella::data::schema {
namespace {

// One version's scripts: a shared text plus a text for each engine, any of which may be empty.
struct Skript {
    QString gemeinsam;
    QString eingebettet;
    QString server;
};

QString lesen(const QString& pfad)
{
    QFile f(pfad);
    // A file that cannot be opened throws DateiNichtGefunden with its path.
    if (!f.open(QIODevice::ReadOnly))
        throw DbFehler(fehlernr::DateiNichtGefunden, QStringLiteral("Schema-Datei fehlt: %1").arg(pfad));
    return QString::fromUtf8(f.readAll());
}

// Scripts by version: "003_name.sql" shared, "003_name.sqlite.sql" / "003_name.pg.sql" per engine.
const std::map<int, Skript>& skripte()
{
    // The map is built on first use; if a read throws, the static is not initialized and the next
    // call tries again.
    static const std::map<int, Skript> alle = [] {
        std::map<int, Skript> m;
        const QDir dir(QStringLiteral(":/schema"));
        // Names without a three-digit prefix are skipped; "003_a.sql" and "003_b.sql" both count
        // as version 3, and the later name in sort order overwrites the shared text.
        static const QRegularExpression muster(QStringLiteral("^(\\d{3})_.*\\.sql$"));
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            const auto treffer = muster.match(name);
            if (!treffer.hasMatch())
                continue;
            Skript& s = m[treffer.captured(1).toInt()];
            const QString text = lesen(dir.filePath(name));
            if (name.endsWith(QLatin1String(".sqlite.sql")))
                s.eingebettet = text;
            else if (name.endsWith(QLatin1String(".pg.sql")))
                s.server = text;
            else
                s.gemeinsam = text;
        }
        return m;
    }();
    return alle;
}

QString makrosErsetzen(QString text, bool server)
{
    text.replace(QLatin1String("{{AUTOKEY}}"),
        server ? QStringLiteral("SERIAL PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY"));
    // Placeholders become the engine's own types, for example {{BLOB}} turns into BYTEA on a
    // server.
    text.replace(QLatin1String("{{BLOB}}"), server ? QStringLiteral("BYTEA") : QStringLiteral("BLOB"));
    return text;
}

bool hatTabelle(Verbindung& v, const QString& name)
{
    // Table names are compared without regard to case.
    for (const QString& t : v.Tabellen())
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void versionSchreiben(Verbindung& v, int version)
{
    // This only updates an existing SchemaVersion row; it inserts none.
    v.Ausfuehren(QStringLiteral("UPDATE Systeminfo SET Wert = :wert WHERE Schluessel = 'SchemaVersion'"),
        {{QStringLiteral("wert"), QString::number(version)}});
}

void schritteAusfuehren(Verbindung& v, int von, int bis)
{
    const bool server = v.backend().istServer();
    for (const auto& [nummer, skript] : skripte()) {
        // The lower bound is exclusive and the upper inclusive: von 2, bis 4 runs versions 3 and
        // 4, in ascending order because the map is sorted.
        if (nummer <= von || nummer > bis)
            continue;
        Transaktion t(v, true);
        if (!skript.gemeinsam.isEmpty())
            v.backend().skriptAusfuehren(makrosErsetzen(skript.gemeinsam, server));
        const QString& eigenes = server ? skript.server : skript.eingebettet;
        if (!eigenes.isEmpty())
            v.backend().skriptAusfuehren(makrosErsetzen(eigenes, server));
        // The version is written inside the same transaction as its scripts, before Commit.
        versionSchreiben(v, nummer);
        t.Commit();
    }
}

} // namespace

int ProgrammVersion()
{
    // The highest script number is the program's version, or 0 without scripts.
    return skripte().empty() ? 0 : skripte().rbegin()->first;
}

Stand StandLesen(Verbindung& v)
{
    Stand s;
    // A database without Systeminfo yields a default-constructed Stand.
    if (!hatTabelle(v, QStringLiteral("Systeminfo")))
        return s;
    const Ergebnis e = v.Abfragen(QStringLiteral("SELECT Schluessel, Wert FROM Systeminfo"));
    for (const auto& z : e.zeilen) {
        if (z[0].alsText() == u"SchemaVersion")
            s.version = z[1].alsText().toInt();
        else if (z[0].alsText() == u"MindestProgrammVersion")
            s.mindestProgrammVersion = z[1].alsText().toInt();
    }
    return s;
}

bool IstNeuererStand(const Stand& s)
{
    // A database needs a newer program when its minimum version exceeds the highest script number
    // here.
    return s.mindestProgrammVersion > ProgrammVersion();
}

void Anlegen(Verbindung& v, int bisVersion)
{
    // A negative target means up to the latest script.
    if (bisVersion < 0)
        bisVersion = ProgrammVersion();
    schritteAusfuehren(v, 0, bisVersion);
    AbfragenSchreiben(v);
}

bool Aktualisieren(Verbindung& v)
{
    const Stand s = StandLesen(v);
    // A version of 0 means no SchemaVersion entry was found.
    if (s.version == 0)
        throw DbFehler(fehlernr::DateiBeschaedigt,
            QStringLiteral("Die Datenbank enthält keinen Korvella-Datenbestand."), QStringLiteral("Öffnen"));
    // An equal or newer database is left untouched and false is returned.
    if (s.version >= ProgrammVersion())
        return false;
    schritteAusfuehren(v, s.version, ProgrammVersion());
    AbfragenSchreiben(v);
    return true;
}

void AbfragenSchreiben(Verbindung& v)
{
    const QDir dir(QStringLiteral(":/queries"));
    std::map<QString, std::pair<QString, QString>> texte;
    // "x.pg.sql" loses its 7-character suffix and fills the server text of "x"; "x.sql" loses 4
    // characters and fills its shared text.
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QString text = lesen(dir.filePath(name));
        if (name.endsWith(QLatin1String(".pg.sql")))
            texte[name.chopped(7)].second = text;
        else
            texte[name.chopped(4)].first = text;
    }
    // Only the program's own queries are replaced: those an administrator added in the database
    // window stay.
    Transaktion t(v, true);
    // Both statements are prepared once and reused for every query.
    auto loeschen = v.Vorbereiten(QStringLiteral("DELETE FROM Abfragen WHERE Name = :n"));
    auto einfuegen
        = v.Vorbereiten(QStringLiteral("INSERT INTO Abfragen (Name, SqlText, SqlTextServer) VALUES (:n, :t, :s)"));
    for (const auto& [name, paar] : texte) {
        loeschen->ausfuehren({{QStringLiteral("n"), name}});
        // A query without a server text is stored as null, not as an empty string.
        einfuegen->ausfuehren({{QStringLiteral("n"), name}, {QStringLiteral("t"), paar.first},
            {QStringLiteral("s"), paar.second.isEmpty() ? Wert() : Wert(paar.second)}});
    }
    t.Commit();
}

} // namespace korvella::data::schema
