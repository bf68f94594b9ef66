// Measures the adapter against the raw engine API on the same encrypted file layout:
// 100 000 inserts inside one transaction, then a full scan, both ways in the same run.
// Both open with the same page cache; one warm-up round is thrown away, and the rounds after it
// alternate which side goes first, so that neither always meets a cold process.
//
//   bench_adapter [Runden]     (default 5 measured rounds)

#include "Messreihe.h"
#include "core/Ortszeit.h"

#include "data/Recordset.h"
#include "data/Verbindung.h"
#include "data/sqlcipher/SqlCipherBackend.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace korvella::data;

namespace {

// Row count for both sides; the read loops check against it afterwards.
constexpr int Zeilen = 100000;
const char* const Kennwort = "bench#kennwort";
// Executed by both sides before their timers start, so table creation is never part of a measured
// time.
const char* const Tabelle = "CREATE TABLE Messreihe (ID INTEGER PRIMARY KEY, Name VARCHAR(50), "
                            "Betrag DOUBLE PRECISION, Datum DATE)";

QString name(int i)
{
    return QStringLiteral("Mitglied %1").arg(i);
}

// Milliseconds of one side in one round: the insert phase and the scan phase.
struct Zeiten {
    double einfuegen = 0;
    double lesen = 0;
};

// Inserts and scans through the adapter's Recordset; the file at `pfad` must be new for this
// round, as main gives each round its own name.
Zeiten adapter(const QString& pfad)
{
    Zeiten z;
    Verbindung v(Datenquelle::eingebettet(pfad, QString::fromLatin1(Kennwort)), Verbindung::Modus::Anlegen);
    v.Ausfuehren(QString::fromLatin1(Tabelle));
    const QDate start(2026, 1, 1);
    QElapsedTimer t;
    t.start();
    {
        // All inserts share one transaction, like the raw side's BEGIN IMMEDIATE … COMMIT.
        Transaktion tx(v, true);
        Recordset rs = Recordset::Tabelle(v, QStringLiteral("Messreihe"));
        for (int i = 1; i <= Zeilen; ++i) {
            rs.AddNew();
            rs.SetzeFeld(QStringLiteral("ID"), i);
            rs.SetzeFeld(QStringLiteral("Name"), name(i));
            rs.SetzeFeld(QStringLiteral("Betrag"), i * 1.25);
            // Dates cycle through one year from the start date, e.g. i = 366 gives 366 % 365 = 1,
            // so 2 January.
            rs.SetzeFeld(QStringLiteral("Datum"), start.addDays(i % 365));
            rs.Update();
        }
        tx.Commit();
    }
    // Taken after the block closes, so the commit and the transaction's and record set's
    // destruction are counted too.
    z.einfuegen = t.nsecsElapsed() / 1e6;

    t.restart();
    double summe = 0;
    qint64 laenge = 0;
    // Read-only mode for the scan; its loop reads the same three columns the raw scan reads.
    Recordset rs = Recordset::Tabelle(v, QStringLiteral("Messreihe"), Recordset::Modus::NurLesen);
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        summe += rs.Feld(QStringLiteral("Betrag")).alsZahl();
        laenge += rs.Feld(QStringLiteral("Name")).alsText().size();
        laenge += rs.Feld(QStringLiteral("Datum")).alsDatum().day();
    }
    z.lesen = t.nsecsElapsed() / 1e6;
    // The sums also keep the loop's reads in use; the message is printed but the times are still
    // returned.
    if (rs.RecordCount() != Zeilen || summe <= 0 || laenge <= 0)
        std::fprintf(stderr, "Adapter: falsche Zeilenzahl %d\n", rs.RecordCount());
    return z;
}

// The same work on the engine's own API: one prepared INSERT with bound values, one SELECT scan.
Zeiten roh(const QString& pfad)
{
    Zeiten z;
    sqlite3* db = nullptr;
    sqlite3_open(pfad.toUtf8().constData(), &db);
    sqlite3_key(db, Kennwort, static_cast<int>(std::strlen(Kennwort)));
    // A new file with the page size the adapter gives its new files.
    sqlCipherAufschliessen(db, pfad);
    // The adapter's page cache, so that only the adapter's own work differs.
    sqlite3_exec(db, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    sqlite3_exec(db, Tabelle, nullptr, nullptr, nullptr);
    const QDate start(2026, 1, 1);
    QElapsedTimer t;
    t.start();
    // One immediate transaction around all inserts, matching the adapter's Transaktion.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Messreihe (ID, Name, Betrag, Datum) VALUES (?,?,?,?)", -1, &ins, nullptr);
    for (int i = 1; i <= Zeilen; ++i) {
        const QByteArray n = name(i).toUtf8();
        // The date is bound as ISO-8601 text and read back with Qt::ISODate in the scan below.
        const QByteArray d = start.addDays(i % 365).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_int64(ins, 1, i);
        sqlite3_bind_text(ins, 2, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 3, i * 1.25);
        sqlite3_bind_text(ins, 4, d.constData(), static_cast<int>(d.size()), SQLITE_TRANSIENT);
        // step runs the insert, reset lets the statement be bound again for the next row;
        // SQLITE_TRANSIENT made the engine copy `n` and `d`, so they may end with this iteration.
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    z.einfuegen = t.nsecsElapsed() / 1e6;

    t.restart();
    sqlite3_stmt* sel = nullptr;
    // "rowid, *" puts rowid in column 0, so ID is column 1, Name 2, Betrag 3 and Datum 4, the
    // indexes read below.
    sqlite3_prepare_v2(db, "SELECT rowid, * FROM Messreihe", -1, &sel, nullptr);
    double summe = 0;
    qint64 laenge = 0;
    int anzahl = 0;
    while (sqlite3_step(sel) == SQLITE_ROW) {
        summe += sqlite3_column_double(sel, 3);
        // The text becomes a QString and the date a QDate, the types the adapter's loop gets from
        // alsText and alsDatum.
        laenge += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(sel, 2))).size();
        laenge += QDate::fromString(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(sel, 4))), Qt::ISODate)
                      .day();
        ++anzahl;
    }
    sqlite3_finalize(sel);
    z.lesen = t.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    // As in the adapter, the sums keep the results in use and catch an empty or short scan.
    if (anzahl != Zeilen || summe <= 0 || laenge <= 0)
        std::fprintf(stderr, "Roh: falsche Zeilenzahl %d\n", anzahl);
    return z;
}

// One table row: the title left-aligned in 16 columns (negative width), times 7 wide with 1
// decimal, ratios 4 wide with 2 decimals.
QString zeile(const QString& titel, const Messreihe& a, const Messreihe& r, const Messreihe& verhaeltnis)
{
    return QStringLiteral("%1 %2 / %3 / %4 ms   %5 / %6 / %7 ms   %8 / %9 / %10\n")
        .arg(titel, -16)
        .arg(a.min(), 7, 'f', 1)
        .arg(a.median(), 7, 'f', 1)
        .arg(a.max(), 7, 'f', 1)
        .arg(r.min(), 7, 'f', 1)
        .arg(r.median(), 7, 'f', 1)
        .arg(r.max(), 7, 'f', 1)
        .arg(verhaeltnis.min(), 4, 'f', 2)
        .arg(verhaeltnis.median(), 4, 'f', 2)
        .arg(verhaeltnis.max(), 4, 'f', 2);
}

} // namespace

int main(int argc, char* argv[])
{
    korvella::core::OrtszeitEinmalLesen(); // as the program does at its start
    QCoreApplication app(argc, argv);
    // At least one measured round; a non-numeric argument gives toInt 0, so 1.
    const int runden = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    QTemporaryDir dir;
    Messreihe aEin, rEin, vEin, aLes, rLes, vLes;
    // runden + 1 passes, because pass 0 is thrown away.
    for (int runde = 0; runde <= runden; ++runde) {
        const QString nr = QString::number(runde);
        // Each round gets new file names, so neither side ever inserts into a table already
        // filled.
        const QString rohPfad = dir.filePath(QStringLiteral("roh%1.db").arg(nr));
        const QString adapterPfad = dir.filePath(QStringLiteral("adapter%1.db").arg(nr));
        Zeiten r, a;
        // Even rounds run raw first, odd rounds the adapter first.
        if (runde % 2 == 0) {
            r = roh(rohPfad);
            a = adapter(adapterPfad);
        } else {
            a = adapter(adapterPfad);
            r = roh(rohPfad);
        }
        if (runde == 0)
            continue; // warm-up
        aEin.hinzufuegen(a.einfuegen);
        rEin.hinzufuegen(r.einfuegen);
        // The ratio is taken per round, so its min / median / max come from the rounds; adapter
        // 120 ms against raw 100 ms adds 1.20.
        vEin.hinzufuegen(a.einfuegen / r.einfuegen);
        aLes.hinzufuegen(a.lesen);
        rLes.hinzufuegen(r.lesen);
        vLes.hinzufuegen(a.lesen / r.lesen);
    }
    QTextStream out(stdout);
    out << QStringLiteral("%1 Zeilen, %2 Runden nach einer zum Aufwärmen, Reihenfolge wechselnd; min / Median / max\n")
               .arg(Zeilen)
               .arg(runden);
    out << QStringLiteral("                 Adapter                     Roh-API                     Verhältnis\n");
    out << zeile(QStringLiteral("Einfügen (1 Tx)"), aEin, rEin, vEin);
    out << zeile(QStringLiteral("Lesen (Scan)"), aLes, rLes, vLes);
    return 0;
}
