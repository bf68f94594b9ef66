/*
 * Builds a new data root and seeds its database. DatenbestandAnlegen holds the root's lock,
 * creates the missing folders, copies the default letter templates and writes a fresh database key
 * into korvella.ini when there is no ini yet. It then creates the database under a temporary name
 * in DB/, lays out its schema, fills it through GrunddatenSchreiben inside one transaction and
 * renames it onto the final path. Any failure removes the temporary file and every folder this
 * call created; folders that existed before stay.
 */
#include "Datenbestand.h"

#include "Bankleitzahlen.h"
#include "core/Kennwort.h"
#include "core/Ordnersperre.h"
#include "core/Ressourcenorte.h"
#include "data/DbFehler.h"
#include "data/Schema.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <stdexcept>

namespace korvella::admin {
namespace {

// The seed user, also passed on as the user recorded for the bank codes and the example data.
const QString Systemanwender = QStringLiteral("Administrator");

[[noreturn]] void abbrechen(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

// The default letter templates; templates the office has already adapted stay as they are.
void VorlagenKopieren(const core::Programmordner& ordner)
{
    const QDir mitgeliefert(core::MitgelieferterOrdner(QStringLiteral("schriftverkehr")));
    for (const QString& name : mitgeliefert.entryList(QDir::Files)) {
        const QString ziel = QDir(ordner.schriftverkehrOrdner()).filePath(name);
        // An existing file is skipped, so a template the office has changed is never overwritten.
        if (QFile::exists(ziel))
            continue;
        if (!QFile::copy(mitgeliefert.filePath(name), ziel))
            abbrechen(QStringLiteral("Die Vorlage %1 kann nicht angelegt werden.").arg(ziel));
        QFile::setPermissions(ziel, QFile::ReadOwner | QFile::WriteOwner);
    }
}

} // namespace

void GrunddatenSchreiben(data::Verbindung& v, const InitOptionen& optionen)
{
    v.Ausfuehren(
        QStringLiteral("INSERT INTO Anwender (Anwender, Passwort, AdminRechte, DatumAnlage, AenderungsAnwender) "
                       "VALUES (:name, :hash, 1, :heute, :name)"),
        {{QStringLiteral("name"), Systemanwender},
            {QStringLiteral("hash"), core::KennwortHashBilden(optionen.adminKennwort)},
            {QStringLiteral("heute"), QDate::currentDate()}});
    // An empty blzDatei means searching for the installed Bundesbank file; when that finds none
    // either, init stops before any bank code is read.
    const QString blz = optionen.blzDatei.isEmpty() ? BundesbankDateiFinden() : optionen.blzDatei;
    if (blz.isEmpty())
        abbrechen(QStringLiteral("Keine Bankleitzahlendatei gefunden (Paket ktoblzcheck installieren)."));
    BankleitzahlenEinlesen(v, blz, Systemanwender);
    if (optionen.demo) {
        // Demo without a filler stops here, after the bank codes but before any example row.
        if (!optionen.beispieldaten)
            abbrechen(QStringLiteral("Beispieldaten kann nur korvella-admin anlegen."));
        optionen.beispieldaten(v, optionen.mitglieder, Systemanwender);
    }
}

void DatenbestandAnlegen(const core::Programmordner& ordner, const InitOptionen& optionen)
{
    // A second init (or a move, link or backup) on the same root waits its turn instead of
    // removing the folders this one is filling.
    const core::Ordnersperre sperre(ordner);
    const QString ziel = ordner.datenbankPfad();
    if (QFile::exists(ziel) && !optionen.ueberschreiben)
        abbrechen(QStringLiteral("Im Programmordner %1 gibt es bereits eine Datenbank (mit --force ersetzen).")
                      .arg(ordner.wurzel()));

    QStringList angelegt;
    // An existing folder is neither touched nor recorded. A new one becomes owner-only and goes to
    // the front of angelegt, so cleanup removes subfolders before the root. For a new root R:
    // angelegt ends as [R/Datenaustausch, …, R/DB, R].
    const auto ordnerAnlegen = [&](const QString& pfad) {
        if (QDir(pfad).exists())
            return;
        if (!QDir().mkpath(pfad))
            abbrechen(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(pfad));
        QFile::setPermissions(pfad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        angelegt.prepend(pfad);
    };
    // Stays empty until the temporary file exists, so cleanup deletes a database file only once
    // one was made.
    QString neu;
    try {
        ordnerAnlegen(ordner.wurzel());
        for (const char* unter : {"DB", "Backup", "Schriftverkehr", "Hilfe", "Datenaustausch"})
            ordnerAnlegen(ordner.pfad(QString::fromLatin1(unter)));
        VorlagenKopieren(ordner);

        core::Installationseinstellungen einstellungen(ordner);
        // A new root gets a key of its own; an existing one keeps the key its settings name.
        if (!QFile::exists(ordner.iniPfad()))
            einstellungen.setzeWert(QStringLiteral("Datenbank/Kennwort"), core::NeuesDatenbankKennwort());

        // A name of its own beside the final one (mode 0600 from the start); the engine fills
        // the empty file as a new database.
        {
            QTemporaryFile platz(QDir(ordner.pfad(QStringLiteral("DB"))).filePath(QStringLiteral(".Daten.db.XXXXXX")));
            // The file must outlive this object, because the engine opens it by name and it is
            // renamed into place later.
            platz.setAutoRemove(false);
            if (!platz.open())
                abbrechen(QStringLiteral("Die Datenbank kann nicht in %1 angelegt werden.")
                              .arg(ordner.pfad(QStringLiteral("DB"))));
            neu = platz.fileName();
        }
        {
            // The connection lives in its own block, so it is closed before the file gets its mode
            // and is moved.
            data::Verbindung v(data::Datenquelle::eingebettet(neu, einstellungen.datenbankKennwort()),
                data::Verbindung::Modus::Anlegen);
            data::schema::Anlegen(v, optionen.schemaVersion);
            data::Transaktion t(v, true);
            GrunddatenSchreiben(v, optionen);
            t.Commit();
        }
        // Pooled connections are released before the new file is moved, and also before cleanup
        // deletes it.
        data::Verbindung::PoolLeeren();
        QFile::setPermissions(neu, QFile::ReadOwner | QFile::WriteOwner);
        // An existing target can only reach this point with ueberschreiben, because the check at
        // the start stops otherwise.
        if (QFile::exists(ziel) && !QFile::remove(ziel))
            abbrechen(QStringLiteral("Die vorhandene Datenbank %1 kann nicht ersetzt werden.").arg(ziel));
        if (!QFile::rename(neu, ziel))
            abbrechen(QStringLiteral("Die Datenbank kann nicht nach %1 geschrieben werden.").arg(ziel));
        // A root that existed before (an empty folder, a replaced data set) becomes private too.
        ordner.rechteSichern();
    } catch (const data::DbFehler& f) {
        // Database failures get a German message; every other exception, including those thrown by
        // abbrechen, is rethrown unchanged after the same cleanup.
        data::Verbindung::PoolLeeren();
        if (!neu.isEmpty())
            QFile::remove(neu);
        for (const QString& pfad : angelegt)
            QDir(pfad).removeRecursively();
        abbrechen(QStringLiteral("Die Datenbank konnte nicht angelegt werden: %1").arg(f.text()));
    } catch (...) {
        data::Verbindung::PoolLeeren();
        if (!neu.isEmpty())
            QFile::remove(neu);
        for (const QString& pfad : angelegt)
            QDir(pfad).removeRecursively();
        throw;
    }
}

} // namespace korvella::admin
