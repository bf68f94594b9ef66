-- All members of an association, whatever their status (member overview).
-- Parameters: prmFirmenID (association).
-- Columns: AuftragsNr (member number), AuftragsDatum (recorded), Einzugsdatum (next due date),
--   Einzugsbezeichnung, Anrede, Name, Vorname, plz, Ort, Mitgliedsbetrag, Verarbeitungsstatus.
-- Order: AuftragsNr.
SELECT M.MitgliederID AS AuftragsNr, M.DatumAnlage AS AuftragsDatum, M.NaechsteFaelligkeit AS Einzugsdatum,
       E.Einzugsbezeichnung, A.Anrede, M.Name, M.Vorname, M.plz, M.Ort, M.Mitgliedsbetrag,
       M.Verarbeitungsstatus
FROM Mitgliederstamm M
JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID
LEFT JOIN Einzugsermaechtigung E ON E.EinzugsID = M.EinzugsID
LEFT JOIN Anreden A ON A.AnredeID = M.AnredeID
WHERE P.FirmenID = :prmFirmenID
ORDER BY M.MitgliederID
