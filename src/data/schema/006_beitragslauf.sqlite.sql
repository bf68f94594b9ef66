-- An archived payment file stays as the bank received it.
CREATE TRIGGER trg_DTA_ArchivDatei_aendern BEFORE UPDATE ON DTA_ArchivDatei
BEGIN
    SELECT RAISE(ABORT, '3201: Die archivierte SEPA-Datei eines Laufs kann nicht geändert werden.');
END;
CREATE TRIGGER trg_DTA_ArchivDatei_loeschen BEFORE DELETE ON DTA_ArchivDatei
BEGIN
    SELECT RAISE(ABORT, '3201: Die archivierte SEPA-Datei eines Laufs kann nicht gelöscht werden.');
END;
