-- Staff members of an association (staff window).
-- Parameters: prmFirmenID (association).
-- Columns: PersonalID, Anrede (salutation text), Name, Vorname, Strasse, Region, plz, Ort, Land,
--   Telefon, Telefax, Mobil, Email, Internet, BLZ, Konto, IBAN, ProvJN, ProvSatz, SperreJN,
--   DatumSperre, Bemerkungen.
-- Order: PersonalID.
SELECT P.PersonalID, A.Anrede, P.Name, P.Vorname, P.Strasse, P.Region, P.plz, P.Ort, P.Land, P.Telefon,
       P.Telefax, P.Mobil, P.Email, P.Internet, P.BLZ, P.Konto, P.IBAN, P.ProvJN, P.ProvSatz, P.SperreJN,
       P.DatumSperre, P.Bemerkungen
FROM PersonalstammExtern P
LEFT JOIN Anreden A ON A.AnredeID = P.AnredeID
WHERE P.FirmenID = :prmFirmenID
ORDER BY P.PersonalID
