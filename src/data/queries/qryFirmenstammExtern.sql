-- The associations (company window).
-- Parameters: none.
-- Columns: FirmenID, AnredeID, BranchenID, Name, Strasse, Region, plz, Ort, Ortsteil, Postfach,
--   Telefon, Telefax, Email, Internet, SteuerNr, UStNr, SepaID, SperreJN, DatumSperre,
--   Bemerkungen, logo, KalenderID.
-- Order: FirmenID.
SELECT F.FirmenID, F.AnredeID, F.BranchenID, F.Name, F.Strasse, F.Region, F.plz, F.Ort, F.Ortsteil,
       F.Postfach, F.Telefon, F.Telefax, F.Email, F.Internet, F.SteuerNr, F.UStNr, F.SepaID, F.SperreJN,
       F.DatumSperre, F.Bemerkungen, F.logo, F.KalenderID
FROM FirmenstammExtern F
ORDER BY F.FirmenID
