#include "Datensatzpflege.h"

#include "Datenhilfen.h"
#include "Faelligkeit.h"
#include "Logbuch.h"

#include "data/DbFehler.h"
#include "data/Recordset.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace korvella::core {
namespace {

const QString FaelligkeitBeschreibung = QStringLiteral("Fehler bei Schreiben der nächten Fälligkeit");
const QString FaelligkeitFunktion = QStringLiteral("NaechsteFaelligkeitSchreiben");

// One row of qryprmMitgliederDTA and what the booking makes of it.
struct Buchung {
    qint64 mitglied = 0;
    qint64 lauf = 0;
    QDate neu; // the new NaechsteFaelligkeit
    QString sepaTyp; // the SepaType to write
    bool sepaNeu = false; // SepaType changes (empty or FRST becomes RCUR)
    bool gekuendigt = false;
};

// At most this many keys go into one statement's IN list.
constexpr size_t SchluesselJeAnweisung = 1000;

// "(1,2,3)": keys read from the database, whole numbers only, so that the text cannot carry
// anything else.
QString schluesselListe(const std::vector<qint64>& schluessel, size_t von, size_t bis)
{
    QString text = QStringLiteral("(");
    for (size_t i = von; i < bis; ++i) {
        if (i > von)
            text += u',';
        text += QString::number(schluessel[i]);
    }
    text += u')';
    return text;
}

// Runs `sql` (ending in "IN ") once per slice of `schluessel`.
void jeSchluesselteil(
    data::Verbindung& v, const QString& sql, const std::vector<qint64>& schluessel, const data::Parameter& werte)
{
    for (size_t von = 0; von < schluessel.size(); von += SchluesselJeAnweisung) {
        const size_t bis = std::min(schluessel.size(), von + SchluesselJeAnweisung);
        v.Vorbereiten(sql + schluesselListe(schluessel, von, bis))->ausfuehren(werte);
    }
}

std::vector<Buchung> buchungenLesen(data::Verbindung& v, const QString& art, const QString& jahr, const QString& monat)
{
    data::Recordset rs = data::Recordset::Abfrage(v, QStringLiteral("qryprmMitgliederDTA"),
        {{QStringLiteral("prmStatusVon"), 10}, {QStringLiteral("prmStatusBis"), 150}, {QStringLiteral("prmJahr"), jahr},
            {QStringLiteral("prmMonat"), monat}, {QStringLiteral("prmArt"), art}});
    std::vector<Buchung> buchungen;
    buchungen.reserve(static_cast<size_t>(rs.RecordCount()));
    for (int i = 0; i < rs.RecordCount(); ++i) {
        rs.SetzePosition(i);
        Buchung b;
        b.mitglied = rs.Feld(QStringLiteral("MitgliederID")).alsGanzzahl();
        b.lauf = rs.Feld(QStringLiteral("DTAIndex")).alsGanzzahl();
        b.neu = FaelligkeitVorruecken(rs.Feld(QStringLiteral("NaechsteFaelligkeit")).alsDatum(),
            static_cast<int>(rs.Feld(QStringLiteral("Intervall")).alsGanzzahl()));
        b.sepaTyp = rs.Feld(QStringLiteral("SepaType")).alsText();
        if (b.sepaTyp.isEmpty() || b.sepaTyp == u"FRST") {
            b.sepaTyp = QStringLiteral("RCUR");
            b.sepaNeu = true;
        }
        const QDate austritt = rs.Feld(QStringLiteral("Austrittsdatum")).alsDatum();
        b.gekuendigt = austritt.isValid() && b.neu.isValid() && austritt <= b.neu;
        buchungen.push_back(std::move(b));
    }
    return buchungen;
}

// The old way, one member and one run row at a time: for rows whose staged date is not the one
// the booking computes.
void einzelnBuchen(
    data::Verbindung& v, const Buchung& b, const QString& aDatum, const QString& anwender, const QDateTime& jetzt)
{
    data::Parameter mitgliedWerte{{QStringLiteral("neu"), b.neu}, {QStringLiteral("ja"), true},
        {QStringLiteral("sepa"), b.sepaTyp}, {QStringLiteral("jetzt"), jetzt}, {QStringLiteral("anwender"), anwender},
        {QStringLiteral("m"), b.mitglied}};
    QString sql = QStringLiteral("UPDATE Mitgliederstamm SET NaechsteFaelligkeit = :neu, ErstAbbuchungJN = :ja, "
                                 "SepaType = :sepa, DatumAenderung = :jetzt, AenderungsAnwender = :anwender");
    if (b.gekuendigt) {
        sql += QStringLiteral(", Verarbeitungsstatus = 200, Bemerkungen = :bem");
        mitgliedWerte.emplace_back(QStringLiteral("bem"), KuendigungDurchSystem);
    }
    sql += QStringLiteral(" WHERE MitgliederID = :m");
    v.Ausfuehren(sql, mitgliedWerte);
    v.Ausfuehren(QStringLiteral("UPDATE tblDaten SET Einzugsdatum = :neu, erledigt = :ja, ADatum = :adatum, "
                                "EDatum = :heute, Aktiv = :nein, Anwender = :anwender "
                                "WHERE DTAIndex = :lauf AND MitgliederID = :m"),
        {{QStringLiteral("neu"), b.neu}, {QStringLiteral("ja"), true}, {QStringLiteral("adatum"), aDatum},
            {QStringLiteral("heute"), jetzt.date()}, {QStringLiteral("nein"), false},
            {QStringLiteral("anwender"), anwender}, {QStringLiteral("lauf"), b.lauf},
            {QStringLiteral("m"), b.mitglied}});
}

// Books the run rows of qryprmMitgliederDTA. The new due dates are computed here
// (FaelligkeitVorruecken); a run stages the same date in its row's NaechsteFaelligkeit. Where the
// staged date is the computed one (every row of the program's own runs), members and run rows
// are written by a few statements over sets of keys that copy the staged date: one UPDATE per
// row would cost the engine a statement journal of every page it touches, about three quarters
// of a large run's time. Any other row is booked on its own.
void faelligkeitenBuchen(data::Verbindung& v, const QString& art, const QString& aDatum, const QString& jahr,
    const QString& monat, const QString& anwender, const QDateTime& jetzt)
{
    std::vector<Buchung> buchungen = buchungenLesen(v, art, jahr, monat);
    if (buchungen.empty())
        return;

    // The staged dates of the runs concerned.
    std::map<std::pair<qint64, qint64>, QDate> gestaffelt;
    std::set<qint64> laeufe;
    for (const Buchung& b : buchungen)
        laeufe.insert(b.lauf);
    for (const qint64 lauf : laeufe) {
        const data::Ergebnis e = v.Abfragen(
            QStringLiteral("SELECT MitgliederID, NaechsteFaelligkeit FROM tblDaten WHERE DTAIndex = :lauf"),
            {{QStringLiteral("lauf"), lauf}});
        for (const auto& z : e.zeilen)
            gestaffelt.emplace(std::make_pair(lauf, z[0].alsGanzzahl()), z[1].alsDatum());
    }

    // A member is booked with the sets when every one of its rows carries the computed date.
    std::set<qint64> einzeln;
    for (const Buchung& b : buchungen) {
        const auto it = gestaffelt.find({b.lauf, b.mitglied});
        if (it == gestaffelt.end() || it->second != b.neu)
            einzeln.insert(b.mitglied);
    }
    for (const Buchung& b : buchungen) {
        if (einzeln.count(b.mitglied))
            einzelnBuchen(v, b, aDatum, anwender, jetzt);
    }

    // Members by what changes besides the date (each member once: its rows share the date).
    std::map<std::tuple<qint64, bool, bool>, std::vector<qint64>> mitgliedGruppen;
    std::map<qint64, std::vector<qint64>> laufZeilen;
    std::set<qint64> gesehen;
    for (const Buchung& b : buchungen) {
        if (einzeln.count(b.mitglied))
            continue;
        laufZeilen[b.lauf].push_back(b.mitglied);
        if (gesehen.insert(b.mitglied).second)
            mitgliedGruppen[{b.lauf, b.sepaNeu, b.gekuendigt}].push_back(b.mitglied);
    }
    for (auto& [gruppe, mitglieder] : mitgliedGruppen) {
        const auto& [lauf, sepaNeu, gekuendigt] = gruppe;
        std::sort(mitglieder.begin(), mitglieder.end());
        data::Parameter werte{{QStringLiteral("lauf"), lauf}, {QStringLiteral("ja"), true},
            {QStringLiteral("jetzt"), jetzt}, {QStringLiteral("anwender"), anwender}};
        QString sql = QStringLiteral(
            "UPDATE Mitgliederstamm SET NaechsteFaelligkeit = (SELECT D.NaechsteFaelligkeit FROM tblDaten D "
            "WHERE D.DTAIndex = :lauf AND D.MitgliederID = Mitgliederstamm.MitgliederID), ErstAbbuchungJN = :ja, "
            "DatumAenderung = :jetzt, AenderungsAnwender = :anwender");
        if (sepaNeu)
            sql += QStringLiteral(", SepaType = 'RCUR'");
        if (gekuendigt) {
            sql += QStringLiteral(", Verarbeitungsstatus = 200, Bemerkungen = :bem");
            werte.emplace_back(QStringLiteral("bem"), KuendigungDurchSystem);
        }
        sql += QStringLiteral(" WHERE MitgliederID IN ");
        jeSchluesselteil(v, sql, mitglieder, werte);
    }
    for (auto& [lauf, mitglieder] : laufZeilen) {
        std::sort(mitglieder.begin(), mitglieder.end());
        jeSchluesselteil(v,
            QStringLiteral("UPDATE tblDaten SET Einzugsdatum = NaechsteFaelligkeit, erledigt = :ja, ADatum = :adatum, "
                           "EDatum = :heute, Aktiv = :nein, Anwender = :anwender "
                           "WHERE DTAIndex = :lauf AND MitgliederID IN "),
            mitglieder,
            {{QStringLiteral("ja"), true}, {QStringLiteral("adatum"), aDatum}, {QStringLiteral("heute"), jetzt.date()},
                {QStringLiteral("nein"), false}, {QStringLiteral("anwender"), anwender},
                {QStringLiteral("lauf"), lauf}});
    }
}

} // namespace

bool NaechsteFaelligkeitSchreiben(data::Verbindung& verbindung, const QString& art, const QString& aDatum,
    const QString& jahr, const QString& monat, const QString& anwender, const QDateTime& jetzt)
{
    try {
        faelligkeitenBuchen(verbindung, art, aDatum, jahr, monat, anwender, jetzt);
        return true;
    } catch (const std::exception& e) {
        FehlschlagProtokollieren(verbindung, e, FaelligkeitBeschreibung, FaelligkeitFunktion, anwender);
    }
    return false;
}

bool NaechsteFaelligkeitSchreiben(const data::Datenquelle& quelle, const QString& art, const QString& aDatum,
    const QString& jahr, const QString& monat, const QString& anwender, const QDateTime& jetzt)
{
    // The transaction is rolled back before the log row is written, so the row survives.
    return Protokolliert(quelle, anwender, FaelligkeitBeschreibung, FaelligkeitFunktion, false, [&] {
        data::Verbindung v(quelle);
        data::Transaktion t(v, true);
        faelligkeitenBuchen(v, art, aDatum, jahr, monat, anwender, jetzt);
        t.Commit();
        return true;
    });
}

bool RechnungBuchen(
    const data::Datenquelle& quelle, const QString& anwender, const QString& referenz, const QDate& buchungsdatum)
{
    return Protokolliert(
        quelle, anwender, QStringLiteral("Fehler beim Rechnung buchen."), QStringLiteral("RechnungBuchen"), false, [&] {
            bool jahrOk = false;
            bool nummerOk = false;
            const int jahr = referenz.left(4).toInt(&jahrOk);
            const int nummer = referenz.mid(5).toInt(&nummerOk);
            if (!jahrOk || !nummerOk || referenz.size() < 6)
                throw std::invalid_argument(
                    QStringLiteral("Ungültiger Rechnungsbezug \"%1\"").arg(referenz).toStdString());
            data::Verbindung v(quelle);
            return v.Ausfuehren(QStringLiteral("UPDATE RechnungsKopf SET GebuchtJN = :ja, "
                                               "Buchungsdatum = :datum, Verarbeitungsstatus = 60 "
                                               "WHERE RechnungsJahr = :jahr AND RechnungsNr = :nr"),
                       {{QStringLiteral("ja"), true}, {QStringLiteral("datum"), buchungsdatum},
                           {QStringLiteral("jahr"), jahr}, {QStringLiteral("nr"), nummer}})
                > 0;
        });
}

bool VerarbeitungsstatusSetzen(const data::Datenquelle& quelle, const QString& anwender, const QString& tabelle,
    const QString& schluesselSpalte, int schluessel, int status, bool gedruckt, const QString& bemerkung,
    const QString& jahrSpalte, int jahr, bool kalender)
{
    return Protokolliert(quelle, anwender, QStringLiteral("Fehler beim setzten des Verarbeitsungstatus"),
        QStringLiteral("Verarbeitungsstatus"), false, [&] {
            data::Verbindung v(quelle);
            const QString t = v.TabellenName(tabelle);
            const QString k = v.SpaltenName(t, schluesselSpalte);
            const QString j = v.SpaltenName(t, jahrSpalte);
            data::Parameter werte{{QStringLiteral("schluessel"), schluessel}, {QStringLiteral("jahr"), jahr}};
            QString setzen;
            if (kalender) {
                setzen = QStringLiteral("ImKalenderEingetragenJN = :ja");
                werte.emplace_back(QStringLiteral("ja"), true);
            } else {
                setzen
                    = QStringLiteral("Verarbeitungsstatus = :status, GedrucktJN = :gedruckt, Bemerkung = :bemerkung");
                werte.emplace_back(QStringLiteral("status"), status);
                werte.emplace_back(QStringLiteral("gedruckt"), gedruckt);
                werte.emplace_back(QStringLiteral("bemerkung"), bemerkung);
            }
            const qint64 n = v.Ausfuehren(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :schluessel AND %4 = :jahr").arg(t, setzen, k, j), werte);
            if (n == 0)
                KeinDatensatz(QStringLiteral("VerarbeitungsstatusSetzen"), t);
            return true;
        });
}

qint64 KopfFusstextSpeichern(const data::Datenquelle& quelle, const QString& tabelle, int rechnungsNr,
    const QString& kopftext, const QString& fusstext, const QString& nummerSpalte, const QString& jahrSpalte,
    int rechnungsJahr)
{
    data::Verbindung v(quelle);
    const QString t = v.TabellenName(tabelle);
    const QString n = v.SpaltenName(t, nummerSpalte);
    const QString j = v.SpaltenName(t, jahrSpalte);
    // Reports print these texts as they are; a blank keeps an emptied text from becoming Null.
    const auto gespeichert = [](const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; };
    return v.Ausfuehren(
        QStringLiteral("UPDATE %1 SET Kopftext = :kopf, Fusstext = :fuss WHERE %2 = :nr AND %3 = :jahr").arg(t, n, j),
        {{QStringLiteral("kopf"), gespeichert(kopftext)}, {QStringLiteral("fuss"), gespeichert(fusstext)},
            {QStringLiteral("nr"), rechnungsNr}, {QStringLiteral("jahr"), rechnungsJahr}});
}

} // namespace korvella::core
