/*
 * Reads, stores and deletes a user's typed web addresses over a connection the caller owns.
 * Reading and storing match the user column in lower case on both sides, with the parameter cast
 * to VARCHAR(50).
 */
#include "Webverlauf.h"

namespace korvella::scheduling {
namespace {

// The column is named User; USER is reserved on the server, so it is always written quoted.
const QString NachAnwender = QStringLiteral("lower(\"user\") = lower(CAST(:anwender AS VARCHAR(50)))");

} // namespace

QStringList WebverlaufLesen(data::Verbindung& verbindung, const QString& anwender)
{
    const data::Ergebnis e = verbindung.Abfragen(
        QStringLiteral("SELECT URL FROM Webverlauf WHERE %1 ORDER BY WebverlaufID").arg(NachAnwender),
        {{QStringLiteral("anwender"), anwender}});
    QStringList adressen;
    // Each row holds only URL, so column 0 is the address.
    for (const auto& zeile : e.zeilen)
        adressen << zeile.at(0).alsText();
    return adressen;
}

bool WebverlaufSpeichern(data::Verbindung& verbindung, const QString& anwender, const QString& url)
{
    // The count and the insert share one transaction; returning false leaves before Commit.
    data::Transaktion t(verbindung, true);
    const data::Ergebnis e
        = verbindung.Abfragen(QStringLiteral("SELECT COUNT(*) FROM Webverlauf WHERE %1").arg(NachAnwender),
            {{QStringLiteral("anwender"), anwender}});
    // Any stored address, whatever it is, blocks the new one.
    if (e.zeilen.at(0).at(0).alsGanzzahl() > 0)
        return false;
    verbindung.Ausfuehren(QStringLiteral("INSERT INTO Webverlauf (\"user\", URL) VALUES (:anwender, :url)"),
        {{QStringLiteral("anwender"), anwender}, {QStringLiteral("url"), url}});
    t.Commit();
    return true;
}

void WebverlaufLoeschen(data::Verbindung& verbindung, const QString& anwender)
{
    verbindung.AbfrageAusfuehren(QStringLiteral("qryprmWebverlaufLoeschen"), {{QStringLiteral("prmUser"), anwender}});
}

} // namespace korvella::scheduling
