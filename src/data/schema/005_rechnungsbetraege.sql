-- The amounts of an invoice, defined once for every stored query and report that shows or sums
-- them. Every figure is rounded to cents where the invoice shows it:
--   Positionswert = AnzahlStunden * (Tagespauschale when TagesPauschaleJN, else Lohn)
--                   * (100 - Rabatt) / 100, rounded to cents;
--   Fahrpreis     = AnzahlFahrten * Kilometerbetrag * GefahreneKilometer, rounded to cents
--                   (0 without a travel-cost row);
--   Netto         = sum of Positionswert, plus Fahrpreis when FahrtkostenJN (no VAT on travel costs);
--   Steuer        = sum of Positionswert * MwSt / 100, rounded once to cents, when MwStJN, else 0;
--   Brutto        = Netto + Steuer.
-- Credit notes keep the sign their positions have. Missing numbers count as 0, a missing number
-- of trips as 1.

CREATE VIEW vwRechnungsPositionswert AS
SELECT R.RechnungsNr, R.RechnungsJahr, R.Position, R.AnzahlStunden, R.MwSt,
       CASE WHEN R.TagesPauschaleJN <> 0 THEN R.Tagespauschale ELSE R.Lohn END AS Einzelpreis,
       CAST(ROUND(CAST(COALESCE(R.AnzahlStunden, 0)
                       * COALESCE(CASE WHEN R.TagesPauschaleJN <> 0 THEN R.Tagespauschale ELSE R.Lohn END, 0)
                       * (100 - COALESCE(R.Rabatt, 0)) / 100 AS NUMERIC), 2) AS DOUBLE PRECISION) AS Positionswert
FROM RechnungsPositionen R;

CREATE VIEW vwRechnungsFahrpreis AS
SELECT F.RechnungsNr, F.RechnungsJahr,
       CAST(ROUND(CAST(COALESCE(F.AnzahlFahrten, 1) * COALESCE(F.Kilometerbetrag, 0)
                       * COALESCE(F.GefahreneKilometer, 0) AS NUMERIC), 2) AS DOUBLE PRECISION) AS Fahrpreis
FROM Fahrkosten F;

CREATE VIEW vwRechnungsBetrag AS
SELECT K.RechnungsNr, K.RechnungsJahr,
       COALESCE(P.Summe, 0) + CASE WHEN K.FahrtkostenJN <> 0 THEN COALESCE(F.Fahrpreis, 0) ELSE 0 END AS Netto,
       CASE WHEN K.MwStJN <> 0
            THEN CAST(ROUND(CAST(COALESCE(P.Steuer, 0) AS NUMERIC), 2) AS DOUBLE PRECISION)
            ELSE 0 END AS Steuer,
       COALESCE(P.Stunden, 0) AS Stunden,
       COALESCE(F.Fahrpreis, 0.0) AS Fahrpreis
FROM RechnungsKopf K
LEFT JOIN (SELECT W.RechnungsNr, W.RechnungsJahr, SUM(W.Positionswert) AS Summe,
                  SUM(W.Positionswert * COALESCE(W.MwSt, 0) / 100) AS Steuer, SUM(W.AnzahlStunden) AS Stunden
           FROM vwRechnungsPositionswert W
           GROUP BY W.RechnungsNr, W.RechnungsJahr) P
       ON P.RechnungsNr = K.RechnungsNr AND P.RechnungsJahr = K.RechnungsJahr
LEFT JOIN vwRechnungsFahrpreis F ON F.RechnungsNr = K.RechnungsNr AND F.RechnungsJahr = K.RechnungsJahr;
