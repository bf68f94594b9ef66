#pragma once

#include "core/Programmordner.h"

#include <QString>

#include <optional>

namespace korvella::payments {

enum class SepaArt { Lastschrift, Ueberweisung };

// The message versions a payment file is written in. Alt: pain.008.003.02 and pain.001.003.03
// (the German banks' data-transfer rules of 2013); Aktuell: pain.008.001.08 and pain.001.001.09.
enum class SepaFormat { Alt, Aktuell };

// Everything in which the message versions differ. The writers ask this and nothing else.
struct SepaSchema {
    SepaArt art = SepaArt::Lastschrift;
    QString nachricht; // "pain.008.003.02"
    QString wurzel; // child of Document: CstmrDrctDbtInitn / CstmrCdtTrfInitn
    QString transaktion; // DrctDbtTxInf / CdtTrfTxInf
    QString bicElement; // BIC / BICFI
    bool ausfuehrungMitDt = false; // ReqdExctnDt holds the date in a Dt element
    // Whether a member's agent without BIC can be written as Othr/Id NOTPROVIDED; where not, the
    // optional agent is left out (the transfer's creditor agent of the older version allows only BIC).
    bool mitgliedOhneBicAlsOthr = true;
    QString dateiName; // SEPA-LST.XML / SEPA-UEB.XML

    QString namensraum() const { return QStringLiteral("urn:iso:std:iso:20022:tech:xsd:") + nachricht; }
};

SepaSchema SepaSchemaFuer(SepaArt art, SepaFormat format);

// Keys in korvella.ini.
inline const QString SepaFormatSchluessel = QStringLiteral("SEPA/SEPAFormat");
inline const QString SepaWebadresseSchluessel = QStringLiteral("SEPA/Webadresse");
inline const QString SepaStandardWebadresse = QStringLiteral("https://www.korvella.de");

// The installation's choices for payment files: the message version ("alt" when not set) and
// the web address named in the file's comment line.
struct SepaEinstellungen {
    SepaFormat format = SepaFormat::Alt;
    QString webadresse = SepaStandardWebadresse;

    // An unknown SEPAFormat value counts as not set.
    static SepaEinstellungen lesen(const core::Programmordner& ordner);
};

// "alt" / "aktuell", or one of the four message names; letter case is ignored.
std::optional<SepaFormat> SepaFormatAusText(const QString& text);
QString SepaFormatText(SepaFormat format);

// The one-line note a window shows while the older version is chosen; "" for the current one.
QString SepaFormatHinweis(SepaFormat format);

// Target folder + "SEPA-LST.XML" (debit) or "SEPA-UEB.XML" (credit transfer).
QString SepaDateiPfad(const QString& ordner, SepaArt art);

} // namespace korvella::payments
