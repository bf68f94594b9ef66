#pragma once

#include "core/Betrag.h"
#include "data/Datenquelle.h"
#include "scheduling/Kalenderoperationen.h"

#include <QDate>
#include <QList>
#include <QString>

namespace korvella::invoicing {

// One invoice of the overview (qryprmRechnungsUebersicht) with its due date.
struct UebersichtZeile {
    int nummer = 0;
    qint64 mitgliederID = 0;
    QString name;
    QDate datum; // invoice date (DatumAnlage)
    QDate faelligkeit; // invoice date plus the payment term's days, off a weekend
    core::Betrag brutto;
    core::Betrag netto;
    bool gedruckt = false;
    bool gebucht = false;
    QDate buchungsdatum;
    bool gutschrift = false;
    int status = 0;
    bool imKalender = false;
    QString kalender; // the office's standard calendar, "" when none
};

// The totals under the overview. Cancelled invoices (status above 60) count in neither paid nor
// open; an invoice is paid when it has a booking date.
struct UebersichtSummen {
    core::Betrag brutto;
    core::Betrag netto;
    core::Betrag mwst; // brutto - netto
    core::Betrag bezahlt;
    core::Betrag offen;
};

// The processing status of a cancelled invoice.
constexpr int StatusStorniert = 200;

// The month parameter for a month list with nothing selected: the whole year.
inline const QString GanzesJahr = QStringLiteral("*");

// The invoices of the office for the year and month ("*" or "100": the whole year, else the month
// number), by number. Failures reach the caller as DbFehler.
QList<UebersichtZeile> RechnungsUebersichtLesen(
    const data::Datenquelle& quelle, int jahr, const QString& monat, qint64 firmenID);

UebersichtSummen UebersichtSummieren(const QList<UebersichtZeile>& zeilen);

// The last day of the month: 28 to 31, February of a leap year 29. Invalid for a month outside
// 1 to 12.
QDate LetzterTagDesMonats(int jahr, int monat);

// "Rechnung: YYYY-N", the subject of an invoice's appointments.
QString RechnungsBetreff(int jahr, int nummer);

// "Gesamt: <Brutto> € (<first three letters of the month>)".
QString GesamtBetreff(const core::Betrag& brutto, int monat);

// The appointment of an open invoice on its due date (16:15 to 16:30, reminder 15 minutes before,
// category "OFFEN").
scheduling::Kalendereintrag FaelligkeitsTermin(const UebersichtZeile& zeile, int jahr, const QString& ort);

// The appointment of a paid invoice on its due date (no reminder, category "BEZAHLT").
scheduling::Kalendereintrag BezahltTermin(const UebersichtZeile& zeile, int jahr, const QString& ort);

// The month's totals on its last day (reminder 15 minutes, off; no place, no category).
scheduling::Kalendereintrag GesamtTermin(const UebersichtSummen& summen, int jahr, int monat);

// Writes the open invoice's due date into its calendar and marks the invoice as entered. True when
// the appointment was written.
bool FaelligkeitEintragen(
    const scheduling::KalenderUmgebung& umgebung, const UebersichtZeile& zeile, int jahr, const QString& ort);

// Replaces the invoice's appointments by the paid one. True when it was written.
bool BezahltEintragen(
    const scheduling::KalenderUmgebung& umgebung, const UebersichtZeile& zeile, int jahr, const QString& ort);

// Replaces an appointment of the same totals of the month by a new one in the calendar. True when
// it was written.
bool GesamtumsatzEintragen(const scheduling::KalenderUmgebung& umgebung, const UebersichtSummen& summen, int jahr,
    int monat, const QString& kalender);

// After a reprint: status 20 and printed, so that the editor no longer locks the invoice. A
// cancelled or booked invoice keeps its status: a copy neither revives a cancellation nor reopens a
// paid invoice for changes. True when the invoice's status is as it should be; failures are logged.
bool NachdruckVermerken(const data::Datenquelle& quelle, const QString& anwender, int nummer, int jahr);

// Status 200, printed, empty note. True when saved; failures are logged.
bool RechnungStornieren(const data::Datenquelle& quelle, const QString& anwender, int nummer, int jahr);

} // namespace korvella::invoicing
