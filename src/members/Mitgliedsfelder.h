#pragma once

#include "core/Auswahlliste.h"

#include <QString>

#include <array>
#include <functional>

namespace korvella::data {
class Recordset;
}

namespace korvella::members {

// The member record as the member window shows it: texts as they stand in the fields, bound ids
// of the drop-downs as texts ("" for no choice), check boxes as flags. The window copies its
// controls into this and back; the services read and write the table from it.
struct Mitgliedsfelder {
    // Frame "Optionen"
    qint32 firmenID = 0; // cmbFirma
    QString personalID; // cmbPersonal's id, "*" for "Alle Anzeigen"

    // Tab "Stammdaten"
    QString mitgliederID; // txt(0)
    QString anredeID; // cmbAnrede's id
    QString anrede; // cmbAnrede's text ("Herr", "Frau", ...)
    QString name; // txt(1)
    QString vorname; // txt(2)
    QString strasse; // txt(3)
    QString region; // txt(4)
    QString land; // txt(5)
    QString plz; // cmbPLZ
    QString ort; // cmbORT
    QString telefon; // txt(6)
    QString telefax; // txt(7)
    QString mobil; // txt(21)
    QString telefon1; // txt(25)
    QString telefax1; // txt(24)
    QString mobil1; // txt(26)
    QString email; // txt(8)
    QString internet; // txt(9)
    bool sperre = false; // chkSperre
    QString datumSperre; // txtDatumSperre

    // Tab "Zusätzliches"
    bool oMitglied = false; // chkOMitgliederJN
    bool auMitglied = false; // chkAuMitgliederJN
    bool besitzer = false; // chkBesitzerJN
    bool ehrenamtlich = false; // chkEhrenamtlichJN
    bool mitglied = false; // chkMitgliedJN
    QString geburtsdatum; // txt(10)
    QString mitgliedSeit; // txt(11)
    QString austrittsdatum; // txt(18) "Beendet am"
    int verarbeitungsstatus = 0;
    QString statusText; // txt(16)
    QString pAnrede; // txt(17)
    QString berufID; // cmbBerufe's id
    bool infoSchreiben = false; // chkInfoSchreiben
    QString infoDatei; // txt(23)
    QString logoDatei; // lblLogoDatei

    // Tab "Bank und Zahlungsarten"
    QString blz; // cmbBlz's text
    QString konto; // txt(15)
    QString kontoinhaber; // txt(14)
    QString iban; // txt(22)
    QString bic; // txt(28)
    QString mandatsID; // txt(27)
    QString ausgestelltAm; // txt(29)
    QString beitragsID; // cmbBeitrag's id
    QString mitgliedsbetrag; // txt(13)
    bool bearbeitungsgebuehr = false; // ChkBearbeitungsgebuehrJN
    QString bearbeitungsbetrag; // txt(19)
    QString einzugsID; // cmbEinzug's id
    QString erstzahlung; // txt(12), column GueltigAb
    QString naechsteFaelligkeit; // txt(20)
    bool bankeinzug = false; // chkBankEinzugJN
    bool abbuchung = false; // chkAbbuchungJN
    bool erstbuchung = false; // chkErstbuchung
    bool ausgangsrechnung = false; // chkRG
    std::array<QString, 8> zweck; // txtZweck(0) … txtZweck(7): Verw1, Verw2, Erw1 … Erw6
    QString sepaZweck; // txtSepa
    QString sepaType; // cmbSeqType's code ("FRST", …), "" for no choice

    // Tab "Bemerkungen"
    QString bemerkungen; // txtBemerkung

    // The next due date as it was read with the row ("" for a new member): an edit writes the
    // field only when the user changed it, so that a collection run booked meanwhile is kept.
    QString geladeneFaelligkeit;
};

// The Mandats-ID stored for an empty field and shown for an empty column.
inline const QString MandatsIDOhneAngabe = QStringLiteral("00002");

// The four sequence types of cmbSeqType: column "ID" 500 (the code, bound), "key" 1200 (shown).
core::Auswahlliste SepaTypenAnzeigen();
// "FRST" → "Erst-Lastschrift", "RCUR" → "Folge-Lastschrift", "00FF" → "Einmal-Lastschrift",
// "FNAL" → "letztmalige Lastschrift"; any other code "".
QString SepaTypText(const QString& code);

// The current row of a member list copied field by field: a missing column or a value that does
// not convert leaves that field as it was. `ortFuerPlz` gives the town shown when the stored one
// is empty.
void ZeileAnzeigen(const data::Recordset& zeile, Mitgliedsfelder& felder,
    const std::function<QString(const QString& plz)>& ortFuerPlz);

} // namespace korvella::members
