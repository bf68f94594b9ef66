-- Data command of the invoice and credit-note reports: the positions of one invoice with their
-- values and the invoice's travel costs.
-- Parameters: prmRechnungsNr (invoice number), prmRechnungsJahr (invoice year).
-- Columns: RechnungsNr, RechnungsJahr, Position, AnzahlStunden, Einzelpreis (day rate or unit
--   price, whichever the position uses), Lohn, Tagespauschale, TagesPauschaleJN, Rabatt, Waehrung,
--   Taetigkeit, MwSt, Positionswert, FahrtkostenJN, AnzahlFahrten, Kilometerbetrag,
--   GefahreneKilometer, FahrtPositionstext, Tag, FahrtMonat, Fahrpreis.
-- Order: Position.
-- Amounts: Positionswert, Fahrpreis, Netto and VAT as the invoice views define them
--   (vwRechnungsPositionswert, vwRechnungsFahrpreis, vwRechnungsBetrag).
SELECT K.RechnungsNr AS RechnungsNr, K.RechnungsJahr AS RechnungsJahr, R.Position AS Position,
       R.AnzahlStunden AS AnzahlStunden,
       W.Einzelpreis AS Einzelpreis,
       R.Lohn AS Lohn, R.Tagespauschale AS Tagespauschale, R.TagesPauschaleJN AS TagesPauschaleJN,
       R.Rabatt AS Rabatt, R.Waehrung AS Waehrung, R.Taetigkeit AS Taetigkeit, R.MwSt AS MwSt,
       W.Positionswert AS Positionswert,
       K.FahrtkostenJN AS FahrtkostenJN, F.AnzahlFahrten AS AnzahlFahrten,
       F.Kilometerbetrag AS Kilometerbetrag, F.GefahreneKilometer AS GefahreneKilometer,
       F.Positionstext AS FahrtPositionstext, F.Tag AS Tag, F.Monat AS FahrtMonat,
       COALESCE(P.Fahrpreis, 0.0) AS Fahrpreis
FROM RechnungsKopf K
JOIN RechnungsPositionen R ON R.RechnungsJahr = K.RechnungsJahr AND R.RechnungsNr = K.RechnungsNr
JOIN vwRechnungsPositionswert W ON W.RechnungsJahr = R.RechnungsJahr AND W.RechnungsNr = R.RechnungsNr
                                AND W.Position = R.Position
LEFT JOIN Fahrkosten F ON F.RechnungsJahr = K.RechnungsJahr AND F.RechnungsNr = K.RechnungsNr
LEFT JOIN vwRechnungsFahrpreis P ON P.RechnungsJahr = K.RechnungsJahr AND P.RechnungsNr = K.RechnungsNr
WHERE K.RechnungsNr = :prmRechnungsNr
  AND K.RechnungsJahr = :prmRechnungsJahr
ORDER BY R.Position
