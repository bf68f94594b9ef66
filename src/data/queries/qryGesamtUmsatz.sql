-- Turnover per month over all invoices of all years (invoice statistics "Gesamtumsatz").
-- Parameters: none.
-- Columns: Monat (text "MM.YYYY" of the invoice month), Anzahlstd (sum of quantities), VorSteuer
--   (Netto), Gesamt (Brutto), MwStG (VAT).
-- Order: year, then month. Cancelled invoices (status 200) count not.
-- Amounts (one rule for every invoice query): Positionswert = AnzahlStunden * (Tagespauschale
--   when TagesPauschaleJN, else Lohn) * (100 - Rabatt) / 100, rounded to cents; Fahrpreis =
--   AnzahlFahrten * Kilometerbetrag * GefahreneKilometer, rounded to cents; Netto = sum of
--   Positionswert + Fahrpreis when FahrtkostenJN (travel costs carry no VAT); VAT = sum of
--   Positionswert * MwSt / 100 rounded to cents when MwStJN, else 0; Brutto = Netto + VAT.
--   Credit notes keep the sign their positions have.
SELECT CASE WHEN X.Monat < 10 THEN '0' ELSE '' END || CAST(X.Monat AS VARCHAR(2)) || '.'
           || CAST(X.RechnungsJahr AS VARCHAR(4)) AS Monat,
       SUM(X.Stunden) AS Anzahlstd,
       CAST(ROUND(CAST(SUM(X.Netto) AS NUMERIC), 2) AS DOUBLE PRECISION) AS VorSteuer,
       CAST(ROUND(CAST(SUM(X.Netto + X.Steuer) AS NUMERIC), 2) AS DOUBLE PRECISION) AS Gesamt,
       CAST(ROUND(CAST(SUM(X.Steuer) AS NUMERIC), 2) AS DOUBLE PRECISION) AS MwStG
FROM (SELECT K.RechnungsJahr, K.Monat,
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
      WHERE K.Verarbeitungsstatus <> 200
      GROUP BY K.RechnungsNr, K.RechnungsJahr) X
GROUP BY X.RechnungsJahr, X.Monat
ORDER BY X.RechnungsJahr, X.Monat
