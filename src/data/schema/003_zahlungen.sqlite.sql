-- Typed web addresses per user. The column is named User as the windows know it.
CREATE TABLE Webverlauf (
    WebverlaufID INTEGER PRIMARY KEY,
    "User" VARCHAR(50),
    URL VARCHAR(2048)
);

-- A bank account that an archived run collected onto is still referenced by that run.
CREATE TRIGGER trg_FirmenstammBanken_loeschen BEFORE DELETE ON FirmenstammBanken
WHEN EXISTS (SELECT 1 FROM DTA_Archiv A
             WHERE A.IBAN = OLD.IBAN AND A.FirmenID = OLD.FirmenIDExtern)
BEGIN
    SELECT RAISE(ABORT, '3200: Das Bankkonto wird von einem Lastschriftlauf verwendet.');
END;
