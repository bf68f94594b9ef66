-- Current members (status 10 to 149) recruited by staff members of an association (report of a
-- staff member's members).
-- Parameters: prmFirmenID (association), prmPersonalID (staff id or "*").
-- Columns: PersonalName, PersonalVorname, MitgliederID, Anrede, Name, Vorname, Strasse, plz, Ort,
--   MitgliedSeit, Mitgliedsbetrag, Verarbeitungsstatus.
-- Order: PersonalName, PersonalVorname, Name, Vorname, MitgliederID.
SELECT P.Name AS PersonalName, P.Vorname AS PersonalVorname, M.MitgliederID, A.Anrede, M.Name, M.Vorname,
       M.Strasse, M.plz, M.Ort, M.MitgliedSeit, M.Mitgliedsbetrag, M.Verarbeitungsstatus
FROM Mitgliederstamm M
JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID
LEFT JOIN Anreden A ON A.AnredeID = M.AnredeID
WHERE P.FirmenID = :prmFirmenID
  AND (CAST(:prmPersonalID AS VARCHAR(20)) = '*'
       OR CAST(M.PersonalID AS VARCHAR(20)) = CAST(:prmPersonalID AS VARCHAR(20)))
  AND M.Verarbeitungsstatus BETWEEN 10 AND 149
ORDER BY P.Name, P.Vorname, M.Name, M.Vorname, M.MitgliederID
