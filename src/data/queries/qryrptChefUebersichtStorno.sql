-- Members of an association cancelled (status 150) in a month (data test of the storno overview).
-- Parameters: prmFirmenID (association), prmMonat (month 1-12 of Austrittsdatum, "*" = any),
--   prmJahr (year of Austrittsdatum, "*" = any).
-- Columns: MitgliederID, Name, Vorname, Austrittsdatum, PersonalID. Only the row count is used.
-- Order: Austrittsdatum, then MitgliederID.
SELECT M.MitgliederID, M.Name, M.Vorname, M.Austrittsdatum, M.PersonalID
FROM Mitgliederstamm M
JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID
WHERE P.FirmenID = :prmFirmenID
  AND M.Verarbeitungsstatus = 150
  AND (CAST(:prmJahr AS VARCHAR(10)) = '*'
       OR substr(CAST(M.Austrittsdatum AS VARCHAR(30)), 1, 4) = CAST(:prmJahr AS VARCHAR(10)))
  AND (CAST(:prmMonat AS VARCHAR(10)) = '*'
       OR CAST(CAST(substr(CAST(M.Austrittsdatum AS VARCHAR(30)), 6, 2) AS INTEGER) AS VARCHAR(2))
          = CAST(:prmMonat AS VARCHAR(10)))
ORDER BY CASE WHEN M.Austrittsdatum IS NULL THEN 1 ELSE 0 END, M.Austrittsdatum, M.MitgliederID
