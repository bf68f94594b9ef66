#pragma once

#include "core/Programmordner.h"
#include "data/Datenquelle.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <stdexcept>

namespace korvella::admin {

inline const QString SicherungExklusivMeldung = QStringLiteral(
    "Die Datenbank ist exklusiv in Benutzung.\r\nBitte führen Sie diese Funktion nach Programmstart aus.");
inline const QString SicherungPfadMeldung
    = QStringLiteral("Die Datei konnte nicht kopiert werden.\r\nNetzwerkpfad konnte nicht ermittelt werden!");
inline const QString SicherungFehlerMeldung = QStringLiteral("Es trat ein Fehler bei der Datensicherung auf!\r\n");
inline const QString SicherungErfolgMeldung = QStringLiteral("Datensicherung erfolgreich durchgeführt!");
inline const QString SicherungKopiertMeldung
    = QStringLiteral("Datensicherung erfolgreich durchgeführt!\r\nDie Datenbank wurde in das Zielverzeichnis kopiert!");
inline const QString SicherungKopierenText = QStringLiteral("Daten in das Backup-Verzeichnis kopieren");
// Error-log entry of a failed backup.
inline const QString SicherungBeschreibung = QStringLiteral("Fehler bei der Datensicherung");
inline const QString SicherungFunktionsname = QStringLiteral("Datensicherung;");

// The steps of a backup, in their order; each is reported when it is done.
enum class Sicherungsschritt {
    Verdichtet, // the compacted, checked copy is complete beside the live database (server: the dump)
    Gesichert, // the copy is the backup in Backup/
    Ersetzt, // the live database is the compacted copy (embedded engine only)
    Gesendet, // the backup mail was handed over (only when one is sent)
    Kopiert, // the copy in the chosen folder is complete (only when one was chosen)
    Protokolliert, // the line in Backup/Backup.txt is written
};
QString SchrittName(Sicherungsschritt schritt);

struct Sicherungsauftrag {
    core::Programmordner ordner;
    data::Datenquelle quelle; // the database the installation works on
    QString anwender; // written into the log line
    QString ziel; // folder for a further copy; "" for none
    QDateTime zeitpunkt; // of the log line
};

// What the caller does between the steps.
struct Sicherungsbegleitung {
    // After each step; `datei` is the file the step wrote. On the embedded engine the steps
    // Verdichtet and Gesichert are reported while the backup holds the database alone: the
    // callback must not open a connection to it then (it would wait for the backup).
    std::function<void(Sicherungsschritt schritt, const QString& datei)> schritt;
    // The backup mail, after the backup was written and before the further copy. Reports its own
    // failures; empty: no mail.
    std::function<void(const QString& datei)> senden;
};

enum class Sicherungsfehlerart {
    InBenutzung, // the database is open elsewhere: nothing was changed
    Pfad, // the chosen folder does not exist
    Sonstiges,
};

// A failed backup: what the user is told, and the failure itself for the error log.
struct Sicherungsfehler : std::runtime_error {
    Sicherungsfehler(Sicherungsfehlerart art, const QString& text, int nummer);
    Sicherungsfehlerart art;
    QString text; // the failure in German
    int nummer; // error number for the error log
    // The message the window shows: one of the three texts above.
    QString meldung() const;
};

// The backup file of a data source: "Daten.db" (the encrypted file) or "Daten.dump" (a dump of
// the server database in the server's own archive format).
QString SicherungsDateiname(const data::Datenquelle& quelle);

// "Letzte Sicherung erfolgte am: <date> um: <time> durch den Anwender: <user>" and an empty line.
QString SicherungsprotokollZeile(const QString& anwender, const QDateTime& zeitpunkt);

// Backs up the installation's database into Backup/ and, with a `ziel`, into that folder too;
// appends the log line to Backup/Backup.txt. Holds the data root's lock meanwhile.
// Embedded engine: the file is compacted into Daten.tmp beside it by the engine's export with the
// database's own password; the copy is checked (integrity check, every table's rows) and on the
// disk before anything else changes. It then becomes Backup/Daten.db and replaces the live file,
// each by a rename, so that a crash at any moment leaves both complete. The live file is replaced
// only while no connection of any process is open on it; otherwise nothing changes and the
// failure is InBenutzung. Server: pg_dump writes Backup/Daten.dump (the password in a private
// password file, never on the command line). Throws Sicherungsfehler; the steps done stay done.
// Returns the backup file.
QString DatensicherungDurchfuehren(const Sicherungsauftrag& auftrag, const Sicherungsbegleitung& begleitung = {});

// Copies a file as a new file in the target's folder that then replaces the target (flushed to
// the disk first), so the target is always either the old or the new file. Throws
// std::runtime_error with a German message.
void DateiErsetzen(const QString& quelle, const QString& ziel);

} // namespace korvella::admin
