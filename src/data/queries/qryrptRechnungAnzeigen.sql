-- One invoice or credit note, one row per position, with header, member, office and bank data
-- (data test and label values of the invoice reports).
-- Parameters: prmRechnungsnr (invoice number), prmRechnungsJahr (invoice year).
-- Columns: VerbandName, VerbandStrasse, VerbandLand, Verbandplz, VerbandOrt, VerbandTelefon,
--   VerbandTelefax, Email, Internet, Kontoinhaber, Bankname, BLZ, Konto, IBAN (the office's
--   standard account, else its first), UStNr, SteuerNr, DatumAnlage, Anrede, Name, Vorname
--   (the member's; the stored invoice name when the member is gone), Strasse, Land, plz, Ort
--   (as stored with the invoice), RechnungsNr, RechnungsJahr, Kopftext, Fusstext,
--   Zahlungsbedingung, Skontotage, FahrtkostenJN, Fahrpreis, MwStJN, Positionswert, MwSt.
-- Order: Position. An invoice without positions gives no row.
-- Amounts: Positionswert, Fahrpreis, Netto and VAT as the invoice views define them
--   (vwRechnungsPositionswert, vwRechnungsFahrpreis, vwRechnungsBetrag).
SELECT O.Name AS VerbandName, O.Strasse AS VerbandStrasse, O.Land AS VerbandLand, O.plz AS Verbandplz,
       O.Ort AS VerbandOrt, O.Telefon AS VerbandTelefon, O.Telefax AS VerbandTelefax, O.Email AS Email,
       O.Internet AS Internet,
       B.Kontoinhaber AS Kontoinhaber, B.Bankname AS Bankname, B.BLZ AS BLZ, B.Konto AS Konto,
       B.IBAN AS IBAN, O.UStNr AS UStNr, O.SteuerNr AS SteuerNr, K.DatumAnlage AS DatumAnlage,
       A.Anrede AS Anrede,
       COALESCE(M.Name, K.Name) AS Name, COALESCE(M.Vorname, '') AS Vorname, K.Strasse AS Strasse,
       K.Land AS Land, K.plz AS plz,
       K.Ort AS Ort, K.RechnungsNr AS RechnungsNr, K.RechnungsJahr AS RechnungsJahr, K.Kopftext AS Kopftext,
       K.Fusstext AS Fusstext, Z.Zahlungsbedingung AS Zahlungsbedingung,
       COALESCE(Z.Skontotage, 0) AS Skontotage, K.FahrtkostenJN AS FahrtkostenJN,
       COALESCE(F.Fahrpreis, 0.0) AS Fahrpreis,
       K.MwStJN AS MwStJN,
       R.Positionswert AS Positionswert,
       R.MwSt AS MwSt
FROM RechnungsKopf K
JOIN vwRechnungsPositionswert R ON R.RechnungsJahr = K.RechnungsJahr AND R.RechnungsNr = K.RechnungsNr
LEFT JOIN vwRechnungsFahrpreis F ON F.RechnungsJahr = K.RechnungsJahr AND F.RechnungsNr = K.RechnungsNr
LEFT JOIN FirmenstammExtern O ON O.FirmenID = K.FirmenID
LEFT JOIN FirmenstammBanken B ON B.BankID = (SELECT B2.BankID FROM FirmenstammBanken B2
                                             WHERE B2.FirmenIDExtern = K.FirmenID
                                             ORDER BY B2.StandardkontoJN DESC, B2.BankID LIMIT 1)
LEFT JOIN Mitgliederstamm M ON M.MitgliederID = K.MitgliederID
LEFT JOIN Anreden A ON A.AnredeID = M.AnredeID
LEFT JOIN Zahlungsbedingungen Z ON Z.ZahlungsbedingungID = K.ZahlungsbedingungID
WHERE K.RechnungsNr = :prmRechnungsnr
  AND K.RechnungsJahr = :prmRechnungsJahr
ORDER BY R.Position
