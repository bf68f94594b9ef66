-- Returned debits of all runs with their dunning level (dunning list and its report).
-- Parameters: none.
-- Columns: MitgliederID, FirmenID (the run's association), Anrede, Name1 ("Name, Vorname", the
--   run's account holder when the member is gone), Ort, Telefon, Mobil, RueckbuchungsBetrag,
--   Stufe, DTAIndex, AuftragsDatum (date of the run).
-- Order: DTAIndex, MitgliederID.
SELECT D.MitgliederID, R.FirmenID, A.Anrede,
       CASE WHEN M.MitgliederID IS NULL THEN D.Empfaenger
            WHEN COALESCE(M.Vorname, '') = '' THEN M.Name
            ELSE M.Name || ', ' || M.Vorname END AS Name1,
       M.Ort, M.Telefon, M.Mobil, D.RueckbuchungsBetrag, D.Stufe, D.DTAIndex, R.DatumAnlage AS AuftragsDatum
FROM tblDaten D
JOIN DTA_Archiv R ON R.DTAIndex = D.DTAIndex
LEFT JOIN Mitgliederstamm M ON M.MitgliederID = D.MitgliederID
LEFT JOIN Anreden A ON A.AnredeID = M.AnredeID
WHERE D.RueckbuchungJN <> 0
ORDER BY D.DTAIndex, D.MitgliederID
