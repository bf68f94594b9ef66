-- Summary of one debit run (label of the Chefübersicht report).
-- Parameters: prmDTAIndex (run).
-- Columns: DTAIndex, AusF (collection month as text, "März 2015", from the execution date),
--   Firmenname, AnzahlDatensaetze, SummeBetraege (archived sum in euros: cents / 100).
-- Order: one row (none for an unknown run).
SELECT R.DTAIndex,
       CASE substr(R.Ausfuehrungsdatum, 3, 2)
           WHEN '01' THEN 'Januar' WHEN '02' THEN 'Februar' WHEN '03' THEN 'März' WHEN '04' THEN 'April'
           WHEN '05' THEN 'Mai' WHEN '06' THEN 'Juni' WHEN '07' THEN 'Juli' WHEN '08' THEN 'August'
           WHEN '09' THEN 'September' WHEN '10' THEN 'Oktober' WHEN '11' THEN 'November'
           WHEN '12' THEN 'Dezember' ELSE '' END || ' ' || COALESCE(substr(R.Ausfuehrungsdatum, 5, 4), '') AS AusF,
       O.Name AS Firmenname, R.AnzahlDatensaetze,
       CAST(CAST(NULLIF(R.SummeBetraege, '') AS BIGINT) AS DOUBLE PRECISION) / 100 AS SummeBetraege
FROM DTA_Archiv R
LEFT JOIN FirmenstammExtern O ON O.FirmenID = R.FirmenID
WHERE R.DTAIndex = :prmDTAIndex
