-- Members of one association for the member window and the member search window.
-- Parameters: prmFirmenID (association), prmPersonalID (recruiting staff id or "*"),
--   prmMitgliederID (member number or "*"), prmRG ("*" all; "-1" or "1" only members that may
--   receive invoices, "0" only the others), prmVAVon, prmVABis (status range, inclusive).
-- Columns: the member columns of the member window, PersonalName (surname of the staff member).
-- Order: MitgliederID.
-- A member belongs to the association of its recruiting staff member. The id filters are
-- written as ranges ("*" = the whole range) so that they can use the indexes.
SELECT M.PersonalID, M.AnredeID, M.MitgliederID, M.Name, M.Vorname, M.Strasse, M.Region, M.plz, M.Ort,
       M.Land, M.Telefon, M.Telefax, M.Mobil, M.Telefon1, M.Telefax1, M.Mobil1, M.Email, M.Internet,
       M.Geburtsdatum, M.MitgliedSeit, M.GueltigAb, M.Mitgliedsbetrag, M.BeitragsID, M.LogoDatei,
       M.BerufID, M.InformationJN, M.InfoDatei, M.BearbeitungsgebuehrJN, M.Bearbeitungsbetrag, M.BLZ,
       M.BankeinzugJN, M.Kontoinhaber, M.Konto, M.IBAN, M.MandatsID, M.AusgestelltAm, M.BIC,
       M.Verarbeitungsstatus, M.EinzugsID, M.PAnrede, M.Austrittsdatum, M.NaechsteFaelligkeit,
       M.ErstAbbuchungJN, M.SperreJN, M.DatumSperre, M.Bemerkungen, M.OMitgliederJN, M.EhrenamtlichJN,
       M.AuMitgliederJN, M.BesitzerJN, M.MitgliedJN, M.AbbuchungJN, M.AusgangsrechnungJN, M.Verw1,
       M.Verw2, M.Erw1, M.Erw2, M.Erw3, M.Erw4, M.Erw5, M.Erw6, M.SepaZweck, M.SepaType,
       P.Name AS PersonalName
FROM Mitgliederstamm M
JOIN PersonalstammExtern P ON P.PersonalID = M.PersonalID
WHERE P.FirmenID = :prmFirmenID
  AND M.PersonalID BETWEEN COALESCE(CAST(NULLIF(CAST(:prmPersonalID AS VARCHAR(20)), '*') AS INTEGER), -2147483647)
                       AND COALESCE(CAST(NULLIF(CAST(:prmPersonalID AS VARCHAR(20)), '*') AS INTEGER), 2147483647)
  AND M.MitgliederID BETWEEN COALESCE(CAST(NULLIF(CAST(:prmMitgliederID AS VARCHAR(20)), '*') AS INTEGER), -2147483647)
                         AND COALESCE(CAST(NULLIF(CAST(:prmMitgliederID AS VARCHAR(20)), '*') AS INTEGER), 2147483647)
  AND M.Verarbeitungsstatus BETWEEN :prmVAVon AND :prmVABis
  AND (CAST(:prmRG AS VARCHAR(5)) = '*'
       OR (CAST(:prmRG AS VARCHAR(5)) IN ('-1', '1') AND M.AusgangsrechnungJN <> 0)
       OR (CAST(:prmRG AS VARCHAR(5)) = '0' AND M.AusgangsrechnungJN = 0))
ORDER BY M.MitgliederID
