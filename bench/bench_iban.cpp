// IBANBerechnen on 1 000 000 prepared German accounts: the rate per second (wall clock and CPU).
// The inputs are built before the clock starts; the only allocation inside the loop is the
// returned text.

#include "payments/Iban.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

#include <vector>

using namespace korvella;

namespace {

double cpuSekunden()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const auto s
        = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(r.ru_utime) + s(r.ru_stime);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    constexpr int Anzahl = 1000000;

    QRandomGenerator z(1234);
    std::vector<QString> blz;
    std::vector<QString> konto;
    blz.reserve(Anzahl);
    konto.reserve(Anzahl);
    for (int i = 0; i < Anzahl; ++i) {
        blz.push_back(QString::number(z.bounded(10000000, 100000000)));
        konto.push_back(QString::number(z.bounded(1, 2000000000)));
    }
    const QString land = QStringLiteral("DE");

    // Summing the check digits keeps the compiler from dropping the calls.
    qint64 summe = 0;
    int leer = 0;
    const double cpuVorher = cpuSekunden();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < Anzahl; ++i) {
        const QString iban = payments::IBANBerechnen(land, blz[i], konto[i], 8, 10);
        if (iban.isEmpty())
            ++leer;
        else
            summe += iban[2].unicode() * 10 + iban[3].unicode();
    }
    const double sekunden = static_cast<double>(t.nsecsElapsed()) / 1e9;
    const double cpu = cpuSekunden() - cpuVorher;

    // The results are right, not only fast: a sample through the independent check.
    int falsch = 0;
    for (int i = 0; i < Anzahl; i += 997) {
        if (payments::IbanPruefen(payments::IBANBerechnen(land, blz[i], konto[i], 8, 10))
            != payments::IbanBefund::Gueltig)
            ++falsch;
    }

    out << QStringLiteral("IBANBerechnen: %1 Eingaben in %2 s (CPU %3 s): %4 je Sekunde (CPU: %5 je Sekunde), "
                          "%6 ohne Ergebnis, %7 falsch in der Stichprobe, Prüfsumme %8")
               .arg(Anzahl)
               .arg(sekunden, 0, 'f', 3)
               .arg(cpu, 0, 'f', 3)
               .arg(static_cast<qint64>(Anzahl / sekunden))
               .arg(static_cast<qint64>(Anzahl / cpu))
               .arg(leer)
               .arg(falsch)
               .arg(summe)
        << Qt::endl;
    return leer == 0 && falsch == 0 ? 0 : 1;
}
