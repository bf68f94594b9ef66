-- The file's bytes move to the end of the row, as on the embedded engine, so that both engines
-- list the columns in one order. Stored documents are read back in pieces (substring); kept
-- uncompressed, the server fetches just the pieces asked for instead of unpacking the whole
-- value for each one. Files are mostly compressed formats already.
ALTER TABLE MSysDokumentenmanagement ADD COLUMN blob_neu BYTEA;
ALTER TABLE MSysDokumentenmanagement ALTER COLUMN blob_neu SET STORAGE EXTERNAL;
UPDATE MSysDokumentenmanagement SET blob_neu = blob;
ALTER TABLE MSysDokumentenmanagement DROP COLUMN blob;
ALTER TABLE MSysDokumentenmanagement RENAME COLUMN blob_neu TO blob;
