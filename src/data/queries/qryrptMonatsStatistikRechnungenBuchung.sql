-- Invoice turnover of a year per month of payment (invoice statistics sorted by booking date).
-- Parameters: prmJahr (year of the booking date), prmAnwender (user who wrote the invoices,
--   "*" = all; letter case ignored), prmMitgliederID (member id or "*").
-- Columns: Monat (1-12 of Buchungsdatum), AnzahlStunden, VorSteuer (Netto), GesamtUmsatz
--   (Brutto), MwSt (VAT).
-- Order: Monat. Only booked (paid) invoices; cancelled invoices (status 200) count not.
-- Amounts: Positionswert, Fahrpreis, Netto and VAT as the invoice views define them
--   (vwRechnungsPositionswert, vwRechnungsFahrpreis, vwRechnungsBetrag).
SELECT X.Monat AS Monat, SUM(X.Stunden) AS AnzahlStunden,
       CAST(ROUND(CAST(SUM(X.Netto) AS NUMERIC), 2) AS DOUBLE PRECISION) AS VorSteuer,
       CAST(ROUND(CAST(SUM(X.Netto + X.Steuer) AS NUMERIC), 2) AS DOUBLE PRECISION) AS GesamtUmsatz,
       CAST(ROUND(CAST(SUM(X.Steuer) AS NUMERIC), 2) AS DOUBLE PRECISION) AS MwSt
FROM (SELECT CAST(substr(CAST(K.Buchungsdatum AS VARCHAR(30)), 6, 2) AS INTEGER) AS Monat,
             B.Netto, B.Steuer, B.Stunden
      FROM RechnungsKopf K
      JOIN vwRechnungsBetrag B ON B.RechnungsNr = K.RechnungsNr AND B.RechnungsJahr = K.RechnungsJahr
      WHERE K.GebuchtJN <> 0
        AND K.Buchungsdatum IS NOT NULL
        AND substr(CAST(K.Buchungsdatum AS VARCHAR(30)), 1, 4) = CAST(:prmJahr AS VARCHAR(10))
        AND K.Verarbeitungsstatus <> 200
        AND (CAST(:prmAnwender AS VARCHAR(50)) = '*' OR lower(K.Anwender) = lower(CAST(:prmAnwender AS VARCHAR(50))))
        AND (CAST(:prmMitgliederID AS VARCHAR(20)) = '*'
             OR CAST(K.MitgliederID AS VARCHAR(20)) = CAST(:prmMitgliederID AS VARCHAR(20)))) X
GROUP BY X.Monat
ORDER BY X.Monat
