#pragma once

#include "SepaFormat.h"

#include "core/Betrag.h"
#include "data/Verbindung.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

namespace korvella::payments {

// What the SEPA run window hands to the writers: its fields and list choices.
struct SepaAuftrag {
    SepaArt art = SepaArt::Lastschrift;
    QString ordner; // "Erstellungslaufwerk"
    QString zahlungsanweisender; // "Zahlungsanweisender"
    QString kontoinhaber; // "Kontohinhaber"
    QString iban; // the association's account
    QString bic;
    QString sammlerReferenz; // "Sammler-Referenz"
    QDate ausfuehrungstermin; // "Ausführungstermin" (a re-creation uses today instead)
    QString glaeubigerId; // "SEPA-Gläubiger Ident.-Nr"
    QString lastschriftArt; // CORE, COR1 or B2B (debits only)
    QString sequenzTyp; // FRST, RCUR, OOFF or FNAL (debits only)
    SepaEinstellungen einstellungen;
    // The user answered "Ja" to the question about IBANs with wrong check digits.
    bool pruefzifferFehlerBestaetigt = false;
};

struct SepaErgebnis {
    enum class Status {
        Geschrieben,
        KeineTransaktionen, // nothing selected, or a run without rows: no file
        Unvollstaendig, // data that cannot form a valid file: no file, `betroffene` names them
        Rueckfrage, // IBANs with wrong check digits: ask `meldung` ("Nein" preselected),
                    // and on "Ja" call again with pruefzifferFehlerBestaetigt
        Fehler // the file could not be written; logged
    };

    Status status = Status::Fehler;
    QString datei; // full path of the file
    int anzahl = 0; // transactions in the file
    core::Betrag summe; // their sum
    QStringList betroffene; // one line per member (or account) concerned
    QString meldung; // German text for the window; "" when written

    bool geschrieben() const { return status == Status::Geschrieben; }
};

// One transaction as it goes into the file; names and texts already converted for the bank.
struct SepaPosten {
    QString endToEndId;
    core::Betrag betrag;
    QString mandatsId;
    QDate unterschrieben;
    QString bic; // "" when the member has none
    QString name;
    QString iban;
    QString zweck;
    QString mangel; // what the member's data lacks beyond the file's own rules, "" if nothing
};

// Where the transactions come from. `posten(index, mitTexten)` gives the transaction of input row
// `index` (0-based), or none when the row is not part of the file; it is asked twice per row,
// first to check the whole file before anything is written (without `mitTexten`, when name and
// remittance text may stay empty), then to write. `bezeichnung(index)` names the row's member in
// messages.
struct SepaQuelle {
    int zeilen = 0;
    std::function<std::optional<SepaPosten>(int index, bool mitTexten)> posten;
    std::function<QString(int index)> bezeichnung;
};

// Checks every transaction, asks about wrong IBAN check digits, then writes the file of
// `auftrag` (collection or execution date `termin`). Throws std::runtime_error when the file
// cannot be written; all other outcomes are in the result.
SepaErgebnis SepaDateiErzeugen(
    const SepaAuftrag& auftrag, const QDate& termin, const SepaQuelle& quelle, const QDateTime& jetzt);

// A writer's failure: logged through `verbindung` with the writers' description and
// `funktionsname`, and returned as the result.
SepaErgebnis SepaFehlschlag(data::Verbindung& verbindung, const QString& anwender, const QString& funktionsname,
    const SepaAuftrag& auftrag, const std::exception& fehler);

// Position or running number as four digits ("0004").
QString SepaLaufnummer(int nummer);
// The mandate reference, or `nummer` when there is none; a numeric one gets leading zeros to
// five digits ("42" -> "00042"), any other text stays as it is.
QString SepaMandatsReferenz(const QString& mandatsId, int nummer);

} // namespace korvella::payments
