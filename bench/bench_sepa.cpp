// Writes direct-debit files of 10 000 and 100 000 transactions and reports the time and how far
// the process's peak memory (getrusage) rose while writing: the writer streams, so the rise
// must not grow with the number of transactions.

#include "core/Ortszeit.h"
#include "data/Verbindung.h"
#include "payments/Iban.h"
#include "payments/SepaDateiSchreiben.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

using namespace korvella;

namespace {

// ru_maxrss is a high-water mark that only ever rises (kilobytes on Linux), so the difference
// around a write shows only growth beyond every earlier peak.
long spitzeKb()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

// User and system CPU seconds: on a busy machine the wall clock says little.
double cpuSekunden()
{
    // Adds up user and system time, each converted from seconds and microseconds.
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const auto s
        = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(r.ru_utime) + s(r.ru_stime);
}

// Gives each row varied data: every 10th row has no BIC and every 4th is not a first debit. For
// example, i = 20 gives no BIC, erstAbbuchung false and an amount of 32.5.
QList<payments::SepaMitglied> mitglieder(int anzahl)
{
    QList<payments::SepaMitglied> zeilen;
    zeilen.reserve(anzahl);
    for (int i = 1; i <= anzahl; ++i) {
        payments::SepaMitglied m;
        m.mitgliederId = i;
        m.kontoinhaber = QStringLiteral("Jürgen Müller & Söhne %1").arg(i);
        m.iban = payments::IBANBerechnen(QStringLiteral("DE"), QStringLiteral("37040044"), QString::number(i), 8, 10);
        m.bic = i % 10 == 0 ? QString() : QStringLiteral("COBADEFFXXX");
        m.erstAbbuchung = i % 4 != 0;
        m.mitgliedsbetrag = 12.5 + i % 40;
        m.bearbeitungsbetrag = 5;
        m.intervall = 3;
        m.mandatsId = QString::number(i);
        // Issue dates repeat every 3000 rows, starting from the same first day.
        m.ausgestelltAm = QDate(2014, 1, 1).addDays(i % 3000);
        m.sepaZweck = QStringLiteral("Mitgliedsbeitrag für das Quartal");
        m.ausgewaehlt = true;
        zeilen << m;
    }
    return zeilen;
}

} // namespace

int main(int argc, char* argv[])
{
    core::OrtszeitEinmalLesen(); // as the program does at its start
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir temp;
    // Only a failure would be logged; an empty encrypted database serves as the connection.
    data::Verbindung v(
        data::Datenquelle::eingebettet(temp.filePath(QStringLiteral("bench.db")), QStringLiteral("bench")),
        data::Verbindung::Modus::Anlegen);

    payments::SepaAuftrag a;
    a.art = payments::SepaArt::Lastschrift;
    a.ordner = temp.path();
    a.zahlungsanweisender = QStringLiteral("Förderverein Müller e.V.");
    a.kontoinhaber = QStringLiteral("Förderverein Müller e.V.");
    a.iban = QStringLiteral("DE89370400440532013000");
    a.bic = QStringLiteral("COBADEFFXXX");
    a.sammlerReferenz = QStringLiteral("ID-0001");
    a.ausfuehrungstermin = QDate(2026, 3, 20);
    a.glaeubigerId = QStringLiteral("DE98ZZZ09999999999");
    a.lastschriftArt = QStringLiteral("CORE");
    a.sequenzTyp = QStringLiteral("FRST");
    // The optional argument "aktuell" selects SepaFormat::Aktuell; any other argument leaves the
    // default format.
    if (argc > 1 && QString::fromLocal8Bit(argv[1]) == u"aktuell")
        a.einstellungen.format = payments::SepaFormat::Aktuell;

    bool ok = true;
    for (const int anzahl : {10000, 100000}) {
        // The list is built before "vorher" is read, so its own memory is not counted in the rise.
        const QList<payments::SepaMitglied> zeilen = mitglieder(anzahl);
        const long vorher = spitzeKb();
        const double cpuVorher = cpuSekunden();
        QElapsedTimer t;
        t.start();
        const payments::SepaErgebnis e
            = payments::SEPADateiSchreiben(v, QStringLiteral("Benchmark"), a, zeilen, QDateTime::currentDateTime());
        // Nanoseconds give the three decimal places printed below.
        const double sekunden = static_cast<double>(t.nsecsElapsed()) / 1e9;
        const double cpu = cpuSekunden() - cpuVorher;
        const long nachher = spitzeKb();
        // Once a write fails, ok stays false and the program exits with 1.
        ok = ok && e.geschrieben();
        // Each arg call fills the lowest-numbered placeholder still left, so %9, though it stands
        // in the middle of the text, receives the CPU time from the last call.
        out << QStringLiteral(
            "%1 (%2): %3 Buchungen, %4 s (CPU %9 s), Datei %5 MB, Spitzenspeicher vorher %6 MB, nachher %7 MB "
            "(+%8 KB)")
                   .arg(payments::SepaSchemaFuer(a.art, a.einstellungen.format).nachricht,
                       e.geschrieben() ? QStringLiteral("geschrieben") : e.meldung)
                   .arg(e.anzahl)
                   .arg(sekunden, 0, 'f', 3)
                   .arg(static_cast<double>(QFileInfo(e.datei).size()) / 1e6, 0, 'f', 1)
                   .arg(static_cast<double>(vorher) / 1024.0, 0, 'f', 1)
                   .arg(static_cast<double>(nachher) / 1024.0, 0, 'f', 1)
                   .arg(nachher - vorher)
                   .arg(cpu, 0, 'f', 3)
            << Qt::endl;
    }
    return ok ? 0 : 1;
}
