#pragma once

#include <QString>

namespace korvella::scheduling {

// Kind and version of a file as its version resource tells them.
struct Dateiversion {
    QString FileType = QStringLiteral("Unbekannt");
    QString FileVersion = QStringLiteral("0.0.0.0");
};

// The kind for a file-type code of the fixed version record: "Unbekannt" for 0, "" for codes
// that name no kind.
QString DateiartText(quint32 code);

// Reads the fixed part of the version resource of a Windows executable or library (PE image,
// both 32 and 64 bit): the kind from its file-type code and the file version
// "major.minor.build.revision". Any other file, a damaged image or one without a version resource
// gives "Unbekannt" and "0.0.0.0". Only the headers and the resource are read, never the whole file.
Dateiversion DateiversionLesen(const QString& pfad);

} // namespace korvella::scheduling
