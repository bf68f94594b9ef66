#pragma once

#include "Mitgliedsvorgang.h"

#include "data/Datenquelle.h"

#include <QString>

namespace korvella::members {

inline const QString IbanNichtBerechnet
    = QStringLiteral("IBAN konnte nicht berechnet werden!\r\nBitte manuelle Eingabe durchführen!");

// The IBAN button: IBANBerechnen from the country (txt(5)), the first 8 characters of the bank
// code and the account (bank code 8, account 10 digits). When the result does not start with
// the country, the field is emptied and IbanNichtBerechnet (warning) shown.
struct IbanErzeugt {
    QString iban;
    Mitgliedsmeldung meldung;
};
IbanErzeugt IbanErzeugen(const QString& land, const QString& blz, const QString& konto);

// Advice when txt(22) is left: a German warning for an IBAN whose length, country or check
// digits are wrong; "" for an empty or sound IBAN. Nothing is blocked.
QString IbanWarnung(const QString& iban);

// Advice when txt(28) or cmbBlz is left: a warning when the bank-code list knows the bank code
// and none of its BICs is the typed BIC (an 8-character BIC counts as its head-office branch); "" when
// either is empty, the bank code is unknown or the BIC fits. Failures reach the caller as DbFehler.
QString BicWarnung(const data::Datenquelle& quelle, const QString& blz, const QString& bic);

} // namespace korvella::members
