-- Server text. Members due for a contribution run: list of the contribution window and input of the SEPA run.
-- Parameters: prmFirmenID (association), prmStatusVon, prmStatusBis (status range, inclusive),
--   prmJahr, prmMonat (year and month 1-12 of NaechsteFaelligkeit, "*" = any), prmAbbuchungJN
--   (true: only members with a debit order), prmIntervall (EinzugsID, "*" = any; an empty value
--   matches nothing).
-- Columns: AuftragsNr (member number), AuftragsDatum (recorded), Einzugsdatum (next due date),
--   Anrede, Name, Vorname, plz, Ort, ErstAbbuchungJN, Mitgliedsbetrag, Bearbeitungsbetrag,
--   Intervall, IBAN, BIC, Verarbeitungsstatus, and for the run MitgliederID, Kontoinhaber, Konto,
--   BLZ, Bankname (bank-code list), NaechsteFaelligkeit, SepaZweck, Verw1, Verw2, MandatsID,
--   AusgestelltAm.
-- Order: NaechsteFaelligkeit, then MitgliederID. The contribution window
--   and the SEPA run pair ticked rows by position, so this order must stay stable.
-- Amount due (computed by the callers): Intervall * Mitgliedsbetrag, plus Bearbeitungsbetrag
--   while ErstAbbuchungJN is false. Members with no contribution (Mitgliedsbetrag <= 0) or
--   without a next due date are never due.
-- Year and month are read from the date's text form YYYY-MM-DD, which both engines write.
-- The bank name is joined from the bank-code list grouped once (one name per code, as
--   several branches share a code), not looked up again for every member.
SELECT M.MitgliederID AS AuftragsNr, M.DatumAnlage AS AuftragsDatum, M.NaechsteFaelligkeit AS Einzugsdatum,
       A.Anrede, M.Name, M.Vorname, M.plz, M.Ort, M.ErstAbbuchungJN, M.Mitgliedsbetrag,
       M.Bearbeitungsbetrag, E.Intervall, M.IBAN, M.BIC, M.Verarbeitungsstatus, M.MitgliederID,
       M.Kontoinhaber, M.Konto, M.BLZ,
       BN.Bankname,
       M.NaechsteFaelligkeit, M.SepaZweck, M.Verw1, M.Verw2, M.MandatsID, M.AusgestelltAm
FROM Mitgliederstamm M
JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID
JOIN Einzugsermaechtigung E ON E.EinzugsID = M.EinzugsID
LEFT JOIN Anreden A ON A.AnredeID = M.AnredeID
LEFT JOIN (SELECT BLZ, MIN(Name) AS Bankname FROM BLZ GROUP BY BLZ) BN ON BN.BLZ = M.BLZ
WHERE P.FirmenID = :prmFirmenID
  AND M.Verarbeitungsstatus BETWEEN :prmStatusVon AND :prmStatusBis
  AND M.Mitgliedsbetrag > 0
  AND M.NaechsteFaelligkeit IS NOT NULL
  AND (CAST(:prmIntervall AS VARCHAR(20)) = '*'
       OR CAST(M.EinzugsID AS VARCHAR(20)) = CAST(:prmIntervall AS VARCHAR(20)))
  AND (CAST(:prmJahr AS VARCHAR(10)) = '*'
       OR substr(CAST(M.NaechsteFaelligkeit AS VARCHAR(30)), 1, 4) = CAST(:prmJahr AS VARCHAR(10)))
  AND (CAST(:prmMonat AS VARCHAR(10)) = '*'
       OR CAST(CAST(substr(CAST(M.NaechsteFaelligkeit AS VARCHAR(30)), 6, 2) AS INTEGER) AS VARCHAR(2))
          = CAST(:prmMonat AS VARCHAR(10)))
  AND (CAST(:prmAbbuchungJN AS INTEGER) = 0 OR M.AbbuchungJN <> 0)
ORDER BY M.NaechsteFaelligkeit, M.MitgliederID
