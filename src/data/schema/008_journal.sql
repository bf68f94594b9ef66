-- Reversals of the booking journal: a reversing entry names the entry it reverses. An entry is
-- reversed at most once; the original is never deleted while its reversal exists (the engine
-- files below keep that relation, each in its own way).
ALTER TABLE Buchungsjournal ADD COLUMN StornoVonNr INTEGER;
ALTER TABLE Buchungsjournal ADD COLUMN StornoVonJahr INTEGER;
CREATE UNIQUE INDEX ux_Buchungsjournal_Storno ON Buchungsjournal (StornoVonJahr, StornoVonNr);
