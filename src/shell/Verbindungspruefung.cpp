#include "Verbindungspruefung.h"

#include "data/DbFehler.h"
#include "data/Verbindung.h"

#include <QDir>
#include <QFileInfo>

namespace korvella::shell {

QString DatenbankDateiFinden(const QString& pfad)
{
    const QFileInfo info(pfad);
    if (info.isFile())
        return info.absoluteFilePath();
    const QDir ordner = info.absoluteDir();
    const QStringList dateien = ordner.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : dateien) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return ordner.filePath(name);
    }
    return {};
}

QString DatenbankFehltMeldung(const core::Programmordner& ordner)
{
    return QStringLiteral(
        "Die Datenbank wurde nicht gefunden.\r\nBitte überprüfen Sie das Installationsverzeichnis.\r\n"
        "Die Datenbank muß sich im Verzeichnis: %1 befinden.\r\n"
        "Das Programm kann nicht fortgesetzt werden!")
        .arg(QDir::toNativeSeparators(ordner.pfad(QStringLiteral("DB"))));
}

bool VerbindungPruefen(const data::Datenquelle& quelle)
{
    QString ursache;
    return VerbindungPruefen(quelle, ursache);
}

bool VerbindungPruefen(const data::Datenquelle& quelle, QString& ursache)
{
    ursache.clear();
    try {
        data::Verbindung v(quelle);
        const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT Anwender FROM Anwender"));
        return !e.zeilen.empty();
    } catch (const data::DbFehler& f) {
        // Any failure means the same to the start-up (the link has to be made first), but the
        // user needs to know which one it was.
        ursache = f.text();
        return false;
    } catch (...) {
        return false;
    }
}

VerbindungVorbereiten::VerbindungVorbereiten(const data::Datenquelle& quelle)
    : m_faden([quelle] {
        try {
            // Opened and handed back to the pool at once; the layout check of the first open is
            // done here too.
            data::Verbindung v(quelle);
        } catch (...) {
            // The connection check opens again and says what went wrong.
        }
    })
{
}

VerbindungVorbereiten::~VerbindungVorbereiten()
{
    abwarten();
}

void VerbindungVorbereiten::abwarten()
{
    if (m_faden.joinable())
        m_faden.join();
}

QString VerbindungFehltMeldungMit(const QString& ursache)
{
    return ursache.isEmpty() ? VerbindungFehltMeldung : VerbindungFehltMeldung + QStringLiteral("\r\n\r\n") + ursache;
}

} // namespace korvella::shell
