#pragma once

#include "core/Betrag.h"
#include "data/Datenquelle.h"

#include <QList>
#include <QString>

namespace korvella::invoicing {

// How the statistics groups the turnover: by the month of the invoice date, by the month of the
// payment, or every month of every year (without the year, user and member choice).
enum class StatistikSortierung { Erstellungsdatum, Buchungsdatum, Gesamtumsatz };

// One month of the statistics.
struct StatistikZeile {
    QString zeitraum; // month name, or "MM.YYYY" for the whole turnover
    double menge = 0; // hours
    core::Betrag netto;
    core::Betrag brutto;
    core::Betrag mwst; // brutto - netto of the row
    core::Betrag steuer; // the query's VAT column, which the total adds up
};

struct Rechnungsstatistik {
    QList<StatistikZeile> zeilen;
    double menge = 0;
    core::Betrag netto;
    core::Betrag brutto;
    core::Betrag steuer;
};

// The statistics of the year for the user (letter case ignored) and the member ("" for all
// members). Failures reach the caller as DbFehler.
Rechnungsstatistik RechnungsstatistikLesen(const data::Datenquelle& quelle, StatistikSortierung sortierung, int jahr,
    const QString& anwender, const QString& mitglied);

} // namespace korvella::invoicing
