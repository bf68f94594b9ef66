/*
 * Copies a stored member row into the text fields the member window edits, and supplies the SEPA
 * sequence types as a choice list. ZeileAnzeigen reads each column through feld, which skips a
 * column the row lacks and swallows a failed read. A missing or unreadable column therefore leaves
 * that field at its previous value while the rest still load. Dates become dd.MM.yyyy text, flags
 * become bools with null as false, and amounts become formatted numbers.
 */
#include "Mitgliedsfelder.h"

#include "core/Texte.h"
#include "data/Recordset.h"
#include "platform/Zahlenformat.h"

#include <exception>

namespace korvella::members {
namespace {

struct SepaTyp {
    const char* code;
    const char* text;
};

// "00FF" with two zero digits: existing records hold this value.
constexpr SepaTyp SepaTypen[] = {{"FRST", "Erst-Lastschrift"}, {"RCUR", "Folge-Lastschrift"},
    {"00FF", "Einmal-Lastschrift"}, {"FNAL", "letztmalige Lastschrift"}};

// A null value and an invalid date both show as empty text.
QString datumText(const data::Wert& w)
{
    if (w.istNull())
        return {};
    const QDate d = w.alsDatum();
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// Copies one field; a failed read leaves the field alone and the next one is tried.
template <typename F> void feld(const data::Recordset& zeile, const char* spalte, F&& setzen)
{
    const QString name = QString::fromLatin1(spalte);
    // A column absent from this row is skipped, so queries that lack some columns can fill the
    // same struct.
    if (!zeile.HatSpalte(name))
        return;
    // Only std::exception is caught; the target keeps its old value.
    try {
        setzen(zeile.Feld(name));
    } catch (const std::exception&) {
    }
}

} // namespace

core::Auswahlliste SepaTypenAnzeigen()
{
    core::Auswahlliste l;
    // The two columns, ID and key, have widths 500 and 1200; each row below is the code and the
    // text joined by a tab.
    l.spalten = {{QStringLiteral("ID"), 500}, {QStringLiteral("key"), 1200}};
    l.gebundeneSpalte = 1;
    l.anzeigeSpalte = 2;
    for (const SepaTyp& t : SepaTypen)
        l.zeilen << QString::fromLatin1(t.code) + u'\t' + QString::fromUtf8(t.text);
    return l;
}

// An unknown code, empty included, gives an empty text; ZeileAnzeigen uses this to accept only the
// four listed codes.
QString SepaTypText(const QString& code)
{
    for (const SepaTyp& t : SepaTypen)
        if (code == QLatin1String(t.code))
            return QString::fromUtf8(t.text);
    return {};
}

void ZeileAnzeigen(
    const data::Recordset& zeile, Mitgliedsfelder& f, const std::function<QString(const QString& plz)>& ortFuerPlz)
{
    const auto text = [&zeile](const char* spalte, QString& ziel) {
        feld(zeile, spalte, [&ziel](const data::Wert& w) { ziel = w.istNull() ? QString() : w.alsText(); });
    };
    const auto datum = [&zeile](const char* spalte, QString& ziel) {
        feld(zeile, spalte, [&ziel](const data::Wert& w) { ziel = datumText(w); });
    };
    const auto ja = [&zeile](const char* spalte, bool& ziel) {
        feld(zeile, spalte, [&ziel](const data::Wert& w) { ziel = !w.istNull() && w.alsBool(); });
    };

    text("PersonalID", f.personalID);
    text("MitgliederID", f.mitgliederID);
    text("AnredeID", f.anredeID);
    text("Name", f.name);
    text("Vorname", f.vorname);
    text("Strasse", f.strasse);
    text("Region", f.region);
    text("Land", f.land);
    text("plz", f.plz);
    text("Ort", f.ort);
    // The town is looked up through the caller's callback only when the row has a postal code but
    // no town, after both columns were read.
    if (f.ort.isEmpty() && !f.plz.isEmpty() && ortFuerPlz)
        f.ort = ortFuerPlz(f.plz);
    text("Telefon", f.telefon);
    text("Telefax", f.telefax);
    text("Mobil", f.mobil);
    text("Telefon1", f.telefon1);
    text("Telefax1", f.telefax1);
    text("Mobil1", f.mobil1);
    text("Email", f.email);
    text("Internet", f.internet);
    ja("SperreJN", f.sperre);
    datum("DatumSperre", f.datumSperre);

    ja("OMitgliederJN", f.oMitglied);
    ja("AuMitgliederJN", f.auMitglied);
    ja("BesitzerJN", f.besitzer);
    ja("EhrenamtlichJN", f.ehrenamtlich);
    ja("MitgliedJN", f.mitglied);
    datum("Geburtsdatum", f.geburtsdatum);
    datum("MitgliedSeit", f.mitgliedSeit);
    datum("Austrittsdatum", f.austrittsdatum);
    // A null status counts as 0, and the status text is derived from the same number.
    feld(zeile, "Verarbeitungsstatus", [&f](const data::Wert& w) {
        f.verarbeitungsstatus = w.istNull() ? 0 : static_cast<int>(w.alsGanzzahl());
        f.statusText = core::VerarbeitungsstatusText(f.verarbeitungsstatus);
    });
    text("PAnrede", f.pAnrede);
    text("BerufID", f.berufID);
    ja("InformationJN", f.infoSchreiben);
    text("InfoDatei", f.infoDatei);
    text("LogoDatei", f.logoDatei);

    text("BLZ", f.blz);
    text("Konto", f.konto);
    text("Kontoinhaber", f.kontoinhaber);
    text("IBAN", f.iban);
    text("BIC", f.bic);
    text("MandatsID", f.mandatsID);
    // An empty mandate id is shown as MandatsIDOhneAngabe.
    if (f.mandatsID.isEmpty())
        f.mandatsID = MandatsIDOhneAngabe;
    datum("AusgestelltAm", f.ausgestelltAm);
    text("BeitragsID", f.beitragsID);
    feld(zeile, "Mitgliedsbetrag", [&f](const data::Wert& w) {
        const double betrag = w.istNull() ? 0.0 : w.alsZahl();
        // A zero or null amount shows as "0"; any other amount uses the three-decimal pattern.
        f.mitgliedsbetrag
            = betrag == 0.0 ? QStringLiteral("0") : platform::ZahlFormatieren(betrag, QStringLiteral("##,##.000"));
    });
    ja("BearbeitungsgebuehrJN", f.bearbeitungsgebuehr);
    feld(zeile, "Bearbeitungsbetrag", [&f](const data::Wert& w) {
        // The fee is formatted with the pattern "0.00", with null treated as 0.
        f.bearbeitungsbetrag = platform::ZahlFormatieren(w.istNull() ? 0.0 : w.alsZahl(), QStringLiteral("0.00"));
    });
    text("EinzugsID", f.einzugsID);
    datum("GueltigAb", f.erstzahlung);
    datum("NaechsteFaelligkeit", f.naechsteFaelligkeit);
    // The loaded due date is kept apart so MitgliedSpeichern can tell whether the user changed
    // NaechsteFaelligkeit.
    f.geladeneFaelligkeit = f.naechsteFaelligkeit;
    ja("BankeinzugJN", f.bankeinzug);
    ja("AbbuchungJN", f.abbuchung);
    ja("ErstAbbuchungJN", f.erstbuchung);
    ja("AusgangsrechnungJN", f.ausgangsrechnung);
    const char* const zweckSpalten[8] = {"Verw1", "Verw2", "Erw1", "Erw2", "Erw3", "Erw4", "Erw5", "Erw6"};
    // The purpose lines fill by position from the eight column names.
    for (size_t i = 0; i < f.zweck.size(); ++i)
        text(zweckSpalten[i], f.zweck[i]);
    text("SepaZweck", f.sepaZweck);
    feld(zeile, "SepaType", [&f](const data::Wert& w) {
        const QString code = w.istNull() ? QString() : w.alsText();
        // A stored code not in SepaTypen leaves f.sepaType as it was.
        if (!SepaTypText(code).isEmpty())
            f.sepaType = code;
    });
    text("Bemerkungen", f.bemerkungen);
}

} // namespace korvella::members
