-- Postcode and town pairs. FindeOrt and FindePLZ add their own condition on PLZ or Ort.
-- Columns: PLZ, Ort. Order: postcode, then town.
SELECT plz AS PLZ, Ort FROM PLZ ORDER BY plz, Ort
