-- Data command of the appointment report: a user's appointments of a month.
-- Parameters: prmTerminjahr (year of the start, "*" = any), prmMonat (month 1-12 of the start,
--   "*" = any), prmAnwender (user, letter case ignored; "*" = all users).
-- Columns: TerminID, Anwender, Betreff, ZeitBeginn, ZeitEnde, Erinnerungsintervall, Ort, Jahr,
--   Monat (of the start).
-- Order: ZeitBeginn, then TerminID.
SELECT T.TerminID, T.Anwender, T.Betreff, T.ZeitBeginn, T.ZeitEnde, T.Erinnerungsintervall, T.Ort,
       CAST(substr(CAST(T.ZeitBeginn AS VARCHAR(30)), 1, 4) AS INTEGER) AS Jahr,
       CAST(substr(CAST(T.ZeitBeginn AS VARCHAR(30)), 6, 2) AS INTEGER) AS Monat
FROM Termine T
WHERE (CAST(:prmAnwender AS VARCHAR(50)) = '*' OR lower(T.Anwender) = lower(CAST(:prmAnwender AS VARCHAR(50))))
  AND (CAST(:prmTerminjahr AS VARCHAR(10)) = '*'
       OR substr(CAST(T.ZeitBeginn AS VARCHAR(30)), 1, 4) = CAST(:prmTerminjahr AS VARCHAR(10)))
  AND (CAST(:prmMonat AS VARCHAR(10)) = '*'
       OR CAST(CAST(substr(CAST(T.ZeitBeginn AS VARCHAR(30)), 6, 2) AS INTEGER) AS VARCHAR(2))
          = CAST(:prmMonat AS VARCHAR(10)))
ORDER BY T.ZeitBeginn, T.TerminID
