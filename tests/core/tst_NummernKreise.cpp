// Issuing numbers from the number ranges, also from two processes at once.

#include "core/NummernKreise.h"
#include "data/DbFehler.h"
#include "support/TestDatenbank.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace korvella;

namespace {

// Command-line flag that turns this test program into a drawing child; main checks for it as the
// first argument.
const char* const ZiehenArgument = "--nummern-ziehen";

// Reads the stored value of one range straight from the table, bypassing NummerVergeben; it takes
// the first column of the first row, so the key must exist.
qint64 wertVon(data::Verbindung& v, const QString& schluessel)
{
    return v
        .Abfragen(
            QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = :s"), {{QStringLiteral("s"), schluessel}})
        .zeilen.at(0)
        .at(0)
        .alsGanzzahl();
}

// Child mode: draws `anzahl` numbers of range "DTA" from the data root and prints one per line,
// pausing briefly between draws as a workstation does, so that the processes interleave. Any
// failed draw fails the child: waiting for another process's lock is NummerVergeben's own job.
int nummernZiehen(const QString& wurzel, int anzahl)
{
    try {
        // Resolves the data source from the installation settings under the given root, so every
        // child reaches the same database as the parent's TestDatenbank.
        const data::Datenquelle quelle = core::Installationseinstellungen(core::Programmordner(wurzel)).datenquelle();
        for (int i = 0; i < anzahl; ++i) {
            std::printf("%d\n", core::NummerVergeben(quelle, QStringLiteral("DTA")));
            // Stdout to a pipe is fully buffered, so each number is flushed as it is drawn rather
            // than held back until exit.
            std::fflush(stdout);
            QThread::msleep(1);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

} // namespace

class TestNummernKreise : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void zaehltWeiter();
    void fehlenderSchluesselVergibtNichts();
    void mehrereProzesseZiehenVerschiedeneNummern_data();
    void mehrereProzesseZiehenVerschiedeneNummern();
};

void TestNummernKreise::zaehltWeiter()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    // Starting from a known value shows that each call returns the stored value plus one and
    // writes it back: 7 gives 8, then 8 gives 9.
    v.Ausfuehren(QStringLiteral("UPDATE NummernKreise SET Wert = 7 WHERE Schluessel = 'Anrede'"));

    QCOMPARE(core::NummerVergeben(db.quelle(), QStringLiteral("Anrede"), 1), 8);
    QCOMPARE(wertVon(v, QStringLiteral("Anrede")), 8);
    QCOMPARE(core::NummerVergeben(db.quelle(), QStringLiteral("Anrede"), 1), 9);
    QCOMPARE(wertVon(v, QStringLiteral("Anrede")), 9);
    // Other ranges are not touched.
    QCOMPARE(wertVon(v, QStringLiteral("Berufe")), 0);
}

void TestNummernKreise::fehlenderSchluesselVergibtNichts()
{
    test::TestDatenbank db;
    try {
        core::NummerVergeben(db.quelle(), QStringLiteral("GibtEsNicht"), 1);
        QFAIL("a missing range must fail");
    } catch (const data::DbFehler& e) {
        // An unknown key fails with KeinAktuellerDatensatz, and the check below shows that no row
        // was created for it.
        QCOMPARE(e.nummer(), data::fehlernr::KeinAktuellerDatensatz);
    }
    auto v = db.verbindung();
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM NummernKreise WHERE Schluessel = 'GibtEsNicht'"))
                 .zeilen.at(0)
                 .at(0)
                 .alsGanzzahl(),
        0);
    // The connection is usable afterwards: the failed transaction was rolled back.
    QCOMPARE(core::NummerVergeben(db.quelle(), QStringLiteral("DTA"), 1), 1);
}

void TestNummernKreise::mehrereProzesseZiehenVerschiedeneNummern_data()
{
    QTest::addColumn<int>("prozesse");
    QTest::addColumn<int>("jeProzess");
    // Both rows draw 2000 numbers in total; only the number of competing processes changes.
    QTest::newRow("zwei") << 2 << 1000;
    QTest::newRow("sechs") << 6 << 250;
}

void TestNummernKreise::mehrereProzesseZiehenVerschiedeneNummern()
{
    QFETCH(int, prozesse);
    QFETCH(int, jeProzess);
    test::TestDatenbank db;
    // Each child runs this same executable with the flag, the root of the test database's folder
    // and its share of draws.
    const QStringList argumente{QString::fromLatin1(ZiehenArgument), db.ordner().wurzel(), QString::number(jeProzess)};
    std::vector<std::unique_ptr<QProcess>> kinder;
    for (int i = 0; i < prozesse; ++i) {
        kinder.push_back(std::make_unique<QProcess>());
        // Every child is started before any is waited on, so all of them draw at the same time.
        kinder.back()->start(QCoreApplication::applicationFilePath(), argumente);
    }
    for (auto& p : kinder)
        QVERIFY(p->waitForStarted());
    for (auto& p : kinder) {
        // Each child gets up to 300000 ms, five minutes, to finish.
        QVERIFY(p->waitForFinished(300000));
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
    }

    QSet<int> nummern;
    int gezogen = 0;
    for (auto& p : kinder) {
        // The trailing newline leaves an empty last piece after the split; it is skipped below.
        const QList<QByteArray> zeilen = p->readAllStandardOutput().split('\n');
        for (const QByteArray& z : zeilen) {
            if (z.trimmed().isEmpty())
                continue;
            nummern.insert(z.trimmed().toInt());
            ++gezogen;
        }
    }
    const int alle = prozesse * jeProzess;
    QCOMPARE(gezogen, alle);
    // Counting lines and distinct values separately catches duplicates: with two processes, 2000
    // lines must give 2000 distinct numbers.
    QCOMPARE(nummern.size(), alle);
    auto v = db.verbindung();
    // The stored value must equal the highest number issued, so no draw bumped the range without
    // handing out its number.
    QCOMPARE(wertVon(v, QStringLiteral("DTA")), alle);
    // Exactly 1 to all: no number lost, none issued twice.
    QCOMPARE(*std::min_element(nummern.cbegin(), nummern.cend()), 1);
    QCOMPARE(*std::max_element(nummern.cbegin(), nummern.cend()), alle);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Exactly four arguments: program, flag, data root and count; toInt yields 0 on bad text, and
    // then nothing is drawn.
    if (argc == 4 && qstrcmp(argv[1], ZiehenArgument) == 0)
        return nummernZiehen(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    TestNummernKreise test;
    // Without the flag, the program runs the test slots as usual.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_NummernKreise.moc"
