/*
 * Maps processing status numbers to German labels and prepares text for the fixed-width fields of
 * the bank debit records.
 */
#include "Texte.h"

namespace korvella::core {

QString VerarbeitungsstatusText(int status)
{
    switch (status) {
    case 10:
        return QStringLiteral("Erfasst");
    case 20:
        return QStringLiteral("Anschreiben zugestellt");
    case 30:
        return QStringLiteral("Bankeinzugeinzug zugestellt");
    case 150:
        return QStringLiteral("Storno");
    case 190:
        return QStringLiteral("Gesperrt");
    case 200:
        return QStringLiteral("Kündigung vorhanden");
    default:
        return {};
    }
}

QString TextFuerDTA(const QString& wert, bool roh)
{
    if (wert.isEmpty())
        return QString(DtaFeldBreite, u' ');
    QString text;
    // Each spelled-out letter adds one character, so eight extra places cover several such letters
    // without reallocating.
    text.reserve(wert.size() + 8);
    for (const QChar c : wert) {
        switch (c.unicode()) {
        case u'ä':
            text += QStringLiteral("AE");
            break;
        case u'ö':
            text += QStringLiteral("OE");
            break;
        case u'ü':
            text += QStringLiteral("UE");
            break;
        case u'ß':
            text += QStringLiteral("SS");
            break;
        default:
            text += c.toUpper();
        }
    }
    if (roh)
        return text;
    // Example: "Müller" becomes "MUELLER" followed by 20 blanks. A 30-character result keeps only
    // its first 27.
    return text.left(DtaFeldBreite).leftJustified(DtaFeldBreite, u' ');
}

} // namespace korvella::core
