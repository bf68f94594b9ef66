-- Debit runs (archive row and one run row per member), appointments read by the reminder.
-- Texts that the run writes through the DTA conversion (umlauts become two letters) and bank
-- names of the bank-code list (up to 58 characters) get room beyond their input widths.

CREATE TABLE DTA_Archiv (
    DTAIndex INTEGER PRIMARY KEY,
    FirmenID INTEGER,
    FirmenIDExtern INTEGER,
    Art VARCHAR(1),
    DiskDatum VARCHAR(6),
    Ausfuehrungsdatum VARCHAR(8),
    DateiName TEXT,
    AnzahlDatensaetze INTEGER,
    SummeBetraege VARCHAR(13),
    SummeKontonummern VARCHAR(17),
    SummeBLZ VARCHAR(17),
    Waehrung VARCHAR(3),
    Kontrollsumme VARCHAR(30),
    Kontoinhaber VARCHAR(255),
    Bankname VARCHAR(100),
    IBAN VARCHAR(34),
    BIC VARCHAR(34),
    SepaID VARCHAR(35),
    NachrichtenID VARCHAR(35),
    SEPAJN SMALLINT NOT NULL DEFAULT 0,
    DatumAnlage DATE,
    Anwender VARCHAR(50)
);
CREATE INDEX ix_DTA_Archiv_Firma ON DTA_Archiv (FirmenID, DatumAnlage);

CREATE TABLE tblDaten (
    DTAIndex INTEGER NOT NULL,
    Art VARCHAR(1),
    MitgliederID INTEGER NOT NULL,
    Empfaenger VARCHAR(255),
    Konto VARCHAR(34),
    BLZ VARCHAR(8),
    Bank VARCHAR(100),
    IBAN VARCHAR(34),
    BIC VARCHAR(34),
    Betrag DOUBLE PRECISION,
    Verw1 VARCHAR(27),
    Verw2 VARCHAR(27),
    Erw1 VARCHAR(27),
    Erw2 VARCHAR(27),
    Erw3 VARCHAR(27),
    Erw4 VARCHAR(27),
    Erw5 VARCHAR(27),
    Erw6 VARCHAR(27),
    SepaZweck TEXT,
    NaechsteFaelligkeit DATE,
    ADatum VARCHAR(10),
    Aktiv SMALLINT NOT NULL DEFAULT 0,
    Anwender VARCHAR(50),
    TransaktionsID VARCHAR(4),
    erledigt SMALLINT NOT NULL DEFAULT 0,
    EDatum DATE,
    Einzugsdatum DATE,
    RueckbuchungJN SMALLINT NOT NULL DEFAULT 0,
    RueckbuchungsBetrag DOUBLE PRECISION DEFAULT 0,
    ZusatzBetrag DOUBLE PRECISION DEFAULT 0,
    MahnungJN SMALLINT NOT NULL DEFAULT 0,
    Stufe VARCHAR(10),
    PRIMARY KEY (DTAIndex, MitgliederID)
);
CREATE INDEX ix_tblDaten_Aktiv ON tblDaten (Aktiv, Art);
CREATE INDEX ix_tblDaten_Mitglied ON tblDaten (MitgliederID);

-- Appointments of the users; the program reads them through qryprmTermineIntervall and the
-- appointment report. Erinnerungsintervall: minutes until the reminder repeats.
CREATE TABLE Termine (
    TerminID {{AUTOKEY}},
    Anwender VARCHAR(50) NOT NULL,
    Betreff VARCHAR(255),
    ZeitBeginn TIMESTAMP NOT NULL,
    ZeitEnde TIMESTAMP,
    Erinnerungsintervall SMALLINT NOT NULL DEFAULT 15,
    Ort VARCHAR(255),
    Bemerkungen TEXT,
    DatumAnlage TIMESTAMP,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);
CREATE INDEX ix_Termine_Beginn ON Termine (ZeitBeginn);
