-- Turnover per month over all invoices of all years (invoice statistics "Gesamtumsatz").
-- Parameters: none.
-- Columns: Monat (text "MM.YYYY" of the invoice month), Anzahlstd (sum of quantities), VorSteuer
--   (Netto), Gesamt (Brutto), MwStG (VAT).
-- Order: year, then month. Cancelled invoices (status 200) count not.
-- Amounts: Positionswert, Fahrpreis, Netto and VAT as the invoice views define them
--   (vwRechnungsPositionswert, vwRechnungsFahrpreis, vwRechnungsBetrag).
SELECT CASE WHEN X.Monat < 10 THEN '0' ELSE '' END || CAST(X.Monat AS VARCHAR(2)) || '.'
           || CAST(X.RechnungsJahr AS VARCHAR(4)) AS Monat,
       SUM(X.Stunden) AS Anzahlstd,
       CAST(ROUND(CAST(SUM(X.Netto) AS NUMERIC), 2) AS DOUBLE PRECISION) AS VorSteuer,
       CAST(ROUND(CAST(SUM(X.Netto + X.Steuer) AS NUMERIC), 2) AS DOUBLE PRECISION) AS Gesamt,
       CAST(ROUND(CAST(SUM(X.Steuer) AS NUMERIC), 2) AS DOUBLE PRECISION) AS MwStG
FROM (SELECT K.RechnungsJahr, K.Monat,
             B.Netto, B.Steuer, B.Stunden
      FROM RechnungsKopf K
      JOIN vwRechnungsBetrag B ON B.RechnungsNr = K.RechnungsNr AND B.RechnungsJahr = K.RechnungsJahr
      WHERE K.Verarbeitungsstatus <> 200) X
GROUP BY X.RechnungsJahr, X.Monat
ORDER BY X.RechnungsJahr, X.Monat
