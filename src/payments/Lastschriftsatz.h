#pragma once

#include "core/Betrag.h"
#include "data/Datenquelle.h"
#include "data/Recordset.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace korvella::payments {

inline const QString NurNumerischeDaten = QStringLiteral("Nur numerische Daten sind zugelassen!");
inline const QString RueckbuchungZuHoch
    = QStringLiteral("Der Rückbuchungsbetrag kann nicht höher als der Buchungsbetrag sein!");
// The dunning levels a returned debit can be given.
inline const QStringList Mahnstufen = {QStringLiteral("Stufe 1"), QStringLiteral("Stufe 2"), QStringLiteral("Stufe 3")};

// A typed amount ("9,50", "1.234,50", "100") in whole cents; nullopt when the text is no number.
std::optional<core::Betrag> LastschriftBetragLesen(const QString& text);
// Bank code and account number: digits only (blanks around them allowed).
bool NurZiffern(const QString& text);
// A return gives back at most what was collected; compared in whole cents.
bool RueckbelastungZulaessig(core::Betrag rueckbelastung, core::Betrag buchung);
// The level as stored: one of the three levels, the number 0 for none.
QString StufeSpeichern(const QString& stufe);
// The level a stored value names, empty for none ("0", Null, anything else).
QString StufeAnzeigen(const data::Wert& gespeichert);

// What the single-debit editors write into a run row. Empty amounts count as 0.
struct LastschriftsatzAenderung {
    QString blz;
    QString konto;
    QString bank;
    QString verw1;
    QString verw2;
    bool sepa = true; // SEPA: remittance text, BIC and IBAN; otherwise the six extension lines
    QString sepaZweck;
    QString bic;
    QString iban;
    QStringList erweiterungen; // Erw1 … Erw6
    bool rueckbuchung = false;
    bool mahnung = false;
    core::Betrag rueckbuchungsBetrag;
    core::Betrag zusatzBetrag;
    QString stufe; // one of Mahnstufen or empty
};

// The run rows (tblDaten) of one debit run, or the row of one member in it, as an editor keeps
// them from load to close: an updatable record set with a current row, in the order of the run's
// file. Failures reach the caller as DbFehler.
class Lastschriftsaetze {
public:
    // Member 0: every row of the run.
    Lastschriftsaetze(const data::Datenquelle& quelle, qint64 lauf, qint64 mitglied);
    ~Lastschriftsaetze();
    Lastschriftsaetze(const Lastschriftsaetze&) = delete;
    Lastschriftsaetze& operator=(const Lastschriftsaetze&) = delete;

    data::Recordset& datensatz() { return *m_datensatz; }
    int anzahl() const { return m_datensatz->RecordCount(); }
    bool hatDatensatz() const { return m_datensatz->AbsolutePosition() >= 0; }
    // The current row's value of a column.
    data::Wert wert(const QString& spalte) const { return m_datensatz->Feld(spalte); }
    // The booked amount of the current row.
    core::Betrag buchungsbetrag() const;

    // Makes the first row of the member current; false, with the current row kept, when the run
    // has none.
    bool mitgliedFinden(qint64 mitglied);
    // Writes the change into the current row. After a failure the row keeps its stored values.
    void aendern(const LastschriftsatzAenderung& aenderung);

private:
    std::unique_ptr<data::Verbindung> m_verbindung;
    std::optional<data::Recordset> m_datensatz;
};

} // namespace korvella::payments
