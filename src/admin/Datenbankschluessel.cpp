#include "Datenbankschluessel.h"

#include "core/Ordnersperre.h"
#include "data/DbFehler.h"
#include "data/Umschluesseln.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace korvella::admin {
namespace {

[[noreturn]] void abbrechen(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

// Keeps the new password beside korvella.ini (owner only) while the file is being re-keyed, so that a
// failure between re-keying and writing the settings never leaves data nobody can open, and the
// password is never printed.
QString kennwortVorhalten(const core::Programmordner& ordner, const QString& kennwort)
{
    const QString pfad = ordner.pfad(QStringLiteral("korvella.kennwort.neu"));
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(kennwort.toUtf8()) < 0 || !datei.commit()
        || !QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        abbrechen(QStringLiteral("Das Kennwort wurde nicht geändert: %1 kann nicht geschrieben werden.").arg(pfad));
    return pfad;
}

} // namespace

Umschluesselung DatenbankKennwortAendern(const core::Programmordner& ordner, const QString& neuesKennwort)
{
    const core::Ordnersperre sperre(ordner);
    core::Installationseinstellungen einstellungen(ordner);
    const data::Datenquelle quelle = einstellungen.datenquelle();
    if (quelle.art == data::Datenquelle::Art::Server)
        abbrechen(QStringLiteral("Diese Installation arbeitet mit dem Datenbankserver; dessen Kennwort wird auf dem "
                                 "Server geändert."));
    Umschluesselung ergebnis;
    ergebnis.datei = quelle.pfad;
    ergebnis.verknuepft = !einstellungen.wert(QStringLiteral("Server/Datei")).toString().isEmpty();
    const QString schluessel
        = ergebnis.verknuepft ? QStringLiteral("Server/Kennwort") : QStringLiteral("Datenbank/Kennwort");
    if (neuesKennwort == quelle.kennwort)
        abbrechen(QStringLiteral("Das neue Kennwort ist das bisherige."));

    const QString vorhalt = kennwortVorhalten(ordner, neuesKennwort);
    try {
        data::DatenbankUmschluesseln(quelle.pfad, quelle.kennwort, neuesKennwort);
    } catch (const data::DbFehler& f) {
        QFile::remove(vorhalt);
        abbrechen(QStringLiteral("Das Kennwort der Datenbank %1 wurde nicht geändert: %2").arg(quelle.pfad, f.text()));
    }
    try {
        einstellungen.setzeWert(schluessel, neuesKennwort);
    } catch (const core::EinstellungsFehler& f) {
        try {
            data::DatenbankUmschluesseln(quelle.pfad, neuesKennwort, quelle.kennwort);
        } catch (const data::DbFehler& zurueck) {
            // The file keeps the new password and the settings cannot name it: the password stays
            // in the owner-only file written before, and the message says where, never what.
            abbrechen(
                QStringLiteral("%1 Die Datenbank %2 hat bereits das neue Kennwort und konnte nicht zurückgestellt "
                               "werden (%3). Das neue Kennwort steht in %4; bitte in korvella.ini unter [%5] "
                               "eintragen.")
                    .arg(QString::fromUtf8(f.what()), quelle.pfad, zurueck.text(), vorhalt,
                        schluessel.section(u'/', 0, 0)));
        }
        QFile::remove(vorhalt);
        abbrechen(QStringLiteral("%1 Die Datenbank behält ihr bisheriges Kennwort.").arg(QString::fromUtf8(f.what())));
    }
    QFile::remove(vorhalt);
    return ergebnis;
}

} // namespace korvella::admin
