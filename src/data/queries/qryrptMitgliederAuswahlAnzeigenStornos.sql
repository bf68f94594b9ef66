-- Members of a staff member cancelled (status 150) in a month (storno reports).
-- Parameters: prmFirmenID (association), prmPersonalID (staff id or "*"), prmJahr (year of
--   Austrittsdatum, "*" = any), prmMonat (month 1-12 of Austrittsdatum, "*" = any).
-- Columns: PersonalName, PersonalVorname, Jahr, Monat (of Austrittsdatum), MitgliederID, Anrede,
--   Name, Vorname, AuftragsDatum (recorded), Austrittsdatum, Mitgliedsbetrag, Betrag.
-- Order: PersonalName, PersonalVorname, Austrittsdatum (missing last), MitgliederID.
-- Betrag is the yearly contribution: 12 * Mitgliedsbetrag, rounded to cents.
SELECT P.Name AS PersonalName, P.Vorname AS PersonalVorname,
       CAST(substr(CAST(M.Austrittsdatum AS VARCHAR(30)), 1, 4) AS INTEGER) AS Jahr,
       CAST(substr(CAST(M.Austrittsdatum AS VARCHAR(30)), 6, 2) AS INTEGER) AS Monat,
       M.MitgliederID, A.Anrede, M.Name, M.Vorname, M.DatumAnlage AS AuftragsDatum, M.Austrittsdatum,
       M.Mitgliedsbetrag,
       CAST(ROUND(CAST(12 * COALESCE(M.Mitgliedsbetrag, 0) AS NUMERIC), 2) AS DOUBLE PRECISION) AS Betrag
FROM Mitgliederstamm M
JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID
LEFT JOIN Anreden A ON A.AnredeID = M.AnredeID
WHERE P.FirmenID = :prmFirmenID
  AND (CAST(:prmPersonalID AS VARCHAR(20)) = '*'
       OR CAST(M.PersonalID AS VARCHAR(20)) = CAST(:prmPersonalID AS VARCHAR(20)))
  AND M.Verarbeitungsstatus = 150
  AND (CAST(:prmJahr AS VARCHAR(10)) = '*'
       OR substr(CAST(M.Austrittsdatum AS VARCHAR(30)), 1, 4) = CAST(:prmJahr AS VARCHAR(10)))
  AND (CAST(:prmMonat AS VARCHAR(10)) = '*'
       OR CAST(CAST(substr(CAST(M.Austrittsdatum AS VARCHAR(30)), 6, 2) AS INTEGER) AS VARCHAR(2))
          = CAST(:prmMonat AS VARCHAR(10)))
ORDER BY P.Name, P.Vorname, CASE WHEN M.Austrittsdatum IS NULL THEN 1 ELSE 0 END, M.Austrittsdatum,
         M.MitgliederID
