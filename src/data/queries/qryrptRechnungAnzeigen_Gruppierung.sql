-- Data command of the invoice and credit-note reports: the positions of one invoice with their
-- values and the invoice's travel costs.
-- Parameters: prmRechnungsNr (invoice number), prmRechnungsJahr (invoice year).
-- Columns: RechnungsNr, RechnungsJahr, Position, AnzahlStunden, Einzelpreis (day rate or unit
--   price, whichever the position uses), Lohn, Tagespauschale, TagesPauschaleJN, Rabatt, Waehrung,
--   Taetigkeit, MwSt, Positionswert, FahrtkostenJN, AnzahlFahrten, Kilometerbetrag,
--   GefahreneKilometer, FahrtPositionstext, Tag, FahrtMonat, Fahrpreis.
-- Order: Position.
-- Amounts (one rule for every invoice query): Positionswert = AnzahlStunden * (Tagespauschale
--   when TagesPauschaleJN, else Lohn) * (100 - Rabatt) / 100, rounded to cents; Fahrpreis =
--   AnzahlFahrten * Kilometerbetrag * GefahreneKilometer, rounded to cents; Netto = sum of
--   Positionswert + Fahrpreis when FahrtkostenJN (travel costs carry no VAT); VAT = sum of
--   Positionswert * MwSt / 100 rounded to cents when MwStJN, else 0; Brutto = Netto + VAT.
--   Credit notes keep the sign their positions have.
SELECT K.RechnungsNr, K.RechnungsJahr, R.Position, R.AnzahlStunden,
       CASE WHEN R.TagesPauschaleJN <> 0 THEN R.Tagespauschale ELSE R.Lohn END AS Einzelpreis,
       R.Lohn, R.Tagespauschale, R.TagesPauschaleJN, R.Rabatt, R.Waehrung, R.Taetigkeit, R.MwSt,
       CAST(ROUND(CAST(COALESCE(R.AnzahlStunden, 0)
                   * COALESCE(CASE WHEN R.TagesPauschaleJN <> 0 THEN R.Tagespauschale ELSE R.Lohn END, 0)
                   * (100 - COALESCE(R.Rabatt, 0)) / 100 AS NUMERIC), 2) AS DOUBLE PRECISION) AS Positionswert,
       K.FahrtkostenJN, F.AnzahlFahrten, F.Kilometerbetrag, F.GefahreneKilometer,
       F.Positionstext AS FahrtPositionstext, F.Tag, F.Monat AS FahrtMonat,
       COALESCE(CAST(ROUND(CAST(COALESCE(F.AnzahlFahrten, 1) * COALESCE(F.Kilometerbetrag, 0)
                   * COALESCE(F.GefahreneKilometer, 0) AS NUMERIC), 2) AS DOUBLE PRECISION), 0) AS Fahrpreis
FROM RechnungsKopf K
JOIN RechnungsPositionen R ON R.RechnungsJahr = K.RechnungsJahr AND R.RechnungsNr = K.RechnungsNr
LEFT JOIN Fahrkosten F ON F.RechnungsJahr = K.RechnungsJahr AND F.RechnungsNr = K.RechnungsNr
WHERE K.RechnungsNr = :prmRechnungsNr
  AND K.RechnungsJahr = :prmRechnungsJahr
ORDER BY R.Position
