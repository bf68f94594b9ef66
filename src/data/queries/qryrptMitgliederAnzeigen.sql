-- Data command of the member list report: every member of an association.
-- Parameters: prmFirmenID (association).
-- Columns: MitgliederID, Anrede, Name, Vorname, Strasse, plz, Ort, Telefon, Email, MitgliedSeit,
--   Einzugsbezeichnung, Mitgliedsbetrag, Verarbeitungsstatus, PersonalName.
-- Order: Name, Vorname, MitgliederID.
SELECT M.MitgliederID, A.Anrede, M.Name, M.Vorname, M.Strasse, M.plz, M.Ort, M.Telefon, M.Email,
       M.MitgliedSeit, E.Einzugsbezeichnung, M.Mitgliedsbetrag, M.Verarbeitungsstatus, P.Name AS PersonalName
FROM Mitgliederstamm M
JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID
LEFT JOIN Anreden A ON A.AnredeID = M.AnredeID
LEFT JOIN Einzugsermaechtigung E ON E.EinzugsID = M.EinzugsID
WHERE P.FirmenID = :prmFirmenID
ORDER BY M.Name, M.Vorname, M.MitgliederID
