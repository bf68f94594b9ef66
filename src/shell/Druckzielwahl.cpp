/*
 * Translates in both directions between a printer dialog's QPrinter and the stored report print
 * target, and words the confirmation shown after a target is stored.
 */
#include "Druckzielwahl.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

namespace korvella::shell {

std::optional<platform::BerichtDruckziel> DruckzielAusDrucker(const QPrinter& drucker)
{
    platform::BerichtDruckziel ziel;
    if (drucker.outputFormat() == QPrinter::PdfFormat) {
        // Only the folder of the chosen PDF file is kept. For example, "/tmp/out/Bericht.pdf"
        // gives the folder "/tmp/out", and the file name is dropped.
        const QString datei = drucker.outputFileName().trimmed();
        if (datei.isEmpty())
            return std::nullopt;
        ziel.art = platform::BerichtDruckziel::Art::PdfOrdner;
        ziel.ordner = QFileInfo(datei).absolutePath();
        return ziel;
    }
    // For printer output only the printer name is filled in here; a blank or all-space name gives
    // nothing.
    if (drucker.printerName().trimmed().isEmpty())
        return std::nullopt;
    ziel.drucker = drucker.printerName().trimmed();
    return ziel;
}

void DruckzielInDrucker(const platform::BerichtDruckziel& ziel, QPrinter& drucker)
{
    // A target whose folder or printer name is empty leaves the printer untouched.
    if (ziel.art == platform::BerichtDruckziel::Art::PdfOrdner && !ziel.ordner.isEmpty()) {
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(QDir(ziel.ordner).filePath(PdfVorschlag));
    } else if (ziel.art == platform::BerichtDruckziel::Art::Drucker && !ziel.drucker.isEmpty()) {
        drucker.setPrinterName(ziel.drucker);
    }
}

QString DruckzielGespeichertMeldung(const platform::BerichtDruckziel& ziel)
{
    // The folder is shown with the platform's separators, on lines of its own.
    if (ziel.art == platform::BerichtDruckziel::Art::PdfOrdner)
        return QStringLiteral("Berichte und Briefe werden ab jetzt als PDF-Dateien im Ordner\r\n%1\r\nabgelegt.")
            .arg(QDir::toNativeSeparators(ziel.ordner));
    return QStringLiteral("Berichte und Briefe werden ab jetzt auf dem Drucker „%1“ gedruckt.").arg(ziel.drucker);
}

} // namespace korvella::shell
