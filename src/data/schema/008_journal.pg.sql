ALTER TABLE Buchungsjournal ADD CONSTRAINT fk_Buchungsjournal_Storno
    FOREIGN KEY (StornoVonJahr, StornoVonNr) REFERENCES Buchungsjournal (RechnungsJahr, RechnungsNr);
