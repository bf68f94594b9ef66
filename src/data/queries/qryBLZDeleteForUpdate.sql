-- Empties the bank-code table before a new bank-code list is read in.
-- Parameters: none. Columns: none (action query).
DELETE FROM BLZ
