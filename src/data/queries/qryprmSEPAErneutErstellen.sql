-- Transactions of an archived run for writing its SEPA file again.
-- Parameters: prmDTAIndex (run number).
-- Columns: Kontrollsumme (the run's, as archived), EinzugsBetrag, MandatsID, AusgestelltAm, BIC,
--   Kontoinhaber, IBAN, SepaZweck, MitgliederID.
-- Order: TransaktionsID as a number (shorter first), then MitgliederID (the order of the
--   original file).
-- EinzugsBetrag, MandatsID and AusgestelltAm are what the run collected, kept with its row; a
-- later change of the member never alters an old run. Only a row staged without them (none
-- of the program's own runs) falls back to the member: Betrag + (Intervall - 1) *
-- Mitgliedsbetrag, rounded to cents, and the member's mandate.
-- The member is looked up only for such a row (COALESCE stops at the first value), so that a
-- large run is read without a member read per row.
-- Account, BIC and remittance text are the run row's own (already converted for DTA).
SELECT A.Kontrollsumme,
       COALESCE(D.EinzugsBetrag,
                (SELECT CAST(ROUND(CAST(COALESCE(D.Betrag, 0)
                                        + (COALESCE(E.Intervall, 1) - 1) * COALESCE(M.Mitgliedsbetrag, 0)
                                        AS NUMERIC), 2) AS DOUBLE PRECISION)
                 FROM Mitgliederstamm M
                 LEFT JOIN Einzugsermaechtigung E ON E.EinzugsID = M.EinzugsID
                 WHERE M.MitgliederID = D.MitgliederID),
                CAST(ROUND(CAST(COALESCE(D.Betrag, 0) AS NUMERIC), 2) AS DOUBLE PRECISION)) AS EinzugsBetrag,
       COALESCE(D.MandatsID,
                (SELECT M.MandatsID FROM Mitgliederstamm M WHERE M.MitgliederID = D.MitgliederID)) AS MandatsID,
       COALESCE(D.AusgestelltAm,
                (SELECT M.AusgestelltAm FROM Mitgliederstamm M WHERE M.MitgliederID = D.MitgliederID))
           AS AusgestelltAm,
       D.BIC, D.Empfaenger AS Kontoinhaber, D.IBAN, D.SepaZweck, D.MitgliederID
FROM tblDaten D
JOIN DTA_Archiv A ON A.DTAIndex = D.DTAIndex
WHERE D.DTAIndex = :prmDTAIndex
ORDER BY length(D.TransaktionsID), D.TransaktionsID, D.MitgliederID
