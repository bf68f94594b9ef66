-- One plan with its positions (data command of the plan printout).
-- Parameters: prmPlanungsID (the plan).
-- Columns: PlanungsID, PlanungsTyp, Kurzbezeichnung, Vorstand1, Vorstand2, Vorstand3, DatumStart,
--   DatumEnde, UhrzeitStart, UhrzeitEnde, Budget, Adresse, Beschreibung, Pos, MitgliederID,
--   Mitglied ("Name Vorname"), Ort, InfoschreibenJN, InfoschreibenFileName, PosBudget,
--   PosBeschreibung. A plan without positions gives one row with empty position columns.
-- Order: Pos.
SELECT K.PlanungsID, T.PlanungsTyp, K.Kurzbezeichnung, K.Vorstand1, K.Vorstand2, K.Vorstand3,
       K.DatumStart, K.DatumEnde, K.UhrzeitStart, K.UhrzeitEnde, K.Budget, K.Adresse, K.Beschreibung,
       P.Pos, P.MitgliederID,
       TRIM(COALESCE(M.Name, '') || ' ' || COALESCE(M.Vorname, '')) AS Mitglied, M.Ort,
       P.InfoschreibenJN, P.InfoschreibenFileName, P.Budget AS PosBudget, P.Beschreibung AS PosBeschreibung
FROM Planungskopf K
LEFT JOIN Planungstypen T ON T.PlanungsTypID = K.PlanungsTypID
LEFT JOIN Planungspositionen P ON P.PlanungsID = K.PlanungsID
LEFT JOIN Mitgliederstamm M ON M.MitgliederID = P.MitgliederID
WHERE K.PlanungsID = CAST(:prmPlanungsID AS INTEGER)
ORDER BY P.Pos
