-- Invoices with positions and travel costs, the booking journal, and the tables offered for
-- CSV exchange. Positions and travel costs belong to their invoice header: they cannot exist
-- without it, are removed with it, and follow a change of its year.

CREATE TABLE RechnungsKopf (
    RechnungsNr INTEGER NOT NULL,
    RechnungsJahr INTEGER NOT NULL,
    Monat SMALLINT,
    MitgliederID INTEGER,
    Name VARCHAR(255),
    Strasse VARCHAR(100),
    Land VARCHAR(2),
    plz VARCHAR(10),
    Ort VARCHAR(100),
    FirmenID INTEGER REFERENCES FirmenstammExtern (FirmenID),
    ZahlungsbedingungID INTEGER REFERENCES Zahlungsbedingungen (ZahlungsbedingungID),
    Bemerkung VARCHAR(255),
    FahrtkostenJN SMALLINT NOT NULL DEFAULT 0,
    MwStJN SMALLINT NOT NULL DEFAULT 0,
    GutschriftJN SMALLINT NOT NULL DEFAULT 0,
    Verarbeitungsstatus SMALLINT NOT NULL DEFAULT 10,
    FaelligAm DATE,
    DatumAnlage DATE,
    DatumAenderung DATE,
    Anwender VARCHAR(50),
    Kopftext TEXT,
    Fusstext TEXT,
    GedrucktJN SMALLINT NOT NULL DEFAULT 0,
    GebuchtJN SMALLINT NOT NULL DEFAULT 0,
    Buchungsdatum DATE,
    ImKalenderEingetragenJN SMALLINT NOT NULL DEFAULT 0,
    PRIMARY KEY (RechnungsNr, RechnungsJahr)
);
CREATE INDEX ix_RechnungsKopf_Jahr ON RechnungsKopf (RechnungsJahr, FirmenID, Monat);

CREATE TABLE RechnungsPositionen (
    RechnungsNr INTEGER NOT NULL,
    RechnungsJahr INTEGER NOT NULL,
    Position INTEGER NOT NULL,
    AnzahlStunden DOUBLE PRECISION DEFAULT 0,
    Lohn DOUBLE PRECISION DEFAULT 0,
    Tagespauschale DOUBLE PRECISION DEFAULT 0,
    TagesPauschaleJN SMALLINT NOT NULL DEFAULT 0,
    Rabatt DOUBLE PRECISION DEFAULT 0,
    Waehrung VARCHAR(5) DEFAULT '€',
    Taetigkeit TEXT,
    MwSt DOUBLE PRECISION,
    PRIMARY KEY (RechnungsJahr, RechnungsNr, Position),
    FOREIGN KEY (RechnungsNr, RechnungsJahr) REFERENCES RechnungsKopf (RechnungsNr, RechnungsJahr)
        ON DELETE CASCADE ON UPDATE CASCADE
);

CREATE TABLE Fahrkosten (
    RechnungsNr INTEGER NOT NULL,
    RechnungsJahr INTEGER NOT NULL,
    AnzahlFahrten INTEGER DEFAULT 1,
    Kilometerbetrag DOUBLE PRECISION DEFAULT 0,
    GefahreneKilometer DOUBLE PRECISION DEFAULT 0,
    Positionstext VARCHAR(255),
    Tag VARCHAR(20),
    Monat VARCHAR(20),
    PRIMARY KEY (RechnungsNr, RechnungsJahr),
    FOREIGN KEY (RechnungsNr, RechnungsJahr) REFERENCES RechnungsKopf (RechnungsNr, RechnungsJahr)
        ON DELETE CASCADE ON UPDATE CASCADE
);

CREATE TABLE Buchungsjournal (
    RechnungsNr INTEGER NOT NULL,
    RechnungsJahr INTEGER NOT NULL,
    FirmenID INTEGER REFERENCES FirmenstammExtern (FirmenID),
    ErloeskontoID SMALLINT REFERENCES Erloeskonten (ErloeskontoID),
    MitgliederID INTEGER,
    BelegNr VARCHAR(50),
    BelegDatum DATE,
    Wertzustelldatum DATE,
    Monat SMALLINT,
    Verwendungszweck1 VARCHAR(255),
    Verwendungszweck2 VARCHAR(255),
    Bemerkungen TEXT,
    Betrag DOUBLE PRECISION,
    Monatsanfangsbestand DOUBLE PRECISION DEFAULT 0,
    MwSt DOUBLE PRECISION,
    SollHaben VARCHAR(1),
    SpendeJN SMALLINT NOT NULL DEFAULT 0,
    Tannr VARCHAR(50),
    JahresabschlussJN SMALLINT NOT NULL DEFAULT 0,
    DatumAnlage DATE,
    DatumAenderung DATE,
    Anwender VARCHAR(50),
    PRIMARY KEY (RechnungsJahr, RechnungsNr)
);
CREATE INDEX ix_Buchungsjournal_Monat ON Buchungsjournal (RechnungsJahr, Monat);
CREATE INDEX ix_Buchungsjournal_Mitglied ON Buchungsjournal (MitgliederID);

CREATE TABLE Schnittstelle (
    ID INTEGER PRIMARY KEY,
    Tabelle VARCHAR(100) NOT NULL,
    Bezeichnung VARCHAR(255),
    AnzeigenJN SMALLINT NOT NULL DEFAULT 1
);

INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (1, 'Mitgliederstamm', 'Mitglieder', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (2, 'FirmenstammExtern', 'Verbände', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (3, 'FirmenstammBanken', 'Bankkonten der Verbände', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (4, 'PersonalstammExtern', 'Personal', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (5, 'RechnungsKopf', 'Ausgangsrechnungen', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (6, 'RechnungsPositionen', 'Rechnungspositionen', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (7, 'Buchungsjournal', 'Buchungsjournal und Spenden', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (8, 'DTA_Archiv', 'Lastschriftläufe', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (9, 'tblDaten', 'Lastschriften der Läufe', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (10, 'Anreden', 'Anreden', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (11, 'Berufe', 'Berufe', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (12, 'Branchen', 'Branchen', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (13, 'Beitraege', 'Beitragsstufen', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (14, 'Einzugsermaechtigung', 'Einzugsermächtigungen', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (15, 'Erloeskonten', 'Erlöskonten', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (16, 'PLZ', 'Postleitzahlen', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (17, 'Kalender', 'Kalender', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (18, 'Planungskopf', 'Planungen', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (19, 'Planungspositionen', 'Planungspositionen', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (20, 'Termine', 'Termine', 1);
INSERT INTO Schnittstelle (ID, Tabelle, Bezeichnung, AnzeigenJN) VALUES (21, 'BLZ', 'Bankleitzahlen', 0);
