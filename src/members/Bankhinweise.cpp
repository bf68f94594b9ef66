/*
 * Turns bank input from the member window into an IBAN or into advice texts. IbanErzeugen computes
 * an IBAN and discards it with a warning when its country prefix does not match. IbanWarnung
 * checks a typed IBAN after dropping spaces and case. BicWarnung compares a typed BIC with the
 * BICs the BLZ table holds for the bank code. Both sides of that comparison pass through
 * bicNormal, so the 8- and 11-character forms of one head office match.
 */
#include "Bankhinweise.h"

#include "data/Verbindung.h"
#include "payments/Iban.h"

namespace korvella::members {
namespace {

// The branch code of a bank's head office, three letters X: an 8-character BIC names the head
// office and so equals its 11-character form with this branch code.
const QString Hauptstelle(3, u'X');

// Trims, upper-cases and removes inner spaces, then pads an 8-character result to 11; e.g. " abcd
// efgh" becomes "ABCDEFGHXXX", while an 11-character BIC is returned unchanged.
QString bicNormal(const QString& bic)
{
    QString b = bic.trimmed().toUpper();
    b.remove(u' ');
    return b.size() == 8 ? b + Hauptstelle : b;
}

} // namespace

IbanErzeugt IbanErzeugen(const QString& land, const QString& blz, const QString& konto)
{
    IbanErzeugt r;
    r.iban = payments::IBANBerechnen(land, blz.left(8), konto, 8, 10);
    // Any result not starting with the given country code counts as failed and is cleared, so the
    // caller never receives a partial IBAN.
    if (r.iban.left(2) != land) {
        r.iban.clear();
        r.meldung = Warnung(IbanNichtBerechnet);
    }
    return r;
}

QString IbanWarnung(const QString& iban)
{
    QString i = iban.trimmed().toUpper();
    i.remove(u' ');
    if (i.isEmpty())
        return {};
    return payments::IbanHinweis(payments::IbanPruefen(i));
}

QString BicWarnung(const data::Datenquelle& quelle, const QString& blz, const QString& bic)
{
    const QString code = blz.left(8).trimmed();
    const QString typ = bicNormal(bic);
    if (code.isEmpty() || typ.isEmpty())
        return {};
    data::Verbindung v(quelle);
    const data::Ergebnis e
        = v.Abfragen(QStringLiteral("SELECT DISTINCT BIC FROM BLZ WHERE BLZ = :blz AND BIC IS NOT NULL"),
            {{QStringLiteral("blz"), code}});
    // bekannt only becomes true for a non-empty stored BIC, so a bank code without usable BICs
    // gives no warning, just like an unknown one.
    bool bekannt = false;
    for (const auto& zeile : e.zeilen) {
        const QString b = bicNormal(zeile.front().alsText());
        if (b.isEmpty())
            continue;
        if (b == typ)
            return {};
        bekannt = true;
    }
    if (!bekannt)
        return {};
    return QStringLiteral("Die BIC %1 passt nicht zur Bankleitzahl %2. Bitte prüfen Sie die Eingabe.")
        .arg(bic.trimmed(), code);
}

} // namespace korvella::members
