-- Data command of the Chefübersicht report: the debits of one run by recruiting staff member.
-- Parameters: prmDTAIndex (run).
-- Columns: DTAIndex, AusF (collection month as text), PersonalID, PersonalName, PersonalVorname,
--   MitgliederID, Name, Vorname, Betrag (staged amount of the run row), RueckbuchungJN,
--   RueckbuchungsBetrag.
-- Order: staff name (members without staff last), then MitgliederID.
SELECT R.DTAIndex,
       CASE substr(R.Ausfuehrungsdatum, 3, 2)
           WHEN '01' THEN 'Januar' WHEN '02' THEN 'Februar' WHEN '03' THEN 'März' WHEN '04' THEN 'April'
           WHEN '05' THEN 'Mai' WHEN '06' THEN 'Juni' WHEN '07' THEN 'Juli' WHEN '08' THEN 'August'
           WHEN '09' THEN 'September' WHEN '10' THEN 'Oktober' WHEN '11' THEN 'November'
           WHEN '12' THEN 'Dezember' ELSE '' END || ' ' || COALESCE(substr(R.Ausfuehrungsdatum, 5, 4), '') AS AusF,
       P.PersonalID, P.Name AS PersonalName, P.Vorname AS PersonalVorname, D.MitgliederID,
       COALESCE(M.Name, D.Empfaenger) AS Name, M.Vorname, D.Betrag, D.RueckbuchungJN, D.RueckbuchungsBetrag
FROM tblDaten D
JOIN DTA_Archiv R ON R.DTAIndex = D.DTAIndex
LEFT JOIN Mitgliederstamm M ON M.MitgliederID = D.MitgliederID
LEFT JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID
WHERE D.DTAIndex = :prmDTAIndex
ORDER BY CASE WHEN P.Name IS NULL THEN 1 ELSE 0 END, P.Name, P.Vorname, D.MitgliederID
