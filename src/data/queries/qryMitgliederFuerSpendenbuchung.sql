-- Members that may be chosen for a journal entry: every member that is not blocked.
-- Parameters: none.
-- Columns: MitgliederID.
-- Order: MitgliederID.
SELECT M.MitgliederID
FROM Mitgliederstamm M
WHERE M.SperreJN = 0
ORDER BY M.MitgliederID
