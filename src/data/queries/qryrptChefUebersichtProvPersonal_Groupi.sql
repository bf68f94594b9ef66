-- Data command of both commission overviews of a debit run: one row per recruiting staff member.
-- Parameters: prmDTAIndex (run).
-- Columns: DTAIndex, FirmenID, Firmenname, ProvJahr (the association's rate in percent),
--   PersonalID, PersonalName, PersonalVorname, ProvSatz (the staff member's rate, 0 without
--   commission), Anzahl (debits), Summe, Provision, ProvisionVerband.
-- Order: staff name (members without staff last), then PersonalID.
-- Summe is the sum of the staged amounts (Betrag of the run rows, as archived in SummeBetraege);
-- Provision = Summe * ProvSatz / 100 and ProvisionVerband = Summe * ProvJahr / 100, each rounded
-- to cents.
SELECT R.DTAIndex, R.FirmenID, MAX(O.Name) AS Firmenname, MAX(COALESCE(O.ProvJahr, 0)) AS ProvJahr,
       P.PersonalID, P.Name AS PersonalName, P.Vorname AS PersonalVorname,
       MAX(CASE WHEN P.ProvJN <> 0 THEN COALESCE(P.ProvSatz, 0) ELSE 0 END) AS ProvSatz,
       COUNT(*) AS Anzahl,
       CAST(ROUND(CAST(SUM(COALESCE(D.Betrag, 0)) AS NUMERIC), 2) AS DOUBLE PRECISION) AS Summe,
       CAST(ROUND(CAST(SUM(COALESCE(D.Betrag, 0))
                       * MAX(CASE WHEN P.ProvJN <> 0 THEN COALESCE(P.ProvSatz, 0) ELSE 0 END) / 100
                       AS NUMERIC), 2) AS DOUBLE PRECISION) AS Provision,
       CAST(ROUND(CAST(SUM(COALESCE(D.Betrag, 0)) * MAX(COALESCE(O.ProvJahr, 0)) / 100 AS NUMERIC), 2)
            AS DOUBLE PRECISION) AS ProvisionVerband
FROM tblDaten D
JOIN DTA_Archiv R ON R.DTAIndex = D.DTAIndex
LEFT JOIN FirmenstammExtern O ON O.FirmenID = R.FirmenID
LEFT JOIN Mitgliederstamm M ON M.MitgliederID = D.MitgliederID
LEFT JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID
WHERE D.DTAIndex = :prmDTAIndex
GROUP BY R.DTAIndex, R.FirmenID, P.PersonalID, P.Name, P.Vorname
ORDER BY CASE WHEN P.Name IS NULL THEN 1 ELSE 0 END, P.Name, P.Vorname, P.PersonalID
