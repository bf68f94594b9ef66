#pragma once

#include "BerichtDokument.h"

#include "core/Programmordner.h"

#include <QString>
#include <QStringList>

namespace korvella::platform {

// Where printed reports go, from the installation setting "Drucken/Ziel": empty for the system's
// default printer, a printer name (CUPS), or "PDF:<folder>" for PDF files in that folder (a
// relative folder lies in the program folder).
struct BerichtDruckziel {
    enum class Art { Drucker, PdfOrdner };
    Art art = Art::Drucker;
    QString drucker; // empty: the default printer
    QString ordner;

    static inline const QString Einstellung = QStringLiteral("Drucken/Ziel");
    static BerichtDruckziel ausText(const QString& text);
    static BerichtDruckziel ausEinstellungen(const core::Programmordner& ordner);
    QString alsText() const;
};

// Prints the document `kopien` times without a dialog, each copy a print job of its own (a PDF
// file of its own for a PDF folder). Returns the jobs as "printer: title" or the file paths.
// Throws BerichtAusgabeFehler: DruckerNichtErreichbar when the printer is unknown or none is set
// up, DruckerInitialisierung when it cannot start a job, Druckfehler when a job fails midway,
// ZugriffVerweigert when the PDF folder cannot be created or written.
QStringList BerichtDrucken(const BerichtDokument& doc, const BerichtDruckziel& ziel, int kopien);

} // namespace korvella::platform
