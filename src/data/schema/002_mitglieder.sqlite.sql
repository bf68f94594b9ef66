-- The postcode of a staff row must exist in PLZ. PLZ may hold a postcode more than once, so no
-- foreign key can express this; the triggers raise texts starting with the error number the
-- adapter reports (3201 for the staff row, 3200 when the last PLZ row of a used postcode goes).

CREATE TRIGGER trg_PersonalstammExtern_plz_neu BEFORE INSERT ON PersonalstammExtern
WHEN NEW.plz IS NOT NULL AND NOT EXISTS (SELECT 1 FROM PLZ WHERE PLZ.plz = NEW.plz)
BEGIN
    SELECT RAISE(ABORT, '3201: Die Postleitzahl ist in der Tabelle PLZ nicht vorhanden.');
END;

CREATE TRIGGER trg_PersonalstammExtern_plz_aendern BEFORE UPDATE OF plz ON PersonalstammExtern
WHEN NEW.plz IS NOT NULL AND NOT EXISTS (SELECT 1 FROM PLZ WHERE PLZ.plz = NEW.plz)
BEGIN
    SELECT RAISE(ABORT, '3201: Die Postleitzahl ist in der Tabelle PLZ nicht vorhanden.');
END;

-- AFTER triggers see the table without the removed row, so "another row keeps the postcode"
-- is a plain existence test.
CREATE TRIGGER trg_PLZ_loeschen AFTER DELETE ON PLZ
WHEN EXISTS (SELECT 1 FROM PersonalstammExtern P WHERE P.plz = OLD.plz)
     AND NOT EXISTS (SELECT 1 FROM PLZ WHERE PLZ.plz = OLD.plz)
BEGIN
    SELECT RAISE(ABORT, '3200: Die Postleitzahl wird im Personalstamm verwendet.');
END;

CREATE TRIGGER trg_PLZ_aendern AFTER UPDATE OF plz ON PLZ
WHEN NEW.plz IS NOT OLD.plz
     AND EXISTS (SELECT 1 FROM PersonalstammExtern P WHERE P.plz = OLD.plz)
     AND NOT EXISTS (SELECT 1 FROM PLZ WHERE PLZ.plz = OLD.plz)
BEGIN
    SELECT RAISE(ABORT, '3200: Die Postleitzahl wird im Personalstamm verwendet.');
END;
