-- Members, associations and their bank accounts, staff, calendars, plans and the document store.
-- Reference rows that other rows use cannot be deleted (the engines report 3200); a row that
-- names a missing reference row is refused (3201). A member's PersonalID is deliberately not a
-- foreign key: deleting a staff member leaves the members it recruited untouched.

CREATE TABLE Kalender (
    KalenderID INTEGER PRIMARY KEY,
    Kalender VARCHAR(255),
    DatumAnlage TIMESTAMP,
    DatumAenderung TIMESTAMP,
    Anwender VARCHAR(50)
);

CREATE TABLE FirmenstammExtern (
    FirmenID INTEGER PRIMARY KEY,
    AnredeID INTEGER REFERENCES Anreden (AnredeID),
    BranchenID SMALLINT REFERENCES Branchen (BranchenID),
    Name VARCHAR(255),
    Strasse VARCHAR(100),
    Region VARCHAR(100),
    plz VARCHAR(10),
    Ort VARCHAR(100),
    Land VARCHAR(2) DEFAULT 'DE',
    Ortsteil VARCHAR(100),
    Postfach VARCHAR(50),
    Telefon VARCHAR(50),
    Telefax VARCHAR(50),
    Email VARCHAR(255),
    Internet VARCHAR(255),
    SteuerNr VARCHAR(50),
    UStNr VARCHAR(50),
    SepaID VARCHAR(35),
    ProvJahr DOUBLE PRECISION DEFAULT 0,
    ProvVorjahr DOUBLE PRECISION DEFAULT 0,
    SperreJN SMALLINT NOT NULL DEFAULT 0,
    DatumSperre DATE,
    Bemerkungen TEXT,
    logo VARCHAR(255),
    KalenderID INTEGER REFERENCES Kalender (KalenderID),
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);

CREATE TABLE FirmenstammIntern (
    FirmenID INTEGER PRIMARY KEY,
    AnredeID INTEGER REFERENCES Anreden (AnredeID),
    BranchenID SMALLINT REFERENCES Branchen (BranchenID),
    Name VARCHAR(255),
    Strasse VARCHAR(100),
    Region VARCHAR(100),
    plz VARCHAR(10),
    Ort VARCHAR(100),
    Land VARCHAR(2) DEFAULT 'DE',
    Ortsteil VARCHAR(100),
    Postfach VARCHAR(50),
    Telefon VARCHAR(50),
    Telefax VARCHAR(50),
    Email VARCHAR(255),
    Internet VARCHAR(255),
    SteuerNr VARCHAR(50),
    UStNr VARCHAR(50),
    SepaID VARCHAR(35),
    ProvJahr DOUBLE PRECISION DEFAULT 0,
    ProvVorjahr DOUBLE PRECISION DEFAULT 0,
    SperreJN SMALLINT NOT NULL DEFAULT 0,
    DatumSperre DATE,
    Bemerkungen TEXT,
    logo VARCHAR(255),
    KalenderID INTEGER REFERENCES Kalender (KalenderID),
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);

-- Bankname holds names of the bank-code list, which run to 58 characters.
CREATE TABLE FirmenstammBanken (
    BankID {{AUTOKEY}},
    FirmenIDExtern INTEGER REFERENCES FirmenstammExtern (FirmenID),
    FirmenIDIntern INTEGER REFERENCES FirmenstammIntern (FirmenID),
    StandardkontoJN SMALLINT NOT NULL DEFAULT 0,
    BLZ VARCHAR(8),
    Bankname VARCHAR(100),
    BIC VARCHAR(34),
    Konto VARCHAR(10),
    Kontoinhaber VARCHAR(100),
    IBAN VARCHAR(34),
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);
CREATE INDEX ix_FirmenstammBanken_Extern ON FirmenstammBanken (FirmenIDExtern);
CREATE INDEX ix_FirmenstammBanken_Intern ON FirmenstammBanken (FirmenIDIntern);

-- Staff numbers come from one number range for all associations, so PersonalID alone is unique;
-- members find their association through it. The postcode rule (plz must exist in PLZ) is a
-- trigger of each engine, because PLZ may hold a postcode more than once.
CREATE TABLE PersonalstammExtern (
    FirmenID INTEGER NOT NULL REFERENCES FirmenstammExtern (FirmenID),
    PersonalID INTEGER NOT NULL,
    AnredeID INTEGER REFERENCES Anreden (AnredeID),
    Name VARCHAR(100),
    Vorname VARCHAR(100),
    Strasse VARCHAR(100),
    Region VARCHAR(100),
    plz VARCHAR(10),
    Ort VARCHAR(100),
    Land VARCHAR(2) DEFAULT 'DE',
    Telefon VARCHAR(50),
    Telefax VARCHAR(50),
    Mobil VARCHAR(50),
    Email VARCHAR(255),
    Internet VARCHAR(255),
    BLZ VARCHAR(8),
    Konto VARCHAR(10),
    IBAN VARCHAR(34),
    ProvJN SMALLINT NOT NULL DEFAULT 0,
    ProvSatz DOUBLE PRECISION DEFAULT 0,
    SperreJN SMALLINT NOT NULL DEFAULT 0,
    DatumSperre DATE,
    Bemerkungen TEXT,
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50),
    PRIMARY KEY (FirmenID, PersonalID)
);
CREATE UNIQUE INDEX ux_PersonalstammExtern_PersonalID ON PersonalstammExtern (PersonalID);
CREATE INDEX ix_PersonalstammExtern_plz ON PersonalstammExtern (plz);

CREATE TABLE Mitgliederstamm (
    MitgliederID INTEGER PRIMARY KEY,
    PersonalID INTEGER,
    AnredeID INTEGER REFERENCES Anreden (AnredeID),
    Name VARCHAR(100),
    Vorname VARCHAR(100),
    Strasse VARCHAR(100),
    Region VARCHAR(100),
    plz VARCHAR(10),
    Ort VARCHAR(100),
    Land VARCHAR(2) DEFAULT 'DE',
    Telefon VARCHAR(50),
    Telefax VARCHAR(50),
    Mobil VARCHAR(50),
    Telefon1 VARCHAR(50),
    Telefax1 VARCHAR(50),
    Mobil1 VARCHAR(50),
    Email VARCHAR(255),
    Internet VARCHAR(255),
    Geburtsdatum DATE,
    MitgliedSeit DATE,
    GueltigAb DATE,
    NaechsteFaelligkeit DATE,
    Austrittsdatum DATE,
    Mitgliedsbetrag DOUBLE PRECISION DEFAULT 0,
    BeitragsID INTEGER REFERENCES Beitraege (BeitragsID),
    BearbeitungsgebuehrJN SMALLINT NOT NULL DEFAULT 0,
    Bearbeitungsbetrag DOUBLE PRECISION DEFAULT 0,
    EinzugsID INTEGER REFERENCES Einzugsermaechtigung (EinzugsID),
    ErstAbbuchungJN SMALLINT NOT NULL DEFAULT 0,
    BankeinzugJN SMALLINT NOT NULL DEFAULT 0,
    AbbuchungJN SMALLINT NOT NULL DEFAULT 0,
    BLZ VARCHAR(8),
    Konto VARCHAR(10),
    Kontoinhaber VARCHAR(70),
    IBAN VARCHAR(34),
    BIC VARCHAR(34),
    MandatsID VARCHAR(34),
    AusgestelltAm DATE,
    SepaZweck VARCHAR(140),
    SepaType VARCHAR(4),
    Verw1 VARCHAR(27),
    Verw2 VARCHAR(27),
    Erw1 VARCHAR(27),
    Erw2 VARCHAR(27),
    Erw3 VARCHAR(27),
    Erw4 VARCHAR(27),
    Erw5 VARCHAR(27),
    Erw6 VARCHAR(27),
    Verarbeitungsstatus SMALLINT NOT NULL DEFAULT 10,
    OMitgliederJN SMALLINT NOT NULL DEFAULT 0,
    AuMitgliederJN SMALLINT NOT NULL DEFAULT 0,
    BesitzerJN SMALLINT NOT NULL DEFAULT 0,
    EhrenamtlichJN SMALLINT NOT NULL DEFAULT 0,
    MitgliedJN SMALLINT NOT NULL DEFAULT 0,
    AusgangsrechnungJN SMALLINT NOT NULL DEFAULT 0,
    InformationJN SMALLINT NOT NULL DEFAULT 0,
    InfoDatei VARCHAR(255),
    LogoDatei VARCHAR(255),
    PAnrede VARCHAR(255),
    BerufID INTEGER REFERENCES Berufe (BerufID),
    SperreJN SMALLINT NOT NULL DEFAULT 0,
    DatumSperre DATE,
    Bemerkungen TEXT,
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);
-- Member lists of an association go through its staff; the contribution run also narrows the
-- due date (the status ranges keep most members, an index on them would not pay).
CREATE INDEX ix_Mitgliederstamm_Personal ON Mitgliederstamm (PersonalID, NaechsteFaelligkeit);

CREATE TABLE Planungskopf (
    PlanungsID INTEGER PRIMARY KEY,
    PlanungsTypID INTEGER REFERENCES Planungstypen (PlanungsTypID),
    Kurzbezeichnung VARCHAR(100),
    Vorstand1 VARCHAR(255),
    Vorstand2 VARCHAR(255),
    Vorstand3 VARCHAR(255),
    DatumStart DATE,
    DatumEnde DATE,
    UhrzeitStart VARCHAR(5),
    UhrzeitEnde VARCHAR(5),
    Budget DOUBLE PRECISION,
    Adresse TEXT,
    Beschreibung TEXT,
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);
CREATE INDEX ix_Planungskopf_Typ ON Planungskopf (PlanungsTypID);

-- Positions go with their plan.
CREATE TABLE Planungspositionen (
    PlanungsID INTEGER NOT NULL REFERENCES Planungskopf (PlanungsID) ON DELETE CASCADE,
    Pos INTEGER NOT NULL,
    MitgliederID INTEGER,
    InfoschreibenJN SMALLINT NOT NULL DEFAULT 0,
    InfoschreibenFileName VARCHAR(255),
    Budget DOUBLE PRECISION,
    Beschreibung TEXT,
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50),
    PRIMARY KEY (PlanungsID, Pos)
);

-- A stored document names its type by the type's text; renaming a type carries the documents
-- along, deleting a type that documents use is refused.
CREATE UNIQUE INDEX ux_Dokumententypen_Dokumententyp ON Dokumententypen (Dokumententyp);

CREATE TABLE MSysDokumentenmanagement (
    ID {{AUTOKEY}},
    Key VARCHAR(100) REFERENCES Dokumententypen (Dokumententyp) ON UPDATE CASCADE,
    keyID VARCHAR(100),
    FileName VARCHAR(255),
    FilePath TEXT,
    FileType VARCHAR(50),
    FileVersion VARCHAR(50),
    blob {{BLOB}},
    FileSize INTEGER,
    Bemerkungen VARCHAR(255),
    DatumAnlage TIMESTAMP,
    SystemJN SMALLINT NOT NULL DEFAULT 0,
    Anwender VARCHAR(50)
);
