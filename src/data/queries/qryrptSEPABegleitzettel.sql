-- Cover sheet of a SEPA run (data test and labels of the SEPA cover sheet).
-- Parameters: prmDTAIndex (run).
-- Columns: Initiator (the association's name, else the account holder), DatumAnlage (run date),
--   AnzahlDatensaetze, Kontrollsumme (euros: archived cents / 100, for formatting), NachrichtenID,
--   Kreditor (holder of the collecting account), KreditorIBAN, KreditorBIC, Ausfuehrungsdatum
--   (as DD.MM.YYYY).
-- Order: one row (none for an unknown run).
SELECT COALESCE(O.Name, R.Kontoinhaber) AS Initiator, R.DatumAnlage, R.AnzahlDatensaetze,
       CAST(CAST(NULLIF(R.SummeBetraege, '') AS BIGINT) AS DOUBLE PRECISION) / 100 AS Kontrollsumme,
       R.NachrichtenID, R.Kontoinhaber AS Kreditor, R.IBAN AS KreditorIBAN, R.BIC AS KreditorBIC,
       CASE WHEN length(R.Ausfuehrungsdatum) = 8
            THEN substr(R.Ausfuehrungsdatum, 1, 2) || '.' || substr(R.Ausfuehrungsdatum, 3, 2) || '.'
                 || substr(R.Ausfuehrungsdatum, 5, 4)
            ELSE R.Ausfuehrungsdatum END AS Ausfuehrungsdatum
FROM DTA_Archiv R
LEFT JOIN FirmenstammExtern O ON O.FirmenID = R.FirmenID
WHERE R.DTAIndex = :prmDTAIndex
