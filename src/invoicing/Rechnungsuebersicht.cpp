/*
 * Reads the invoice overview of a firm for a year and month, totals it, and turns its rows into
 * calendar appointments for due invoices, paid invoices and the month's total. It also sets the
 * processing status after a reprint or a cancellation. Rows from RechnungsUebersichtLesen feed
 * UebersichtSummieren and the appointment builders, which all share the 16:15 to 16:30 slot from
 * termin. Before writing through scheduling::InOutlookEintragen, BezahltEintragen and
 * GesamtumsatzEintragen remove every appointment with the same subject. Both status changes go
 * through core::VerarbeitungsstatusSetzen on the Rechnungskopf row keyed by number and year.
 */
#include "Rechnungsuebersicht.h"

#include "core/Datensatzpflege.h"
#include "core/Datumshilfen.h"
#include "core/Faelligkeit.h"
#include "core/Logbuch.h"
#include "data/Verbindung.h"

#include <QHash>
#include <QTime>

#include <optional>

namespace korvella::invoicing {
namespace {

// Status written by NachdruckVermerken when the invoice is neither cancelled nor booked.
constexpr int StatusNachdruck = 20;
// Highest status still counted as paid or open in the totals. A row above it, such as a cancelled
// one at StatusStorniert (200), adds only to gross and net.
constexpr int StatusOffenBis = 60;

const QTime Beginn(16, 15);
const QTime Ende(16, 30);

// Common base of every appointment: the subject and the fixed slot on the given day. An invalid
// day yields invalid start and end times.
scheduling::Kalendereintrag termin(const QString& betreff, const QDate& tag)
{
    scheduling::Kalendereintrag e;
    e.betreff = betreff;
    e.beginn = QDateTime(tag, Beginn);
    e.ende = QDateTime(tag, Ende);
    return e;
}

// Gives empty text for a missing date, so the appointment text shows nothing after "Vom:" or
// "Bezahlt am:".
QString datumText(const QDate& datum)
{
    return datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// CheckRechnung removes one appointment per call; a subject entered twice would otherwise keep
// reminding of an invoice that is paid.
void alleEntfernen(const scheduling::KalenderUmgebung& umgebung, const QString& betreff, const QString& kalender)
{
    // Stops at the first call that returns false, so with no matching appointment exactly one call
    // is made.
    while (scheduling::CheckRechnung(umgebung, betreff, true, kalender)) { }
}

} // namespace

QList<UebersichtZeile> RechnungsUebersichtLesen(
    const data::Datenquelle& quelle, int jahr, const QString& monat, qint64 firmenID)
{
    data::Verbindung v(quelle);
    const data::Ergebnis e = v.AbfrageLesen(QStringLiteral("qryprmRechnungsUebersicht"),
        {{QStringLiteral("prmJahr"), jahr}, {QStringLiteral("prmMonat"), monat},
            {QStringLiteral("prmFirmenID"), firmenID}});
    // The lower-cased keys let the lookups below use lower-case names whatever case the query
    // returns.
    QHash<QString, size_t> spalte;
    for (int i = 0; i < e.spalten.size(); ++i)
        spalte.insert(e.spalten[i].toLower(), size_t(i));
    QList<UebersichtZeile> zeilen;
    zeilen.reserve(qsizetype(e.zeilen.size()));
    for (const auto& z : e.zeilen) {
        const auto w = [&](const char* name) -> data::Wert { return z[spalte.value(QLatin1String(name))]; };
        UebersichtZeile r;
        r.nummer = int(w("rechnungsnr").alsGanzzahl());
        // Nullable columns become 0, empty text, an invalid date or false. rechnungsnr and status
        // are read without a null check.
        r.mitgliederID = w("mitgliederid").istNull() ? 0 : w("mitgliederid").alsGanzzahl();
        r.name = w("name").istNull() ? QString() : w("name").alsText();
        r.datum = w("datumanlage").istNull() ? QDate() : w("datumanlage").alsDatum();
        // A missing payment-term day count counts as 0 days. The due date is computed only from a
        // valid invoice date, otherwise it stays invalid.
        int tage = w("skontotage").istNull() ? 0 : int(w("skontotage").alsGanzzahl());
        r.faelligkeit = r.datum.isValid() ? core::FaelligkeitBerechnen(r.datum, tage) : QDate();
        r.brutto = core::Betrag::ausWert(w("brutto"));
        r.netto = core::Betrag::ausWert(w("netto"));
        // A flag is true only when the column is not null and true.
        r.gedruckt = !w("gedrucktjn").istNull() && w("gedrucktjn").alsBool();
        r.gebucht = !w("gebuchtjn").istNull() && w("gebuchtjn").alsBool();
        r.buchungsdatum = w("buchungsdatum").istNull() ? QDate() : w("buchungsdatum").alsDatum();
        r.gutschrift = !w("gutschriftjn").istNull() && w("gutschriftjn").alsBool();
        r.status = int(w("status").alsGanzzahl());
        r.imKalender = !w("imkalendereingetragenjn").istNull() && w("imkalendereingetragenjn").alsBool();
        r.kalender = w("kalender").istNull() ? QString() : w("kalender").alsText();
        zeilen << r;
    }
    return zeilen;
}

// Gross and net add up over every row. Only rows up to StatusOffenBis are split into paid (booking
// date set) and open. Example: net 100 at status 10 booked, 50 at status 10 unbooked and 80 at
// status 200 give netto 230, bezahlt 100 and offen 50.
UebersichtSummen UebersichtSummieren(const QList<UebersichtZeile>& zeilen)
{
    UebersichtSummen s;
    for (const UebersichtZeile& z : zeilen) {
        s.brutto += z.brutto;
        s.netto += z.netto;
        if (z.status > StatusOffenBis)
            continue;
        if (z.buchungsdatum.isValid())
            s.bezahlt += z.netto;
        else
            s.offen += z.netto;
    }
    // The VAT of the totals is derived from the summed gross and net, not summed per row.
    s.mwst = s.brutto - s.netto;
    return s;
}

// Day 1 checks the year and month first. For example, 2024 and 2 give 29.02.2024, while month 13
// gives an invalid QDate.
QDate LetzterTagDesMonats(int jahr, int monat)
{
    const QDate erster(jahr, monat, 1);
    return erster.isValid() ? QDate(jahr, monat, erster.daysInMonth()) : QDate();
}

// For example, 2024 and 17 give "Rechnung: 2024-17". The open and the paid appointment share this
// subject, which lets BezahltEintragen find and remove the open one.
QString RechnungsBetreff(int jahr, int nummer)
{
    return QStringLiteral("Rechnung: %1-%2").arg(jahr).arg(nummer);
}

// The subject contains the gross amount, so GesamtumsatzEintragen removes only earlier total
// appointments of the month that carry the same gross amount.
QString GesamtBetreff(const core::Betrag& brutto, int monat)
{
    return QStringLiteral("Gesamt: ") + brutto.textMitEuro() + QStringLiteral(" (") + core::MonatsName(monat).left(3)
        + QStringLiteral(")");
}

// Placed on the row's due date. An invoice without a valid invoice date has no due date, so the
// times come out invalid.
scheduling::Kalendereintrag FaelligkeitsTermin(const UebersichtZeile& zeile, int jahr, const QString& ort)
{
    scheduling::Kalendereintrag e = termin(RechnungsBetreff(jahr, zeile.nummer), zeile.faelligkeit);
    e.erinnerungMinuten = 15;
    e.erinnerungAn = true;
    e.text = QStringLiteral("Rechnung vom Kunden: ") + zeile.name + u'\n' + QStringLiteral("Vom: ")
        + datumText(zeile.datum) + QStringLiteral(" ist Fällig:") + u'\n'
        + QStringLiteral("Der Rechnungsbetrag (Brutto) beträgt: ") + zeile.brutto.textMitEuro();
    e.ort = ort;
    e.kategorien = QStringLiteral("OFFEN");
    return e;
}

scheduling::Kalendereintrag BezahltTermin(const UebersichtZeile& zeile, int jahr, const QString& ort)
{
    // Also placed on the due date rather than the booking date; the booking date appears only in
    // the text.
    scheduling::Kalendereintrag e = termin(RechnungsBetreff(jahr, zeile.nummer), zeile.faelligkeit);
    e.erinnerungMinuten = 0;
    e.erinnerungAn = false;
    e.text = QStringLiteral("Rechnung vom Kunden: ") + zeile.name + u'\n' + QStringLiteral("Vom: ")
        + datumText(zeile.datum) + u'\n' + QStringLiteral("Bezahlt am: ") + datumText(zeile.buchungsdatum) + u'\n'
        + QStringLiteral("Der Rechnungsbetrag (Brutto) betrug: ") + zeile.brutto.textMitEuro();
    e.ort = ort;
    e.kategorien = QStringLiteral("BEZAHLT");
    return e;
}

scheduling::Kalendereintrag GesamtTermin(const UebersichtSummen& summen, int jahr, int monat)
{
    // Placed on the month's last day. GesamtumsatzEintragen has already rejected a month outside 1
    // to 12.
    scheduling::Kalendereintrag e = termin(GesamtBetreff(summen.brutto, monat), LetzterTagDesMonats(jahr, monat));
    e.erinnerungMinuten = 15;
    e.erinnerungAn = false;
    e.text = QStringLiteral("Bezahlt: ") + summen.bezahlt.textMitEuro() + u'\n' + QStringLiteral("Offen: ")
        + summen.offen.textMitEuro() + u'\n' + QStringLiteral("MwSt: ") + summen.mwst.textMitEuro();
    return e;
}

bool FaelligkeitEintragen(
    const scheduling::KalenderUmgebung& umgebung, const UebersichtZeile& zeile, int jahr, const QString& ort)
{
    // The invoice number and year go along with the appointment into the row's calendar; an empty
    // kalender is passed as it is.
    return scheduling::InOutlookEintragen(
        umgebung, FaelligkeitsTermin(zeile, jahr, ort), zeile.nummer, jahr, zeile.kalender);
}

bool BezahltEintragen(
    const scheduling::KalenderUmgebung& umgebung, const UebersichtZeile& zeile, int jahr, const QString& ort)
{
    // Removing every appointment with the invoice's subject first, the open one included, leaves
    // only the paid appointment afterwards.
    alleEntfernen(umgebung, RechnungsBetreff(jahr, zeile.nummer), zeile.kalender);
    return scheduling::InOutlookEintragen(
        umgebung, BezahltTermin(zeile, jahr, ort), zeile.nummer, jahr, zeile.kalender);
}

bool GesamtumsatzEintragen(const scheduling::KalenderUmgebung& umgebung, const UebersichtSummen& summen, int jahr,
    int monat, const QString& kalender)
{
    // Returns false for a month outside 1 to 12 before any calendar access.
    if (!LetzterTagDesMonats(jahr, monat).isValid())
        return false;
    alleEntfernen(umgebung, GesamtBetreff(summen.brutto, monat), kalender);
    // Number and year are 0 because the total belongs to no single invoice.
    return scheduling::InOutlookEintragen(umgebung, GesamtTermin(summen, jahr, monat), 0, 0, kalender);
}

bool NachdruckVermerken(const data::Datenquelle& quelle, const QString& anwender, int nummer, int jahr)
{
    // The lambda answers whether the invoice must keep its status. An empty result from
    // core::Protokolliert ends the function with false below.
    const auto bleibt = core::Protokolliert(quelle, anwender, QStringLiteral("Fehler beim Lesen des Rechnungsstatus."),
        QStringLiteral("NachdruckVermerken"), std::optional<bool>(), [&]() -> std::optional<bool> {
            data::Verbindung v(quelle);
            const data::Ergebnis e
                = v.Abfragen(QStringLiteral("SELECT Verarbeitungsstatus, GebuchtJN FROM RechnungsKopf "
                                            "WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
                    {{QStringLiteral("nr"), nummer}, {QStringLiteral("jahr"), jahr}});
            // A missing row counts as not blocked, so the status update below still runs.
            if (e.zeilen.empty())
                return false; // VerarbeitungsstatusSetzen logs the missing invoice
            const auto& z = e.zeilen.front();
            // Blocked when the status is at least 200 (cancelled) or the booked flag is set. A
            // null booked flag counts as not booked.
            return int(z[0].alsGanzzahl()) >= StatusStorniert || (!z[1].istNull() && z[1].alsBool());
        });
    if (!bleibt)
        return false;
    // A blocked invoice is left untouched and still reports success.
    if (*bleibt)
        return true;
    // Writes status 20 to the Rechnungskopf row keyed by RechnungsNr and RechnungsJahr.
    return core::VerarbeitungsstatusSetzen(quelle, anwender, QStringLiteral("Rechnungskopf"),
        QStringLiteral("RechnungsNr"), nummer, StatusNachdruck, true, QString(), QStringLiteral("RechnungsJahr"), jahr,
        false);
}

bool RechnungStornieren(const data::Datenquelle& quelle, const QString& anwender, int nummer, int jahr)
{
    // Same call as for a reprint but with StatusStorniert, and without reading the current status
    // first.
    return core::VerarbeitungsstatusSetzen(quelle, anwender, QStringLiteral("Rechnungskopf"),
        QStringLiteral("RechnungsNr"), nummer, StatusStorniert, true, QString(), QStringLiteral("RechnungsJahr"), jahr,
        false);
}

} // namespace korvella::invoicing
