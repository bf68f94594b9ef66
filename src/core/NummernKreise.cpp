#include "NummernKreise.h"

#include "data/DbFehler.h"
#include "data/Verbindung.h"

namespace korvella::core {

int NummerVergeben(const data::Datenquelle& quelle, const QString& schluessel, int erhoehung)
{
    data::Verbindung v(quelle);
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

} // namespace korvella::core
