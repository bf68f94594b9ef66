-- Active members (status 10 to 30) that staff members recruited in a period (commission window).
-- Parameters: prmFirmenID (association), prmPersonalID (staff id or "*"), prmDatumVon,
--   prmDatumBis (dates; recorded on or after Von and before Bis; "01.01.1980" and "01.01.2999"
--   leave the range open).
-- Columns: MitgliederID, AuftragsDatum (recorded), Anrede, Name, Vorname, plz, Ort, Betrag,
--   ProvSatz.
-- Order: AuftragsDatum, then MitgliederID.
-- Betrag is the yearly contribution: 12 * Mitgliedsbetrag, rounded to cents (the one-time fee
-- is not part of it). ProvSatz is the recruiting staff member's rate in percent, 0 for staff
-- without commission (ProvJN false).
SELECT M.MitgliederID, M.DatumAnlage AS AuftragsDatum, A.Anrede, M.Name, M.Vorname, M.plz, M.Ort,
       CAST(ROUND(CAST(12 * COALESCE(M.Mitgliedsbetrag, 0) AS NUMERIC), 2) AS DOUBLE PRECISION) AS Betrag,
       CASE WHEN P.ProvJN <> 0 THEN COALESCE(P.ProvSatz, 0) ELSE 0 END AS ProvSatz
FROM Mitgliederstamm M
JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID
LEFT JOIN Anreden A ON A.AnredeID = M.AnredeID
WHERE P.FirmenID = :prmFirmenID
  AND (CAST(:prmPersonalID AS VARCHAR(20)) = '*'
       OR CAST(M.PersonalID AS VARCHAR(20)) = CAST(:prmPersonalID AS VARCHAR(20)))
  AND M.Verarbeitungsstatus BETWEEN 10 AND 30
  AND M.DatumAnlage >= :prmDatumVon
  AND M.DatumAnlage < :prmDatumBis
ORDER BY M.DatumAnlage, M.MitgliederID
