#pragma once

#include "data/Datenquelle.h"
#include "data/Wert.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace korvella::members {

// One member as the statistics and the overview list it (qryprmMitgliederStatistik,
// qryprmMitgliederStatistikStorno, qryprmMitgliederUebersicht).
struct StatistikZeile {
    qint64 nummer = 0; // AuftragsNr, the member number
    data::Wert erfasst; // AuftragsDatum
    data::Wert datum; // Einzugsdatum, or Austrittsdatum on the cancellation tab
    QString einzugszeitraum;
    QString anrede;
    QString name;
    QString vorname;
    QString plz;
    QString ort;
    data::Wert betrag; // Mitgliedsbetrag
    int status = 0; // Verarbeitungsstatus
};

// Which list of the statistics: the first tab (status 10 to 149) or the second with the
// cancelled (150) or the terminated (200) members.
enum class StatistikListe { Gesamt, Storniert, Gekuendigt };

// The choices of the statistics window; "*" stands for "Alle Anzeigen". The dates are the texts
// of "Von:" and "Bis:" ("DD.MM.YYYY"); empty leaves that end of the range open.
struct StatistikAuswahl {
    qint32 firmenID = 0;
    QString personalID = QStringLiteral("*");
    QString jahr = QStringLiteral("*");
    QString monat = QStringLiteral("*"); // 1 … 12
    QString von;
    QString bis;
};

// The open ends of a date range.
inline const QDate OffenVon(1980, 1, 1);
inline const QDate OffenBis(2999, 1, 1);

// The stored query of a list and its parameters. A date text that is no date throws
// std::invalid_argument.
QString StatistikAbfrage(StatistikListe liste);
data::Parameter StatistikParameter(const StatistikAuswahl& auswahl, StatistikListe liste);

// The rows of the list in the query's order. Failures reach the caller.
std::vector<StatistikZeile> StatistikLesen(
    const data::Datenquelle& quelle, const StatistikAuswahl& auswahl, StatistikListe liste);

// The texts of a list row: number, recorded, due (or exit) date, interval, salutation, name, first
// name, postcode, town, amount ("0.00" and " €"), status text ("VA"). Null values show empty.
QStringList StatistikTexte(const StatistikZeile& zeile);

// Deletes the member rows of these numbers in one transaction; a number whose row is already
// gone is skipped. Returns how many rows were deleted. Failures reach the caller, and then no
// row is deleted.
int MitgliederLoeschen(const data::Datenquelle& quelle, const QList<qint64>& nummern);

} // namespace korvella::members
