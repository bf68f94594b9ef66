-- Stored documents are read back in pieces (substring); kept uncompressed, the server fetches just
-- the pieces asked for instead of unpacking the whole value for each one. Files are mostly
-- compressed formats already.
ALTER TABLE MSysDokumentenmanagement ALTER COLUMN blob SET STORAGE EXTERNAL;
