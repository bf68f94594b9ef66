-- Data command of the journal list (rptBuchungsjournal): the entries of a year and month.
-- Parameters: prmJahr (RechnungsJahr), prmMonat (Monat of the entries 1-12; "*" or 100 = the
--   whole year).
-- Columns: RechnungsNr, RechnungsJahr, Monat, BelegDatum, Wertzustelldatum, BelegNr,
--   Verwendungszweck1, Verwendungszweck2, Erloeskonto (account number), SollHaben, Betrag,
--   Soll (amount of a debit as a positive number, else empty), Haben (amount of a credit, else
--   empty), SpendeJN, StornoVonNr, StornoVonJahr (the entry a reversal reverses, from Buchungsstorno).
-- Order: Monat, BelegDatum (entries without one first), RechnungsNr.
-- Debits are the entries stored with a negative amount; closed years are listed as well.
SELECT B.RechnungsNr, B.RechnungsJahr, B.Monat, B.BelegDatum, B.Wertzustelldatum, B.BelegNr,
       B.Verwendungszweck1, B.Verwendungszweck2, K.Erloeskonto, B.SollHaben, B.Betrag,
       CASE WHEN B.Betrag < 0 THEN -B.Betrag END AS Soll,
       CASE WHEN B.Betrag >= 0 THEN B.Betrag END AS Haben,
       B.SpendeJN, S.RechnungsNr AS StornoVonNr, S.RechnungsJahr AS StornoVonJahr
FROM Buchungsjournal B
LEFT JOIN Erloeskonten K ON K.ErloeskontoID = B.ErloeskontoID
LEFT JOIN Buchungsstorno S ON S.StornoNr = B.RechnungsNr AND S.StornoJahr = B.RechnungsJahr
WHERE B.RechnungsJahr = :prmJahr
  AND (CAST(:prmMonat AS VARCHAR(10)) IN ('*', '100')
       OR CAST(B.Monat AS VARCHAR(10)) = CAST(:prmMonat AS VARCHAR(10)))
ORDER BY B.Monat, CASE WHEN B.BelegDatum IS NULL THEN 0 ELSE 1 END, B.BelegDatum, B.RechnungsNr
