/*
 * Keeps the payment file of a run as it was handed to the bank in table DTA_ArchivDatei, reads it
 * back and writes it out again unchanged. SepaArchivieren and SepaArchivLesen are plain INSERT and
 * SELECT calls on the caller's connection. SepaOriginalAusgeben reads through SepaArchivLesen,
 * reduces the stored name to a bare file name, compares the content's SHA-256 with the stored hash
 * and only then writes the file. It reports every outcome as a SepaErgebnis instead of throwing.
 */
#include "SepaArchiv.h"

#include "core/Logbuch.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace korvella::payments {

void SepaArchivieren(
    data::Verbindung& verbindung, const SepaArchivDatei& datei, const QString& anwender, const QDateTime& jetzt)
{
    // All fields are bound as parameters; Groesse is taken from the content itself, so it always
    // matches the bytes stored.
    verbindung.Ausfuehren(
        QStringLiteral("INSERT INTO DTA_ArchivDatei (DTAIndex, DateiName, Nachricht, Inhalt, Groesse, "
                       "SHA256, DatumAnlage, Anwender) VALUES (:lauf, :name, :nachricht, :inhalt, "
                       ":groesse, :sha, :jetzt, :anwender)"),
        {{QStringLiteral("lauf"), datei.dtaIndex}, {QStringLiteral("name"), datei.dateiName},
            {QStringLiteral("nachricht"), datei.nachricht}, {QStringLiteral("inhalt"), datei.inhalt},
            {QStringLiteral("groesse"), static_cast<qint64>(datei.inhalt.size())},
            {QStringLiteral("sha"), datei.sha256}, {QStringLiteral("jetzt"), jetzt},
            {QStringLiteral("anwender"), anwender}});
}

std::optional<SepaArchivDatei> SepaArchivLesen(data::Verbindung& verbindung, qint64 dtaIndex)
{
    // The columns are read by position, so their order here fixes the indices used below.
    const data::Ergebnis e = verbindung.Abfragen(QStringLiteral("SELECT DateiName, Nachricht, Inhalt, SHA256 FROM "
                                                                "DTA_ArchivDatei WHERE DTAIndex = :lauf"),
        {{QStringLiteral("lauf"), dtaIndex}});
    // When several rows exist for a run, only the first one returned is used.
    if (e.zeilen.empty())
        return std::nullopt;
    const auto& z = e.zeilen.front();
    SepaArchivDatei d;
    d.dtaIndex = dtaIndex;
    d.dateiName = z[0].alsText();
    d.nachricht = z[1].alsText();
    // The content is read as raw bytes, so its hash can be checked against what was archived.
    d.inhalt = z[2].alsBytes();
    d.sha256 = z[3].alsText();
    return d;
}

SepaErgebnis SepaOriginalAusgeben(
    data::Verbindung& verbindung, const QString& anwender, qint64 dtaIndex, const QString& ordner)
{
    SepaErgebnis e;
    try {
        const std::optional<SepaArchivDatei> d = SepaArchivLesen(verbindung, dtaIndex);
        if (!d) {
            e.status = SepaErgebnis::Status::KeineTransaktionen;
            e.meldung = QStringLiteral("Zum Lauf %1 ist keine Originaldatei archiviert.").arg(dtaIndex);
            return e;
        }
        // A stored name is outside input to the file system: only its last part is used.
        const QString name = QFileInfo(d->dateiName).fileName();
        // A name such as "dir/" leaves nothing after the last separator; these cases throw and end
        // in the catch below as Fehler.
        if (name.isEmpty() || name == u"." || name == u"..")
            throw std::runtime_error("Die archivierte Datei hat keinen gültigen Namen.");
        // The file lands in the chosen folder under the archived name and replaces any file
        // already there.
        e.datei = QDir(ordner).filePath(name);
        // Compared case-insensitively, so stored hex in either case matches the lower-case hex
        // computed here.
        const QString sha
            = QString::fromLatin1(QCryptographicHash::hash(d->inhalt, QCryptographicHash::Sha256).toHex());
        if (sha.compare(d->sha256, Qt::CaseInsensitive) != 0)
            throw std::runtime_error(
                QStringLiteral("Die archivierte Datei des Laufs %1 stimmt nicht mit ihrer Prüfsumme überein.")
                    .arg(dtaIndex)
                    .toStdString());
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any earlier file intact; a short write counts as a failure.
        QSaveFile f(e.datei);
        if (!f.open(QIODevice::WriteOnly) || f.write(d->inhalt) != d->inhalt.size() || !f.commit())
            throw std::runtime_error(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                                         .arg(e.datei, f.errorString())
                                         .toStdString());
        e.status = SepaErgebnis::Status::Geschrieben;
        // The hash is the one computed from the bytes just written, which has matched the stored
        // one.
        e.pruefsumme = sha;
        return e;
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(verbindung, f, QStringLiteral("Fehler bei Ausgabe der archivierten SEPA-Datei"),
            QStringLiteral("SepaOriginalAusgeben"), anwender);
        e.status = SepaErgebnis::Status::Fehler;
        e.meldung
            = QStringLiteral("Die archivierte SEPA-Datei konnte nicht ausgegeben werden: %1").arg(core::FehlerText(f));
        return e;
    }
}

} // namespace korvella::payments
