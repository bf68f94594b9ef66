/*
 * Fills document templates with bookmark values read from the database, then prints them or saves
 * them as PDF through the office bridge of a BriefUmgebung. Each letter kind (general letter or
 * member card, reminder, donation receipt) has a Textmarken function; it reads one query row into
 * a bookmark map and adds the association's sender bookmarks. The single Drucken functions read
 * those values on a short-lived connection and hand them to ausgeben, which locates the template,
 * fills a copy in a temporary folder and prints it. BriefeDrucken fills a whole batch first and
 * prints it in one office call. Office and template failures become messages and end in false,
 * nullopt or the batch's fehler flag.
 */
#include "Briefe.h"

#include "Zahlwort.h"

#include "core/Betrag.h"
#include "core/Namen.h"
#include "core/Programmordner.h"
#include "data/Recordset.h"
#include "data/Verbindung.h"
#include "platform/Dokumentvorlage.h"
#include "platform/Zahlenformat.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace korvella::output {
namespace {

// Member-card template name; istAusweis accepts it with or without a trailing x.
const QString Ausweisvorlage = QStringLiteral("Ausweis.doc");

QString text(const data::Recordset& r, const char* spalte)
{
    // Formats the field with WertFormatieren, with no special case for null.
    return platform::WertFormatieren(r.Feld(QString::fromLatin1(spalte)));
}

QString datum(const data::Recordset& r, const char* spalte)
{
    const data::Wert w = r.Feld(QString::fromLatin1(spalte));
    const QDate d = w.alsDatum();
    // A field that is not a valid date falls back to its plain formatted value instead of an empty
    // text.
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : platform::WertFormatieren(w);
}

core::Betrag geld(const data::Recordset& r, const char* spalte)
{
    return core::Betrag::ausWert(r.Feld(QString::fromLatin1(spalte)));
}

QString heuteText(const QDate& heute)
{
    return heute.toString(QStringLiteral("dd.MM.yyyy"));
}

QString plzOrt(const data::Recordset& r)
{
    return text(r, "plz") + u' ' + text(r, "Ort");
}

QString nameVorname(const data::Recordset& r)
{
    // Name order and joining come from core::NameVorname.
    return core::NameVorname(text(r, "MitgliedsName"), text(r, "Vorname"));
}

// The non-empty parts, joined.
QString verbinden(const QStringList& teile, const QString& trenner)
{
    // Each part is trimmed before it is kept, e.g. {' 12345', '', 'Town '} with ' ' gives '12345
    // Town'; all-blank input gives an empty text.
    QStringList da;
    for (const QString& t : teile) {
        if (!t.trimmed().isEmpty())
            da << t.trimmed();
    }
    return da.join(trenner);
}

// The sender of every letter: the association the letter is written for, never a fixed text in
// the template. Templates without these bookmarks keep their own letterhead.
Textmarkenwerte verbandTextmarken(data::Verbindung& v, qint32 firmenID)
{
    data::Recordset r = data::Recordset::Sql(v,
        QStringLiteral("SELECT Name, Strasse, plz, Ort, Telefon, Email, SepaID FROM FirmenstammExtern "
                       "WHERE FirmenID = :prmFirmenID"),
        {{QStringLiteral("prmFirmenID"), firmenID}});
    // An office with no row gives an empty map, so the letter carries only its own bookmarks.
    if (r.RecordCount() == 0)
        return {};
    r.MoveFirst();
    const QString name = text(r, "Name").trimmed();
    const QString strasse = text(r, "Strasse");
    const QString ort = verbinden({text(r, "plz"), text(r, "Ort")}, QStringLiteral(" "));
    const QString telefon = text(r, "Telefon").trimmed();
    // Street and town are joined with a middle dot, the full address with commas. The contact line
    // has 'Telefon' only when a number exists; an empty phone plus an email gives just the email.
    return {
        {QStringLiteral("Tm_VerbandName"), name},
        {QStringLiteral("Tm_VerbandAnschrift"), verbinden({strasse, ort}, QStringLiteral(" · "))},
        {QStringLiteral("Tm_VerbandKontakt"),
            verbinden({telefon.isEmpty() ? QString() : QStringLiteral("Telefon ") + telefon, text(r, "Email")},
                QStringLiteral(" · "))},
        {QStringLiteral("Tm_Absender"), verbinden({name, strasse, ort}, QStringLiteral(" · "))},
        {QStringLiteral("Tm_VerbandAdresse"), verbinden({name, strasse, ort}, QStringLiteral(", "))},
        {QStringLiteral("Tm_VerbandGruss"), name},
        {QStringLiteral("Tm_GlaeubigerID"), text(r, "SepaID").trimmed()},
    };
}

QString mandatsID(data::Verbindung& v, qint32 mitgliederID)
{
    data::Recordset r
        = data::Recordset::Sql(v, QStringLiteral("SELECT MandatsID FROM Mitgliederstamm WHERE MitgliederID = :m"),
            {{QStringLiteral("m"), mitgliederID}});
    // A member without a row gives an empty mandate id rather than a failure.
    if (r.RecordCount() == 0)
        return {};
    r.MoveFirst();
    return text(r, "MandatsID").trimmed();
}

std::optional<data::Recordset> ersteZeile(data::Verbindung& v, const QString& abfrage, const data::Parameter& werte)
{
    // Runs the named query with the given parameters; the result is positioned on its first row,
    // and an empty result gives nullopt.
    data::Recordset r = data::Recordset::Abfrage(v, abfrage, werte);
    if (r.RecordCount() == 0)
        return std::nullopt;
    r.MoveFirst();
    return r;
}

bool istAusweis(const QString& vorlage)
{
    // Compares the whole string, so a name with a folder in front does not count as the card
    // template.
    return vorlage.compare(Ausweisvorlage, Qt::CaseInsensitive) == 0
        || vorlage.compare(Ausweisvorlage + u'x', Qt::CaseInsensitive) == 0;
}

QDate heute(const BriefUmgebung& u)
{
    // An invalid date in the environment means the system date is used; a set date fixes the date
    // bookmarks of every letter.
    return u.heute.isValid() ? u.heute : QDate::currentDate();
}

void melden(const BriefUmgebung& u, const QString& text, const QString& titel = {})
{
    // Without an output object, messages are dropped.
    if (u.ausgabe)
        u.ausgabe->meldungZeigen({text, titel});
}

// Where the filled template comes from: "X.doc" is kept as "X.docx" beside it.
std::optional<QString> vorlageFinden(const BriefUmgebung& u, const QString& vorlage, const QString& titelVerbindung)
{
    // Only the file name is used, and it is looked up in the correspondence folder. An empty name,
    // such as an empty template name from MahnungVorlage, ends here with the cannot-open message.
    const QString name = QFileInfo(vorlage).fileName();
    if (name.isEmpty()) {
        melden(u, VorlageNichtGeoeffnet(vorlage));
        return std::nullopt;
    }
    const QDir ordner(u.ordner.schriftverkehrOrdner());
    const QString pfad = ordner.filePath(name);
    // Names not ending in .doc are returned without checking that the file exists.
    if (!name.endsWith(QLatin1String(".doc"), Qt::CaseInsensitive))
        return pfad;
    const QString docx = pfad + u'x';
    // An existing X.docx is used as is. If X.doc itself is missing, the .docx path is returned
    // anyway and the later open reports the failure; only an X.doc without its .docx is converted.
    if (QFileInfo(docx).isFile() || !QFileInfo(pfad).isFile())
        return docx;
    try {
        return u.office.AlsDocx(pfad);
    } catch (const platform::OfficeFehler& f) {
        // An office program that cannot be started gets the connection message with the caller's
        // caption; any other conversion failure is reported as a template that cannot be opened.
        if (f.art == platform::OfficeFehler::Art::NichtGestartet)
            melden(u, KeineVerbindungZuWord, titelVerbindung);
        else
            melden(u, VorlageNichtGeoeffnet(vorlage));
        return std::nullopt;
    }
}

// The template filled with the values as a document in `ordner`, named after the template or
// `name`. Nothing when the template cannot be found or opened (with its message).
std::optional<QString> fuellen(const BriefUmgebung& u, const QString& titelVerbindung, const QString& vorlage,
    const Textmarkenwerte& werte, const QString& ordner, const QString& name = {})
{
    const std::optional<QString> pfad = vorlageFinden(u, vorlage, titelVerbindung);
    if (!pfad)
        return std::nullopt;
    try {
        platform::Dokumentvorlage d(*pfad);
        // Every value is written to its bookmark before the copy is saved.
        for (const auto& [marke, wert] : werte)
            d.TextmarkeSetzen(marke, wert);
        const QFileInfo info(*pfad);
        // With a name, the template's suffix is kept: template Mahnung_Stufe1.docx with name
        // Mahnung_Stufe1_007 gives Mahnung_Stufe1_007.docx in ordner.
        const QString dokument = QDir(ordner).filePath(name.isEmpty() ? info.fileName() : name + u'.' + info.suffix());
        d.Speichern(dokument);
        return dokument;
    } catch (const platform::VorlagenFehler&) {
        melden(u, VorlageNichtGeoeffnet(vorlage));
        return std::nullopt;
    }
}

// A failure of the office program in the words of the letters.
void officeFehlerMelden(const BriefUmgebung& u, const platform::OfficeFehler& f, const QString& titelVerbindung)
{
    // NichtGestartet gets the connection message; any other failure shows the office error's own
    // text under a fixed first line.
    if (f.art == platform::OfficeFehler::Art::NichtGestartet)
        melden(u, KeineVerbindungZuWord, titelVerbindung);
    else
        melden(u, QStringLiteral("Der Brief konnte nicht gedruckt werden.\n%1").arg(QString::fromStdString(f.what())));
}

// Steps 2 to 5 shared by the three letters: the office program, the template, its bookmarks,
// then the print target (or the PDF file).
bool ausgeben(const BriefUmgebung& u, const QString& titelVerbindung, const QString& vorlage,
    const Textmarkenwerte& werte, const QString& dokumentPfad = {})
{
    // Availability is checked first, so nothing is converted or filled when the office program is
    // missing.
    if (!u.office.verfuegbar()) {
        melden(u, KeineVerbindungZuWord, titelVerbindung);
        return false;
    }
    // The work folder holds the filled copy and is deleted when ausgeben returns, so printing or
    // export must finish inside this call.
    QTemporaryDir arbeit;
    QString dokument;
    // A given document path is printed as it is; the template name is then used only in the error
    // message, and werte is not used.
    if (!dokumentPfad.isEmpty()) {
        if (!QFileInfo(dokumentPfad).isFile()) {
            melden(u, VorlageNichtGeoeffnet(vorlage.isEmpty() ? QFileInfo(dokumentPfad).fileName() : vorlage));
            return false;
        }
        dokument = dokumentPfad;
    } else {
        const std::optional<QString> gefuellt = fuellen(u, titelVerbindung, vorlage, werte, arbeit.path());
        if (!gefuellt)
            return false;
        dokument = *gefuellt;
    }
    try {
        // A PDF file name in the environment turns printing into PDF export of the same document.
        if (u.pdfDatei.isEmpty())
            u.office.Drucken(dokument, u.druckziel);
        else
            u.office.AlsPdf(dokument, u.pdfDatei);
    } catch (const platform::OfficeFehler& f) {
        officeFehlerMelden(u, f, titelVerbindung);
        return false;
    }
    return true;
}

// The values, template and connection caption of one letter of a batch.
struct GefuellterAuftrag {
    std::optional<Textmarkenwerte> werte;
    QString vorlage;
    QString titelVerbindung;
};

QString werteHolenTitel(const Briefauftrag& a)
{
    // Only general letters carry the 'Fehler' caption on the connection message; reminders and
    // receipts use an empty caption, as their single-letter functions do.
    return a.art == Briefauftrag::Art::Brief ? QStringLiteral("Fehler") : QString();
}

GefuellterAuftrag werteHolen(data::Verbindung& v, const Briefauftrag& a, const QDate& datum)
{
    // Brief leaves the switch and is handled after it, so every path of the function ends in a
    // return.
    switch (a.art) {
    case Briefauftrag::Art::Mahnung:
        return {MahnungTextmarken(v, a.firmenID, a.mitgliederID, a.dtaIndex, datum), MahnungVorlage(a.stufe), {}};
    case Briefauftrag::Art::Spendenquittung:
        return {SpendenquittungTextmarken(v, a.firmenID, a.mitgliederID, datum), SpendenquittungVorlage(a.quittungsart),
            {}};
    case Briefauftrag::Art::Brief:
        break;
    }
    return {BriefTextmarken(v, a.vorlage, a.firmenID, a.mitgliederID, a.etikett, datum), a.vorlage,
        QStringLiteral("Fehler")};
}

} // namespace

QString VorlageNichtGeoeffnet(const QString& vorlage)
{
    return QStringLiteral("Die Dokumentvorlage '") + vorlage + QStringLiteral("' konnte nicht geöffnet werden !");
}

BriefUmgebung StandardBriefUmgebung(
    const core::Programmordner& ordner, const data::Datenquelle& quelle, std::shared_ptr<BriefAusgabe> ausgabe)
{
    // Office bridge and print target are read from the settings in the program folder; the last
    // two members start empty.
    return {ordner, quelle, platform::Officebruecke::ausEinstellungen(ordner),
        platform::BerichtDruckziel::ausEinstellungen(ordner), std::move(ausgabe), {}, {}};
}

std::optional<Textmarkenwerte> BriefTextmarken(
    data::Verbindung& v, const QString& vorlage, qint32 firmenID, qint32 mitgliederID, int etikett, const QDate& heute)
{
    const auto zeile = ersteZeile(v, QStringLiteral("qryprmMitgliederstammFuerWord"),
        {{QStringLiteral("prmFirmenID"), firmenID}, {QStringLiteral("prmMitgliederID"), mitgliederID}});
    if (!zeile)
        return std::nullopt;
    const data::Recordset& r = *zeile;
    const QString name = nameVorname(r);

    // Card templates use numbered bookmarks, e.g. etikett 3 fills Tm_Name3 and Tm_Anschrift3, and
    // no association bookmarks are added.
    if (istAusweis(vorlage)) {
        const QString n = QString::number(etikett);
        return Textmarkenwerte{
            {QStringLiteral("Tm_Anrede") + n, text(r, "Anrede")},
            {QStringLiteral("Tm_Name") + n, name},
            {QStringLiteral("Tm_Anschrift") + n, text(r, "Strasse") + u' ' + plzOrt(r)},
            {QStringLiteral("Tm_MitgliedsNr") + n, text(r, "MitgliederID")},
            {QStringLiteral("Tm_Geburtsdatum") + n, datum(r, "Geburtsdatum")},
            {QStringLiteral("Tm_Eintrittsdatum") + n, datum(r, "GueltigAb")},
        };
    }

    // An empty PAnrede falls back to the generic salutation below.
    const QString pAnrede = text(r, "PAnrede");
    const bool gebuehr = r.Feld(QStringLiteral("BearbeitungsgebuehrJN")).alsBool();
    const data::Wert gebuehrWert = r.Feld(QStringLiteral("Bearbeitungsbetrag"));
    // Abbuchungsbetrag adds Bearbeitungsbetrag only when BearbeitungsgebuehrJN is set, e.g. 12.00
    // plus a fee of 5.00 gives 17.00. The fee remark then shows the raw fee value, or 0 when it is
    // null. Tm_Datum and Tm_DatumEinzugsermächtigung both get the letter date.
    Textmarkenwerte werte{
        {QStringLiteral("Tm_Anrede"), text(r, "Anrede")},
        {QStringLiteral("Tm_Name"), name},
        {QStringLiteral("Tm_Mitgliedsnummer"), text(r, "MitgliederID")},
        {QStringLiteral("Tm_Datum"), heuteText(heute)},
        {QStringLiteral("Tm_Strasse"), text(r, "Strasse")},
        {QStringLiteral("Tm_PLZ_Ort"), plzOrt(r)},
        {QStringLiteral("TM_PersönlicheAnrede"),
            pAnrede.isEmpty() ? QStringLiteral("Sehr geehrte Damen und Herren") : pAnrede},
        {QStringLiteral("Tm_Austrittsdatum"), datum(r, "Austrittsdatum")},
        {QStringLiteral("Tm_DatumEinzugsermächtigung"), heuteText(heute)},
        {QStringLiteral("Tm_NameVorname"), name},
        {QStringLiteral("Tm_NameBank"), text(r, "Bankname")},
        {QStringLiteral("Tm_Kontonummer"), text(r, "Konto")},
        {QStringLiteral("Tm_BLZ"), text(r, "BLZ")},
        {QStringLiteral("Tm_IBAN"), text(r, "IBAN")},
        {QStringLiteral("Tm_Ort"), text(r, "Ort") + QStringLiteral(", den:")},
        {QStringLiteral("Tm_Monatsbeitrag"), geld(r, "Mitgliedsbetrag").text()},
        {QStringLiteral("Tm_Monatsbeitrag1"), geld(r, "Mitgliedsbetrag1").text()},
        {QStringLiteral("Tm_Quartal"), text(r, "Einzugsbezeichnung")},
        {QStringLiteral("Tm_Abbuchungsdatum"), datum(r, "GueltigAb")},
        {QStringLiteral("Tm_Abbuchungsbetrag"),
            (geld(r, "Mitgliedsbetrag") + (gebuehr ? geld(r, "Bearbeitungsbetrag") : core::Betrag())).text()},
        {QStringLiteral("TM_Bearbeitungsgebuehr"),
            gebuehr ? QStringLiteral("(inkl. € ")
                    + (gebuehrWert.istNull() ? QStringLiteral("0") : platform::WertFormatieren(gebuehrWert))
                    + QStringLiteral(" einmaligem Verwaltungsbeitrag)")
                    : QString()},
        {QStringLiteral("Tm_MandatsID"), mandatsID(v, mitgliederID)},
    };
    // The mandate id and the sender bookmarks take two more queries on the same connection.
    return werte + verbandTextmarken(v, firmenID);
}

std::optional<Textmarkenwerte> MahnungTextmarken(
    data::Verbindung& v, qint32 firmenID, qint32 mitgliederID, qint32 dtaIndex, const QDate& heute)
{
    const auto zeile = ersteZeile(v, QStringLiteral("qryprmMahnungInWord"),
        {{QStringLiteral("prmFirmenID"), firmenID}, {QStringLiteral("prmMitgliederID"), mitgliederID},
            {QStringLiteral("prmDTAIndex"), dtaIndex}});
    if (!zeile)
        return std::nullopt;
    const data::Recordset& r = *zeile;
    // The payment date is ten days after heute, and the total adds RueckbuchungsBetrag and
    // ZusatzBetrag, e.g. 8.50 and 5.00 give 13.50. Unlike in BriefTextmarken, an empty PAnrede
    // stays empty.
    const Textmarkenwerte werte{
        {QStringLiteral("TM_Mitgliedsnummer"), text(r, "MitgliederID")},
        {QStringLiteral("TM_Datum"), heuteText(heute)},
        {QStringLiteral("Tm_Anrede"), text(r, "Anrede")},
        {QStringLiteral("Tm_Name"), nameVorname(r)},
        {QStringLiteral("Tm_Strasse"), text(r, "Strasse")},
        {QStringLiteral("Tm_PLZ_Ort"), plzOrt(r)},
        {QStringLiteral("Tm_Betrag"), geld(r, "RueckbuchungsBetrag").text()},
        {QStringLiteral("TM_PersönlicheAnrede"), text(r, "PAnrede")},
        {QStringLiteral("TM_Zahlungsdatum"), heuteText(heute.addDays(10))},
        {QStringLiteral("TM_Zusatzkosten"), geld(r, "ZusatzBetrag").text()},
        {QStringLiteral("TM_GesamtBetrag"), (geld(r, "RueckbuchungsBetrag") + geld(r, "ZusatzBetrag")).text()},
    };
    return werte + verbandTextmarken(v, firmenID);
}

std::optional<Textmarkenwerte> SpendenquittungTextmarken(
    data::Verbindung& v, qint32 firmenID, qint32 mitgliederID, const QDate& heute)
{
    const auto zeile = ersteZeile(v, QStringLiteral("qryprmSpendenquittung"),
        {{QStringLiteral("prmFirmenID"), firmenID}, {QStringLiteral("prmMitgliederID"), mitgliederID}});
    if (!zeile)
        return std::nullopt;
    const data::Recordset& r = *zeile;
    // The amount in words is built from the whole cent value, so 25.50 is passed as 2550.
    const Textmarkenwerte werte{
        {QStringLiteral("Tm_Anrede"), text(r, "Anrede")},
        {QStringLiteral("Tm_Name"), nameVorname(r)},
        {QStringLiteral("Tm_Strasse"), text(r, "Strasse")},
        {QStringLiteral("Tm_PLZ_Ort"), plzOrt(r)},
        {QStringLiteral("Tm_betrag"), geld(r, "Betrag").text()},
        {QStringLiteral("Tm_BetragWorte"), BetragInWorten(geld(r, "Betrag").cent())},
        {QStringLiteral("Tm_Zustelldatum"), datum(r, "Wertzustelldatum")},
        {QStringLiteral("Tm_DatumOrt"), text(r, "FOrt") + QStringLiteral(", ") + heuteText(heute)},
    };
    return werte + verbandTextmarken(v, firmenID);
}

QString MahnungVorlage(const QString& stufe)
{
    // Only the exact texts 'Stufe 1' to 'Stufe 3' match, letter case included. 'Stufe 2' gives
    // Mahnung_Stufe2.doc, while 'stufe 2' or 'Stufe 4' give an empty name that vorlageFinden
    // reports as not openable.
    for (int n = 1; n <= 3; ++n)
        if (stufe == QStringLiteral("Stufe %1").arg(n))
            return QStringLiteral("Mahnung_Stufe%1.doc").arg(n);
    return {};
}

QString SpendenquittungVorlage(int art)
{
    // Art 1 and 2 select the two receipt templates; any other value gives an empty name.
    if (art == 1)
        return QStringLiteral("Spendenquittung.doc");
    if (art == 2)
        return QStringLiteral("Spendenquittung_Geldzuwendnung.doc");
    return {};
}

bool BriefDrucken(const BriefUmgebung& u, const QString& vorlage, qint32 firmenID, qint32 mitgliederID, int etikett,
    const QString& dokumentPfad)
{
    std::optional<Textmarkenwerte> werte;
    {
        // The connection lives only in this block, so it is closed before the office program is
        // used.
        data::Verbindung v(u.quelle);
        werte = BriefTextmarken(v, vorlage, firmenID, mitgliederID, etikett, heute(u));
    }
    // A missing member row returns false without a message.
    if (!werte)
        return false;
    return ausgeben(u, QStringLiteral("Fehler"), vorlage, *werte, dokumentPfad);
}

bool MahnungDrucken(const BriefUmgebung& u, qint32 firmenID, qint32 mitgliederID, qint32 dtaIndex, const QString& stufe)
{
    std::optional<Textmarkenwerte> werte;
    {
        data::Verbindung v(u.quelle);
        werte = MahnungTextmarken(v, firmenID, mitgliederID, dtaIndex, heute(u));
    }
    if (!werte)
        return false;
    // Reminders and receipts pass an empty connection caption.
    return ausgeben(u, {}, MahnungVorlage(stufe), *werte);
}

bool SpendenquittungDrucken(const BriefUmgebung& u, int art, qint32 firmenID, qint32 mitgliederID)
{
    std::optional<Textmarkenwerte> werte;
    {
        data::Verbindung v(u.quelle);
        werte = SpendenquittungTextmarken(v, firmenID, mitgliederID, heute(u));
    }
    if (!werte)
        return false;
    return ausgeben(u, {}, SpendenquittungVorlage(art), *werte);
}

Briefstapel BriefeDrucken(const BriefUmgebung& u, const QList<Briefauftrag>& auftraege,
    const platform::Officebruecke::Fortschritt& fortschritt)
{
    Briefstapel ergebnis;
    // An empty batch returns the default result without touching the office program.
    if (auftraege.isEmpty())
        return ergebnis;
    const int n = static_cast<int>(auftraege.size());
    // Progress counts 2n units: filling reports 1 to n and printing n+1 to 2n, so 4 letters report
    // 1..4 while filling and 5..8 while printing.
    const auto melde = [&](int fertig) {
        if (fortschritt)
            fortschritt(fertig, 2 * n);
    };
    if (!u.office.verfuegbar()) {
        // The caption for batch-wide messages is taken from the first order only.
        melden(u, KeineVerbindungZuWord, werteHolenTitel(auftraege.first()));
        ergebnis.fehler = true;
        return ergebnis;
    }
    QTemporaryDir arbeit;
    if (!arbeit.isValid()) {
        melden(u, QStringLiteral("Der Brief konnte nicht gedruckt werden.\nKein temporärer Ordner verfügbar."));
        ergebnis.fehler = true;
        return ergebnis;
    }
    // Filled one after the other on one connection; the ordinal in the name keeps the letters in
    // their order and apart when they share a template.
    QStringList dokumente;
    {
        data::Verbindung v(u.quelle);
        const QDate datum = heute(u);
        for (int i = 0; i < n; ++i) {
            const GefuellterAuftrag g = werteHolen(v, auftraege[i], datum);
            if (!g.werte) {
                // Orders without data are counted and skipped, but they still advance the
                // progress.
                ++ergebnis.ohneDaten;
            } else {
                // The ordinal counts filled documents only and is zero-padded to at least three
                // digits, or to the digit count of n. The second filled reminder gives
                // Mahnung_Stufe1_002 in a batch of 12 and Mahnung_Stufe1_0002 in a batch of 1500.
                const QString name
                    = QStringLiteral("%1_%2")
                          .arg(QFileInfo(g.vorlage).completeBaseName())
                          .arg(dokumente.size() + 1, std::max(3, static_cast<int>(QString::number(n).size())), 10,
                              QLatin1Char('0'));
                const std::optional<QString> dokument
                    = fuellen(u, g.titelVerbindung, g.vorlage, *g.werte, arbeit.path(), name);
                // One template that cannot be filled aborts the whole batch before anything is
                // printed; documents filled so far go away with the work folder.
                if (!dokument) {
                    ergebnis.fehler = true;
                    return ergebnis;
                }
                dokumente << *dokument;
            }
            melde(i + 1);
        }
    }
    // When no order had data, nothing is printed and fehler is not set.
    if (dokumente.isEmpty())
        return ergebnis;
    try {
        // All documents go to the office program in one call, and its progress is shifted by n.
        ergebnis.ausgaben = u.office.Drucken(dokumente, u.druckziel, [&](int fertig, int) { melde(n + fertig); });
    } catch (const platform::OfficeFehler& f) {
        officeFehlerMelden(u, f, werteHolenTitel(auftraege.first()));
        ergebnis.fehler = true;
        return ergebnis;
    }
    // gedruckt is the number of documents handed over. melde(2 * n) completes the progress even
    // when orders were skipped.
    ergebnis.gedruckt = static_cast<int>(dokumente.size());
    melde(2 * n);
    return ergebnis;
}

} // namespace korvella::output
