-- Transactions of an archived run for writing its SEPA file again.
-- Parameters: prmDTAIndex (run number).
-- Columns: Kontrollsumme (the run's, as archived), EinzugsBetrag, MandatsID, AusgestelltAm, BIC,
--   Kontoinhaber, IBAN, SepaZweck.
-- Order: TransaktionsID, then MitgliederID (the order of the original file).
-- EinzugsBetrag is the amount the original file collected, Intervall * Mitgliedsbetrag (+ fee on
-- a first collection). The run row stores Betrag = Mitgliedsbetrag (+ fee), so
-- EinzugsBetrag = Betrag + (Intervall - 1) * Mitgliedsbetrag with the member's current
-- contribution and interval, rounded to cents; without member or interval it is Betrag.
-- Account, BIC and remittance text are the run row's own (already converted for DTA); mandate
-- data comes from the member.
SELECT A.Kontrollsumme,
       CAST(ROUND(CAST(COALESCE(D.Betrag, 0)
                       + (COALESCE(E.Intervall, 1) - 1) * COALESCE(M.Mitgliedsbetrag, 0) AS NUMERIC), 2)
            AS DOUBLE PRECISION) AS EinzugsBetrag,
       M.MandatsID, M.AusgestelltAm, D.BIC, D.Empfaenger AS Kontoinhaber, D.IBAN, D.SepaZweck
FROM tblDaten D
JOIN DTA_Archiv A ON A.DTAIndex = D.DTAIndex
LEFT JOIN Mitgliederstamm M ON M.MitgliederID = D.MitgliederID
LEFT JOIN Einzugsermaechtigung E ON E.EinzugsID = M.EinzugsID
WHERE D.DTAIndex = :prmDTAIndex
ORDER BY D.TransaktionsID, D.MitgliederID
