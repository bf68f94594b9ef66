#pragma once

#include "core/Betrag.h"
#include "data/Datenquelle.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace korvella::invoicing {

// The invoice range of NummernKreise: one running number, not restarted with a new year.
inline const QString RechnungsNummernkreis = QStringLiteral("ReAus");
// From this processing status on (printed from the editor, booked as paid) an invoice is locked.
constexpr int StatusGedruckt = 60;

// What the editor writes when it stores a new header.
struct RechnungsKopfDaten {
    int nummer = 0;
    int jahr = 0;
    QDate datum; // invoice date (DatumAnlage); today when invalid
    qint64 mitgliederID = 0;
    QString name, strasse, land, plz, ort;
    qint64 firmenID = 0;
    qint64 zahlungsbedingungID = 0;
    QString bemerkung;
    bool fahrtkosten = false;
    bool mwst = false;
    bool gutschrift = false;
    QDate faelligAm;
    QString kopftext, fusstext;
};

struct RechnungsPosition {
    int position = 0;
    double anzahl = 0;
    double lohn = 0;
    double tagespauschale = 0;
    bool pauschale = false; // charged at the day rate
    double rabatt = 0;
    QString waehrung;
    QString taetigkeit;
    double mwst = 0;
    // Read only: the position's net value as the invoice views compute it.
    core::Betrag wert;
};

struct Fahrtkosten {
    int anzahlFahrten = 1;
    double kilometerbetrag = 0;
    double gefahreneKilometer = 0;
    QString positionstext;
    QString tag;
    QString monat;
};

// One row of qryRechnungsKopf: a header the editor steps through, with its travel costs.
struct RechnungsKopfZeile {
    int nummer = 0;
    int jahr = 0;
    QDate datum;
    qint64 mitgliederID = 0;
    qint64 zahlungsbedingungID = 0;
    bool fahrtkosten = false, pauschale = false, gutschrift = false, mwst = false;
    QString bemerkung, kopftext, fusstext;
    QDate faelligAm;
    qint64 firmenID = 0;
    int status = 0;
    std::optional<Fahrtkosten> fahrt;
};

// The overview of an invoice: its positions and the totals of the invoice views, the same figures
// the printed invoice and the invoice overview show.
struct RechnungsUebersicht {
    QList<RechnungsPosition> positionen;
    double stunden = 0;
    core::Betrag netto;
    core::Betrag steuer;
    core::Betrag brutto() const { return netto + steuer; }
};

// Stores a new header with status 10, the user and empty texts as one blank. Failures reach the
// caller as DbFehler (a header that exists already as 3022).
void RechnungsKopfAnlegen(const data::Datenquelle& quelle, const RechnungsKopfDaten& kopf, const QString& anwender);

enum class PositionGespeichert { Ja, KopfFehlt };
// Updates the position (year, number, position) or inserts it. KopfFehlt when the database refuses
// the row because its header does not exist; other failures reach the caller as DbFehler.
PositionGespeichert RechnungsPositionSpeichern(
    const data::Datenquelle& quelle, int nummer, int jahr, const RechnungsPosition& position);

// Deletes one position; false when there was none.
bool RechnungsPositionLoeschen(const data::Datenquelle& quelle, int nummer, int jahr, int position);

// Updates or inserts the travel-cost row of the invoice.
void FahrtkostenSpeichern(const data::Datenquelle& quelle, int nummer, int jahr, const Fahrtkosten& fahrt);

// What "Ändern" writes into a header.
struct RechnungsAenderung {
    QDate datum; // invoice date; Monat and RechnungsJahr follow it
    qint64 zahlungsbedingungID = 0;
    QString bemerkung;
    bool fahrtkosten = false;
    bool mwst = false;
    bool gutschrift = false;
    QDate faelligAm;
};

enum class AenderungErgebnis {
    Geaendert,
    Gesperrt, // status 60 or more: nothing written
    NichtGefunden, // no such header
    JahrBelegt, // the new year has an invoice of this number already: nothing written
};
// Changes the header in one transaction. When the invoice date lies in another year the header
// moves to that year, and its positions and travel costs move with it (the tables' keys cascade),
// so that nothing is left behind under the old year.
AenderungErgebnis RechnungAendern(const data::Datenquelle& quelle, int nummer, int jahr,
    const RechnungsAenderung& aenderung, const QString& anwender, const QDate& heute);

// Deletes a header that was never printed, with its positions and travel costs. True when a header
// was removed.
bool RechnungVerwerfen(const data::Datenquelle& quelle, int nummer, int jahr);

// The headers of qryRechnungsKopf for the user and year, by number.
QList<RechnungsKopfZeile> RechnungsKoepfeLesen(const data::Datenquelle& quelle, const QString& anwender, int jahr);

// Processing status of the header; nullopt when there is none.
std::optional<int> RechnungsStatus(const data::Datenquelle& quelle, int nummer, int jahr);

// The positions of the invoice by position number.
QList<RechnungsPosition> RechnungsPositionenLesen(const data::Datenquelle& quelle, int nummer, int jahr);

// Positions and totals of the invoice.
RechnungsUebersicht RechnungsUebersichtLesen(const data::Datenquelle& quelle, int nummer, int jahr);

} // namespace korvella::invoicing
