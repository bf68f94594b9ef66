-- Invoices of an office for a year and month with their amounts and states (invoice overview).
-- Parameters: prmJahr (invoice year), prmMonat (month number of the invoice date; "*" or 100 =
--   the whole year), prmFirmenID (issuing office).
-- Columns: RechnungsNr, MitgliederID, Name, DatumAnlage (invoice date), Skontotage (of the
--   payment term, 0 when none), Brutto, Netto, GedrucktJN, GebuchtJN, Buchungsdatum, Status
--   (processing status), GutschriftJN, ImKalenderEingetragenJN, Kalender (the office's standard
--   calendar, '' when none).
-- Order: RechnungsNr.
-- Amounts (one rule for every invoice query): Positionswert = AnzahlStunden * (Tagespauschale
--   when TagesPauschaleJN, else Lohn) * (100 - Rabatt) / 100, rounded to cents; Fahrpreis =
--   AnzahlFahrten * Kilometerbetrag * GefahreneKilometer, rounded to cents; Netto = sum of
--   Positionswert + Fahrpreis when FahrtkostenJN (travel costs carry no VAT); VAT = sum of
--   Positionswert * MwSt / 100 rounded to cents when MwStJN, else 0; Brutto = Netto + VAT.
--   Credit notes keep the sign their positions have.
SELECT X.RechnungsNr, X.MitgliederID, X.Name, X.DatumAnlage, X.Skontotage,
       CAST(ROUND(CAST(X.Netto + X.Steuer AS NUMERIC), 2) AS DOUBLE PRECISION) AS Brutto,
       CAST(ROUND(CAST(X.Netto AS NUMERIC), 2) AS DOUBLE PRECISION) AS Netto,
       X.GedrucktJN, X.GebuchtJN, X.Buchungsdatum, X.Status, X.GutschriftJN, X.ImKalenderEingetragenJN,
       X.Kalender
FROM (SELECT K.RechnungsNr, K.MitgliederID, K.Name, K.DatumAnlage, MAX(COALESCE(Z.Skontotage, 0)) AS Skontotage,
             K.GedrucktJN, K.GebuchtJN, K.Buchungsdatum, K.Verarbeitungsstatus AS Status, K.GutschriftJN,
             K.ImKalenderEingetragenJN, MAX(COALESCE(C.Kalender, '')) AS Kalender,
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
      LEFT JOIN Zahlungsbedingungen Z ON Z.ZahlungsbedingungID = K.ZahlungsbedingungID
      LEFT JOIN FirmenstammExtern O ON O.FirmenID = K.FirmenID
      LEFT JOIN Kalender C ON C.KalenderID = O.KalenderID
      WHERE K.RechnungsJahr = :prmJahr
        AND K.FirmenID = :prmFirmenID
        AND (CAST(:prmMonat AS VARCHAR(10)) IN ('*', '100')
             OR CAST(K.Monat AS VARCHAR(10)) = CAST(:prmMonat AS VARCHAR(10)))
      GROUP BY K.RechnungsNr, K.RechnungsJahr) X
ORDER BY X.RechnungsNr
