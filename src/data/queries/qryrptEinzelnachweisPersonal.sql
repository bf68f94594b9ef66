-- Totals of the members staff members recruited in a month (data test and labels of the
-- itemised commission statement).
-- Parameters: prmFirmenID (association), prmMonat (month 1-12 of the recording date, "*" = any),
--   prmJahr (year of the recording date, "*" = any), prmPersonalID (staff id or "*").
-- Columns: Name1 (staff member "Name, Vorname"; the first by name when several), eintritt
--   (recording month as text, "März 2015"; the earliest when several), Brutto, Netto.
-- Order: one row over the whole selection, none when nothing was recorded (the sum of no rows is
--   Null).
-- Betrag is the yearly contribution: 12 * Mitgliedsbetrag, rounded to cents. Brutto counts every
-- member recruited in the period, Netto only those not cancelled, blocked or terminated (status
-- below 150).
SELECT Y.Name1, Y.eintritt, Y.Brutto, Y.Netto
FROM (SELECT MIN(X.Name1) AS Name1,
             CASE substr(MIN(X.Monat), 6, 2)
                 WHEN '01' THEN 'Januar' WHEN '02' THEN 'Februar' WHEN '03' THEN 'März' WHEN '04' THEN 'April'
                 WHEN '05' THEN 'Mai' WHEN '06' THEN 'Juni' WHEN '07' THEN 'Juli' WHEN '08' THEN 'August'
                 WHEN '09' THEN 'September' WHEN '10' THEN 'Oktober' WHEN '11' THEN 'November'
                 WHEN '12' THEN 'Dezember' ELSE '' END || ' ' || substr(MIN(X.Monat), 1, 4) AS eintritt,
             CAST(ROUND(CAST(SUM(X.Betrag) AS NUMERIC), 2) AS DOUBLE PRECISION) AS Brutto,
             CAST(ROUND(CAST(SUM(CASE WHEN X.Verarbeitungsstatus < 150 THEN X.Betrag ELSE 0 END) AS NUMERIC), 2)
                  AS DOUBLE PRECISION) AS Netto
      FROM (SELECT COALESCE(P.Name, '') || ', ' || COALESCE(P.Vorname, '') AS Name1,
                   substr(CAST(M.DatumAnlage AS VARCHAR(30)), 1, 7) AS Monat, M.Verarbeitungsstatus,
                   CAST(ROUND(CAST(12 * COALESCE(M.Mitgliedsbetrag, 0) AS NUMERIC), 2) AS DOUBLE PRECISION) AS Betrag
            FROM Mitgliederstamm M
            JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID
            WHERE P.FirmenID = :prmFirmenID
              AND (CAST(:prmPersonalID AS VARCHAR(20)) = '*'
                   OR CAST(M.PersonalID AS VARCHAR(20)) = CAST(:prmPersonalID AS VARCHAR(20)))
              AND (CAST(:prmJahr AS VARCHAR(10)) = '*'
                   OR substr(CAST(M.DatumAnlage AS VARCHAR(30)), 1, 4) = CAST(:prmJahr AS VARCHAR(10)))
              AND (CAST(:prmMonat AS VARCHAR(10)) = '*'
                   OR CAST(CAST(substr(CAST(M.DatumAnlage AS VARCHAR(30)), 6, 2) AS INTEGER) AS VARCHAR(2))
                      = CAST(:prmMonat AS VARCHAR(10)))) X) Y
WHERE Y.Brutto IS NOT NULL
