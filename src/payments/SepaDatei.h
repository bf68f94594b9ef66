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
        Fehler, // the file could not be written; logged
        Bereit // checked by SepaDateiPruefen: the file can be written
    };

    Status status = Status::Fehler;
    QString datei; // full path of the file
    int anzahl = 0; // transactions in the file
    core::Betrag summe; // their sum
    QStringList betroffene; // one line per member (or account) concerned
    QString meldung; // German text for the window; "" when written
    QString pruefsumme; // SHA-256 of the written file, hex, when it is archived (a new run)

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
    qint64 mitglied = 0; // the member's number, for messages
};

// Where the transactions come from. `durchlaufen(mitTexten, posten)` hands every transaction of
// the file to `posten`, in file order. It is run twice: first to check the whole file before
// anything is written (without `mitTexten`, when the remittance text may stay empty), then to
// write. The name is needed by the check as well. A source may read its rows anew on each run,
// so that no run of the file holds all of them.
struct SepaQuelle {
    using Empfaenger = std::function<void(const SepaPosten&)>;
    std::function<void(bool mitTexten, const Empfaenger& posten)> durchlaufen;
};

// Called with the complete file's bytes and their SHA-256 (hex) after the last byte is written
// and before the file takes its name; an exception leaves no file behind.
using SepaVorAbschluss = std::function<void(const QByteArray& inhalt, const QString& sha256)>;

// Checks every transaction of `quelle` for `auftrag` with collection or execution date
// `termin`: KeineTransaktionen, Unvollstaendig, Rueckfrage (unless confirmed), or Bereit with
// count and sum.
SepaErgebnis SepaDateiPruefen(const SepaAuftrag& auftrag, const QDate& termin, const SepaQuelle& quelle);

// Checks as SepaDateiPruefen, then writes the file of `auftrag`. Throws std::runtime_error when
// the file cannot be written (or `vorAbschluss` throws); all other outcomes are in the result.
SepaErgebnis SepaDateiErzeugen(const SepaAuftrag& auftrag, const QDate& termin, const SepaQuelle& quelle,
    const QDateTime& jetzt, const SepaVorAbschluss& vorAbschluss = {});

// A writer's failure: logged through `verbindung` with the writers' description and
// `funktionsname`, and returned as the result.
SepaErgebnis SepaFehlschlag(data::Verbindung& verbindung, const QString& anwender, const QString& funktionsname,
    const SepaAuftrag& auftrag, const std::exception& fehler);

// The collection date a local instrument allows at the earliest, from `heute`: CORE 6 days
// on, COR1 2, B2B 1 (credit transfers, without one: 1), a Saturday or Sunday moved to Monday.
QDate SepaTerminVorschlag(const QString& lastschriftArt, const QDate& heute);

// Position or running number as four digits ("0004").
QString SepaLaufnummer(int nummer);
// The mandate reference, or `nummer` when there is none; a numeric one gets leading zeros to
// five digits ("42" -> "00042"), any other text stays as it is.
QString SepaMandatsReferenz(const QString& mandatsId, int nummer);

} // namespace korvella::payments
