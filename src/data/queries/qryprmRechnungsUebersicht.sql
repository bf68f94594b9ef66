-- Invoices of an office for a year and month with their amounts and states (invoice overview).
-- Parameters: prmJahr (invoice year), prmMonat (month number of the invoice date; "*" or 100 =
--   the whole year), prmFirmenID (issuing office).
-- Columns: RechnungsNr, MitgliederID, Name, DatumAnlage (invoice date), Skontotage (of the
--   payment term, 0 when none), Brutto, Netto, GedrucktJN, GebuchtJN, Buchungsdatum, Status
--   (processing status), GutschriftJN, ImKalenderEingetragenJN, Kalender (the office's standard
--   calendar, '' when none).
-- Order: RechnungsNr.
-- Amounts: Positionswert, Fahrpreis, Netto and VAT as the invoice views define them
--   (vwRechnungsPositionswert, vwRechnungsFahrpreis, vwRechnungsBetrag).
SELECT X.RechnungsNr AS RechnungsNr, X.MitgliederID AS MitgliederID, X.Name AS Name,
       X.DatumAnlage AS DatumAnlage, X.Skontotage AS Skontotage,
       CAST(ROUND(CAST(X.Netto + X.Steuer AS NUMERIC), 2) AS DOUBLE PRECISION) AS Brutto,
       CAST(ROUND(CAST(X.Netto AS NUMERIC), 2) AS DOUBLE PRECISION) AS Netto,
       X.GedrucktJN AS GedrucktJN, X.GebuchtJN AS GebuchtJN, X.Buchungsdatum AS Buchungsdatum,
       X.Status AS Status, X.GutschriftJN AS GutschriftJN,
       X.ImKalenderEingetragenJN AS ImKalenderEingetragenJN,
       X.Kalender AS Kalender
FROM (SELECT K.RechnungsNr, K.MitgliederID, K.Name, K.DatumAnlage, COALESCE(Z.Skontotage, 0) AS Skontotage,
             K.GedrucktJN, K.GebuchtJN, K.Buchungsdatum, K.Verarbeitungsstatus AS Status, K.GutschriftJN,
             K.ImKalenderEingetragenJN, COALESCE(C.Kalender, '') AS Kalender,
             B.Netto, B.Steuer, B.Stunden
      FROM RechnungsKopf K
      JOIN vwRechnungsBetrag B ON B.RechnungsNr = K.RechnungsNr AND B.RechnungsJahr = K.RechnungsJahr
      LEFT JOIN Zahlungsbedingungen Z ON Z.ZahlungsbedingungID = K.ZahlungsbedingungID
      LEFT JOIN FirmenstammExtern O ON O.FirmenID = K.FirmenID
      LEFT JOIN Kalender C ON C.KalenderID = O.KalenderID
      WHERE K.RechnungsJahr = :prmJahr
        AND K.FirmenID = :prmFirmenID
        AND (CAST(:prmMonat AS VARCHAR(10)) IN ('*', '100')
             OR CAST(K.Monat AS VARCHAR(10)) = CAST(:prmMonat AS VARCHAR(10)))) X
ORDER BY X.RechnungsNr
