/*
 * Maps calendar names to .ics files in one folder, lists the calendars there, and uses
 * Kalenderdatei to add, look up or remove appointments. Both public operations catch every
 * std::exception, log it through FehlschlagProtokollieren with the database and user from
 * KalenderUmgebung, and report false instead. InOutlookEintragen marks the invoice only after the
 * appointment has been saved.
 */
#include "Kalenderoperationen.h"

#include "core/Datensatzpflege.h"
#include "core/Logbuch.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace korvella::scheduling {
namespace {

const QString Endung = QStringLiteral(".ics");

// Throws rather than returning "" so that an unusable name ends in the callers' catch and is
// logged like any other failure.
QString pfadOderAbbruch(const QString& ordner, const QString& kalender)
{
    const QString pfad = KalenderPfad(ordner, kalender);
    if (pfad.isEmpty())
        throw std::runtime_error(QStringLiteral("Ungültiger Kalendername „%1“.").arg(kalender).toStdString());
    return pfad;
}

} // namespace

QString KalenderOrdner(const core::Programmordner& ordner)
{
    return ordner.pfad(QStringLiteral("Kalender"));
}

QString KalenderPfad(const QString& ordner, const QString& kalender)
{
    // Stored names never lead out of the calendar folder.
    const QString name = QFileInfo(kalender.trimmed()).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    // Control characters (NUL cuts the path short) make no file name.
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return {};
    return QDir(ordner).filePath(name + Endung);
}

bool OutlookKalenderAnzeigen(const QString& ordner, QStringList& liste)
{
    QDir dir(ordner);
    // A missing folder is created, so a first run lists no calendars instead of failing.
    if (!dir.exists() && !QDir().mkpath(ordner))
        return false;
    if (!QFileInfo(ordner).isReadable())
        return false;
    const QFileInfoList dateien = dir.entryInfoList({QStringLiteral("*") + Endung}, QDir::Files | QDir::Readable);
    QStringList namen;
    for (const QFileInfo& f : dateien)
        namen << f.fileName().chopped(Endung.size());
    // Locale-aware and case-insensitive, so "alpha" sorts before "Beta" rather than after it.
    QCollator sortierung;
    sortierung.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(namen.begin(), namen.end(), sortierung);
    // Appended only after every step has succeeded; an early return leaves liste as it was.
    liste << namen;
    return true;
}

bool InOutlookEintragen(const KalenderUmgebung& umgebung, const Kalendereintrag& eintrag, int rechnungsNr,
    int rechnungsJahr, const QString& kalender)
{
    try {
        const QString pfad = pfadOderAbbruch(umgebung.ordner, kalender);
        // The mkpath result is not checked here. If the folder cannot be made, speichern throws
        // and the failure is logged.
        QDir().mkpath(umgebung.ordner);
        Kalenderdatei datei(pfad);
        datei.hinzufuegen(eintrag);
        datei.speichern();
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(umgebung.quelle, f,
            QStringLiteral("Fehler beim Erstellen des Fälligkeitstermin"), QStringLiteral("InOutlookEintragen"),
            umgebung.anwender);
        return false;
    }
    // An appointment of no single invoice (the month's turnover, number 0) marks nothing.
    if (rechnungsNr == 0)
        return true;
    // Logs its own failure; the appointment stands either way.
    core::VerarbeitungsstatusSetzen(umgebung.quelle, umgebung.anwender, QStringLiteral("Rechnungskopf"),
        QStringLiteral("RechnungsNr"), rechnungsNr, 0, false, QString(), QStringLiteral("RechnungsJahr"), rechnungsJahr,
        true);
    return true;
}

bool CheckRechnung(const KalenderUmgebung& umgebung, const QString& betreff, bool loeschen, const QString& kalender)
{
    try {
        // A calendar without a file loads as empty, so the lookup gives false. Nothing is saved
        // unless an event was removed, so no file is created.
        Kalenderdatei datei(pfadOderAbbruch(umgebung.ordner, kalender));
        if (!loeschen)
            return datei.enthaelt(betreff);
        // Nothing found means nothing is written, and the file stays as it was.
        if (!datei.entfernen(betreff))
            return false;
        datei.speichern();
        return true;
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(umgebung.quelle, f, QStringLiteral("Fehler beim Löschen des Termins"),
            QStringLiteral("CheckRechnung"), umgebung.anwender);
    }
    return false;
}

} // namespace korvella::scheduling
