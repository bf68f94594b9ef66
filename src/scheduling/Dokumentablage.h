#pragma once

#include "data/Datenquelle.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

namespace korvella::scheduling {

// What the document store works with: the database and the signed-in user.
struct DokumentUmgebung {
    data::Datenquelle quelle;
    QString anwender;
};

// A failure of the document store; what() is the German text the window shows.
class DokumentFehler : public std::runtime_error {
public:
    explicit DokumentFehler(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

// Type, key and remark an import stores with each file.
struct Dokumentangaben {
    QString Key;
    QString keyID;
    QString Bemerkungen;
};

// A stored document as the list shows it (the bytes stay in the database).
struct Dokumentzeile {
    qint64 ID = 0;
    QString Key;
    QString keyID;
    QString FileName;
    QString FilePath;
    QString FileVersion;
    QString FileType;
    qint64 FileSize = 0;
    QString Bemerkungen;
    QDateTime DatumAnlage;
    QString Anwender;
};

struct Dokumententyp {
    qint64 DokumententypID = 0;
    QString Dokumententyp;
};

// A document written out by RestoreBinFile: where, how many bytes, their SHA-256, and whether
// the file read back from the disk has exactly that size and hash.
struct Extraktion {
    qint64 ID = 0;
    QString pfad;
    qint64 groesse = 0;
    QByteArray sha256;
    bool geprueft = false;
};

// Longest remark and largest file the store takes (the engines' limit for one binary value).
inline constexpr int BemerkungenLaenge = 255;
inline constexpr qint64 HoechsteDateigroesse = 1000000000;

std::vector<Dokumententyp> DokumenteTypenLesen(const DokumentUmgebung& umgebung);
// The stored documents with SystemJN = No, by ID; the bytes are not read.
std::vector<Dokumentzeile> DokumenteLesen(const DokumentUmgebung& umgebung);

// Stores the file as a new row of MSysDokumentenmanagement, its bytes streamed into the
// database in pieces, all in one transaction. Returns the new ID. Throws DokumentFehler (or the
// database's DbFehler) with the text for the user: a missing file, an empty one (0 bytes), one
// too large, one that changed while it was read.
qint64 AddBinFile(const DokumentUmgebung& umgebung, const QString& pfad, const Dokumentangaben& angaben);
// AddBinFile for every file directly in the folder (not in sub-folders); each failure goes to
// `fehler` with its text and the next file follows. Returns how many were stored. A missing
// folder is one failure ("Verzeichnis ... existiert nicht!").
int AddAllFiles(const DokumentUmgebung& umgebung, const QString& ordner, const Dokumentangaben& angaben,
    const std::function<void(const QString&)>& fehler);

// The stored name reduced to a bare file name (the part after the last "/" or "\", control
// characters replaced); "Dokument_<ID>" when nothing usable is left. Stored data never chooses
// a folder.
QString BlosserDateiname(const QString& gespeichert, qint64 id);

// Writes the document's bytes into the folder under `zielname` (a bare name; "" for its stored
// name reduced by BlosserDateiname), replacing a file of that name only with `ueberschreiben`;
// the file appears whole or not at all. Throws DokumentFehler with the texts of the store.
Extraktion RestoreBinFile(const DokumentUmgebung& umgebung, const Dokumentzeile& dokument, const QString& ordner,
    bool ueberschreiben, const QString& zielname = {});

// Writes every document into the folder with overwrite on; documents whose name is already
// taken in this run (or names a link or a folder there) get "name (2).ext", "name (3).ext", ...
// so that none replaces another. Failures go to `fehler`; returns the documents that were
// written and verified by size and hash.
std::vector<Extraktion> DokumenteExtrahieren(const DokumentUmgebung& umgebung,
    const std::vector<Dokumentzeile>& dokumente, const QString& ordner,
    const std::function<void(const QString&)>& fehler);

// Deletes the row; "Das Binär-File <ID> existiert nicht in der Tabelle 'Dokumentenmanagement!'"
// when it is gone.
void DokumentLoeschen(const DokumentUmgebung& umgebung, qint64 id);

// Stores the first 255 characters of the remark ('' for an empty one); false when the row is gone.
bool BemerkungSetzen(const DokumentUmgebung& umgebung, qint64 id, const QString& bemerkung);

} // namespace korvella::scheduling
