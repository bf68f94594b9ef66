-- One member with an office for the Word letters (welcome letter, mandate, information letter,
-- cancellation, membership card).
-- Parameters: prmFirmenID (office, must exist), prmMitgliederID (member).
-- Columns: Anrede, PAnrede, Vorname, MitgliedsName, Strasse, plz, Ort, MitgliederID, Geburtsdatum,
--   GueltigAb, Austrittsdatum, Bankname (bank-code list), Konto, BLZ, IBAN, Mitgliedsbetrag,
--   Mitgliedsbetrag1, Einzugsbezeichnung, BearbeitungsgebuehrJN, Bearbeitungsbetrag.
-- Order: one row (none when member or office is missing).
-- Mitgliedsbetrag is the monthly contribution; Mitgliedsbetrag1 the amount of one collection,
-- Intervall * Mitgliedsbetrag rounded to cents (the monthly amount when no interval is set).
SELECT A.Anrede, M.PAnrede, M.Vorname, M.Name AS MitgliedsName, M.Strasse, M.plz, M.Ort, M.MitgliederID,
       M.Geburtsdatum, M.GueltigAb, M.Austrittsdatum,
       (SELECT MIN(B.Name) FROM BLZ B WHERE B.BLZ = M.BLZ) AS Bankname,
       M.Konto, M.BLZ, M.IBAN, M.Mitgliedsbetrag,
       CAST(ROUND(CAST(COALESCE(E.Intervall, 1) * COALESCE(M.Mitgliedsbetrag, 0) AS NUMERIC), 2)
            AS DOUBLE PRECISION) AS Mitgliedsbetrag1,
       E.Einzugsbezeichnung, M.BearbeitungsgebuehrJN, M.Bearbeitungsbetrag
FROM Mitgliederstamm M
JOIN FirmenstammExtern O ON O.FirmenID = :prmFirmenID
LEFT JOIN Anreden A ON A.AnredeID = M.AnredeID
LEFT JOIN Einzugsermaechtigung E ON E.EinzugsID = M.EinzugsID
WHERE M.MitgliederID = :prmMitgliederID
