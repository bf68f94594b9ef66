-- Core of every Korvella database: layout version, stored queries, users, error log, number
-- ranges, postcodes, bank codes and the small reference tables.

CREATE TABLE Systeminfo (
    Schluessel VARCHAR(50) PRIMARY KEY,
    Wert TEXT
);
INSERT INTO Systeminfo (Schluessel, Wert) VALUES ('SchemaVersion', '0');
INSERT INTO Systeminfo (Schluessel, Wert) VALUES ('MindestProgrammVersion', '1');

CREATE TABLE Abfragen (
    Name VARCHAR(100) PRIMARY KEY,
    SqlText TEXT NOT NULL,
    SqlTextServer TEXT
);

-- Passwort holds an Argon2id hash, never the password itself.
CREATE TABLE Anwender (
    Anwender VARCHAR(50) PRIMARY KEY,
    Passwort TEXT,
    AdminRechte SMALLINT NOT NULL DEFAULT 0,
    DatumAnlage DATE,
    DatumAenderung DATE,
    AenderungsAnwender VARCHAR(50)
);
CREATE UNIQUE INDEX ux_Anwender_Name ON Anwender (lower(Anwender));

CREATE TABLE AnwenderLogin (
    AnwenderLoginID {{AUTOKEY}},
    Anwender VARCHAR(50),
    Datum DATE,
    UhrzeitEingeloggt VARCHAR(5),
    Uhrzeitausgeloggt VARCHAR(5)
);
CREATE INDEX ix_AnwenderLogin_Anwender ON AnwenderLogin (Anwender, Datum);

CREATE TABLE Logbuch (
    LogbuchID {{AUTOKEY}},
    FehlerNr INTEGER,
    Description TEXT,
    Beschreibung TEXT,
    Funktionsname TEXT,
    Datum TIMESTAMP,
    Anwender TEXT
);

CREATE TABLE NummernKreise (
    Schluessel VARCHAR(50) PRIMARY KEY,
    Bezeichnung VARCHAR(100),
    Wert INTEGER NOT NULL DEFAULT 0,
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);

CREATE TABLE PLZ (
    plz VARCHAR(10) NOT NULL,
    Ort VARCHAR(100),
    vorwahl VARCHAR(20),
    landerid SMALLINT,
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);
CREATE INDEX ix_PLZ_plz ON PLZ (plz);
CREATE INDEX ix_PLZ_Ort ON PLZ (lower(Ort));

-- Column order matters: the bank-code list is imported by position.
CREATE TABLE BLZ (
    BLZ VARCHAR(8) NOT NULL,
    Name VARCHAR(100),
    plz VARCHAR(10),
    Ort VARCHAR(100),
    BIC VARCHAR(11),
    PAN VARCHAR(10),
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);
CREATE INDEX ix_BLZ_BLZ ON BLZ (BLZ);

CREATE TABLE Anreden (
    AnredeID INTEGER PRIMARY KEY,
    Anrede VARCHAR(50),
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);

CREATE TABLE Berufe (
    BerufID INTEGER PRIMARY KEY,
    Berufsbezeichnung VARCHAR(100),
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);

CREATE TABLE Branchen (
    BranchenID SMALLINT PRIMARY KEY,
    Bezeichnung VARCHAR(100),
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);

CREATE TABLE Beitraege (
    BeitragsID INTEGER PRIMARY KEY,
    Beitragsstufe VARCHAR(100),
    Dienstbezeichnung VARCHAR(100),
    Monatsbeitrag DOUBLE PRECISION,
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);

CREATE TABLE Einzugsermaechtigung (
    EinzugsID INTEGER PRIMARY KEY,
    Einzugsbezeichnung VARCHAR(100),
    Intervall INTEGER,
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);

CREATE TABLE Erloeskonten (
    ErloeskontoID SMALLINT PRIMARY KEY,
    Erloeskonto INTEGER,
    Bemerkung VARCHAR(255),
    DatumAnlage DATE,
    Anwender VARCHAR(50),
    DatumAenderung DATE
);

CREATE TABLE Aufwendungen (
    AufwendungID INTEGER PRIMARY KEY,
    Aufwendung VARCHAR(100),
    Beschreibung VARCHAR(255),
    Preis DOUBLE PRECISION,
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);

CREATE TABLE Planungstypen (
    PlanungsTypID INTEGER PRIMARY KEY,
    PlanungsTyp VARCHAR(100),
    Bemerkungen VARCHAR(255),
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);

CREATE TABLE Dokumententypen (
    DokumententypID INTEGER PRIMARY KEY,
    Dokumententyp VARCHAR(100),
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);

CREATE TABLE Textbausteine (
    BausteinID {{AUTOKEY}},
    Baustein TEXT
);

CREATE TABLE KopfFusstexte (
    KopfFusstextID {{AUTOKEY}},
    Kopftext TEXT,
    Fusstext TEXT,
    DatumAenderung DATE,
    Anwender VARCHAR(50)
);

CREATE TABLE MwSt (
    MwSt DOUBLE PRECISION PRIMARY KEY
);

CREATE TABLE Zahlungsbedingungen (
    ZahlungsbedingungID INTEGER PRIMARY KEY,
    Zahlungsbedingung VARCHAR(255),
    Skontotage INTEGER,
    Skonto1 DOUBLE PRECISION,
    Skonto2 DOUBLE PRECISION,
    DatumAnlage TIMESTAMP,
    Anwender VARCHAR(50),
    DatumAenderung TIMESTAMP,
    AenderungsAnwender VARCHAR(50)
);

-- Seed rows every new database needs. Ranges whose table is seeded start at the highest seeded
-- key, so the next number drawn is free.
INSERT INTO NummernKreise (Schluessel, Bezeichnung, Wert) VALUES ('Anrede', 'Anreden', 3);
INSERT INTO NummernKreise (Schluessel, Bezeichnung, Wert) VALUES ('Aufwendungen', 'Aufwendungen', 0);
INSERT INTO NummernKreise (Schluessel, Bezeichnung, Wert) VALUES ('Beitraege', 'Beitragsstufen', 0);
INSERT INTO NummernKreise (Schluessel, Bezeichnung, Wert) VALUES ('Berufe', 'Berufe', 0);
INSERT INTO NummernKreise (Schluessel, Bezeichnung, Wert) VALUES ('Branche', 'Branchen', 0);
INSERT INTO NummernKreise (Schluessel, Bezeichnung, Wert) VALUES ('DokuTyp', 'Dokumententypen', 0);
INSERT INTO NummernKreise (Schluessel, Bezeichnung, Wert) VALUES ('Einzugsermaetigung', 'Einzugsermächtigungen', 4);
INSERT INTO NummernKreise (Schluessel, Bezeichnung, Wert) VALUES ('Kalender', 'Kalender', 0);
INSERT INTO NummernKreise (Schluessel, Bezeichnung, Wert) VALUES ('Plantyp', 'Planungstypen', 0);
INSERT INTO NummernKreise (Schluessel, Bezeichnung, Wert) VALUES ('PlanID', 'Planungen', 0);
INSERT INTO NummernKreise (Schluessel, Bezeichnung, Wert) VALUES ('FirmenstammIntern', 'Firmen (intern)', 0);
INSERT INTO NummernKreise (Schluessel, Bezeichnung, Wert) VALUES ('PersonalstammExtern', 'Personal', 0);
INSERT INTO NummernKreise (Schluessel, Bezeichnung, Wert) VALUES ('ReAus', 'Ausgangsrechnungen', 0);
INSERT INTO NummernKreise (Schluessel, Bezeichnung, Wert) VALUES ('ReEin', 'Buchungsjournal', 0);
INSERT INTO NummernKreise (Schluessel, Bezeichnung, Wert) VALUES ('DTA', 'Lastschriftläufe', 0);

INSERT INTO Anreden (AnredeID, Anrede, DatumAnlage, Anwender) VALUES (1, 'Herr', now(), 'Administrator');
INSERT INTO Anreden (AnredeID, Anrede, DatumAnlage, Anwender) VALUES (2, 'Frau', now(), 'Administrator');
INSERT INTO Anreden (AnredeID, Anrede, DatumAnlage, Anwender) VALUES (3, 'Firma', now(), 'Administrator');

INSERT INTO MwSt (MwSt) VALUES (0);
INSERT INTO MwSt (MwSt) VALUES (7);
INSERT INTO MwSt (MwSt) VALUES (19);

INSERT INTO Zahlungsbedingungen (ZahlungsbedingungID, Zahlungsbedingung, Skontotage, Skonto1, Skonto2, DatumAnlage, Anwender)
VALUES (1, 'Sofort ohne Abzug', 0, 0, 0, now(), 'Administrator');
INSERT INTO Zahlungsbedingungen (ZahlungsbedingungID, Zahlungsbedingung, Skontotage, Skonto1, Skonto2, DatumAnlage, Anwender)
VALUES (2, '14 Tage netto', 14, 0, 0, now(), 'Administrator');
INSERT INTO Zahlungsbedingungen (ZahlungsbedingungID, Zahlungsbedingung, Skontotage, Skonto1, Skonto2, DatumAnlage, Anwender)
VALUES (3, '10 Tage 2 % Skonto, 30 Tage netto', 10, 2, 0, now(), 'Administrator');

INSERT INTO Einzugsermaechtigung (EinzugsID, Einzugsbezeichnung, Intervall, DatumAnlage, Anwender) VALUES (1, 'Monatlich', 1, now(), 'Administrator');
INSERT INTO Einzugsermaechtigung (EinzugsID, Einzugsbezeichnung, Intervall, DatumAnlage, Anwender) VALUES (2, 'Vierteljährlich', 3, now(), 'Administrator');
INSERT INTO Einzugsermaechtigung (EinzugsID, Einzugsbezeichnung, Intervall, DatumAnlage, Anwender) VALUES (3, 'Halbjährlich', 6, now(), 'Administrator');
INSERT INTO Einzugsermaechtigung (EinzugsID, Einzugsbezeichnung, Intervall, DatumAnlage, Anwender) VALUES (4, 'Jährlich', 12, now(), 'Administrator');
