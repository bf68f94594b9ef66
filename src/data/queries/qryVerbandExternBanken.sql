-- Bank accounts of an association with its SEPA creditor identifier.
-- Parameters: prmFirmenID (association, FirmenstammExtern).
-- Columns: BLZ, Bankname, BIC, Konto, Kontoinhaber, IBAN, SepaID.
-- Order: the standard account first, then in the order the accounts were entered.
SELECT B.BLZ, B.Bankname, B.BIC, B.Konto, B.Kontoinhaber, B.IBAN, F.SepaID
FROM FirmenstammBanken B
JOIN FirmenstammExtern F ON F.FirmenID = B.FirmenIDExtern
WHERE B.FirmenIDExtern = :prmFirmenID
ORDER BY B.StandardkontoJN DESC, B.BankID
