-- The postcode of a staff row must exist in PLZ. PLZ may hold a postcode more than once, so no
-- foreign key can express this; the functions raise texts starting with the error number the
-- adapter reports (3201 for the staff row, 3200 when the last PLZ row of a used postcode goes).

CREATE FUNCTION korvella_personal_plz_pruefen() RETURNS trigger AS $$
BEGIN
    IF NEW.plz IS NOT NULL AND NOT EXISTS (SELECT 1 FROM PLZ WHERE PLZ.plz = NEW.plz) THEN
        RAISE EXCEPTION '3201: Die Postleitzahl ist in der Tabelle PLZ nicht vorhanden.';
    END IF;
    RETURN NEW;
END
$$ LANGUAGE plpgsql;

CREATE TRIGGER trg_PersonalstammExtern_plz BEFORE INSERT OR UPDATE OF plz ON PersonalstammExtern
FOR EACH ROW EXECUTE FUNCTION korvella_personal_plz_pruefen();

-- Runs after the row is gone, so "another row keeps the postcode" is a plain existence test.
CREATE FUNCTION korvella_plz_verwendet() RETURNS trigger AS $$
BEGIN
    IF (TG_OP = 'DELETE' OR NEW.plz IS DISTINCT FROM OLD.plz)
       AND EXISTS (SELECT 1 FROM PersonalstammExtern P WHERE P.plz = OLD.plz)
       AND NOT EXISTS (SELECT 1 FROM PLZ WHERE PLZ.plz = OLD.plz) THEN
        RAISE EXCEPTION '3200: Die Postleitzahl wird im Personalstamm verwendet.';
    END IF;
    RETURN NULL;
END
$$ LANGUAGE plpgsql;

CREATE TRIGGER trg_PLZ_verwendet AFTER DELETE OR UPDATE OF plz ON PLZ
FOR EACH ROW EXECUTE FUNCTION korvella_plz_verwendet();
