-- Data command of the cover sheet of a (DTAUS) run: the archive row with its association.
-- Parameters: prmDTAIndex (run).
-- Columns: DTAIndex, Firmenname, Art, DiskDatum, Ausfuehrungsdatum, AnzahlDatensaetze,
--   SummeBetraege (euros: archived cents / 100), SummeKontonummern, SummeBLZ, Waehrung,
--   Kontoinhaber, Bankname, IBAN, BIC, DateiName, DatumAnlage.
-- Order: one row.
SELECT R.DTAIndex, O.Name AS Firmenname, R.Art, R.DiskDatum, R.Ausfuehrungsdatum, R.AnzahlDatensaetze,
       CAST(CAST(NULLIF(R.SummeBetraege, '') AS BIGINT) AS DOUBLE PRECISION) / 100 AS SummeBetraege,
       R.SummeKontonummern, R.SummeBLZ, R.Waehrung, R.Kontoinhaber, R.Bankname, R.IBAN, R.BIC, R.DateiName,
       R.DatumAnlage
FROM DTA_Archiv R
LEFT JOIN FirmenstammExtern O ON O.FirmenID = R.FirmenID
WHERE R.DTAIndex = :prmDTAIndex
