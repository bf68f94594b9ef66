-- Deletes the stored web addresses of one user (web window, "Verlauf löschen").
-- Parameters: prmUser (user name, letter case ignored). Columns: none (action query).
-- The column "user" is written quoted: it is a reserved word on the server.
DELETE FROM Webverlauf WHERE lower("user") = lower(CAST(:prmUser AS VARCHAR(50)))
