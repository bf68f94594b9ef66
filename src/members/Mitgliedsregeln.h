#pragma once

#include "core/Datumshilfen.h"
#include "data/Datenquelle.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvella::members {

// The rules the member window applies when a field is left or clicked, as functions of the
// fields' texts; the window writes the results into its controls.

inline const QString NurNumerischeWerte = QStringLiteral("Nur numerische Werte zugelassen!");

// A member number as typed: digits only (blanks around and leading zeros allowed), 1 to
// 2147483647; nothing for anything else.
std::optional<qint32> MitgliedsnummerLesen(const QString& text);

// Leaving txt(0): txtZweck(0) := "Mitglieds-Nr: " + number, txt(27) := "K" + number. A number
// typed with leading zeros counts by its value ("0042" gives "K42").
struct NummerFolgen {
    QString zweck0;
    QString mandatsID;
};
NummerFolgen MitgliedsnummerVerlassen(const QString& nummer);

// Leaving txt(1): the personal salutation for "Herr" and "Frau" (other salutations keep
// `pAnrede`), and the account holder name + " " + first name when both are filled and the holder
// is empty.
struct NameFolgen {
    QString pAnrede;
    QString kontoinhaber;
};
NameFolgen NameVerlassen(const QString& anrede, const QString& name, const QString& vorname, const QString& pAnrede,
    const QString& kontoinhaber);

// Leaving txt(12) or txt(20): chkErstbuchung is enabled when both hold the same date;
// txtZweck(1) := "Beitrag bis: " + the text of txt(20).
struct FaelligkeitFolgen {
    bool erstbuchungAktiv = false;
    QString zweck1;
};
FaelligkeitFolgen FaelligkeitVerlassen(const QString& erstzahlung, const QString& naechsteFaelligkeit);

// txt(13) and txt(19): an empty text or a number with a German decimal comma (dots as group
// separators allowed). False: the window shows NurNumerischeWerte and empties the field.
bool IstNumerisch(const QString& text);
// The value of such a text; nothing for a text that is not numeric. Empty gives 0.
std::optional<double> ZahlLesen(const QString& text);

// "DD.MM.YYYY" (also "D.M.YYYY"); nothing for anything else.
std::optional<QDate> DatumLesen(const QString& text);

// The date fields with typing help.
enum class Datumsfeld { Geburtsdatum, MitgliedSeit, Erstzahlung, NaechsteFaelligkeit };

// Key codes as the date fields receive them.
namespace taste {
constexpr int Backspace = 8;
constexpr int Escape = 27;
constexpr int Links = 37;
constexpr int Ziffer0 = 48; // … 57
constexpr int Ziffernblock0 = 96; // … 105
} // namespace taste

// What a date field holds after a key: digits, Backspace and cursor-left complete the date
// (DatumEingabeErgaenzen; the birth date with the century flag, so "19" instead of the year);
// Escape empties the field; any other key removes the last character of a text that is not a
// valid date, puts the cursor at the end and asks for a beep.
struct DatumTasteFolgen {
    core::DatumEingabe eingabe;
    bool piepen = false;
};
DatumTasteFolgen DatumTaste(Datumsfeld feld, int tastencode, const QString& text, int cursor, const QDate& heute);

// Postcode ↔ town: the town for a postcode (FindeOrt) when one is given; the postcode for a town
// (FindePLZ) only while the postcode is empty. Nothing when the rule does not apply.
std::optional<QString> OrtZurPlz(const data::Datenquelle& quelle, const QString& anwender, const QString& plz);
std::optional<QString> PlzZumOrt(
    const data::Datenquelle& quelle, const QString& anwender, const QString& ort, const QString& plz);

// chkSperre: today's date when checked, "" when not.
QString SperreDatum(bool gesperrt, const QDate& heute);

// The fee stored: 0 when ChkBearbeitungsgebuehrJN is not checked, whatever txt(19) holds;
// otherwise its value (empty 0). Nothing for a fee that is not numeric.
std::optional<double> Bearbeitungsgebuehr(bool angekreuzt, const QString& betrag);

// The sequence type stored: "FRST" when nothing is chosen.
QString SepaTypSpeichern(const QString& code);
// The Mandats-ID stored: "00002" when empty.
QString MandatsIDSpeichern(const QString& text);

// The controls the bank-collection switch locks or unlocks; unchecking also unchecks
// chkAbbuchungJN.
QStringList Bankfelder();
struct BankeinzugFolgen {
    bool gesperrt = true;
    bool abbuchungLeeren = false;
};
BankeinzugFolgen BankeinzugSchalten(bool bankeinzug);

enum class Speichermodus { Erstellen, Bearbeiten };

// The required controls of saving, by bank collection and mode (PflichtfelderPruefen).
QStringList Pflichtfelder(bool bankeinzug, Speichermodus modus);
// The controls "Zeige Pflichtfelder" marks.
QStringList PflichtfelderZeigen(bool bankeinzug);
// The required controls of "Kündigung" and "Stornieren".
QStringList PflichtfelderKuendigung();
QStringList PflichtfelderStorno();

// The map button's address: postcode, blank, town (and blank
// and street when the street is filled); "" when postcode or town is empty.
QString KartenAdresse(const QString& plz, const QString& ort, const QString& strasse);

} // namespace korvella::members
