-- Donations of a member to an office for the donation receipt; the letter uses the first row.
-- Parameters: prmFirmenID (office of the journal entries), prmMitgliederID (donor).
-- Columns: Anrede, MitgliedsName, Vorname, Strasse, plz, Ort, Betrag, Wertzustelldatum, FOrt
--   (town of the office).
-- Order: latest value date first (entries without one last), then the latest entry.
-- Betrag is the donated amount as a positive number (the journal stores debits negative).
-- A reversed donation and its reversing entry are no donation to thank for.
SELECT A.Anrede, M.Name AS MitgliedsName, M.Vorname, M.Strasse, M.plz, M.Ort, ABS(J.Betrag) AS Betrag,
       J.Wertzustelldatum, O.Ort AS FOrt
FROM Buchungsjournal J
JOIN Mitgliederstamm M ON M.MitgliederID = J.MitgliederID
JOIN FirmenstammExtern O ON O.FirmenID = J.FirmenID
LEFT JOIN Anreden A ON A.AnredeID = M.AnredeID
WHERE J.SpendeJN <> 0
  AND J.FirmenID = :prmFirmenID
  AND J.MitgliederID = :prmMitgliederID
  AND NOT EXISTS (SELECT 1 FROM Buchungsstorno S
                  WHERE (S.RechnungsNr = J.RechnungsNr AND S.RechnungsJahr = J.RechnungsJahr)
                     OR (S.StornoNr = J.RechnungsNr AND S.StornoJahr = J.RechnungsJahr))
ORDER BY CASE WHEN J.Wertzustelldatum IS NULL THEN 1 ELSE 0 END, J.Wertzustelldatum DESC,
         J.RechnungsJahr DESC, J.RechnungsNr DESC
