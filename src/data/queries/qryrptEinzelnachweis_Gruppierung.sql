-- Data command of the itemised commission statement: the members staff members recruited in a
-- month.
-- Parameters: prmFirmenID (association), prmMonat (month 1-12 of the recording date, "*" = any),
--   prmJahr (year of the recording date, "*" = any), prmPersonalID (staff id or "*").
-- Columns: PersonalID, Name1 (staff member "Name, Vorname"), ProvSatz (0 without commission),
--   MitgliederID, Anrede, Name, Vorname, AuftragsDatum (recorded), eintritt (recording month as
--   text), Betrag, Verarbeitungsstatus.
-- Order: Name1, AuftragsDatum, MitgliederID.
-- Betrag is the yearly contribution: 12 * Mitgliedsbetrag, rounded to cents. Brutto counts every
-- member recruited in the period, Netto only those not cancelled, blocked or terminated (status
-- below 150).
SELECT P.PersonalID, COALESCE(P.Name, '') || ', ' || COALESCE(P.Vorname, '') AS Name1,
       CASE WHEN P.ProvJN <> 0 THEN COALESCE(P.ProvSatz, 0) ELSE 0 END AS ProvSatz,
       M.MitgliederID, A.Anrede, M.Name, M.Vorname, M.DatumAnlage AS AuftragsDatum,
       CASE substr(CAST(M.DatumAnlage AS VARCHAR(30)), 6, 2)
           WHEN '01' THEN 'Januar' WHEN '02' THEN 'Februar' WHEN '03' THEN 'März' WHEN '04' THEN 'April'
           WHEN '05' THEN 'Mai' WHEN '06' THEN 'Juni' WHEN '07' THEN 'Juli' WHEN '08' THEN 'August'
           WHEN '09' THEN 'September' WHEN '10' THEN 'Oktober' WHEN '11' THEN 'November'
           WHEN '12' THEN 'Dezember' ELSE '' END || ' ' || substr(CAST(M.DatumAnlage AS VARCHAR(30)), 1, 4) AS eintritt,
       CAST(ROUND(CAST(12 * COALESCE(M.Mitgliedsbetrag, 0) AS NUMERIC), 2) AS DOUBLE PRECISION) AS Betrag,
       M.Verarbeitungsstatus
FROM Mitgliederstamm M
JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID
LEFT JOIN Anreden A ON A.AnredeID = M.AnredeID
WHERE P.FirmenID = :prmFirmenID
  AND (CAST(:prmPersonalID AS VARCHAR(20)) = '*'
       OR CAST(M.PersonalID AS VARCHAR(20)) = CAST(:prmPersonalID AS VARCHAR(20)))
  AND (CAST(:prmJahr AS VARCHAR(10)) = '*'
       OR substr(CAST(M.DatumAnlage AS VARCHAR(30)), 1, 4) = CAST(:prmJahr AS VARCHAR(10)))
  AND (CAST(:prmMonat AS VARCHAR(10)) = '*'
       OR CAST(CAST(substr(CAST(M.DatumAnlage AS VARCHAR(30)), 6, 2) AS INTEGER) AS VARCHAR(2))
          = CAST(:prmMonat AS VARCHAR(10)))
ORDER BY COALESCE(P.Name, '') || ', ' || COALESCE(P.Vorname, ''), M.DatumAnlage, M.MitgliederID
