#include "Datensatzpflege.h"

#include "Datenhilfen.h"
#include "Logbuch.h"

#include "data/DbFehler.h"
#include "data/Recordset.h"

#include <stdexcept>

namespace korvella::core {
namespace {

const QString FaelligkeitBeschreibung = QStringLiteral("Fehler bei Schreiben der nächten Fälligkeit");
const QString FaelligkeitFunktion = QStringLiteral("NaechsteFaelligkeitSchreiben");

void faelligkeitenBuchen(data::Verbindung& v, const QString& art, const QString& aDatum, const QString& jahr,
    const QString& monat, const QString& anwender, const QDateTime& jetzt)
{
    data::Recordset rs = data::Recordset::Abfrage(v, QStringLiteral("qryprmMitgliederDTA"),
        {{QStringLiteral("prmStatusVon"), 10}, {QStringLiteral("prmStatusBis"), 150}, {QStringLiteral("prmJahr"), jahr},
            {QStringLiteral("prmMonat"), monat}, {QStringLiteral("prmArt"), art}});
    for (int i = 0; i < rs.RecordCount(); ++i) {
        rs.SetzePosition(i);
        const data::Wert mitglied = rs.Feld(QStringLiteral("MitgliederID"));
        const data::Wert lauf = rs.Feld(QStringLiteral("DTAIndex"));
        const QDate bisher = rs.Feld(QStringLiteral("NaechsteFaelligkeit")).alsDatum();
        // QDate::addMonths keeps the day or clips it to the end of a shorter month (31.01. -> 28./29.02.).
        const QDate neu = bisher.isValid()
            ? bisher.addMonths(static_cast<int>(rs.Feld(QStringLiteral("Intervall")).alsGanzzahl()))
            : QDate();
        QString sepaTyp = rs.Feld(QStringLiteral("SepaType")).alsText();
        if (sepaTyp.isEmpty() || sepaTyp == u"FRST")
            sepaTyp = QStringLiteral("RCUR");
        const QDate austritt = rs.Feld(QStringLiteral("Austrittsdatum")).alsDatum();
        const bool gekuendigt = austritt.isValid() && neu.isValid() && austritt <= neu;

        data::Parameter mitgliedWerte{{QStringLiteral("neu"), neu}, {QStringLiteral("ja"), true},
            {QStringLiteral("sepa"), sepaTyp}, {QStringLiteral("jetzt"), jetzt}, {QStringLiteral("anwender"), anwender},
            {QStringLiteral("m"), mitglied}};
        QString sql = QStringLiteral("UPDATE Mitgliederstamm SET NaechsteFaelligkeit = :neu, ErstAbbuchungJN = :ja, "
                                     "SepaType = :sepa, DatumAenderung = :jetzt, AenderungsAnwender = :anwender");
        if (gekuendigt) {
            sql += QStringLiteral(", Verarbeitungsstatus = 200, Bemerkungen = :bem");
            mitgliedWerte.emplace_back(QStringLiteral("bem"), KuendigungDurchSystem);
        }
        sql += QStringLiteral(" WHERE MitgliederID = :m");
        v.Ausfuehren(sql, mitgliedWerte);

        v.Ausfuehren(QStringLiteral("UPDATE tblDaten SET Einzugsdatum = :neu, erledigt = :ja, ADatum = :adatum, "
                                    "EDatum = :heute, Aktiv = :nein, Anwender = :anwender "
                                    "WHERE DTAIndex = :lauf AND MitgliederID = :m"),
            {{QStringLiteral("neu"), neu}, {QStringLiteral("ja"), true}, {QStringLiteral("adatum"), aDatum},
                {QStringLiteral("heute"), jetzt.date()}, {QStringLiteral("nein"), false},
                {QStringLiteral("anwender"), anwender}, {QStringLiteral("lauf"), lauf},
                {QStringLiteral("m"), mitglied}});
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
