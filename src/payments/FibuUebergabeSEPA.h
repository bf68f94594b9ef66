#pragma once

#include "SepaDatei.h"
#include "SepaDateiSchreiben.h"

#include "data/Datenquelle.h"

#include <QSet>

#include <functional>
#include <optional>
#include <vector>

namespace korvella::payments {

// Which members a contribution run collects: the selection of the contribution window
// (qryprmMitgliederStatistik_AP with status 10 to 30) and, of its rows, the ticked members.
struct BeitragslaufAuswahl {
    int firmenId = 0;
    bool abbuchung = false; // only members with a debit order; the run's kind becomes "A"
    QString jahr = QStringLiteral("*");
    QString monat = QStringLiteral("*");
    QString intervall = QStringLiteral("*"); // EinzugsID
    // The ticked members by number, so that a re-sorted list still sends exactly these; none:
    // every member of the selection (the scheduled run).
    std::optional<QSet<qint64>> mitglieder;
};

// One member of the selection as the contribution window lists it and the run stages it.
struct FaelligesMitglied {
    SepaMitglied m; // what the file takes; m.ausgewaehlt: ticked
    int position = 0; // 1-based in the query's order
    QString konto;
    QString blz;
    QString bankname;
    QString verw1;
    QString verw2;
    QDate faellig; // NaechsteFaelligkeit
    QDate auftragsDatum;
    QString anrede;
    QString name;
    QString vorname;
    QString plz;
    QString ort;
    int status = 0; // Verarbeitungsstatus
};

// The rows of qryprmMitgliederStatistik_AP for the selection (status 10 to 30), in the query's
// order; a row is ausgewaehlt when its member is among `auswahl.mitglieder` (or there is no list).
std::vector<FaelligesMitglied> FaelligeMitgliederLesen(
    data::Verbindung& verbindung, const BeitragslaufAuswahl& auswahl);

struct BeitragslaufAuftrag {
    SepaAuftrag sepa; // the SEPA window's fields; sepa.ausfuehrungstermin is the collection date
    BeitragslaufAuswahl auswahl;
    QString bankname; // of the collecting account, archived with the run
    bool testlauf = false; // write the file, keep no change in the database
    QString anwender;
    QDateTime jetzt;
    // Runs after everything is staged, archived and booked, just before the commit.
    std::function<void()> vorDemFestschreiben;
};

struct BeitragslaufErgebnis {
    enum class Status {
        Erstellt, // file written; booked, or rolled back as a test run
        KeineDaten, // the selection has no member: nothing written, no number drawn
        KeineAuswahl, // no ticked member among the rows: nothing done
        Unvollstaendig, // the writer refuses members or the order (logged): no number drawn
        Rueckfrage, // IBANs with wrong check digits: ask `meldung`, repeat with the confirmation
        Fehler // anything failed: everything rolled back, no file, reason in Logbuch
    };

    Status status = Status::Fehler;
    qint64 dtaIndex = 0; // the run number drawn (0 when none)
    int anzahl = 0;
    core::Betrag summe; // the file's sum
    QString datei;
    QString sha256;
    QStringList betroffene;
    QString meldung; // German text for the window

    bool erstellt() const { return status == Status::Erstellt; }
};

inline const QString BeitragslaufKeineDaten
    = QStringLiteral("Bitte Datenbank überprüfen, es wurde ein Fehler festgestellt!");
inline const QString BeitragslaufFehlgeschlagen = QStringLiteral("Datei konnte nicht erstellt werden!");

// A new contribution run: reads the selection, checks the file, draws the run number (key
// "DTA", used up even by a test run or a failure), then in one database transaction stages one
// tblDaten row per ticked member (TransaktionsID and EndToEndId: the member's 1-based position
// in the query's order), adds the DTA_Archiv row, writes the file, stores its exact bytes and
// SHA-256 in DTA_ArchivDatei, books the members (NaechsteFaelligkeitSchreiben) and commits; a
// test run rolls back and keeps the file. Any failure rolls everything back, removes the file
// and logs the reason ("Fehler bei Übergabe der Fibu (SEPA)", FibuUebergabeSEPA).
BeitragslaufErgebnis FibuUebergabeSEPA(const data::Datenquelle& quelle, const BeitragslaufAuftrag& auftrag);

} // namespace korvella::payments
