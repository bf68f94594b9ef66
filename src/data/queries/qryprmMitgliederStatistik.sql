-- Members recorded in a period, per association and staff member (member statistics, first tab).
-- Parameters: prmFirmenID (association), prmPersonalID (staff id or "*"), prmStatusVon,
--   prmStatusBis (status range, inclusive), prmJahr, prmMonat (year and month 1-12 of the
--   recording date, "*" = any), prmAuftragVon, prmAuftragBis (dates; recorded on or after Von
--   and before Bis; "01.01.1980" and "01.01.2999" leave the range open), prmIntervall (EinzugsID
--   or "*").
-- Columns: AuftragsNr (member number), AuftragsDatum (recorded), Einzugsdatum (next due date),
--   Einzugsbezeichnung, Anrede, Name, Vorname, plz, Ort, Mitgliedsbetrag, Verarbeitungsstatus.
-- Order: AuftragsDatum, then AuftragsNr.
SELECT M.MitgliederID AS AuftragsNr, M.DatumAnlage AS AuftragsDatum, M.NaechsteFaelligkeit AS Einzugsdatum,
       E.Einzugsbezeichnung, A.Anrede, M.Name, M.Vorname, M.plz, M.Ort, M.Mitgliedsbetrag,
       M.Verarbeitungsstatus
FROM Mitgliederstamm M
JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID
LEFT JOIN Einzugsermaechtigung E ON E.EinzugsID = M.EinzugsID
LEFT JOIN Anreden A ON A.AnredeID = M.AnredeID
WHERE P.FirmenID = :prmFirmenID
  AND (CAST(:prmPersonalID AS VARCHAR(20)) = '*'
       OR CAST(M.PersonalID AS VARCHAR(20)) = CAST(:prmPersonalID AS VARCHAR(20)))
  AND M.Verarbeitungsstatus BETWEEN :prmStatusVon AND :prmStatusBis
  AND (CAST(:prmJahr AS VARCHAR(10)) = '*'
       OR substr(CAST(M.DatumAnlage AS VARCHAR(30)), 1, 4) = CAST(:prmJahr AS VARCHAR(10)))
  AND (CAST(:prmMonat AS VARCHAR(10)) = '*'
       OR CAST(CAST(substr(CAST(M.DatumAnlage AS VARCHAR(30)), 6, 2) AS INTEGER) AS VARCHAR(2))
          = CAST(:prmMonat AS VARCHAR(10)))
  AND M.DatumAnlage >= :prmAuftragVon
  AND M.DatumAnlage < :prmAuftragBis
  AND (CAST(:prmIntervall AS VARCHAR(20)) = '*'
       OR CAST(M.EinzugsID AS VARCHAR(20)) = CAST(:prmIntervall AS VARCHAR(20)))
ORDER BY M.DatumAnlage, M.MitgliederID
