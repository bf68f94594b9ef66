#pragma once

#include "core/Programmordner.h"
#include "data/Datenquelle.h"
#include "platform/BerichtDrucker.h"
#include "platform/Officebruecke.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>

namespace korvella::data {
class Verbindung;
}

namespace korvella::output {

inline const QString KeineVerbindungZuWord = QStringLiteral("Es konnte keine Verbindung zu Word hergestellt werden!");
// "Die Dokumentvorlage '<name>' konnte nicht geöffnet werden !"
QString VorlageNichtGeoeffnet(const QString& vorlage);

// A message of the letters; all of them carry the error icon. An empty caption is the program's.
struct BriefMeldung {
    QString text;
    QString titel;
    bool operator==(const BriefMeldung&) const = default;
};

// How letters talk to the user: message boxes in the windows, the terminal on the command line.
class BriefAusgabe {
public:
    virtual ~BriefAusgabe() = default;
    virtual void meldungZeigen(const BriefMeldung& meldung) = 0;
};

// Everything a letter needs besides its own values.
struct BriefUmgebung {
    core::Programmordner ordner; // its Schriftverkehr folder holds the templates
    data::Datenquelle quelle;
    platform::Officebruecke office;
    platform::BerichtDruckziel druckziel;
    std::shared_ptr<BriefAusgabe> ausgabe;
    QString pdfDatei; // not empty: the letter becomes this PDF file instead of being printed
    QDate heute; // invalid: the current date
};

// The installation's office program and print target.
BriefUmgebung StandardBriefUmgebung(
    const core::Programmordner& ordner, const data::Datenquelle& quelle, std::shared_ptr<BriefAusgabe> ausgabe);

// Bookmark name and its value, in the order they are filled.
using Textmarkenwerte = QList<QPair<QString, QString>>;

// Every letter but the card also gets the sender from the association `firmenID`: Tm_VerbandName,
// Tm_VerbandAnschrift, Tm_VerbandKontakt (letterhead), Tm_Absender (sender line above the
// address), Tm_VerbandAdresse (name and address in one line), Tm_VerbandGruss (signature) and
// Tm_GlaeubigerID (its creditor identifier, SepaID).

// The values of the member letters from qryprmMitgliederstammFuerWord, with the member's
// Tm_MandatsID; for the card template "Ausweis.doc" the card bookmarks of label position
// `etikett`. Nothing when the query has no row.
std::optional<Textmarkenwerte> BriefTextmarken(
    data::Verbindung& v, const QString& vorlage, qint32 firmenID, qint32 mitgliederID, int etikett, const QDate& heute);
// The dunning letter's values from qryprmMahnungInWord.
std::optional<Textmarkenwerte> MahnungTextmarken(
    data::Verbindung& v, qint32 firmenID, qint32 mitgliederID, qint32 dtaIndex, const QDate& heute);
// The donation receipt's values from the first row of qryprmSpendenquittung, with the amount in
// words (Tm_BetragWorte).
std::optional<Textmarkenwerte> SpendenquittungTextmarken(
    data::Verbindung& v, qint32 firmenID, qint32 mitgliederID, const QDate& heute);

// "Stufe 1" … "Stufe 3" → "Mahnung_Stufe1.doc" … ; any other level → "".
QString MahnungVorlage(const QString& stufe);
// 1 → "Spendenquittung.doc", 2 → "Spendenquittung_Geldzuwendnung.doc", else "".
QString SpendenquittungVorlage(int art);

// Fills the template of that name ("X.doc" is read as "X.docx"; a legacy "X.doc" is converted
// once) from the Schriftverkehr folder and prints it on the print target, or writes it as PDF.
// With a document path the document is printed as it is. False without a data row (no message),
// without the office program, when the template cannot be opened or the letter cannot be printed
// (each with its message).
bool BriefDrucken(const BriefUmgebung& u, const QString& vorlage, qint32 firmenID, qint32 mitgliederID, int etikett,
    const QString& dokumentPfad);
bool MahnungDrucken(
    const BriefUmgebung& u, qint32 firmenID, qint32 mitgliederID, qint32 dtaIndex, const QString& stufe);
bool SpendenquittungDrucken(const BriefUmgebung& u, int art, qint32 firmenID, qint32 mitgliederID);

} // namespace korvella::output
