/*
 * Validates and writes one member row of Mitgliederstamm for each save variant. MitgliedSpeichern
 * first checks the required controls, using feldText to turn a control name into the text it
 * checks. Then, inside one transaction, it converts the fields to column values with the helpers
 * below. Those helpers throw FalscherTyp on a text too long for its column or on an unreadable
 * date, id, amount or member number, and that exception and database errors become the result's
 * message. New members are appended; every other variant edits the existing row, found by the
 * member number parsed from the form.
 */
#include "MitgliedSpeichern.h"

#include "core/Logbuch.h"
#include "data/DbFehler.h"
#include "data/Recordset.h"
#include "data/Verbindung.h"

#include <cmath>
#include <utility>
#include <vector>

namespace korvella::members {
namespace {

// A field whose text does not fit its column: the save stops with UnzulaessigeDaten.
struct FalscherTyp { };

// Maps a required-field control name to the text it is checked by; cmbFirma gives the company id
// only when it is positive, and a name not in the table gives an empty text, so such a control
// always counts as missing.
QString feldText(const Mitgliedsfelder& f, const QString& steuerelement)
{
    // Built once, on the first call; each entry pairs a control name with a pointer to the QString
    // member that holds its text.
    static const std::vector<std::pair<QString, QString Mitgliedsfelder::*>> texte{
        {QStringLiteral("cmbPersonal"), &Mitgliedsfelder::personalID},
        {QStringLiteral("cmbAnrede"), &Mitgliedsfelder::anredeID}, {QStringLiteral("txt(1)"), &Mitgliedsfelder::name},
        {QStringLiteral("txt(3)"), &Mitgliedsfelder::strasse}, {QStringLiteral("txt(5)"), &Mitgliedsfelder::land},
        {QStringLiteral("txt(10)"), &Mitgliedsfelder::geburtsdatum},
        {QStringLiteral("txt(11)"), &Mitgliedsfelder::mitgliedSeit},
        {QStringLiteral("txt(12)"), &Mitgliedsfelder::erstzahlung},
        {QStringLiteral("txt(13)"), &Mitgliedsfelder::mitgliedsbetrag},
        {QStringLiteral("txt(14)"), &Mitgliedsfelder::kontoinhaber},
        {QStringLiteral("txt(15)"), &Mitgliedsfelder::konto},
        {QStringLiteral("txt(20)"), &Mitgliedsfelder::naechsteFaelligkeit},
        {QStringLiteral("cmbPLZ"), &Mitgliedsfelder::plz}, {QStringLiteral("cmbORT"), &Mitgliedsfelder::ort},
        {QStringLiteral("cmbBlz"), &Mitgliedsfelder::blz}, {QStringLiteral("cmbEinzug"), &Mitgliedsfelder::einzugsID},
        {QStringLiteral("cmbBerufe"), &Mitgliedsfelder::berufID}};
    if (steuerelement == u"cmbFirma")
        return f.firmenID > 0 ? QString::number(f.firmenID) : QString();
    if (steuerelement == u"txtZweck(0)")
        return f.zweck[0];
    if (steuerelement == u"txtZweck(1)")
        return f.zweck[1];
    for (const auto& [name, feld] : texte)
        if (name == steuerelement)
            return f.*feld;
    return {};
}

// Texts are stored as typed (empty as ''); longer than the column is the wrong type.
data::Wert text(const QString& wert, int laenge)
{
    // The limit counts QString::size() code units; e.g. a Land of "DEU" against the limit 2
    // throws, and the whole save ends with UnzulaessigeDaten.
    if (wert.size() > laenge)
        throw FalscherTyp{};
    return wert;
}

// An empty text becomes a database null instead of ''; only the BLZ column uses this.
data::Wert textOderNull(const QString& wert, int laenge)
{
    return wert.isEmpty() ? data::Wert() : text(wert, laenge);
}

// Blank or whitespace-only input is null; any other text must parse with DatumLesen or the save
// stops.
data::Wert datumOderNull(const QString& wert)
{
    if (wert.trimmed().isEmpty())
        return {};
    const std::optional<QDate> d = DatumLesen(wert);
    if (!d)
        throw FalscherTyp{};
    return *d;
}

// Same rule for ids: blank is null, otherwise the trimmed text must convert to int, so "12a"
// throws while " 12 " gives 12.
data::Wert idOderNull(const QString& wert)
{
    if (wert.trimmed().isEmpty())
        return {};
    bool ok = false;
    const int id = wert.trimmed().toInt(&ok);
    if (!ok)
        throw FalscherTyp{};
    return id;
}

// A missing or non-finite number throws; otherwise it is rounded to `stellen` decimals, e.g.
// 12.3456 with 3 gives round(12345.6) / 1000 = 12.346.
double betrag(const std::optional<double>& wert, int stellen)
{
    if (!wert || !std::isfinite(*wert))
        throw FalscherTyp{};
    const double faktor = std::pow(10.0, stellen);
    return std::round(*wert * faktor) / faktor;
}

// MitgliedsnummerLesen returning nothing counts as a value of the wrong type.
qint32 nummer(const Mitgliedsfelder& f)
{
    const std::optional<qint32> n = MitgliedsnummerLesen(f.mitgliederID);
    if (!n)
        throw FalscherTyp{};
    return *n;
}

using Spalten = std::vector<std::pair<QString, data::Wert>>;

// The common columns of "Erstellen" and "Bearbeiten", in the order the record defines them.
Spalten gemeinsameSpalten(const Mitgliedsfelder& f)
{
    Spalten s;
    const auto setze
        = [&s](const char* spalte, data::Wert w) { s.emplace_back(QString::fromLatin1(spalte), std::move(w)); };
    // Every value is converted before it is appended, so one bad field throws before any column is
    // written to the recordset.
    setze("AnredeID", idOderNull(f.anredeID));
    setze("Name", text(f.name, 100));
    setze("Vorname", text(f.vorname, 100));
    setze("Strasse", text(f.strasse, 100));
    setze("Region", text(f.region, 100));
    setze("plz", text(f.plz, 10));
    setze("Ort", text(f.ort, 100));
    setze("Land", text(f.land, 2));
    setze("Telefon", text(f.telefon, 50));
    setze("Telefax", text(f.telefax, 50));
    setze("Mobil", text(f.mobil, 50));
    setze("Telefon1", text(f.telefon1, 50));
    setze("Telefax1", text(f.telefax1, 50));
    setze("Mobil1", text(f.mobil1, 50));
    setze("Email", text(f.email, 255));
    setze("Internet", text(f.internet, 255));
    setze("Geburtsdatum", datumOderNull(f.geburtsdatum));
    setze("MitgliedSeit", datumOderNull(f.mitgliedSeit));
    setze("GueltigAb", datumOderNull(f.erstzahlung));
    setze("Kontoinhaber", text(f.kontoinhaber, 70));
    setze("Mitgliedsbetrag", betrag(ZahlLesen(f.mitgliedsbetrag), 3));
    setze("BeitragsID", idOderNull(f.beitragsID));
    setze("BearbeitungsgebuehrJN", f.bearbeitungsgebuehr);
    // The fee amount comes from Bearbeitungsgebuehr with the flag and the typed amount, rounded to
    // 2 decimals, while Mitgliedsbetrag keeps 3.
    setze("Bearbeitungsbetrag", betrag(Bearbeitungsgebuehr(f.bearbeitungsgebuehr, f.bearbeitungsbetrag), 2));
    setze("OMitgliederJN", f.oMitglied);
    setze("EhrenamtlichJN", f.ehrenamtlich);
    setze("AuMitgliederJN", f.auMitglied);
    setze("BesitzerJN", f.besitzer);
    setze("ErstAbbuchungJN", f.erstbuchung);
    setze("EinzugsID", idOderNull(f.einzugsID));
    setze("AbbuchungJN", f.abbuchung);
    // Only the first 8 characters of the BLZ field are kept and then trimmed, so a longer entry is
    // cut rather than refused; an empty result is stored as null.
    setze("BLZ", textOderNull(f.blz.left(8).trimmed(), 8));
    setze("BankeinzugJN", f.bankeinzug);
    setze("Konto", text(f.konto, 10));
    setze("IBAN", text(f.iban, 34));
    // The mandate id and, below, the SEPA type pass through their save helpers first, and the
    // length limit applies to the converted text.
    setze("MandatsID", text(MandatsIDSpeichern(f.mandatsID), 34));
    setze("BIC", text(f.bic, 34));
    setze("AusgangsrechnungJN", f.ausgangsrechnung);
    setze("AusgestelltAm", datumOderNull(f.ausgestelltAm));
    setze("InformationJN", f.infoSchreiben);
    setze("InfoDatei", text(f.infoDatei, 255));
    setze("LogoDatei", text(f.logoDatei, 255));
    setze("MitgliedJN", f.mitglied);
    setze("SperreJN", f.sperre);
    setze("DatumSperre", datumOderNull(f.datumSperre));
    setze("PAnrede", text(f.pAnrede, 255));
    setze("BerufID", idOderNull(f.berufID));
    setze("Bemerkungen", f.bemerkungen);
    const char* const zweckSpalten[8] = {"Verw1", "Verw2", "Erw1", "Erw2", "Erw3", "Erw4", "Erw5", "Erw6"};
    // The purpose lines map by position; the loop runs f.zweck.size() times over this table of
    // eight column names.
    for (size_t i = 0; i < f.zweck.size(); ++i)
        setze(zweckSpalten[i], text(f.zweck[i], 27));
    setze("SepaZweck", text(f.sepaZweck, 140));
    setze("SepaType", text(SepaTypSpeichern(f.sepaType), 4));
    return s;
}

// Opens the member's row for editing, selected by number; RecordCount() is 0 when no member has
// that number.
data::Recordset mitgliedOeffnen(data::Verbindung& v, qint32 nr)
{
    return data::Recordset::Tabelle(v, QStringLiteral("Mitgliederstamm"), data::Recordset::Modus::Aenderbar,
        QStringLiteral("MitgliederID = :id"), {{QStringLiteral("id"), nr}});
}

void schreiben(data::Recordset& rs, const Spalten& spalten)
{
    for (const auto& [spalte, wert] : spalten)
        rs.SetzeFeld(spalte, wert);
}

// Stamps the change time and user; each branch that actually changes an existing row calls it.
void aenderung(data::Recordset& rs, const Mitgliedskontext& k)
{
    rs.SetzeFeld(QStringLiteral("DatumAenderung"), k.jetzt);
    rs.SetzeFeld(QStringLiteral("AenderungsAnwender"), k.anwender);
}

} // namespace

QString MitgliedNichtGespeichert(qint32 mitgliederID)
{
    return QStringLiteral("Das Mitglied mit der Nummer %1 ist nicht gespeichert!").arg(mitgliederID);
}

// Pflichtfelder gives the required control names for the bank-collection flag and the mode; a
// control is missing when its text, trimmed, is empty.
QStringList FehlendePflichtfelder(const Mitgliedsfelder& f, Speichermodus modus)
{
    QStringList fehlend;
    for (const QString& steuerelement : Pflichtfelder(f.bankeinzug, modus))
        if (feldText(f, steuerelement).trimmed().isEmpty())
            fehlend << steuerelement;
    return fehlend;
}

Speicherergebnis MitgliedSpeichern(const Mitgliedskontext& k, Speichervorgang vorgang, const Mitgliedsfelder& f)
{
    Speicherergebnis r;
    // Only Erstellen and Bearbeiten check company and staff member, write the common columns,
    // always update the row and report MitgliedGespeichert.
    const bool stammdaten = vorgang == Speichervorgang::Erstellen || vorgang == Speichervorgang::Bearbeiten;
    if (stammdaten) {
        // Company and staff member are checked first and on their own: if either is missing, only
        // these are returned, before the mode's required fields are looked at.
        if (f.firmenID <= 0)
            r.fehlendePflichtfelder << QStringLiteral("cmbFirma");
        if (f.personalID.trimmed().isEmpty())
            r.fehlendePflichtfelder << QStringLiteral("cmbPersonal");
        if (!r.fehlendePflichtfelder.isEmpty())
            return r;
        // A staff id of "*" passes the emptiness check but is refused with PersonalnameFehlt.
        if (f.personalID == u"*") {
            r.meldung = Fehlermeldung(PersonalnameFehlt);
            return r;
        }
        r.fehlendePflichtfelder = FehlendePflichtfelder(
            f, vorgang == Speichervorgang::Erstellen ? Speichermodus::Erstellen : Speichermodus::Bearbeiten);
        if (!r.fehlendePflichtfelder.isEmpty())
            return r;
    } else if (vorgang == Speichervorgang::Kuendigen || vorgang == Speichervorgang::Stornieren) {
        // Kuendigen needs a leaving date (txt(18)), and both it and Stornieren need remarks;
        // Begruessung and Einzug have no required fields.
        if (vorgang == Speichervorgang::Kuendigen && f.austrittsdatum.trimmed().isEmpty())
            r.fehlendePflichtfelder << QStringLiteral("txt(18)");
        if (f.bemerkungen.trimmed().isEmpty())
            r.fehlendePflichtfelder << QStringLiteral("txtBemerkung");
        if (!r.fehlendePflichtfelder.isEmpty())
            return r;
    }

    // Declared outside the try block so the duplicate-key handler can still position the list on
    // the typed number.
    qint32 nr = 0;
    try {
        // Parsed before the connection is opened, so a bad member number ends with
        // UnzulaessigeDaten without touching the database.
        nr = nummer(f);
        data::Verbindung v(k.quelle);
        // Nothing below is committed until t.Commit() at the end; an exception or an early return
        // skips that call.
        data::Transaktion t(v, true);
        if (vorgang == Speichervorgang::Erstellen) {
            // The columns are converted before AddNew, so a wrong value throws before a new row is
            // started.
            const Spalten spalten = gemeinsameSpalten(f);
            bool ok = false;
            // The staff id must be a whole number here; "*" was already refused above.
            const int personal = f.personalID.toInt(&ok);
            if (!ok)
                throw FalscherTyp{};
            // An empty condition would read the whole table only to append to it.
            data::Recordset rs = data::Recordset::Tabelle(
                v, QStringLiteral("Mitgliederstamm"), data::Recordset::Modus::Aenderbar, QStringLiteral("1 = 0"));
            rs.AddNew();
            rs.SetzeFeld(QStringLiteral("MitgliederID"), nr);
            rs.SetzeFeld(QStringLiteral("PersonalID"), personal);
            // A new member starts at status 10, the lower bound of the Aktive range 10–30.
            rs.SetzeFeld(QStringLiteral("Verarbeitungsstatus"), 10);
            // The first due date is the first payment date, whatever "Nächste Fälligkeit" shows.
            rs.SetzeFeld(QStringLiteral("NaechsteFaelligkeit"), datumOderNull(f.erstzahlung));
            rs.SetzeFeld(QStringLiteral("DatumAnlage"), k.jetzt);
            rs.SetzeFeld(QStringLiteral("Anwender"), k.anwender);
            // The common columns go last; none of them repeats a column set above.
            schreiben(rs, spalten);
            rs.Update();
        } else {
            // Values are checked before the row is touched.
            Spalten spalten;
            data::Wert austritt;
            data::Wert faelligkeit;
            // Bearbeiten also converts the typed next due date; Bearbeiten and Kuendigen convert
            // the leaving date, while Stornieren uses today instead.
            if (vorgang == Speichervorgang::Bearbeiten) {
                spalten = gemeinsameSpalten(f);
                faelligkeit = datumOderNull(f.naechsteFaelligkeit);
            }
            if (vorgang == Speichervorgang::Bearbeiten || vorgang == Speichervorgang::Kuendigen)
                austritt = datumOderNull(f.austrittsdatum);
            data::Recordset rs = mitgliedOeffnen(v, nr);
            // A number missing from the table returns only the message; gespeichert stays false
            // and t.Commit() is not reached.
            if (rs.RecordCount() == 0) {
                r.meldung = Fehlermeldung(MitgliedNichtGespeichert(nr));
                return r;
            }
            // The status is read before Edit() so each status step compares against the stored
            // value.
            const int status = static_cast<int>(rs.Feld(QStringLiteral("Verarbeitungsstatus")).alsGanzzahl());
            rs.Edit();
            switch (vorgang) {
            case Speichervorgang::Bearbeiten: {
                aenderung(rs, k);
                // Bearbeiten writes the leaving date as typed, or null when blank, without
                // changing the status.
                rs.SetzeFeld(QStringLiteral("Austrittsdatum"), austritt);
                const data::Wert gespeichert = rs.Feld(QStringLiteral("NaechsteFaelligkeit"));
                const std::optional<QDate> geladen = DatumLesen(f.geladeneFaelligkeit);
                // vomAnwender is true when the typed due date differs from the one loaded with the
                // row, or either is missing. Example: loaded A, stored B after a change elsewhere,
                // typed still A, so B is kept; typed C makes vomAnwender true, and C is written. A
                // stored null is always replaced.
                const bool vomAnwender = !geladen || faelligkeit.istNull() || faelligkeit.alsDatum() != *geladen;
                if (gespeichert.istNull()
                    || (vomAnwender && (faelligkeit.istNull() || gespeichert.alsDatum() != faelligkeit.alsDatum())))
                    rs.SetzeFeld(QStringLiteral("NaechsteFaelligkeit"), faelligkeit);
                // The common columns hold no NaechsteFaelligkeit, so writing them cannot undo the
                // due-date decision above.
                schreiben(rs, spalten);
                break;
            }
            case Speichervorgang::Kuendigen:
            case Speichervorgang::Stornieren:
                // Both steps apply only up to status 200, so a member can move from 150 to 200 or
                // back; above 200 nothing changes and statusGeaendert stays false.
                if (status <= 200) {
                    const bool storno = vorgang == Speichervorgang::Stornieren;
                    rs.SetzeFeld(QStringLiteral("Verarbeitungsstatus"), storno ? 150 : 200);
                    // Stornieren stores today's date from k.jetzt as the leaving date; Kuendigen
                    // stores the typed one.
                    rs.SetzeFeld(QStringLiteral("Austrittsdatum"), storno ? data::Wert(k.jetzt.date()) : austritt);
                    aenderung(rs, k);
                    // The remarks replace the stored ones; they were required to be non-empty
                    // above.
                    rs.SetzeFeld(QStringLiteral("Bemerkungen"), f.bemerkungen);
                    r.statusGeaendert = true;
                }
                break;
            case Speichervorgang::Begruessung:
            case Speichervorgang::Einzug: {
                // Begruessung targets 20 and Einzug 30; a status above the target stays, e.g. 30
                // with Begruessung is left alone, while an equal status is rewritten and counts as
                // changed.
                const int ziel = vorgang == Speichervorgang::Begruessung ? 20 : 30;
                if (status <= ziel) {
                    rs.SetzeFeld(QStringLiteral("Verarbeitungsstatus"), ziel);
                    aenderung(rs, k);
                    r.statusGeaendert = true;
                }
                break;
            }
            // Handled in the branch above; listed so the switch covers every variant.
            case Speichervorgang::Erstellen:
                break;
            }
            // A status step that changed nothing is cancelled instead of written; the call still
            // commits and reports gespeichert.
            if (stammdaten || r.statusGeaendert)
                rs.Update();
            else
                rs.CancelUpdate();
        }
        t.Commit();
        r.gespeichert = true;
        // After any variant that got this far, the caller re-runs the list and positions it on
        // this member.
        r.positionieren = nr;
        if (stammdaten)
            r.meldung = Information(MitgliedGespeichert);
    } catch (const FalscherTyp&) {
        r.meldung = Fehlermeldung(UnzulaessigeDaten);
    } catch (const data::DbFehler& e) {
        // A duplicate key reports the taken number and still positions the list on it; other
        // database errors are logged through FehlschlagProtokollieren and leave meldung empty.
        if (e.nummer() == data::fehlernr::DoppelterSchluessel) {
            r.meldung = Fehlermeldung(MitgliedsnummerVergeben);
            r.positionieren = nr;
        } else {
            core::FehlschlagProtokollieren(
                k.quelle, e, SpeichernFehlgeschlagen, QStringLiteral("Speichern"), k.anwender);
        }
    } catch (const std::exception& e) {
        // Any other std::exception is logged the same way and shows nothing.
        core::FehlschlagProtokollieren(k.quelle, e, SpeichernFehlgeschlagen, QStringLiteral("Speichern"), k.anwender);
    }
    return r;
}

} // namespace korvella::members
