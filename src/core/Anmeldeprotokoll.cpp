/*
 * Records sign-ins and sign-outs in the AnwenderLogin table, each write wrapped in Protokolliert
 * with its own failure text and function name. A sign-in inserts a row with an empty sign-out
 * time. A sign-out fills the time into the newest row for that user and the date of `jetzt`. Both
 * calls must therefore see the same date: a session that crosses midnight finds no row at sign-out
 * unless another sign-in happened that day, and gives false.
 */
#include "Anmeldeprotokoll.h"

#include "Logbuch.h"

#include "data/Verbindung.h"

namespace korvella::core {
namespace {

// Hours and minutes only; seconds are dropped, so 09:05:59 is stored as "09:05".
QString uhrzeit(const QDateTime& jetzt)
{
    return jetzt.time().toString(QStringLiteral("HH:mm"));
}

} // namespace

bool AnwenderEinloggen(const data::Datenquelle& quelle, const QString& anwender, const QDateTime& jetzt)
{
    return Protokolliert(
        quelle, anwender, QStringLiteral("Fehler beim Einloggen"), QStringLiteral("AnwenderEinloggen"), false, [&] {
            data::Verbindung v(quelle);
            // The sign-out column starts as an empty text, not Null.
            v.Ausfuehren(QStringLiteral("INSERT INTO AnwenderLogin "
                                        "(Anwender, Datum, UhrzeitEingeloggt, Uhrzeitausgeloggt) "
                                        "VALUES (:anwender, :datum, :zeit, '')"),
                {{QStringLiteral("anwender"), anwender}, {QStringLiteral("datum"), jetzt.date()},
                    {QStringLiteral("zeit"), uhrzeit(jetzt)}});
            return true;
        });
}

bool AnwenderAusloggen(const data::Datenquelle& quelle, const QString& anwender, const QDateTime& jetzt)
{
    return Protokolliert(
        quelle, anwender, QStringLiteral("Fehler beim Ausloggen"), QStringLiteral("AnwenderAusloggen"), false, [&] {
            data::Verbindung v(quelle);
            // The newest row of the day is the one of this session; the key grows with every sign-in.
            return v.Ausfuehren(
                       QStringLiteral("UPDATE AnwenderLogin SET Uhrzeitausgeloggt = :zeit "
                                      "WHERE AnwenderLoginID = (SELECT MAX(AnwenderLoginID) FROM AnwenderLogin "
                                      "WHERE lower(Anwender) = lower(:anwender) AND Datum = :datum)"),
                       {{QStringLiteral("zeit"), uhrzeit(jetzt)}, {QStringLiteral("anwender"), anwender},
                           {QStringLiteral("datum"), jetzt.date()}})
                > 0;
        });
}

} // namespace korvella::core
