#include "NummernKreise.h"

#include "data/DbFehler.h"
#include "data/Verbindung.h"

#include <QDeadlineTimer>
#include <QThread>

namespace korvella::core {
namespace {

// How long a draw keeps trying while other workstations hold the write lock: longer than one
// busy wait of the engine, so that a burst of draws from several places is waited out.
constexpr int ZiehenFristMs = 15000;

int einmalZiehen(data::Verbindung& v, const QString& schluessel, int erhoehung)
{
    data::Transaktion t(v, true);
    const data::Parameter werte{{QStringLiteral("s"), schluessel}, {QStringLiteral("inc"), erhoehung}};
    // Incrementing first takes the row lock (the file's write lock on the embedded engine), so a
    // second workstation waits here until this one has committed and then counts on from it.
    const qint64 geaendert
        = v.Ausfuehren(QStringLiteral("UPDATE NummernKreise SET Wert = Wert + :inc WHERE Schluessel = :s"), werte);
    if (geaendert == 0)
        throw data::DbFehler(data::fehlernr::KeinAktuellerDatensatz,
            QStringLiteral("Kein Nummernkreis mit dem Schlüssel \"%1\".").arg(schluessel),
            QStringLiteral("NummerVergeben"), QStringLiteral("NummernKreise"));
    const data::Ergebnis e = v.Abfragen(
        QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = :s"), {{QStringLiteral("s"), schluessel}});
    const int nummer = static_cast<int>(e.zeilen.front().front().alsGanzzahl());
    t.Commit();
    return nummer;
}

} // namespace

int NummerVergeben(const data::Datenquelle& quelle, const QString& schluessel, int erhoehung)
{
    const QDeadlineTimer frist(ZiehenFristMs);
    data::Verbindung v(quelle);
    for (int versuch = 0;; ++versuch) {
        try {
            return einmalZiehen(v, schluessel, erhoehung);
        } catch (const data::DbFehler& e) {
            // A lock held past the engine's own wait is another workstation's burst, not a fault:
            // the draw was rolled back whole, so it may simply be repeated.
            if (e.nummer() != data::fehlernr::Gesperrt || frist.hasExpired())
                throw;
        }
        QThread::msleep(static_cast<unsigned long>(5 + (versuch % 8) * 5));
    }
}

} // namespace korvella::core
