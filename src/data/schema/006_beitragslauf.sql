-- Contribution runs keep what they collected. A run row carries the amount its file collected
-- and the mandate it was collected under, so that writing the file again never depends on the
-- member's later contribution, interval or mandate. Rows of earlier runs get the values the
-- re-created file showed until now (taken once, here).
ALTER TABLE tblDaten ADD COLUMN EinzugsBetrag DOUBLE PRECISION;
ALTER TABLE tblDaten ADD COLUMN MandatsID VARCHAR(35);
ALTER TABLE tblDaten ADD COLUMN AusgestelltAm DATE;

UPDATE tblDaten
SET EinzugsBetrag = COALESCE(
        (SELECT CAST(ROUND(CAST(COALESCE(tblDaten.Betrag, 0)
                                + (COALESCE(E.Intervall, 1) - 1) * COALESCE(M.Mitgliedsbetrag, 0) AS NUMERIC), 2)
                     AS DOUBLE PRECISION)
         FROM Mitgliederstamm M
         LEFT JOIN Einzugsermaechtigung E ON E.EinzugsID = M.EinzugsID
         WHERE M.MitgliederID = tblDaten.MitgliederID),
        tblDaten.Betrag),
    MandatsID = (SELECT M.MandatsID FROM Mitgliederstamm M WHERE M.MitgliederID = tblDaten.MitgliederID),
    AusgestelltAm = (SELECT M.AusgestelltAm FROM Mitgliederstamm M WHERE M.MitgliederID = tblDaten.MitgliederID);

-- The exact file a run handed to the bank and its SHA-256 (hex), stored in the run's own
-- transaction. Rows are never changed or deleted (triggers per engine), and a run that has its
-- file cannot lose its archive row.
CREATE TABLE DTA_ArchivDatei (
    DTAIndex INTEGER PRIMARY KEY REFERENCES DTA_Archiv (DTAIndex),
    DateiName VARCHAR(255) NOT NULL,
    Nachricht VARCHAR(20) NOT NULL,
    Inhalt {{BLOB}} NOT NULL,
    Groesse INTEGER NOT NULL,
    SHA256 VARCHAR(64) NOT NULL,
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50)
);

-- A run's rows in the order of its file (TransaktionsID as a number), read without sorting, so
-- that writing a file again streams them.
CREATE INDEX ix_tblDaten_Lauf ON tblDaten (DTAIndex, (length(TransaktionsID)), TransaktionsID, MitgliederID);
