-- Opening balance and movement of one month of the booking journal (Vormonatsbestand).
-- Parameters: prmJahr (RechnungsJahr of the entries), prmMonat (Monat of the entries, 1-12).
-- Columns: Monatsanfangsbestand, Betrag.
-- Order: one row, or none when the month has no entries.
-- Monatsanfangsbestand is the opening balance entered with the month's entries: that of the
-- lowest-numbered entry that carries one (not 0), else 0. Betrag is the sum of the month's
-- amounts (debits are stored negative), rounded to cents. Closed years count as well.
SELECT COALESCE((SELECT B2.Monatsanfangsbestand FROM Buchungsjournal B2
                 WHERE B2.RechnungsJahr = B.RechnungsJahr AND B2.Monat = B.Monat
                   AND B2.Monatsanfangsbestand <> 0
                 ORDER BY B2.RechnungsNr LIMIT 1), 0) AS Monatsanfangsbestand,
       CAST(ROUND(CAST(SUM(COALESCE(B.Betrag, 0)) AS NUMERIC), 2) AS DOUBLE PRECISION) AS Betrag
FROM Buchungsjournal B
WHERE B.RechnungsJahr = :prmJahr
  AND B.Monat = :prmMonat
GROUP BY B.RechnungsJahr, B.Monat
