-- Archived debit runs of an association and year (run overview).
-- Parameters: prmFirmenID (association id or "*"), prmJahr (year of the run date or "*"),
--   prmDTA (true: SEPA runs, false: older DTAUS runs).
-- Columns: DateiName, Ausfuehrungsdatum, DiskDatum, AnzahlDatensaetze, SummeBetraege, DTAIndex,
--   Monat, Bankname.
-- Order: DTAIndex.
-- SummeBetraege is the archived sum (13 digits of cents) in euros: cents / 100. Monat is the
-- month of the execution date (DDMMYYYY).
SELECT A.DateiName, A.Ausfuehrungsdatum, A.DiskDatum, A.AnzahlDatensaetze,
       CAST(CAST(NULLIF(A.SummeBetraege, '') AS BIGINT) AS DOUBLE PRECISION) / 100 AS SummeBetraege,
       A.DTAIndex, CAST(NULLIF(substr(A.Ausfuehrungsdatum, 3, 2), '') AS INTEGER) AS Monat, A.Bankname
FROM DTA_Archiv A
WHERE (CAST(:prmFirmenID AS VARCHAR(20)) = '*'
       OR CAST(A.FirmenID AS VARCHAR(20)) = CAST(:prmFirmenID AS VARCHAR(20)))
  AND (CAST(:prmJahr AS VARCHAR(10)) = '*'
       OR substr(CAST(A.DatumAnlage AS VARCHAR(30)), 1, 4) = CAST(:prmJahr AS VARCHAR(10)))
  AND CASE WHEN A.SEPAJN <> 0 THEN 1 ELSE 0 END = CASE WHEN CAST(:prmDTA AS INTEGER) <> 0 THEN 1 ELSE 0 END
ORDER BY A.DTAIndex
