-- One member's returned debit of a run for the dunning letter.
-- Parameters: prmFirmenID (office, must exist), prmMitgliederID (member), prmDTAIndex (run).
-- Columns: MitgliederID, Anrede, PAnrede, MitgliedsName, Vorname, Strasse, plz, Ort,
--   RueckbuchungsBetrag, ZusatzBetrag (from the run row).
-- Order: one row (none when run row, member or office is missing).
SELECT M.MitgliederID, A.Anrede, M.PAnrede, M.Name AS MitgliedsName, M.Vorname, M.Strasse, M.plz, M.Ort,
       D.RueckbuchungsBetrag, D.ZusatzBetrag
FROM tblDaten D
JOIN Mitgliederstamm M ON M.MitgliederID = D.MitgliederID
JOIN FirmenstammExtern O ON O.FirmenID = :prmFirmenID
LEFT JOIN Anreden A ON A.AnredeID = M.AnredeID
WHERE D.DTAIndex = :prmDTAIndex
  AND D.MitgliederID = :prmMitgliederID
