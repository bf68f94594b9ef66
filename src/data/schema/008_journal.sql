-- Reversals of the booking journal: one row per reversing entry, naming the entry it reverses.
-- An entry is reversed at most once, and neither entry of a pair can be deleted (3200). A table
-- of its own keeps the relation a plain foreign key on both engines and leaves Buchungsjournal
-- as it was.
CREATE TABLE IF NOT EXISTS Buchungsstorno (
    StornoNr INTEGER NOT NULL,
    StornoJahr INTEGER NOT NULL,
    RechnungsNr INTEGER NOT NULL,
    RechnungsJahr INTEGER NOT NULL,
    PRIMARY KEY (StornoJahr, StornoNr),
    UNIQUE (RechnungsJahr, RechnungsNr),
    FOREIGN KEY (StornoJahr, StornoNr) REFERENCES Buchungsjournal (RechnungsJahr, RechnungsNr),
    FOREIGN KEY (RechnungsJahr, RechnungsNr) REFERENCES Buchungsjournal (RechnungsJahr, RechnungsNr)
);
