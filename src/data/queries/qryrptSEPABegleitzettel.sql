-- Cover sheet of a SEPA run (data test and labels of the SEPA cover sheet).
-- Parameters: prmDTAIndex (run).
-- Columns: Initiator (the association's name, else the account holder), DatumAnlage (run date),
--   AnzahlDatensaetze, Kontrollsumme (euros), NachrichtenID, Kreditor (holder of the collecting
--   account), KreditorIBAN, KreditorBIC, Ausfuehrungsdatum (as DD.MM.YYYY).
-- Order: one row (none for an unknown run).
-- The sheet goes to the bank with the file, so count and sum are the file's: one transaction
-- per run row, each for the amount it collected (as qryprmSEPAErneutErstellen gives it), added
-- up in whole cents. A run without rows shows the archived figures.
SELECT COALESCE(O.Name, R.Kontoinhaber) AS Initiator, R.DatumAnlage,
       COALESCE(T.Anzahl, R.AnzahlDatensaetze) AS AnzahlDatensaetze,
       COALESCE(CAST(T.Cent AS DOUBLE PRECISION),
                CAST(CAST(NULLIF(R.SummeBetraege, '') AS BIGINT) AS DOUBLE PRECISION)) / 100 AS Kontrollsumme,
       R.NachrichtenID, R.Kontoinhaber AS Kreditor, R.IBAN AS KreditorIBAN, R.BIC AS KreditorBIC,
       CASE WHEN length(R.Ausfuehrungsdatum) = 8
            THEN substr(R.Ausfuehrungsdatum, 1, 2) || '.' || substr(R.Ausfuehrungsdatum, 3, 2) || '.'
                 || substr(R.Ausfuehrungsdatum, 5, 4)
            ELSE R.Ausfuehrungsdatum END AS Ausfuehrungsdatum
FROM DTA_Archiv R
LEFT JOIN FirmenstammExtern O ON O.FirmenID = R.FirmenID
LEFT JOIN (SELECT D.DTAIndex, COUNT(*) AS Anzahl,
                  SUM(CAST(ROUND(CAST(100 * COALESCE(D.EinzugsBetrag,
                        CAST(ROUND(CAST(COALESCE(D.Betrag, 0)
                                        + (COALESCE(E.Intervall, 1) - 1) * COALESCE(M.Mitgliedsbetrag, 0)
                                        AS NUMERIC), 2) AS DOUBLE PRECISION)) AS NUMERIC), 0) AS BIGINT)) AS Cent
           FROM tblDaten D
           LEFT JOIN Mitgliederstamm M ON M.MitgliederID = D.MitgliederID
           LEFT JOIN Einzugsermaechtigung E ON E.EinzugsID = M.EinzugsID
           WHERE D.DTAIndex = :prmDTAIndex
           GROUP BY D.DTAIndex) T ON T.DTAIndex = R.DTAIndex
WHERE R.DTAIndex = :prmDTAIndex
