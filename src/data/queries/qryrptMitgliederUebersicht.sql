-- Active members (status 10 to 30) of an association (member overview report; the row count is
-- printed as the number of active members).
-- Parameters: prmFirmenID (association).
-- Columns: Firmenname, MitgliederID, Anrede, Name, Vorname, Strasse, plz, Ort, MitgliedSeit,
--   Mitgliedsbetrag, Verarbeitungsstatus.
-- Order: Name, Vorname, MitgliederID.
SELECT O.Name AS Firmenname, M.MitgliederID, A.Anrede, M.Name, M.Vorname, M.Strasse, M.plz, M.Ort,
       M.MitgliedSeit, M.Mitgliedsbetrag, M.Verarbeitungsstatus
FROM Mitgliederstamm M
JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID
JOIN FirmenstammExtern O ON O.FirmenID = P.FirmenID
LEFT JOIN Anreden A ON A.AnredeID = M.AnredeID
WHERE P.FirmenID = :prmFirmenID
  AND M.Verarbeitungsstatus BETWEEN 10 AND 30
ORDER BY M.Name, M.Vorname, M.MitgliederID
