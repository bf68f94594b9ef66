/*
 * Sends a finished report document to its output without a dialog. A target read from text or the
 * installation setting selects either PDF files in a folder or a system printer. Each copy becomes
 * its own file or print job, and failures surface as BerichtAusgabeFehler with a berichtfehler
 * code.
 */
#include "BerichtDrucker.h"

#include "BerichtFehler.h"
#include "BerichtZeichnen.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace korvella::platform {
namespace {

// Matched without regard to case when parsed, and written back in this spelling by alsText.
const QString PdfPraefix = QStringLiteral("PDF:");

// A file name made only of the report's name and a time stamp; never a path.
QString dateiName(const BerichtDokument& doc, const QDateTime& zeit, int kopie, int versuch)
{
    // The layout name is used, or the title if the name is empty. Every character other than an
    // ASCII letter, digit, underscore or hyphen becomes an underscore, so "Mitglieder Liste" gives
    // "Mitglieder_Liste" and no slash can form a path.
    QString basis = doc.layout.name.isEmpty() ? doc.titel : doc.layout.name;
    basis.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    if (basis.isEmpty())
        basis = QStringLiteral("Bericht");
    // The name is basis, time stamp and copy number, plus a retry suffix: copy 2 on retry 1 gives
    // "Mitglieder_Liste_<stamp>_2-1.pdf".
    QString name = QStringLiteral("%1_%2_%3").arg(basis, zeit.toString(QStringLiteral("yyyyMMdd-HHmmss"))).arg(kopie);
    if (versuch > 0)
        name += QStringLiteral("-%1").arg(versuch);
    return name + QStringLiteral(".pdf");
}

QStringList inOrdner(const BerichtDokument& doc, const QString& ordner, int kopien)
{
    // An empty folder, or one that cannot be created, fails before any file is written; mkpath
    // also succeeds for an existing folder.
    if (ordner.isEmpty() || !QDir().mkpath(ordner))
        throw BerichtAusgabeFehler(
            berichtfehler::ZugriffVerweigert, QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(ordner));
    const QDir dir(ordner);
    const QDateTime jetzt = QDateTime::currentDateTime();
    QStringList dateien;
    for (int k = 1; k <= kopien; ++k) {
        QString pfad;
        // All copies share one time stamp. The counter climbs until a name is free, so a second
        // call in the same second never overwrites an earlier file.
        for (int versuch = 0;; ++versuch) {
            pfad = dir.filePath(dateiName(doc, jetzt, k, versuch));
            if (!QFileInfo::exists(pfad))
                break;
        }
        BerichtAlsPdf(doc, pfad, false);
        dateien << pfad;
    }
    return dateien;
}

QStringList aufDrucker(const BerichtDokument& doc, const QString& druckerName, int kopien)
{
    const QPrinterInfo info
        = druckerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(druckerName);
    if (info.isNull())
        throw BerichtAusgabeFehler(berichtfehler::DruckerNichtErreichbar,
            druckerName.isEmpty() ? QStringLiteral("Es ist kein Standarddrucker eingerichtet.")
                                  : QStringLiteral("Der Drucker %1 ist nicht erreichbar.").arg(druckerName));
    QStringList auftraege;
    for (int k = 1; k <= kopien; ++k) {
        // A fresh printer per copy, with a copy count of 1, makes each copy a separate job.
        // Full-page mode measures from the paper's edge, as the document's page layout does.
        QPrinter drucker(info, QPrinter::HighResolution);
        drucker.setFullPage(true);
        drucker.setPageLayout(BerichtSeitenlayout(doc));
        drucker.setDocName(doc.titel);
        drucker.setCopyCount(1);
        QPainter painter;
        if (!painter.begin(&drucker))
            throw BerichtAusgabeFehler(berichtfehler::DruckerInitialisierung,
                QStringLiteral("Der Drucker %1 nimmt keinen Auftrag an.").arg(info.printerName()));
        BerichtZeichnen(painter, drucker, doc);
        // A failed end, or an error state after drawing, counts as a job that broke midway.
        if (!painter.end() || drucker.printerState() == QPrinter::Error)
            throw BerichtAusgabeFehler(berichtfehler::Druckfehler,
                QStringLiteral("Der Druckauftrag an %1 ist fehlgeschlagen.").arg(info.printerName()));
        auftraege << QStringLiteral("%1: %2").arg(info.printerName(), doc.titel);
    }
    return auftraege;
}

} // namespace

BerichtDruckziel BerichtDruckziel::ausText(const QString& text)
{
    BerichtDruckziel z;
    const QString t = text.trimmed();
    // " pdf: Ausgaben " gives the PDF folder "Ausgaben". Anything else, even empty, is a printer
    // name, and empty means the default printer.
    if (t.startsWith(PdfPraefix, Qt::CaseInsensitive)) {
        z.art = Art::PdfOrdner;
        z.ordner = t.mid(PdfPraefix.size()).trimmed();
    } else {
        z.drucker = t;
    }
    return z;
}

BerichtDruckziel BerichtDruckziel::ausEinstellungen(const core::Programmordner& ordner)
{
    BerichtDruckziel z = ausText(core::Installationseinstellungen(ordner).wert(Einstellung).toString());
    // Only a non-empty relative folder is placed in the program folder; an empty one stays empty,
    // so inOrdner rejects it.
    if (z.art == Art::PdfOrdner && !z.ordner.isEmpty() && QDir::isRelativePath(z.ordner))
        z.ordner = ordner.pfad(z.ordner);
    return z;
}

QString BerichtDruckziel::alsText() const
{
    return art == Art::PdfOrdner ? PdfPraefix + ordner : drucker;
}

QStringList BerichtDrucken(const BerichtDokument& doc, const BerichtDruckziel& ziel, int kopien)
{
    // Zero copies or an empty document give an empty list without touching a printer or folder.
    if (kopien < 1 || doc.seitenzahl() == 0)
        return {};
    if (ziel.art == BerichtDruckziel::Art::PdfOrdner)
        return inOrdner(doc, ziel.ordner, kopien);
    return aufDrucker(doc, ziel.drucker, kopien);
}

} // namespace korvella::platform
