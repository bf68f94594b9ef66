-- The embedded engine cannot add a foreign key to an existing table; triggers raise texts that
-- start with the error number the adapter reports (3201 for a reference to no entry, 3200 when
-- a reversed entry would go).
CREATE TRIGGER trg_Buchungsjournal_storno_neu BEFORE INSERT ON Buchungsjournal
WHEN NEW.StornoVonNr IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM Buchungsjournal B
                     WHERE B.RechnungsNr = NEW.StornoVonNr AND B.RechnungsJahr = NEW.StornoVonJahr)
BEGIN
    SELECT RAISE(ABORT, '3201: Die stornierte Buchung ist nicht vorhanden.');
END;

CREATE TRIGGER trg_Buchungsjournal_storno_aendern BEFORE UPDATE OF StornoVonNr, StornoVonJahr ON Buchungsjournal
WHEN NEW.StornoVonNr IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM Buchungsjournal B
                     WHERE B.RechnungsNr = NEW.StornoVonNr AND B.RechnungsJahr = NEW.StornoVonJahr)
BEGIN
    SELECT RAISE(ABORT, '3201: Die stornierte Buchung ist nicht vorhanden.');
END;

CREATE TRIGGER trg_Buchungsjournal_loeschen BEFORE DELETE ON Buchungsjournal
WHEN EXISTS (SELECT 1 FROM Buchungsjournal S
             WHERE S.StornoVonNr = OLD.RechnungsNr AND S.StornoVonJahr = OLD.RechnungsJahr)
BEGIN
    SELECT RAISE(ABORT, '3200: Die Buchung wurde storniert.');
END;
