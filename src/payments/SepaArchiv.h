#pragma once

#include "SepaDatei.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace korvella::payments {

// The payment file of a run exactly as it was handed to the bank (table DTA_ArchivDatei).
struct SepaArchivDatei {
    qint64 dtaIndex = 0;
    QString dateiName; // file name only, e.g. SEPA-LST.XML
    QString nachricht; // message version, e.g. pain.008.001.08
    QByteArray inhalt;
    QString sha256; // hex
};

// Stores the file of run `datei.dtaIndex` inside the caller's transaction.
void SepaArchivieren(
    data::Verbindung& verbindung, const SepaArchivDatei& datei, const QString& anwender, const QDateTime& jetzt);

// The archived file of a run, none for a run archived without one.
std::optional<SepaArchivDatei> SepaArchivLesen(data::Verbindung& verbindung, qint64 dtaIndex);

// Writes the archived original of run `dtaIndex` into `ordner` under its own name, byte for byte,
// after checking it against its stored SHA-256. KeineTransaktionen when the run has no archived
// file; Fehler (logged) when the check fails or the file cannot be written. Changes no data.
SepaErgebnis SepaOriginalAusgeben(
    data::Verbindung& verbindung, const QString& anwender, qint64 dtaIndex, const QString& ordner);

} // namespace korvella::payments
