-- Runs of more than 9999 members number their rows with more digits.
ALTER TABLE tblDaten ALTER COLUMN TransaktionsID TYPE VARCHAR(10);

-- An archived payment file stays as the bank received it.
CREATE FUNCTION korvella_archivdatei_unveraenderlich() RETURNS trigger AS $$
BEGIN
    RAISE EXCEPTION '3201: Die archivierte SEPA-Datei eines Laufs kann nicht geändert oder gelöscht werden.';
END
$$ LANGUAGE plpgsql;

CREATE TRIGGER trg_DTA_ArchivDatei_unveraenderlich BEFORE UPDATE OR DELETE ON DTA_ArchivDatei
FOR EACH ROW EXECUTE FUNCTION korvella_archivdatei_unveraenderlich();
