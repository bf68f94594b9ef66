#pragma once

#include "data/Datenquelle.h"
#include "data/Recordset.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace korvella::members {

inline const QString BankInVerwendung
    = QStringLiteral("Der Datensatz kann nicht gelöscht werden, da diese Bank bereits verwendet wird!");
// Asked before a second account of an association is marked standard; Yes keeps both marks.
inline const QString WeiteresStandardkontoFrage
    = QStringLiteral("Für diesen Verband ist bereits ein anderes Konto als Standardkonto angegeben.\r\n"
                     "Bitte nur eine Standardkontoangabe!\r\n\r\n"
                     "Soll dieses Konto trotzdem als Standardkonto gespeichert werden?");

// One bank account of an association (table FirmenstammBanken).
struct Firmenkonto {
    qint64 bankID = 0; // the database's key; 0 for an account not yet saved
    QString blz;
    QString bankname;
    QString bic;
    QString konto;
    QString kontoinhaber;
    QString iban;
    bool standard = false;
};

// The accounts of the association `firmenID` (FirmenstammExtern), in the order they were entered.
// Failures reach the caller as DbFehler.
QList<Firmenkonto> FirmenkontenLesen(const data::Datenquelle& quelle, qint32 firmenID);

// The IBAN button of the bank-account window: IBANBerechnen with country "DE", the trimmed bank
// code and the account (lengths 8 and 10); nullopt when the result is no German IBAN.
std::optional<QString> FirmenkontoIban(const QString& blz, const QString& konto);

// The accounts of one association kept open by the bank-account window: a record set with a
// current row. Every account it writes belongs to that association. Failures reach the caller as
// DbFehler; a failed save leaves the set as it was.
class Firmenkonten {
public:
    Firmenkonten(const data::Datenquelle& quelle, qint32 firmenID);
    ~Firmenkonten();
    Firmenkonten(const Firmenkonten&) = delete;
    Firmenkonten& operator=(const Firmenkonten&) = delete;

    qint32 firmenID() const { return m_firmenID; }
    data::Recordset& datensatz() { return *m_datensatz; }
    int anzahl() const { return m_datensatz->RecordCount(); }
    bool hatDatensatz() const;
    // The current account; 3021 when there is none.
    Firmenkonto aktuell() const;

    // Appends the account (bank code trimmed, account number '' when empty) with the audit
    // columns of an insert and makes it current.
    void hinzufuegen(const Firmenkonto& konto, const QString& anwender, const QDateTime& jetzt);
    // Writes the account into the current row with the audit columns of an update; 3021 when
    // there is no current row.
    void aendern(const Firmenkonto& konto, const QString& anwender, const QDateTime& jetzt);
    // Deletes the current account; false, with nothing changed, when other rows still refer to it
    // (an archived debit run collected onto it). 3021 when there is no current row.
    bool loeschen();

    // True when an account of the association other than the current one (any account, for a new
    // one) is marked standard.
    bool anderesStandardkonto(bool neu) const;

private:
    void werteSetzen(const Firmenkonto& konto);
    void pruefeAktuell() const;
    void finden(const data::Wert& bankID);

    qint32 m_firmenID = 0;
    std::unique_ptr<data::Verbindung> m_verbindung;
    std::optional<data::Recordset> m_datensatz;
};

} // namespace korvella::members
