#include "Logbuch.h"

#include "data/DbFehler.h"
#include "data/Verbindung.h"

#include <QtGlobal>

namespace korvella::core {
namespace {

// The basic runtime's "invalid procedure call or argument", for failures that are not the database's.
constexpr int UngueltigerAufruf = 5;

const QString EinfuegenSql
    = QStringLiteral("INSERT INTO Logbuch (FehlerNr, Description, Beschreibung, Funktionsname, Datum, Anwender) "
                     "VALUES (:nr, :description, :beschreibung, :funktion, :datum, :anwender)");

data::Parameter zeile(int fehlerNr, const QString& description, const QString& beschreibung,
    const QString& funktionsname, const QDateTime& datum, const QString& anwender)
{
    return {{QStringLiteral("nr"), fehlerNr}, {QStringLiteral("description"), description},
        {QStringLiteral("beschreibung"), beschreibung}, {QStringLiteral("funktion"), funktionsname},
        {QStringLiteral("datum"), datum}, {QStringLiteral("anwender"), anwender}};
}

QString angemeldet(const QString& anwender)
{
    return anwender.isEmpty() ? KeinAnwender : anwender;
}

void verloren(const QString& funktionsname, int fehlerNr, const char* grund)
{
    // The log itself is unreachable; stderr is the last place the failure can still be seen.
    qWarning("Logbuch nicht geschrieben (%s, Fehler %d): %s", qUtf8Printable(funktionsname), fehlerNr, grund);
}

} // namespace

bool FehlerProtokollieren(const data::Datenquelle& quelle, int fehlerNr, const QString& description,
    const QString& beschreibung, const QString& funktionsname, const QDateTime& datum, const QString& anwender) noexcept
{
    try {
        data::Verbindung v(quelle);
        v.Ausfuehren(EinfuegenSql, zeile(fehlerNr, description, beschreibung, funktionsname, datum, anwender));
        return true;
    } catch (const std::exception& e) {
        verloren(funktionsname, fehlerNr, e.what());
    } catch (...) {
        verloren(funktionsname, fehlerNr, "unbekannt");
    }
    return false;
}

int FehlerNummer(const std::exception& fehler)
{
    if (const auto* db = dynamic_cast<const data::DbFehler*>(&fehler))
        return db->nummer();
    return UngueltigerAufruf;
}

QString FehlerText(const std::exception& fehler)
{
    if (const auto* db = dynamic_cast<const data::DbFehler*>(&fehler))
        return db->text();
    return QString::fromUtf8(fehler.what());
}

namespace {
// The log keeps the engine's own words next to the user's German text.
QString protokollText(const std::exception& fehler)
{
    if (const auto* db = dynamic_cast<const data::DbFehler*>(&fehler))
        return db->protokollText();
    return FehlerText(fehler);
}
} // namespace

bool FehlschlagProtokollieren(const data::Datenquelle& quelle, const std::exception& fehler,
    const QString& beschreibung, const QString& funktionsname, const QString& anwender) noexcept
{
    try {
        return FehlerProtokollieren(quelle, FehlerNummer(fehler), protokollText(fehler), beschreibung, funktionsname,
            QDateTime::currentDateTime(), angemeldet(anwender));
    } catch (...) {
        // Building the row's texts ran out of memory; nothing more can be done.
        return false;
    }
}

bool FehlschlagProtokollieren(data::Verbindung& verbindung, const std::exception& fehler, const QString& beschreibung,
    const QString& funktionsname, const QString& anwender) noexcept
{
    try {
        verbindung.Ausfuehren(EinfuegenSql,
            zeile(FehlerNummer(fehler), protokollText(fehler), beschreibung, funktionsname,
                QDateTime::currentDateTime(), angemeldet(anwender)));
        return true;
    } catch (const std::exception&) {
        // Falls through to a connection of its own.
    }
    try {
        return FehlschlagProtokollieren(verbindung.quelle(), fehler, beschreibung, funktionsname, anwender);
    } catch (...) {
        return false;
    }
}

} // namespace korvella::core
