-- The file's bytes move to the end of the row. The engine keeps a zero-filled value of a given
-- size without building it in memory only when no column after it holds data, so the document
-- store can stream a file into a row whatever its size; reading the columns of the list no
-- longer walks through the bytes either.
CREATE TABLE MSysDokumentenmanagement_neu (
    ID INTEGER PRIMARY KEY,
    Key VARCHAR(100) REFERENCES Dokumententypen (Dokumententyp) ON UPDATE CASCADE,
    keyID VARCHAR(100),
    FileName VARCHAR(255),
    FilePath TEXT,
    FileType VARCHAR(50),
    FileVersion VARCHAR(50),
    FileSize INTEGER,
    Bemerkungen VARCHAR(255),
    DatumAnlage TIMESTAMP,
    SystemJN SMALLINT NOT NULL DEFAULT 0,
    Anwender VARCHAR(50),
    blob BLOB
);
INSERT INTO MSysDokumentenmanagement_neu (ID, Key, keyID, FileName, FilePath, FileType, FileVersion, FileSize,
    Bemerkungen, DatumAnlage, SystemJN, Anwender, blob)
SELECT ID, Key, keyID, FileName, FilePath, FileType, FileVersion, FileSize, Bemerkungen, DatumAnlage, SystemJN,
    Anwender, blob FROM MSysDokumentenmanagement;
DROP TABLE MSysDokumentenmanagement;
ALTER TABLE MSysDokumentenmanagement_neu RENAME TO MSysDokumentenmanagement;
