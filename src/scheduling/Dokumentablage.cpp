/*
 * Keeps files as rows of MSysDokumentenmanagement, with the bytes in the blob column. AddBinFile
 * checks the file, reads its version data, inserts the metadata row, streams the bytes in with
 * BlobSchreiber and compares the stored length before committing. RestoreBinFile streams the bytes
 * back out through BlobLeser into a QSaveFile, then re-reads the result to verify it. AddAllFiles
 * and DokumenteExtrahieren run those functions per file and pass each failure to a callback
 * instead of stopping. Each function opens its own Verbindung from umgebung.quelle.
 */
#include "Dokumentablage.h"

#include "DokumentVersion.h"

#include "data/Blobstrom.h"
#include "data/DbFehler.h"
#include "data/Recordset.h"
#include "data/Verbindung.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace korvella::scheduling {
namespace {

const QString Tabelle = QStringLiteral("MSysDokumentenmanagement");

QString ordnerMitTrenner(const QString& ordner)
{
    return ordner.endsWith(u'/') ? ordner : ordner + u'/';
}

// Size and SHA-256 of a file, read in pieces.
std::pair<qint64, QByteArray> pruefsumme(const QString& pfad)
{
    // Returns size -1 and an empty hash when the file cannot be opened or a read fails. An empty
    // read ends the loop both at the end and on an error, so the error state afterwards decides
    // which it was.
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {-1, {}};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 n = 0;
    for (;;) {
        const QByteArray teil = f.read(data::BlobTeilgroesse);
        if (teil.isEmpty())
            break;
        hash.addData(teil);
        n += teil.size();
    }
    if (f.error() != QFileDevice::NoError)
        return {-1, {}};
    return {n, hash.result()};
}

QString text(const data::Wert& w)
{
    return w.istNull() ? QString() : w.alsText();
}

// "Bericht.pdf" -> "Bericht (2).pdf", ".profil" -> ".profil (2)".
QString nummeriert(const QString& name, int nummer)
{
    // Searching from position 1 keeps a leading dot from counting as the extension. The first dot
    // after the start splits the name, so "archiv.tar.gz" becomes "archiv (2).tar.gz".
    const qsizetype punkt = name.indexOf(u'.', 1);
    const QString zusatz = QStringLiteral(" (%1)").arg(nummer);
    if (punkt < 0)
        return name + zusatz;
    return name.left(punkt) + zusatz + name.mid(punkt);
}

} // namespace

std::vector<Dokumententyp> DokumenteTypenLesen(const DokumentUmgebung& umgebung)
{
    data::Verbindung v(umgebung.quelle);
    const data::Ergebnis e = v.Abfragen(
        QStringLiteral("SELECT DokumententypID, Dokumententyp FROM Dokumententypen ORDER BY DokumententypID ASC"));
    std::vector<Dokumententyp> typen;
    // Columns are read by position, so the column order in the SELECT must stay as it is.
    for (const auto& z : e.zeilen)
        typen.push_back({z[0].alsGanzzahl(), text(z[1])});
    return typen;
}

std::vector<Dokumentzeile> DokumenteLesen(const DokumentUmgebung& umgebung)
{
    data::Verbindung v(umgebung.quelle);
    // The columns of the list only: the stored bytes stay where they are.
    const data::Ergebnis e = v.Abfragen(
        QStringLiteral("SELECT ID, Key, keyID, FileName, FilePath, FileVersion, FileType, FileSize, Bemerkungen, "
                       "DatumAnlage, Anwender FROM MSysDokumentenmanagement WHERE SystemJN = 0 ORDER BY ID"));
    std::vector<Dokumentzeile> zeilen;
    zeilen.reserve(e.zeilen.size());
    for (const auto& z : e.zeilen) {
        Dokumentzeile d;
        d.ID = z[0].alsGanzzahl();
        d.Key = text(z[1]);
        d.keyID = text(z[2]);
        d.FileName = text(z[3]);
        d.FilePath = text(z[4]);
        d.FileVersion = text(z[5]);
        d.FileType = text(z[6]);
        // A null size gives 0, and a null date gives an invalid QDateTime.
        d.FileSize = z[7].istNull() ? 0 : z[7].alsGanzzahl();
        d.Bemerkungen = text(z[8]);
        d.DatumAnlage = z[9].istNull() ? QDateTime() : z[9].alsDatumZeit();
        d.Anwender = text(z[10]);
        zeilen.push_back(std::move(d));
    }
    return zeilen;
}

qint64 AddBinFile(const DokumentUmgebung& umgebung, const QString& pfad, const Dokumentangaben& angaben)
{
    const QFileInfo info(pfad);
    if (!info.exists() || info.isDir())
        throw DokumentFehler(QStringLiteral("Datei ") + pfad + QStringLiteral("existiert nicht!"));
    const qint64 groesse = info.size();
    if (groesse == 0)
        throw DokumentFehler(QStringLiteral("Die Datei %1 ist leer (0 Byte) und wird nicht gespeichert.").arg(pfad));
    if (groesse > HoechsteDateigroesse)
        throw DokumentFehler(QStringLiteral("Die Datei %1 ist zu groß für die Dokumentenablage "
                                            "(höchstens 1.000.000.000 Byte).")
                                 .arg(pfad));
    // The file stays open until the end, so the bytes streamed later come from this handle. The
    // version is read separately, by path.
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        throw DokumentFehler(
            QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2").arg(pfad, datei.errorString()));
    const Dateiversion version = DateiversionLesen(pfad);

    data::Verbindung v(umgebung.quelle);
    // Every throw below comes before t.Commit(), so a rejected file never reaches the commit.
    data::Transaktion t(v, true);
    // The filter 1 = 0 matches no stored row, so the recordset is opened only for adding the new
    // one.
    auto rs = data::Recordset::Tabelle(v, Tabelle, data::Recordset::Modus::Aenderbar, QStringLiteral("1 = 0"));
    rs.AddNew();
    rs.SetzeFeld(QStringLiteral("FileName"), info.fileName());
    rs.SetzeFeld(QStringLiteral("FilePath"), ordnerMitTrenner(info.absolutePath()));
    rs.SetzeFeld(QStringLiteral("Key"), angaben.Key);
    // An empty keyID is stored as NULL, not as an empty string.
    rs.SetzeFeld(QStringLiteral("keyID"), angaben.keyID.isEmpty() ? data::Wert() : data::Wert(angaben.keyID));
    rs.SetzeFeld(QStringLiteral("FileType"), version.FileType);
    rs.SetzeFeld(QStringLiteral("FileVersion"), version.FileVersion);
    // The size the column is prepared for below; checked against what it holds before the commit,
    // since changing the row after its bytes are in would make the engine rebuild it in memory.
    rs.SetzeFeld(QStringLiteral("FileSize"), groesse);
    rs.SetzeFeld(QStringLiteral("Bemerkungen"), angaben.Bemerkungen.left(BemerkungenLaenge));
    const QDateTime jetzt = QDateTime::currentDateTime();
    // Drops the milliseconds: 12:00:05.734 is stored as 12:00:05.000.
    rs.SetzeFeld(QStringLiteral("DatumAnlage"), jetzt.addMSecs(-jetzt.time().msec()));
    rs.SetzeFeld(QStringLiteral("SystemJN"), false);
    rs.SetzeFeld(QStringLiteral("Anwender"), umgebung.anwender);
    rs.Update();
    // The ID is read back after Update from the recordset's first row. Since no stored row was
    // loaded, that row is the added one.
    rs.MoveFirst();
    const qint64 id = rs.Feld(QStringLiteral("ID")).alsGanzzahl();
    rs.Close();

    // The bytes go in pieces; only one piece is held at a time.
    data::BlobSchreiber schreiber(v, Tabelle, QStringLiteral("blob"), QStringLiteral("ID"), id, groesse);
    qint64 gelesen = 0;
    while (gelesen < groesse) {
        // Each read asks for at most one piece, and never for more than what remains of the size
        // measured before opening.
        const QByteArray teil = datei.read(std::min(data::BlobTeilgroesse, groesse - gelesen));
        if (teil.isEmpty())
            break;
        schreiber.schreiben(teil);
        gelesen += teil.size();
    }
    // A short total means the file shrank, and a further byte past groesse means it grew. Either
    // way the row is not committed.
    if (gelesen != groesse || !datei.read(1).isEmpty())
        throw DokumentFehler(
            QStringLiteral("Die Datei %1 hat sich beim Lesen verändert und wird nicht gespeichert.").arg(pfad));
    schreiber.abschliessen();
    // FileSize: what the column holds after writing, as the engine counts it.
    if (data::BlobLeser(v, Tabelle, QStringLiteral("blob"), QStringLiteral("ID"), id).groesse() != groesse)
        throw DokumentFehler(QStringLiteral("Die Datei %1 wurde nicht vollständig gespeichert.").arg(pfad));
    t.Commit();
    return id;
}

int AddAllFiles(const DokumentUmgebung& umgebung, const QString& ordner, const Dokumentangaben& angaben,
    const std::function<void(const QString&)>& fehler)
{
    const QDir dir(ordner);
    // An empty ordner is refused explicitly because a QDir with an empty path refers to the
    // current directory.
    if (ordner.isEmpty() || !dir.exists()) {
        fehler(QStringLiteral("Verzeichnis ") + ordner + QStringLiteral(" existiert nicht!"));
        return 0;
    }
    int gespeichert = 0;
    // The folder's own order; sub-folders are not entered.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted)) {
        try {
            AddBinFile(umgebung, dir.filePath(name), angaben);
            ++gespeichert;
        } catch (const data::DbFehler& e) {
            fehler(e.text());
        } catch (const std::exception& e) {
            fehler(QString::fromStdString(e.what()));
        }
    }
    return gespeichert;
}

QString BlosserDateiname(const QString& gespeichert, qint64 id)
{
    // lastIndexOf gives -1 when a separator is missing, so the max plus one starts at 0 and keeps
    // the whole name. Both "C:\Akten\b.pdf" and "../b.pdf" give "b.pdf".
    QString name = gespeichert.mid(std::max(gespeichert.lastIndexOf(u'/'), gespeichert.lastIndexOf(u'\\')) + 1);
    for (QChar& c : name)
        if (c.category() == QChar::Other_Control)
            c = u'_';
    name = name.trimmed();
    // Only ".", "..", or nothing left after trimming falls back to the generated name: for ID 7,
    // ".." gives "Dokument_7".
    if (name.isEmpty() || name == u"." || name == u"..")
        return QStringLiteral("Dokument_%1").arg(id);
    return name;
}

Extraktion RestoreBinFile(const DokumentUmgebung& umgebung, const Dokumentzeile& dokument, const QString& ordner,
    bool ueberschreiben, const QString& zielname)
{
    const QString verzeichnis = ordnerMitTrenner(ordner);
    if (!QFileInfo(verzeichnis).isDir())
        throw DokumentFehler(QStringLiteral("Verzeichnis ") + verzeichnis + QStringLiteral(" existiert nicht!"));
    const QString name = BlosserDateiname(zielname.isEmpty() ? dokument.FileName : zielname, dokument.ID);
    const QString pfad = verzeichnis + name;
    const QFileInfo ziel(pfad);
    // With ueberschreiben, a regular file is replaced, but a link or folder is refused either way.
    // A dangling link makes exists() false but isSymLink() true, so it is refused as well.
    if (ziel.exists() && !ueberschreiben)
        throw DokumentFehler(QStringLiteral("Datei ") + name + QStringLiteral(" existiert bereits!"));
    // A link at that name would carry the bytes to wherever it points.
    if (ziel.isSymLink() || ziel.isDir())
        throw DokumentFehler(
            QStringLiteral("%1 ist eine Verknüpfung oder ein Ordner und wird nicht überschrieben.").arg(pfad));

    data::Verbindung v(umgebung.quelle);
    std::unique_ptr<data::BlobLeser> leser;
    try {
        leser
            = std::make_unique<data::BlobLeser>(v, Tabelle, QStringLiteral("blob"), QStringLiteral("ID"), dokument.ID);
    } catch (const data::DbFehler& e) {
        // Only the missing-row error is turned into the store's own text; any other DbFehler is
        // rethrown unchanged.
        if (e.nummer() != data::fehlernr::KeinAktuellerDatensatz)
            throw;
        throw DokumentFehler(QStringLiteral("Das Binär-File ") + dokument.FileName
            + QStringLiteral(" existiert nicht in der Tabelle 'tblBinary!'"));
    }
    // Written beside the target and renamed over it at the end: whole or not at all, and of
    // exactly the stored length whatever the file it replaces.
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly))
        throw DokumentFehler(
            QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(pfad, datei.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    Extraktion ergebnis;
    ergebnis.ID = dokument.ID;
    ergebnis.pfad = pfad;
    while (!leser->amEnde()) {
        const QByteArray teil = leser->lesen();
        // The hash is built from exactly the bytes handed to write, so it describes the stored
        // content rather than what reached the disk.
        hash.addData(teil);
        if (datei.write(teil) != teil.size())
            throw DokumentFehler(
                QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(pfad, datei.errorString()));
        ergebnis.groesse += teil.size();
    }
    // Until commit the target is untouched. A throw before this point leaves any old file in place
    // and discards the temporary one.
    if (!datei.commit())
        throw DokumentFehler(
            QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2").arg(pfad, datei.errorString()));
    ergebnis.sha256 = hash.result();
    // Reading the file back from disk checks what actually landed there. A failed read gives -1
    // and never matches.
    const auto [groesse, summe] = pruefsumme(pfad);
    ergebnis.geprueft = groesse == ergebnis.groesse && summe == ergebnis.sha256;
    return ergebnis;
}

std::vector<Extraktion> DokumenteExtrahieren(const DokumentUmgebung& umgebung,
    const std::vector<Dokumentzeile>& dokumente, const QString& ordner,
    const std::function<void(const QString&)>& fehler)
{
    const QString verzeichnis = ordnerMitTrenner(ordner);
    std::vector<Extraktion> geschrieben;
    QSet<QString> vergeben;
    for (const Dokumentzeile& d : dokumente) {
        const QString gespeichert = BlosserDateiname(d.FileName, d.ID);
        QString name = gespeichert;
        // Tries the stored name, then "name (2)", "name (3)" and so on, until one is neither taken
        // in this run nor a link or folder on disk. An existing regular file of that name is
        // overwritten.
        for (int nummer = 2;; ++nummer) {
            const QFileInfo info(verzeichnis + name);
            if (!vergeben.contains(name) && !info.isSymLink() && !info.isDir())
                break;
            name = nummeriert(gespeichert, nummer);
        }
        try {
            Extraktion e = RestoreBinFile(umgebung, d, verzeichnis, true, name);
            // A name is marked taken only after a successful write, so a later document may reuse
            // the name of one that failed.
            vergeben.insert(name);
            // Written files that fail the check stay on disk, but they are reported through fehler
            // instead of returned.
            if (e.geprueft)
                geschrieben.push_back(std::move(e));
            else
                fehler(QStringLiteral("Die Datei %1 weicht nach dem Schreiben von der gespeicherten ab.").arg(e.pfad));
        } catch (const data::DbFehler& e) {
            fehler(e.text());
        } catch (const std::exception& e) {
            fehler(QString::fromStdString(e.what()));
        }
    }
    return geschrieben;
}

void DokumentLoeschen(const DokumentUmgebung& umgebung, qint64 id)
{
    data::Verbindung v(umgebung.quelle);
    if (v.Ausfuehren(
            QStringLiteral("DELETE FROM MSysDokumentenmanagement WHERE ID = :id"), {{QStringLiteral("id"), id}})
        == 0)
        throw DokumentFehler(
            QStringLiteral("Das Binär-File %1 existiert nicht in der Tabelle 'Dokumentenmanagement!'").arg(id));
}

bool BemerkungSetzen(const DokumentUmgebung& umgebung, qint64 id, const QString& bemerkung)
{
    data::Verbindung v(umgebung.quelle);
    return v.Ausfuehren(QStringLiteral("UPDATE MSysDokumentenmanagement SET Bemerkungen = :text WHERE ID = :id"),
               {{QStringLiteral("text"), bemerkung.left(BemerkungenLaenge)}, {QStringLiteral("id"), id}})
        > 0;
}

} // namespace korvella::scheduling
