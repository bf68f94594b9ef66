-- Bank accounts of a company of the second company table with its SEPA creditor identifier.
-- Parameters: prmFirmenID (company, FirmenstammIntern).
-- Columns: BLZ, Bankname, BIC, Konto, Kontoinhaber, IBAN, SepaID.
-- Order: the standard account first, then in the order the accounts were entered.
SELECT B.BLZ, B.Bankname, B.BIC, B.Konto, B.Kontoinhaber, B.IBAN, F.SepaID
FROM FirmenstammBanken B
JOIN FirmenstammIntern F ON F.FirmenID = B.FirmenIDIntern
WHERE B.FirmenIDIntern = :prmFirmenID
ORDER BY B.StandardkontoJN DESC, B.BankID
