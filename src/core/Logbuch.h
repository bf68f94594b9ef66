#pragma once

#include "data/Datenquelle.h"

#include <QDateTime>
#include <QString>

#include <exception>

namespace korvella::data {
class Verbindung;
}

namespace korvella::core {

// The user name written into a log row while nobody is signed in.
inline const QString KeinAnwender = QStringLiteral("Kein Anwender");

// Appends one row to the error log `Logbuch`. Never throws: when the row cannot be written
// (database locked, missing, unreachable) it returns false and the failure is lost.
bool FehlerProtokollieren(const data::Datenquelle& quelle, int fehlerNr, const QString& description,
    const QString& beschreibung, const QString& funktionsname, const QDateTime& datum,
    const QString& anwender) noexcept;

// The number and own text a failure is logged with: a DbFehler keeps its number and the engine's
// text; any other exception counts as an invalid call (5).
int FehlerNummer(const std::exception& fehler);
QString FehlerText(const std::exception& fehler);

// The log row of an operation that failed: the failure's number and text, the operation's German
// description and name, now, and the signed-in user ("Kein Anwender" when there is none).
bool FehlschlagProtokollieren(const data::Datenquelle& quelle, const std::exception& fehler,
    const QString& beschreibung, const QString& funktionsname, const QString& anwender) noexcept;

// The same for an operation that worked inside the caller's transaction: the row goes through
// the caller's connection, so it neither waits for the caller's lock nor outlives a rollback
// of the work it describes; when that connection cannot take it (a server transaction is
// unusable after a failed statement) a connection of its own writes it.
bool FehlschlagProtokollieren(data::Verbindung& verbindung, const std::exception& fehler, const QString& beschreibung,
    const QString& funktionsname, const QString& anwender) noexcept;

// Runs `arbeit` with the failure pattern of the shared operations: on any failure one log row is
// written and the empty result `leer` is returned instead.
template <typename T, typename F>
T Protokolliert(const data::Datenquelle& quelle, const QString& anwender, const QString& beschreibung,
    const QString& funktionsname, T leer, F&& arbeit)
{
    try {
        return arbeit();
    } catch (const std::exception& e) {
        FehlschlagProtokollieren(quelle, e, beschreibung, funktionsname, anwender);
    }
    return leer;
}

// The same for fillers: `arbeit` fills `liste`, which after a failure is returned as far as it
// was filled.
template <typename T, typename F>
T ProtokolliertFuellen(const data::Datenquelle& quelle, const QString& anwender, const QString& beschreibung,
    const QString& funktionsname, T liste, F&& arbeit)
{
    try {
        arbeit(liste);
    } catch (const std::exception& e) {
        FehlschlagProtokollieren(quelle, e, beschreibung, funktionsname, anwender);
    }
    return liste;
}

} // namespace korvella::core
