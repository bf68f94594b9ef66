#pragma once

#include "core/Auswahlliste.h"
#include "core/Betrag.h"
#include "core/Programmordner.h"
#include "data/Datenquelle.h"
#include "data/Recordset.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace korvella::invoicing {

// What the journal works with: the program folder (letter templates), the database and the
// signed-in user written into the audit columns and the error log.
struct JournalUmgebung {
    core::Programmordner ordner;
    data::Datenquelle quelle;
    QString anwender;
};

// The number range of the journal entries.
inline const QString JournalNummernkreis = QStringLiteral("ReEin");

// One entry of table Buchungsjournal as the window enters it.
struct Buchung {
    int rechnungsNr = 0;
    int rechnungsJahr = 0;
    qint32 firmenID = 0; // 0: no office
    int erloeskontoID = 0;
    std::optional<qint32> mitgliederID;
    QString belegNr;
    QDate belegDatum; // invalid: none
    QDate wertzustelldatum;
    int monat = 0; // 1 … 12
    QString verwendungszweck1;
    QString verwendungszweck2;
    QString bemerkungen;
    core::Betrag betrag; // the sign follows sollHaben when stored
    core::Betrag monatsanfangsbestand;
    double mwst = 0;
    QString sollHaben; // "S", "H" or empty
    bool spende = false;
    QString tannr;
    QDate datumAnlage; // the entry date shown in the window
};

// A change the journal refuses; what() is the German message for the user.
class BuchungAbgelehnt : public std::runtime_error {
public:
    explicit BuchungAbgelehnt(const QString& meldung)
        : std::runtime_error(meldung.toStdString())
        , m_meldung(meldung)
    {
    }
    const QString& meldung() const { return m_meldung; }

private:
    QString m_meldung;
};

inline const QString AnlegenFehlgeschlagen = QStringLiteral("Fehler beim Anlegen des Buchungsjournal.");
inline const QString StorniertGesperrt
    = QStringLiteral("Stornierte Buchungen und Stornobuchungen können weder geändert noch gelöscht werden!");
inline const QString BuchungNichtVorhanden
    = QStringLiteral("Die Buchung ist nicht mehr vorhanden oder ihr Rechnungsjahr ist bereits abgeschlossen!");
inline const QString BereitsStorniert = QStringLiteral("Diese Buchung wurde bereits storniert!");
inline const QString StornoNichtStornierbar = QStringLiteral("Eine Stornobuchung kann nicht storniert werden!");
inline const QString UngueltigerMonat
    = QStringLiteral("Bitte wählen Sie den Monat aus, indem die Buchung stattfinden soll");

// The open journal: the entries of years not yet closed, in year and number order, with a
// current row; kept open from the window's load to its close.
class Buchungsliste {
public:
    explicit Buchungsliste(const data::Datenquelle& quelle);
    ~Buchungsliste();
    Buchungsliste(const Buchungsliste&) = delete;
    Buchungsliste& operator=(const Buchungsliste&) = delete;

    data::Recordset& datensatz() { return *m_datensatz; }
    int anzahl() const { return m_datensatz->RecordCount(); }
    bool hatDatensatz() const;
    data::Wert wert(const QString& spalte) const;
    // Key of the current row; 0/0 without one.
    int rechnungsNr() const;
    int rechnungsJahr() const;

    void neuLesen();
    // Reads the list again and makes the entry current; false when it is no longer listed.
    bool neuLesenUndFinden(int rechnungsNr, int rechnungsJahr);

private:
    std::unique_ptr<data::Verbindung> m_verbindung;
    std::optional<data::Recordset> m_datensatz;
};

// The member ids that may be chosen for an entry (qryMitgliederFuerSpendenbuchung), one plain
// item each. DbFehler on database failures.
core::Auswahlliste MitgliederFuerSpendenbuchungAnzeigen(const data::Datenquelle& quelle);

// "Hinzufügen": draws the number from "ReEin", stores the entry for the year of `heute` with the
// amount signed by its mark and returns the number. A failure writes one error-log row ("Fehler
// beim Anlegen des Buchungsjournal.", function "RechnungsNr=<number>") and gives nullopt; then
// nothing is stored. A month outside 1 … 12 is refused (BuchungAbgelehnt) before a number is
// used up.
std::optional<int> BuchungAnlegen(const JournalUmgebung& u, const Buchung& b, const QDate& heute);

// "Bearbeiten": writes the entry's fields (key rechnungsNr/rechnungsJahr) with the change date
// and user. Refuses (BuchungAbgelehnt) an entry that is reversed or reverses another, and one
// that is gone or closed meanwhile. DbFehler on database failures.
void BuchungAendern(const JournalUmgebung& u, const Buchung& b, const QDate& heute);

// "Löschen": removes the entry. Refuses (BuchungAbgelehnt) reversed entries and reversals: a
// reversal keeps the original on record.
void BuchungLoeschen(const JournalUmgebung& u, int rechnungsNr, int rechnungsJahr);

// "Stornieren": books a reversing entry for the open entry (rechnungsNr, rechnungsJahr): a new
// number from "ReEin" in the year of `heute`, booking and value date today, the negated amount
// with the other mark, every other field of the original, and the original's key in
// StornoVonNr/StornoVonJahr. The original stays as it is. Returns the new number. Refuses
// (BuchungAbgelehnt) closed, missing and already reversed entries and reversals.
int BuchungStornieren(const JournalUmgebung& u, int rechnungsNr, int rechnungsJahr, const QDate& heute);

} // namespace korvella::invoicing
