-- Typed web addresses per user. USER is reserved on the server, so the column is always written
-- quoted; it is kept in lower case like every other name there.
CREATE TABLE Webverlauf (
    WebverlaufID SERIAL PRIMARY KEY,
    "user" VARCHAR(50),
    URL VARCHAR(2048)
);

-- A bank account that an archived run collected onto is still referenced by that run.
CREATE FUNCTION korvella_bankkonto_verwendet() RETURNS trigger AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM DTA_Archiv A
               WHERE A.IBAN = OLD.IBAN AND A.FirmenID = OLD.FirmenIDExtern) THEN
        RAISE EXCEPTION '3200: Das Bankkonto wird von einem Lastschriftlauf verwendet.';
    END IF;
    RETURN OLD;
END
$$ LANGUAGE plpgsql;

CREATE TRIGGER trg_FirmenstammBanken_loeschen BEFORE DELETE ON FirmenstammBanken
FOR EACH ROW EXECUTE FUNCTION korvella_bankkonto_verwendet();
