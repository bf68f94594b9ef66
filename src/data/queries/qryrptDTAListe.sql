-- Data command of the debit list: the run rows of one run.
-- Parameters: prmDTAIndex (run).
-- Columns: DTAIndex, TransaktionsID, MitgliederID, Empfaenger, IBAN, BIC, BLZ, Konto, Bank, Betrag,
--   EinzugsBetrag, Verw1, Verw2, SepaZweck, ADatum, RueckbuchungJN, RueckbuchungsBetrag, Stufe.
-- Order: TransaktionsID as a number (shorter first), then MitgliederID.
-- Betrag is the staged amount (Mitgliedsbetrag, plus the fee on a first collection); EinzugsBetrag
-- the amount collected, as kept with the run row (qryprmSEPAErneutErstellen gives the same); only
-- a row staged without it falls back to Betrag + (Intervall - 1) * Mitgliedsbetrag of the member,
-- rounded to cents (Betrag when the member is gone).
SELECT D.DTAIndex, D.TransaktionsID, D.MitgliederID, D.Empfaenger, D.IBAN, D.BIC, D.BLZ, D.Konto, D.Bank,
       D.Betrag,
       COALESCE(D.EinzugsBetrag,
                CAST(ROUND(CAST(COALESCE(D.Betrag, 0)
                                + (COALESCE(E.Intervall, 1) - 1) * COALESCE(M.Mitgliedsbetrag, 0) AS NUMERIC), 2)
                     AS DOUBLE PRECISION)) AS EinzugsBetrag,
       D.Verw1, D.Verw2, D.SepaZweck, D.ADatum, D.RueckbuchungJN, D.RueckbuchungsBetrag, D.Stufe
FROM tblDaten D
LEFT JOIN Mitgliederstamm M ON M.MitgliederID = D.MitgliederID
LEFT JOIN Einzugsermaechtigung E ON E.EinzugsID = M.EinzugsID
WHERE D.DTAIndex = :prmDTAIndex
ORDER BY length(D.TransaktionsID), D.TransaktionsID, D.MitgliederID
