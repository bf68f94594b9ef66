/*
 * Maps a payment kind and message version to the element names, namespace and file name the
 * writers use, reads the installation's version choice and web address from the settings file, and
 * converts versions to and from their text form.
 */
#include "SepaFormat.h"

#include <QDir>

namespace korvella::payments {

SepaSchema SepaSchemaFuer(SepaArt art, SepaFormat format)
{
    SepaSchema s;
    s.art = art;
    const bool aktuell = format == SepaFormat::Aktuell;
    if (art == SepaArt::Lastschrift) {
        s.nachricht = aktuell ? QStringLiteral("pain.008.001.08") : QStringLiteral("pain.008.003.02");
        s.wurzel = QStringLiteral("CstmrDrctDbtInitn");
        s.transaktion = QStringLiteral("DrctDbtTxInf");
        s.dateiName = QStringLiteral("SEPA-LST.XML");
    } else {
        s.nachricht = aktuell ? QStringLiteral("pain.001.001.09") : QStringLiteral("pain.001.003.03");
        s.wurzel = QStringLiteral("CstmrCdtTrfInitn");
        s.transaktion = QStringLiteral("CdtTrfTxInf");
        s.dateiName = QStringLiteral("SEPA-UEB.XML");
        // Credit transfers are IBAN-only in both versions: no agent rather than a placeholder.
        s.mitgliedOhneBicAlsOthr = false;
    }
    // The BIC element name and the Dt wrapper depend only on the version, not on the kind of
    // payment.
    s.bicElement = aktuell ? QStringLiteral("BICFI") : QStringLiteral("BIC");
    s.ausfuehrungMitDt = aktuell;
    return s;
}

SepaEinstellungen SepaEinstellungen::lesen(const core::Programmordner& ordner)
{
    const core::Installationseinstellungen ini(ordner);
    SepaEinstellungen e;
    // An unrecognised text, an empty one included, leaves the default Alt.
    e.format = SepaFormatAusText(ini.wert(SepaFormatSchluessel).toString()).value_or(SepaFormat::Alt);
    const QString adresse = ini.wert(SepaWebadresseSchluessel).toString().trimmed();
    // A blank or whitespace-only address keeps the default web address.
    if (!adresse.isEmpty())
        e.webadresse = adresse;
    return e;
}

std::optional<SepaFormat> SepaFormatAusText(const QString& text)
{
    // Trimmed and lower-cased first, so " PAIN.008.001.08 " gives Aktuell.
    const QString t = text.trimmed().toLower();
    if (t == u"alt" || t == u"pain.008.003.02" || t == u"pain.001.003.03")
        return SepaFormat::Alt;
    if (t == u"aktuell" || t == u"pain.008.001.08" || t == u"pain.001.001.09")
        return SepaFormat::Aktuell;
    return std::nullopt;
}

QString SepaFormatText(SepaFormat format)
{
    return format == SepaFormat::Aktuell ? QStringLiteral("aktuell") : QStringLiteral("alt");
}

// Returns an empty string for Aktuell, so a caller can hide the note whenever the result is empty.
QString SepaFormatHinweis(SepaFormat format)
{
    if (format == SepaFormat::Aktuell)
        return {};
    return QStringLiteral("Seit November 2026 nehmen die Banken SEPA-Dateien im älteren Format "
                          "(pain.008.003.02, pain.001.003.03) nicht mehr an.");
}

// The name comes from the schema so that the file names live in one place; Alt is passed only
// because the name does not depend on the version.
QString SepaDateiPfad(const QString& ordner, SepaArt art)
{
    // Both versions use the same file names.
    return QDir(ordner).filePath(SepaSchemaFuer(art, SepaFormat::Alt).dateiName);
}

} // namespace korvella::payments
