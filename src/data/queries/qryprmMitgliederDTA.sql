-- Members of the run being booked, joined with their staged run rows (due-date advance).
-- Parameters: prmStatusVon, prmStatusBis (member status range, inclusive), prmJahr, prmMonat
--   (year and month 1-12 of the member's current NaechsteFaelligkeit, "*" = any), prmArt (run
--   kind letter of the run rows).
-- Columns: MitgliederID, DTAIndex (the keys for writing back), Intervall (months per
--   collection), NaechsteFaelligkeit, SepaType, Austrittsdatum, ErstAbbuchungJN,
--   Verarbeitungsstatus, Bemerkungen (member) and Einzugsdatum, erledigt, ADatum, EDatum, Aktiv,
--   Anwender (run row).
-- Order: DTAIndex, TransaktionsID, MitgliederID.
-- Only run rows still marked Aktiv are returned, i.e. rows staged and not yet booked (true is 1,
-- or -1 in rows taken over from older files; the list lets both engines find them by the index on
-- Aktiv and Art instead of reading every run row of every run). The rows
-- are read-only; the booking writes the member columns to Mitgliederstamm and the run-row
-- columns to tblDaten, by MitgliederID and DTAIndex.
SELECT M.MitgliederID, D.DTAIndex, E.Intervall, M.NaechsteFaelligkeit, M.SepaType, M.Austrittsdatum,
       M.ErstAbbuchungJN, M.Verarbeitungsstatus, M.Bemerkungen, D.Einzugsdatum, D.erledigt, D.ADatum,
       D.EDatum, D.Aktiv, D.Anwender
FROM tblDaten D
JOIN Mitgliederstamm M ON M.MitgliederID = D.MitgliederID
LEFT JOIN Einzugsermaechtigung E ON E.EinzugsID = M.EinzugsID
WHERE D.Aktiv IN (1, -1)
  AND D.Art = :prmArt
  AND M.Verarbeitungsstatus BETWEEN :prmStatusVon AND :prmStatusBis
  AND (CAST(:prmJahr AS VARCHAR(10)) = '*'
       OR substr(CAST(M.NaechsteFaelligkeit AS VARCHAR(30)), 1, 4) = CAST(:prmJahr AS VARCHAR(10)))
  AND (CAST(:prmMonat AS VARCHAR(10)) = '*'
       OR CAST(CAST(substr(CAST(M.NaechsteFaelligkeit AS VARCHAR(30)), 6, 2) AS INTEGER) AS VARCHAR(2))
          = CAST(:prmMonat AS VARCHAR(10)))
ORDER BY D.DTAIndex, D.TransaktionsID, M.MitgliederID
