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

// One letter of a batch: a member letter or card (`vorlage`, `etikett`), a dunning letter
// (`dtaIndex`, `stufe`) or a donation receipt (`quittungsart` 1 or 2).
struct Briefauftrag {
    enum class Art { Brief, Mahnung, Spendenquittung };
    Art art = Art::Brief;
    qint32 firmenID = 0;
    qint32 mitgliederID = 0;
    QString vorlage;
    int etikett = 1;
    qint32 dtaIndex = 0;
    QString stufe;
    int quittungsart = 1;
};

struct Briefstapel {
    int gedruckt = 0; // letters handed to the print target
    int ohneDaten = 0; // letters skipped because their query has no row
    bool fehler = false; // stopped with a message; then nothing was printed
    QStringList ausgaben; // per printed letter: the print job or the PDF file written
};

// Fills the letters in their order and hands them to the print target in one call of the office
// program, which costs one start of the suite instead of one per letter. A letter without a data
// row is skipped as the single letter would be; a template that cannot be opened stops the batch
// before the office program starts, a failing office program stops it with the single letter's
// message, and a stopped batch reports nothing as printed.
// The progress counts filling and printing: 2 × the letters in all.
Briefstapel BriefeDrucken(const BriefUmgebung& u, const QList<Briefauftrag>& auftraege,
    const platform::Officebruecke::Fortschritt& fortschritt = {});

} // namespace korvella::output
