-- Current members (status 10 to 149) that a staff member recruited in a month (data test and
-- labels of the member selection report).
-- Parameters: prmFirmenID (association), prmPersonalID (staff id or "*"), prmJahr (year of the
--   recording date, "*" = any), prmMonat (month 1-12 of the recording date, "*" = any).
-- Columns: PersonalName, PersonalVorname, Jahr, Monat (of the recording date), MitgliederID.
-- Order: PersonalName, PersonalVorname, recording date, MitgliederID.
SELECT P.Name AS PersonalName, P.Vorname AS PersonalVorname,
       CAST(substr(CAST(M.DatumAnlage AS VARCHAR(30)), 1, 4) AS INTEGER) AS Jahr,
       CAST(substr(CAST(M.DatumAnlage AS VARCHAR(30)), 6, 2) AS INTEGER) AS Monat,
       M.MitgliederID
FROM Mitgliederstamm M
JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID
WHERE P.FirmenID = :prmFirmenID
  AND (CAST(:prmPersonalID AS VARCHAR(20)) = '*'
       OR CAST(M.PersonalID AS VARCHAR(20)) = CAST(:prmPersonalID AS VARCHAR(20)))
  AND M.Verarbeitungsstatus BETWEEN 10 AND 149
  AND (CAST(:prmJahr AS VARCHAR(10)) = '*'
       OR substr(CAST(M.DatumAnlage AS VARCHAR(30)), 1, 4) = CAST(:prmJahr AS VARCHAR(10)))
  AND (CAST(:prmMonat AS VARCHAR(10)) = '*'
       OR CAST(CAST(substr(CAST(M.DatumAnlage AS VARCHAR(30)), 6, 2) AS INTEGER) AS VARCHAR(2))
          = CAST(:prmMonat AS VARCHAR(10)))
ORDER BY P.Name, P.Vorname, M.DatumAnlage, M.MitgliederID
