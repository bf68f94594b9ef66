#pragma once

#include "Ergebnis.h"
#include "Wert.h"
#include "Zeilenspeicher.h"

#include <QStringList>

#include <memory>

namespace korvella::data {

// A prepared statement that can be run many times with new values (used for bulk writes).
class Anweisung {
public:
    virtual ~Anweisung() = default;
    // Runs the statement; returns the affected row count.
    virtual qint64 ausfuehren(const Parameter& werte) = 0;
};

// Receives a result row by row, for results too large to hold (each row is handed over and
// then forgotten).
class ZeilenStrom {
public:
    virtual ~ZeilenStrom() = default;
    virtual void spalten(const QStringList& namen) = 0;
    virtual void zeile(const std::vector<Wert>& werte) = 0;
};

// One binary column of one row, written in pieces in order (Blobstrom.h). The column holds
// exactly the announced number of bytes once abschliessen() has run.
class BlobSchreibziel {
public:
    virtual ~BlobSchreibziel() = default;
    virtual void schreiben(QByteArrayView teil) = 0;
    virtual void abschliessen() = 0;
};

// One binary column of one row, read in pieces from any position.
class BlobLesequelle {
public:
    virtual ~BlobLesequelle() = default;
    virtual qint64 groesse() const = 0;
    // Reads `anzahl` bytes from position `ab` (from 0); fewer only at the end of the value.
    virtual QByteArray lesen(qint64 ab, qint64 anzahl) = 0;
};

// What a table's rows are identified by while a record set holds them: the engine's row
// address ("rowid" / "ctid"), carried as an opaque value.
using ZeilenId = Wert;

// One open connection of an engine. Only src/data/ sees this interface; callers use Verbindung
// and Recordset. Every method throws DbFehler on failure.
class BackendVerbindung {
public:
    virtual ~BackendVerbindung() = default;

    virtual Ergebnis abfragen(const QString& sql, const Parameter& werte) = 0;
    // The same rows into a record set's compact storage (columns set, rows appended).
    virtual void abfragen(const QString& sql, const Parameter& werte, Zeilenspeicher& ziel) = 0;
    // The same rows handed over one at a time while the engine reads them.
    virtual void abfragenZeilenweise(const QString& sql, const Parameter& werte, ZeilenStrom& ziel) = 0;
    virtual qint64 ausfuehren(const QString& sql, const Parameter& werte) = 0;
    // Runs a script of several statements without parameters (schema scripts).
    virtual void skriptAusfuehren(const QString& skript) = 0;
    virtual std::unique_ptr<Anweisung> vorbereiten(const QString& sql) = 0;

    virtual void beginnen(bool schreibsperre) = 0;
    virtual void festschreiben() = 0;
    virtual void zuruecksetzen() = 0;

    // Row-identity access for updatable record sets over a table.
    // Selects all columns plus the row id as the first result column.
    virtual void tabelleLesen(const QString& tabelle, const QString& bedingung, const Parameter& werte,
        const QString& sortierung, Zeilenspeicher& ziel)
        = 0;
    virtual std::vector<Wert> zeileLesen(const QString& tabelle, const ZeilenId& id) = 0;
    virtual ZeilenId zeileEinfuegen(const QString& tabelle, const QStringList& spalten, const std::vector<Wert>& werte)
        = 0;
    // Returns the row's id after the change (it may move on engines that version rows).
    virtual ZeilenId zeileAendern(
        const QString& tabelle, const ZeilenId& id, const QStringList& spalten, const std::vector<Wert>& werte)
        = 0;
    virtual void zeileLoeschen(const QString& tabelle, const ZeilenId& id) = 0;

    // Incremental binary column I/O: the row is found by its key column; names come from the
    // program, never from input. Writing prepares the column for `groesse` bytes.
    virtual std::unique_ptr<BlobSchreibziel> blobSchreiben(const QString& tabelle, const QString& spalte,
        const QString& schluesselSpalte, const Wert& schluessel, qint64 groesse)
        = 0;
    virtual std::unique_ptr<BlobLesequelle> blobLesen(
        const QString& tabelle, const QString& spalte, const QString& schluesselSpalte, const Wert& schluessel)
        = 0;

    // The database's own catalogue: table names and a table's column names, as stored.
    virtual QStringList tabellen() = 0;
    virtual QStringList spalten(const QString& tabelle) = 0;

    // True for the shared server engine; used only to pick a stored query's server text.
    virtual bool istServer() const = 0;
    virtual bool nurLesen() const = 0;
    virtual void setzeNurLesen(bool an) = 0;
};

} // namespace korvella::data
