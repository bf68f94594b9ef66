-- Due appointments of a user (appointment reminder).
-- Parameters: prmDatum (date: the day looked at), prmUhrZeit (time of day to look ahead to: a
--   date-time whose time part counts, or a text "hh:mm"), prmAnwender (user, letter case
--   ignored).
-- Columns: ZeitBeginn, ZeitEnde, Erinnerungsintervall (minutes), Betreff, TerminID.
-- Order: ZeitBeginn, then TerminID.
-- An appointment is due when it starts on that day no later than the given time and has not
-- ended before it. Times compare to the minute, on the text forms YYYY-MM-DD and hh:mm that
-- both engines give for their dates.
SELECT T.ZeitBeginn, T.ZeitEnde, T.Erinnerungsintervall, T.Betreff, T.TerminID
FROM Termine T
WHERE lower(T.Anwender) = lower(CAST(:prmAnwender AS VARCHAR(50)))
  AND substr(CAST(T.ZeitBeginn AS VARCHAR(30)), 1, 10) = substr(CAST(:prmDatum AS VARCHAR(30)), 1, 10)
  AND substr(CAST(T.ZeitBeginn AS VARCHAR(30)), 12, 5)
      <= CASE WHEN length(CAST(:prmUhrZeit AS VARCHAR(30))) > 8
              THEN substr(CAST(:prmUhrZeit AS VARCHAR(30)), 12, 5)
              ELSE substr(CAST(:prmUhrZeit AS VARCHAR(30)), 1, 5) END
  AND substr(CAST(COALESCE(T.ZeitEnde, T.ZeitBeginn) AS VARCHAR(30)), 1, 16)
      >= substr(CAST(:prmDatum AS VARCHAR(30)), 1, 10) || ' '
         || CASE WHEN length(CAST(:prmUhrZeit AS VARCHAR(30))) > 8
                 THEN substr(CAST(:prmUhrZeit AS VARCHAR(30)), 12, 5)
                 ELSE substr(CAST(:prmUhrZeit AS VARCHAR(30)), 1, 5) END
ORDER BY T.ZeitBeginn, T.TerminID
