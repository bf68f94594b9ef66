-- Data command of the invoice statistics report: the invoices of a year, grouped by the month
-- of the invoice date.
-- Parameters: prmJahr (invoice year), prmAnwender (user who wrote the invoices, "*" = all;
--   letter case ignored), prmMitgliederID (member id as a LIKE pattern, "%" or "*" = all).
-- Columns: Monat, MonatsName, RechnungsNr, RechnungsJahr, DatumAnlage, Buchungsdatum, Name,
--   GutschriftJN, Verarbeitungsstatus, AnzahlStunden, VorSteuer (Netto), GesamtUmsatz (Brutto),
--   MwSt (VAT).
-- Order: Monat, RechnungsNr. Cancelled invoices (status 200) are left out.
-- Amounts: Positionswert, Fahrpreis, Netto and VAT as the invoice views define them
--   (vwRechnungsPositionswert, vwRechnungsFahrpreis, vwRechnungsBetrag).
SELECT X.Monat AS Monat,
       CASE X.Monat WHEN 1 THEN 'Januar' WHEN 2 THEN 'Februar' WHEN 3 THEN 'März' WHEN 4 THEN 'April'
                    WHEN 5 THEN 'Mai' WHEN 6 THEN 'Juni' WHEN 7 THEN 'Juli' WHEN 8 THEN 'August'
                    WHEN 9 THEN 'September' WHEN 10 THEN 'Oktober' WHEN 11 THEN 'November'
                    WHEN 12 THEN 'Dezember' ELSE '' END AS MonatsName,
       X.RechnungsNr AS RechnungsNr, X.RechnungsJahr AS RechnungsJahr, X.DatumAnlage AS DatumAnlage,
       X.Buchungsdatum AS Buchungsdatum, X.Name AS Name, X.GutschriftJN AS GutschriftJN,
       X.Verarbeitungsstatus AS Verarbeitungsstatus, X.Stunden AS AnzahlStunden,
       CAST(ROUND(CAST(X.Netto AS NUMERIC), 2) AS DOUBLE PRECISION) AS VorSteuer,
       CAST(ROUND(CAST(X.Netto + X.Steuer AS NUMERIC), 2) AS DOUBLE PRECISION) AS GesamtUmsatz,
       X.Steuer AS MwSt
FROM (SELECT K.Monat, K.RechnungsNr, K.RechnungsJahr, K.DatumAnlage, K.Buchungsdatum, K.Name, K.GutschriftJN,
             K.Verarbeitungsstatus,
             B.Netto, B.Steuer, B.Stunden
      FROM RechnungsKopf K
      JOIN vwRechnungsBetrag B ON B.RechnungsNr = K.RechnungsNr AND B.RechnungsJahr = K.RechnungsJahr
      WHERE K.RechnungsJahr = :prmJahr
        AND K.Verarbeitungsstatus <> 200
        AND (CAST(:prmAnwender AS VARCHAR(50)) = '*' OR lower(K.Anwender) = lower(CAST(:prmAnwender AS VARCHAR(50))))
        AND (CAST(:prmMitgliederID AS VARCHAR(20)) = '*'
             OR CAST(K.MitgliederID AS VARCHAR(20)) LIKE CAST(:prmMitgliederID AS VARCHAR(20)))) X
ORDER BY X.Monat, X.RechnungsNr
