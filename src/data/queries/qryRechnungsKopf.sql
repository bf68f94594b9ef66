-- Invoice headers of a user and year with their travel costs (invoice editor).
-- Parameters: prmAnwender (user who wrote the invoices, letter case ignored; "*" = all users),
--   prmRechnungsJahr (invoice year).
-- Columns: RechnungsNr, RechnungsJahr, DatumAnlage (invoice date), MitgliederID,
--   ZahlungsbedingungID, FahrtkostenJN, TagesPauschaleJN, GutschriftJN, MwStJN, Bemerkung,
--   Kopftext, Fusstext, FaelligAm, FirmenID, Verarbeitungsstatus, and of the travel costs
--   AnzahlFahrten, Kilometerbetrag, GefahreneKilometer, Tag, Monat, Positionstext (Null when
--   the invoice has none).
-- Order: RechnungsNr.
-- TagesPauschaleJN belongs to the positions: 1 when any position of the invoice is charged at
-- the day rate, else 0.
SELECT K.RechnungsNr, K.RechnungsJahr, K.DatumAnlage, K.MitgliederID, K.ZahlungsbedingungID, K.FahrtkostenJN,
       COALESCE((SELECT MAX(CASE WHEN R.TagesPauschaleJN <> 0 THEN 1 ELSE 0 END) FROM RechnungsPositionen R
                 WHERE R.RechnungsJahr = K.RechnungsJahr AND R.RechnungsNr = K.RechnungsNr), 0) AS TagesPauschaleJN,
       K.GutschriftJN, K.MwStJN, K.Bemerkung, K.Kopftext, K.Fusstext, K.FaelligAm, K.FirmenID,
       K.Verarbeitungsstatus, F.AnzahlFahrten, F.Kilometerbetrag, F.GefahreneKilometer, F.Tag, F.Monat,
       F.Positionstext
FROM RechnungsKopf K
LEFT JOIN Fahrkosten F ON F.RechnungsJahr = K.RechnungsJahr AND F.RechnungsNr = K.RechnungsNr
WHERE (CAST(:prmAnwender AS VARCHAR(50)) = '*' OR lower(K.Anwender) = lower(CAST(:prmAnwender AS VARCHAR(50))))
  AND CAST(K.RechnungsJahr AS VARCHAR(10)) = CAST(:prmRechnungsJahr AS VARCHAR(10))
ORDER BY K.RechnungsNr
