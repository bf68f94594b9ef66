-- Data command of the invoice statistics report: the invoices of a year, grouped by the month
-- of the invoice date.
-- Parameters: prmJahr (invoice year), prmAnwender (user who wrote the invoices, "*" = all;
--   letter case ignored), prmMitgliederID (member id as a LIKE pattern, "%" or "*" = all).
-- Columns: Monat, MonatsName, RechnungsNr, RechnungsJahr, DatumAnlage, Buchungsdatum, Name,
--   GutschriftJN, Verarbeitungsstatus, AnzahlStunden, VorSteuer (Netto), GesamtUmsatz (Brutto),
--   MwSt (VAT).
-- Order: Monat, RechnungsNr. Cancelled invoices (status 200) are left out.
-- Amounts (one rule for every invoice query): Positionswert = AnzahlStunden * (Tagespauschale
--   when TagesPauschaleJN, else Lohn) * (100 - Rabatt) / 100, rounded to cents; Fahrpreis =
--   AnzahlFahrten * Kilometerbetrag * GefahreneKilometer, rounded to cents; Netto = sum of
--   Positionswert + Fahrpreis when FahrtkostenJN (travel costs carry no VAT); VAT = sum of
--   Positionswert * MwSt / 100 rounded to cents when MwStJN, else 0; Brutto = Netto + VAT.
--   Credit notes keep the sign their positions have.
SELECT X.Monat,
       CASE X.Monat WHEN 1 THEN 'Januar' WHEN 2 THEN 'Februar' WHEN 3 THEN 'März' WHEN 4 THEN 'April'
                    WHEN 5 THEN 'Mai' WHEN 6 THEN 'Juni' WHEN 7 THEN 'Juli' WHEN 8 THEN 'August'
                    WHEN 9 THEN 'September' WHEN 10 THEN 'Oktober' WHEN 11 THEN 'November'
                    WHEN 12 THEN 'Dezember' ELSE '' END AS MonatsName,
       X.RechnungsNr, X.RechnungsJahr, X.DatumAnlage, X.Buchungsdatum, X.Name, X.GutschriftJN,
       X.Verarbeitungsstatus, X.Stunden AS AnzahlStunden,
       CAST(ROUND(CAST(X.Netto AS NUMERIC), 2) AS DOUBLE PRECISION) AS VorSteuer,
       CAST(ROUND(CAST(X.Netto + X.Steuer AS NUMERIC), 2) AS DOUBLE PRECISION) AS GesamtUmsatz,
       X.Steuer AS MwSt
FROM (SELECT K.Monat, K.RechnungsNr, K.RechnungsJahr, K.DatumAnlage, K.Buchungsdatum, K.Name, K.GutschriftJN,
             K.Verarbeitungsstatus,
             COALESCE(SUM(CAST(ROUND(CAST(COALESCE(R.AnzahlStunden, 0)
                   * COALESCE(CASE WHEN R.TagesPauschaleJN <> 0 THEN R.Tagespauschale ELSE R.Lohn END, 0)
                   * (100 - COALESCE(R.Rabatt, 0)) / 100 AS NUMERIC), 2) AS DOUBLE PRECISION)), 0)
             + CASE WHEN K.FahrtkostenJN <> 0
                    THEN COALESCE(MAX(CAST(ROUND(CAST(COALESCE(F.AnzahlFahrten, 1) * COALESCE(F.Kilometerbetrag, 0)
                   * COALESCE(F.GefahreneKilometer, 0) AS NUMERIC), 2) AS DOUBLE PRECISION)), 0)
                    ELSE 0 END AS Netto,
             CASE WHEN K.MwStJN <> 0
                  THEN CAST(ROUND(CAST(COALESCE(SUM(
                           CAST(ROUND(CAST(COALESCE(R.AnzahlStunden, 0)
                   * COALESCE(CASE WHEN R.TagesPauschaleJN <> 0 THEN R.Tagespauschale ELSE R.Lohn END, 0)
                   * (100 - COALESCE(R.Rabatt, 0)) / 100 AS NUMERIC), 2) AS DOUBLE PRECISION)
                           * COALESCE(R.MwSt, 0) / 100), 0) AS NUMERIC), 2) AS DOUBLE PRECISION)
                  ELSE 0 END AS Steuer,
             COALESCE(SUM(R.AnzahlStunden), 0) AS Stunden
      FROM RechnungsKopf K
      LEFT JOIN RechnungsPositionen R ON R.RechnungsJahr = K.RechnungsJahr AND R.RechnungsNr = K.RechnungsNr
      LEFT JOIN Fahrkosten F ON F.RechnungsJahr = K.RechnungsJahr AND F.RechnungsNr = K.RechnungsNr
      WHERE K.RechnungsJahr = :prmJahr
        AND K.Verarbeitungsstatus <> 200
        AND (CAST(:prmAnwender AS VARCHAR(50)) = '*' OR lower(K.Anwender) = lower(CAST(:prmAnwender AS VARCHAR(50))))
        AND (CAST(:prmMitgliederID AS VARCHAR(20)) = '*'
             OR CAST(K.MitgliederID AS VARCHAR(20)) LIKE CAST(:prmMitgliederID AS VARCHAR(20)))
      GROUP BY K.RechnungsNr, K.RechnungsJahr) X
ORDER BY X.Monat, X.RechnungsNr
