/*
 * Moves the local database's contents into a new server database. DatenbestandAufServer creates
 * the database, or replaces one an interrupted move left behind, lays out the schema and checks
 * that every local table exists there. Then, in one transaction, it empties all server tables,
 * copies table by table in the order schreibReihenfolge derives from foreign keys, and moves each
 * sequence past its highest key. After the commit it recounts the rows on both sides. Any failure
 * drops the database this call created and is rethrown as std::runtime_error.
 */
#include "ServerUmzug.h"

#include "ServerAdresse.h"
#include "ServerWartung.h"
#include "data/DbFehler.h"
#include "data/Schema.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <stdexcept>

namespace korvella::admin {
namespace {

[[noreturn]] void abbrechen(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

// Names come from the catalogues; quoted, reserved words among them stay names. The embedded
// engine compares quoted names without regard to letter case.
QString lokalerBezeichner(const QString& name)
{
    // Doubles embedded quotes and wraps the name in quotes. Example: a"b becomes "a""b".
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

qint64 zeilenZahl(data::Verbindung& v, const QString& bezeichner)
{
    // The caller passes an already quoted name. COUNT(*) always yields one row.
    return v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM %1").arg(bezeichner)).zeilen.at(0).at(0).alsGanzzahl();
}

// The target's tables with every table after those it refers to (self-references aside).
QStringList schreibReihenfolge(data::Verbindung& ziel)
{
    // Maps each table to the set of tables it references. operator[] in the next loop adds tables
    // without foreign keys with an empty set.
    QHash<QString, QSet<QString>> eltern;
    for (const QString& t : ziel.Tabellen())
        eltern[t];
    // conrelid <> confrelid leaves self-references out; otherwise such a table would wait for
    // itself. Catalogue names are mapped through TabellenName to the target's spelling.
    const data::Ergebnis fk = ziel.Abfragen(
        QStringLiteral("SELECT k.relname, e.relname FROM pg_constraint c JOIN pg_class k ON k.oid = c.conrelid "
                       "JOIN pg_class e ON e.oid = c.confrelid WHERE c.contype = 'f' AND c.conrelid <> c.confrelid"));
    for (const auto& z : fk.zeilen)
        eltern[ziel.TabellenName(z[0].alsText())].insert(ziel.TabellenName(z[1].alsText()));
    QStringList reihe;
    QSet<QString> fertig;
    QStringList offen = eltern.keys();
    // QHash keys come in no fixed order; sorting makes the write order the same on every run.
    offen.sort();
    while (!offen.isEmpty()) {
        bool weiter = false;
        // Takes the first open table whose parents are all written, then restarts the scan.
        // Example: A refers to C and C refers to nothing. The sorted open list is [A, C]; A is not
        // ready, C is taken, and A follows on the next pass.
        for (qsizetype i = 0; i < offen.size(); ++i) {
            bool bereit = true;
            for (const QString& e : eltern.value(offen[i]))
                bereit = bereit && fertig.contains(e);
            if (bereit) {
                fertig.insert(offen[i]);
                reihe << offen.takeAt(i);
                weiter = true;
                break;
            }
        }
        // A cycle of references: write the rest as it comes; the server reports a row it refuses.
        if (!weiter)
            reihe << offen.takeFirst();
    }
    return reihe;
}

qint64 tabelleKopieren(data::Verbindung& quelle, data::Verbindung& ziel, const QString& tabelle)
{
    const QString von = quelle.TabellenName(tabelle);
    // The server layout's column list drives both the SELECT and the INSERT, so values line up by
    // position.
    const QStringList spalten = ziel.Spalten(tabelle);
    // A local column the server's layout lacks would be lost silently.
    for (const QString& s : quelle.Spalten(von))
        if (!spalten.contains(s, Qt::CaseInsensitive))
            throw data::DbFehler(data::fehlernr::UnbekannterName,
                QStringLiteral("Die Spalte %1 fehlt im Datenbankaufbau des Servers.").arg(s));
    // The three lists are built in the same order. lesen uses the local spelling from SpaltenName;
    // schreiben uses the lower-cased server names.
    QStringList lesen, schreiben, platz;
    for (const QString& s : spalten) {
        lesen << lokalerBezeichner(quelle.SpaltenName(von, s));
        schreiben << ServerBezeichner(s);
        platz << QStringLiteral("?");
    }
    const data::Ergebnis e
        = quelle.Abfragen(QStringLiteral("SELECT %1 FROM %2").arg(lesen.join(u','), lokalerBezeichner(von)));
    // One prepared statement is reused for every row.
    auto einfuegen = ziel.Vorbereiten(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(ServerBezeichner(tabelle), schreiben.join(u','), platz.join(u',')));
    for (const auto& zeile : e.zeilen) {
        data::Parameter werte;
        werte.reserve(zeile.size());
        for (const data::Wert& w : zeile)
            werte.emplace_back(QString(), w);
        einfuegen->ausfuehren(werte);
    }
    // Returns the number of rows read and handed to the insert; the check after commit compares it
    // with the server's count.
    return static_cast<qint64>(e.zeilen.size());
}

// True for a database a failed move leaves when the server went away before it could be dropped:
// no tables yet, or the layout without any user.
bool istUmzugsrest(const ServerAdresse& adresse, const QString& kennwort)
{
    data::Verbindung v(data::Datenquelle::server(adresse.url(), kennwort), data::Verbindung::Modus::Anlegen);
    const QStringList tabellen = v.Tabellen();
    if (tabellen.isEmpty())
        return true;
    // Tables without Anwender are not this program's layout, so they count as foreign data and are
    // left alone.
    if (!tabellen.contains(QStringLiteral("Anwender"), Qt::CaseInsensitive))
        return false;
    return zeilenZahl(v, ServerBezeichner(QStringLiteral("Anwender"))) == 0;
}

} // namespace

UmzugsBericht DatenbestandAufServer(data::Verbindung& quelle, const QString& url, const QString& kennwort)
{
    QElapsedTimer uhr;
    uhr.start();
    const ServerAdresse adresse = ServerAdresse::lesen(url);
    // Checked before anything on the server is touched.
    if (data::schema::IstNeuererStand(data::schema::StandLesen(quelle)))
        abbrechen(QStringLiteral("Die lokale Datenbank stammt von einer neueren Programmversion und kann mit dieser "
                                 "nicht umgezogen werden."));
    UmzugsBericht bericht;
    // Set only once this call has created or recreated the database, so the catch never drops a
    // database it did not make.
    bool angelegt = false;
    try {
        // false means a database of that name already exists.
        if (!ServerDatenbankErzeugen(adresse, kennwort)) {
            if (!istUmzugsrest(adresse, kennwort))
                abbrechen(QStringLiteral("Die Datenbank %1 gibt es bereits; der Umzug legt eine neue Datenbank an.")
                              .arg(adresse.anzeige()));
            ServerDatenbankLoeschen(adresse, kennwort);
            // A second false means a database of that name exists again between the drop and the
            // create.
            if (!ServerDatenbankErzeugen(adresse, kennwort))
                abbrechen(QStringLiteral("Die Datenbank %1 gibt es bereits; der Umzug legt eine neue Datenbank an.")
                              .arg(adresse.anzeige()));
            bericht.hinweis = QStringLiteral("Die leere Datenbank %1 eines abgebrochenen Umzugs wurde ersetzt.")
                                  .arg(adresse.anzeige());
        }
        angelegt = true;
        data::Verbindung ziel(data::Datenquelle::server(adresse.url(), kennwort), data::Verbindung::Modus::Anlegen);
        data::schema::Anlegen(ziel);

        // Every local table must have its counterpart in the program's layout.
        const QStringList lokaleTabellen = quelle.Tabellen();
        const QStringList serverTabellen = ziel.Tabellen();
        // Compared case-insensitively. Server tables with no local counterpart are reported with 0
        // rows.
        for (const QString& t : lokaleTabellen)
            if (!serverTabellen.contains(t, Qt::CaseInsensitive))
                abbrechen(QStringLiteral("Die Tabelle %1 der lokalen Datenbank gehört nicht zum Datenbankaufbau des "
                                         "Programms und kann nicht umgezogen werden.")
                              .arg(t));
        const QStringList reihe = schreibReihenfolge(ziel);
        // The emptying, the copying and the sequence positions are committed together.
        data::Transaktion t(ziel, true);
        // The layout scripts seed some tables; the copy replaces those rows with the local ones.
        QStringList alle;
        for (const QString& tabelle : reihe)
            alle << ServerBezeichner(tabelle);
        // PostgreSQL refuses to TRUNCATE a referenced table alone, so all tables are emptied in
        // one command.
        ziel.Ausfuehren(QStringLiteral("TRUNCATE %1").arg(alle.join(u',')));
        for (const QString& tabelle : reihe) {
            if (!lokaleTabellen.contains(tabelle, Qt::CaseInsensitive)) {
                bericht.tabellen.append({tabelle, 0});
                continue;
            }
            try {
                const qint64 n = tabelleKopieren(quelle, ziel, tabelle);
                bericht.tabellen.append({tabelle, n});
                bericht.zeilen += n;
            } catch (const data::DbFehler& f) {
                // Rethrown with the table name added to the text and passed as an extra argument,
                // keeping the number and the operation.
                throw data::DbFehler(
                    f.nummer(), QStringLiteral("Tabelle %1: %2").arg(tabelle, f.text()), f.vorgang(), tabelle);
            }
        }
        SequenzenNachziehen(ziel);
        t.Commit();

        // Three counts must agree: the local rows now, the server rows and the rows copied.
        // Example: local 12, server 12, copied 11 aborts the move.
        for (const auto& [tabelle, anzahl] : bericht.tabellen) {
            const qint64 lokal = lokaleTabellen.contains(tabelle, Qt::CaseInsensitive)
                ? zeilenZahl(quelle, lokalerBezeichner(quelle.TabellenName(tabelle)))
                : 0;
            const qint64 server = zeilenZahl(ziel, ServerBezeichner(tabelle));
            if (lokal != server || server != anzahl)
                abbrechen(QStringLiteral("Tabelle %1: lokal %2 Zeilen, auf dem Server %3.")
                              .arg(tabelle)
                              .arg(lokal)
                              .arg(server));
        }
    } catch (const std::exception& f) {
        // A DbFehler contributes its text(); any other exception contributes what() converted from
        // UTF-8.
        const auto* db = dynamic_cast<const data::DbFehler*>(&f);
        const QString text = db ? db->text() : QString::fromUtf8(f.what());
        // This also covers abbrechen calls made after the commit, such as a count mismatch, so
        // even a committed copy is dropped.
        if (angelegt) {
            try {
                ServerDatenbankLoeschen(adresse, kennwort);
            } catch (const data::DbFehler&) {
                // The original failure is the one to report.
            }
        }
        abbrechen(QStringLiteral("Der Umzug nach %1 ist fehlgeschlagen: %2").arg(adresse.anzeige(), text));
    }
    data::Verbindung::PoolLeeren();
    // The time covers the whole move, from parsing the address to the final count check.
    bericht.millisekunden = uhr.elapsed();
    return bericht;
}

} // namespace korvella::admin
