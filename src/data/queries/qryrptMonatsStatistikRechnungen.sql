-- Invoice turnover of a year per month of the invoice date (invoice statistics, data test of the
-- statistics report).
-- Parameters: prmJahr (invoice year), prmAnwender (user who wrote the invoices, "*" = all;
--   letter case ignored), prmMitgliederID (member id or "*").
-- Columns: Monat (1-12), AnzahlStunden (sum of quantities), VorSteuer (Netto), GesamtUmsatz
--   (Brutto), MwSt (VAT).
-- Order: Monat. Months without invoices have no row; cancelled invoices (status 200) count not.
-- Amounts: Positionswert, Fahrpreis, Netto and VAT as the invoice views define them
--   (vwRechnungsPositionswert, vwRechnungsFahrpreis, vwRechnungsBetrag).
SELECT X.Monat AS Monat, SUM(X.Stunden) AS AnzahlStunden,
       CAST(ROUND(CAST(SUM(X.Netto) AS NUMERIC), 2) AS DOUBLE PRECISION) AS VorSteuer,
       CAST(ROUND(CAST(SUM(X.Netto + X.Steuer) AS NUMERIC), 2) AS DOUBLE PRECISION) AS GesamtUmsatz,
       CAST(ROUND(CAST(SUM(X.Steuer) AS NUMERIC), 2) AS DOUBLE PRECISION) AS MwSt
FROM (SELECT K.Monat,
             B.Netto, B.Steuer, B.Stunden
      FROM RechnungsKopf K
      JOIN vwRechnungsBetrag B ON B.RechnungsNr = K.RechnungsNr AND B.RechnungsJahr = K.RechnungsJahr
      WHERE K.RechnungsJahr = :prmJahr
        AND K.Verarbeitungsstatus <> 200
        AND (CAST(:prmAnwender AS VARCHAR(50)) = '*' OR lower(K.Anwender) = lower(CAST(:prmAnwender AS VARCHAR(50))))
        AND (CAST(:prmMitgliederID AS VARCHAR(20)) = '*'
             OR CAST(K.MitgliederID AS VARCHAR(20)) = CAST(:prmMitgliederID AS VARCHAR(20)))) X
GROUP BY X.Monat
ORDER BY X.Monat
