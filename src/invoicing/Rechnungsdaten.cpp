/*
 * Reads and writes invoice headers, their positions and their travel costs through parameterised
 * SQL. Each public function opens its own data::Verbindung from the Datenquelle and closes it when
 * it returns. Every statement is keyed by invoice number and year, bound as :nr and :jahr by one
 * helper, with further values appended to that list. Position and travel-cost saves try an UPDATE
 * first and INSERT only when no row changed, inside a transaction that is committed after the last
 * statement. Reads map columns by position, except for qryRechnungsKopf, whose columns are looked
 * up by lower-cased name.
 */
#include "Rechnungsdaten.h"

#include "data/DbFehler.h"
#include "data/Verbindung.h"

#include <QHash>

namespace korvella::invoicing {
namespace {

using data::Wert;

// An invalid date is bound as a default-constructed Wert rather than as a date value; FaelligAm
// uses this for a missing due date.
Wert datumWert(const QDate& datum)
{
    return datum.isValid() ? Wert(datum) : Wert();
}

// Reports print the texts as they are; a blank keeps an empty one from becoming Null.
QString textOderBlank(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// Builds the shared key list, so the names :nr and :jahr are spelled the same in every statement
// below.
data::Parameter schluessel(int nummer, int jahr)
{
    return {{QStringLiteral("nr"), nummer}, {QStringLiteral("jahr"), jahr}};
}

// Takes the base list by value and appends the extra pairs in order, so the caller's key list is
// left unchanged and one key list can seed several parameter sets.
data::Parameter mit(data::Parameter p, std::initializer_list<std::pair<QString, Wert>> weitere)
{
    for (const auto& w : weitere)
        p.push_back(w);
    return p;
}

// Reads by index, so the order must match the SELECT in positionenLesen: Position, AnzahlStunden,
// Lohn, Tagespauschale, TagesPauschaleJN, Rabatt, Waehrung, Taetigkeit, MwSt and then
// Positionswert.
RechnungsPosition positionAusZeile(const std::vector<Wert>& z)
{
    RechnungsPosition p;
    p.position = int(z[0].alsGanzzahl());
    p.anzahl = z[1].alsZahl();
    p.lohn = z[2].alsZahl();
    p.tagespauschale = z[3].alsZahl();
    p.pauschale = z[4].alsBool();
    p.rabatt = z[5].alsZahl();
    p.waehrung = z[6].alsText();
    p.taetigkeit = z[7].alsText();
    p.mwst = z[8].alsZahl();
    p.wert = core::Betrag::ausWert(z[9]);
    return p;
}

QList<RechnungsPosition> positionenLesen(data::Verbindung& v, int nummer, int jahr)
{
    // The inner join drops any position that has no row in vwRechnungsPositionswert, and ORDER BY
    // returns the rows by position number.
    const data::Ergebnis e = v.Abfragen(
        QStringLiteral("SELECT R.Position, R.AnzahlStunden, R.Lohn, R.Tagespauschale, R.TagesPauschaleJN, R.Rabatt, "
                       "R.Waehrung, R.Taetigkeit, R.MwSt, W.Positionswert FROM RechnungsPositionen R "
                       "JOIN vwRechnungsPositionswert W ON W.RechnungsJahr = R.RechnungsJahr "
                       "AND W.RechnungsNr = R.RechnungsNr AND W.Position = R.Position "
                       "WHERE R.RechnungsNr = :nr AND R.RechnungsJahr = :jahr ORDER BY R.Position"),
        schluessel(nummer, jahr));
    QList<RechnungsPosition> positionen;
    positionen.reserve(qsizetype(e.zeilen.size()));
    for (const auto& z : e.zeilen)
        positionen << positionAusZeile(z);
    return positionen;
}

} // namespace

void RechnungsKopfAnlegen(const data::Datenquelle& quelle, const RechnungsKopfDaten& k, const QString& anwender)
{
    // Without a valid date the current system date is used, and Monat is taken from that same
    // date, so Monat always matches DatumAnlage.
    const QDate datum = k.datum.isValid() ? k.datum : QDate::currentDate();
    data::Verbindung v(quelle);
    // A single INSERT without a transaction, with Verarbeitungsstatus 10 and GedrucktJN 0; boolean
    // flags are bound as the integers 0 and 1.
    v.Ausfuehren(QStringLiteral("INSERT INTO RechnungsKopf (RechnungsNr, RechnungsJahr, Monat, MitgliederID, Name, "
                                "Strasse, Land, plz, Ort, FirmenID, ZahlungsbedingungID, Bemerkung, FahrtkostenJN, "
                                "MwStJN, GutschriftJN, Verarbeitungsstatus, FaelligAm, DatumAnlage, Anwender, "
                                "Kopftext, Fusstext, GedrucktJN) VALUES (:nr, :jahr, :monat, :mitglied, :name, "
                                ":strasse, :land, :plz, :ort, :firma, :zahlung, :bemerkung, :fahrt, :mwst, "
                                ":gutschrift, 10, :faellig, :datum, :anwender, :kopf, :fuss, 0)"),
        mit(schluessel(k.nummer, k.jahr),
            {{QStringLiteral("monat"), datum.month()}, {QStringLiteral("mitglied"), k.mitgliederID},
                {QStringLiteral("name"), k.name}, {QStringLiteral("strasse"), k.strasse},
                {QStringLiteral("land"), k.land}, {QStringLiteral("plz"), k.plz}, {QStringLiteral("ort"), k.ort},
                {QStringLiteral("firma"), k.firmenID}, {QStringLiteral("zahlung"), k.zahlungsbedingungID},
                {QStringLiteral("bemerkung"), k.bemerkung}, {QStringLiteral("fahrt"), int(k.fahrtkosten)},
                {QStringLiteral("mwst"), int(k.mwst)}, {QStringLiteral("gutschrift"), int(k.gutschrift)},
                {QStringLiteral("faellig"), datumWert(k.faelligAm)}, {QStringLiteral("datum"), datum},
                {QStringLiteral("anwender"), anwender}, {QStringLiteral("kopf"), textOderBlank(k.kopftext)},
                {QStringLiteral("fuss"), textOderBlank(k.fusstext)}}));
}

PositionGespeichert RechnungsPositionSpeichern(
    const data::Datenquelle& quelle, int nummer, int jahr, const RechnungsPosition& p)
{
    // One parameter list serves both the UPDATE and the INSERT, so the two statements always write
    // the same values; an empty currency is stored as "€".
    const data::Parameter werte = mit(schluessel(nummer, jahr),
        {{QStringLiteral("pos"), p.position}, {QStringLiteral("anzahl"), p.anzahl}, {QStringLiteral("lohn"), p.lohn},
            {QStringLiteral("pauschale"), p.tagespauschale}, {QStringLiteral("pauschaleJN"), int(p.pauschale)},
            {QStringLiteral("rabatt"), p.rabatt},
            {QStringLiteral("waehrung"), p.waehrung.isEmpty() ? QStringLiteral("€") : p.waehrung},
            {QStringLiteral("text"), p.taetigkeit}, {QStringLiteral("mwst"), p.mwst}});
    try {
        data::Verbindung v(quelle);
        data::Transaktion t(v);
        // A result of 0 changed rows is taken to mean the position is new, and it is then inserted
        // with the same values.
        const qint64 geaendert = v.Ausfuehren(
            QStringLiteral("UPDATE RechnungsPositionen SET AnzahlStunden = :anzahl, Lohn = :lohn, "
                           "Tagespauschale = :pauschale, TagesPauschaleJN = :pauschaleJN, Rabatt = :rabatt, "
                           "Waehrung = :waehrung, Taetigkeit = :text, MwSt = :mwst "
                           "WHERE RechnungsJahr = :jahr AND RechnungsNr = :nr AND Position = :pos"),
            werte);
        if (geaendert == 0)
            v.Ausfuehren(QStringLiteral("INSERT INTO RechnungsPositionen (RechnungsNr, RechnungsJahr, Position, "
                                        "AnzahlStunden, Lohn, Tagespauschale, TagesPauschaleJN, Rabatt, Waehrung, "
                                        "Taetigkeit, MwSt) VALUES (:nr, :jahr, :pos, :anzahl, :lohn, :pauschale, "
                                        ":pauschaleJN, :rabatt, :waehrung, :text, :mwst)"),
                werte);
        // Commit follows both statements; when the UPDATE or the INSERT throws, Commit is never
        // reached.
        t.Commit();
    } catch (const data::DbFehler& f) {
        // Only the relationship error, which means the header is missing, becomes KopfFehlt; every
        // other DbFehler is rethrown unchanged.
        if (f.nummer() == data::fehlernr::BeziehungVerbietet)
            return PositionGespeichert::KopfFehlt;
        throw;
    }
    return PositionGespeichert::Ja;
}

bool RechnungsPositionLoeschen(const data::Datenquelle& quelle, int nummer, int jahr, int position)
{
    data::Verbindung v(quelle);
    // True when the DELETE reports at least one affected row, and false when nothing matched the
    // year, number and position.
    return v.Ausfuehren(QStringLiteral("DELETE FROM RechnungsPositionen WHERE RechnungsJahr = :jahr "
                                       "AND RechnungsNr = :nr AND Position = :pos"),
               mit(schluessel(nummer, jahr), {{QStringLiteral("pos"), position}}))
        > 0;
}

void FahrtkostenSpeichern(const data::Datenquelle& quelle, int nummer, int jahr, const Fahrtkosten& f)
{
    // The travel-cost row is keyed by number and year alone, one row per invoice. Tag and Monat
    // are bound as the texts the struct holds.
    const data::Parameter werte = mit(schluessel(nummer, jahr),
        {{QStringLiteral("fahrten"), f.anzahlFahrten}, {QStringLiteral("betrag"), f.kilometerbetrag},
            {QStringLiteral("km"), f.gefahreneKilometer}, {QStringLiteral("text"), f.positionstext},
            {QStringLiteral("tag"), f.tag}, {QStringLiteral("monat"), f.monat}});
    data::Verbindung v(quelle);
    data::Transaktion t(v);
    const qint64 geaendert
        = v.Ausfuehren(QStringLiteral("UPDATE Fahrkosten SET AnzahlFahrten = :fahrten, Kilometerbetrag = :betrag, "
                                      "GefahreneKilometer = :km, Positionstext = :text, Tag = :tag, Monat = :monat "
                                      "WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
            werte);
    // Same upsert as for positions: 0 updated rows leads to an INSERT with the same parameters,
    // and both run inside the transaction opened above.
    if (geaendert == 0)
        v.Ausfuehren(QStringLiteral("INSERT INTO Fahrkosten (RechnungsNr, RechnungsJahr, AnzahlFahrten, "
                                    "Kilometerbetrag, GefahreneKilometer, Positionstext, Tag, Monat) VALUES "
                                    "(:nr, :jahr, :fahrten, :betrag, :km, :text, :tag, :monat)"),
            werte);
    t.Commit();
}

AenderungErgebnis RechnungAendern(const data::Datenquelle& quelle, int nummer, int jahr, const RechnungsAenderung& a,
    const QString& anwender, const QDate& heute)
{
    // Without a valid invoice date `heute` is used, and its year decides whether the header moves.
    // Example: invoice 17 of jahr 2023 given a date in 2024 gets neuesJahr 2024 and goes through
    // the occupancy check below.
    const QDate datum = a.datum.isValid() ? a.datum : heute;
    const int neuesJahr = datum.year();
    data::Verbindung v(quelle);
    // The status read, the year check and the UPDATE all run under this one transaction on one
    // connection.
    data::Transaktion t(v, true);
    const data::Ergebnis kopf = v.Abfragen(
        QStringLiteral(
            "SELECT Verarbeitungsstatus FROM RechnungsKopf WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
        schluessel(nummer, jahr));
    // Each early return leaves before Commit, so nothing from this call is committed.
    if (kopf.zeilen.empty())
        return AenderungErgebnis::NichtGefunden;
    // A status at or above StatusGedruckt (60) locks the header: status 10 passes, while 60 or 70
    // returns Gesperrt.
    if (kopf.zeilen[0][0].alsGanzzahl() >= StatusGedruckt)
        return AenderungErgebnis::Gesperrt;
    if (neuesJahr != jahr) {
        // Counts headers under the same number in the target year; any count above zero blocks the
        // move, because the key would collide.
        const data::Ergebnis belegt = v.Abfragen(
            QStringLiteral("SELECT COUNT(*) FROM RechnungsKopf WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
            schluessel(nummer, neuesJahr));
        if (belegt.zeilen[0][0].alsGanzzahl() > 0)
            return AenderungErgebnis::JahrBelegt;
    }
    // Positions and travel costs reference the header with ON UPDATE CASCADE: the new year reaches
    // them in the same statement.
    v.Ausfuehren(QStringLiteral("UPDATE RechnungsKopf SET ZahlungsbedingungID = :zahlung, Bemerkung = :bemerkung, "
                                "FahrtkostenJN = :fahrt, MwStJN = :mwst, GutschriftJN = :gutschrift, "
                                "DatumAnlage = :datum, DatumAenderung = :heute, FaelligAm = :faellig, "
                                "Monat = :monat, RechnungsJahr = :neuesJahr, Anwender = :anwender "
                                "WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
        mit(schluessel(nummer, jahr),
            {{QStringLiteral("zahlung"), a.zahlungsbedingungID}, {QStringLiteral("bemerkung"), a.bemerkung},
                {QStringLiteral("fahrt"), int(a.fahrtkosten)}, {QStringLiteral("mwst"), int(a.mwst)},
                {QStringLiteral("gutschrift"), int(a.gutschrift)}, {QStringLiteral("datum"), datum},
                {QStringLiteral("heute"), heute}, {QStringLiteral("faellig"), datumWert(a.faelligAm)},
                {QStringLiteral("monat"), datum.month()}, {QStringLiteral("neuesJahr"), neuesJahr},
                {QStringLiteral("anwender"), anwender}}));
    // Reached only when the header exists, is below status 60 and the target year is free.
    t.Commit();
    return AenderungErgebnis::Geaendert;
}

bool RechnungVerwerfen(const data::Datenquelle& quelle, int nummer, int jahr)
{
    data::Verbindung v(quelle);
    // The GedrucktJN = 0 condition keeps printed headers: for them, as for missing ones, no row is
    // deleted and the call returns false.
    return v.Ausfuehren(QStringLiteral("DELETE FROM RechnungsKopf WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr "
                                       "AND GedrucktJN = 0"),
               schluessel(nummer, jahr))
        > 0;
}

QList<RechnungsKopfZeile> RechnungsKoepfeLesen(const data::Datenquelle& quelle, const QString& anwender, int jahr)
{
    data::Verbindung v(quelle);
    // The stored query receives its parameters by name, with the year handed over as text.
    const data::Ergebnis e = v.AbfrageLesen(QStringLiteral("qryRechnungsKopf"),
        {{QStringLiteral("prmAnwender"), anwender}, {QStringLiteral("prmRechnungsJahr"), QString::number(jahr)}});
    // Lower-cased column names are mapped to their indexes, so the lookups below do not depend on
    // how the query spells its column names.
    QHash<QString, int> spalte;
    for (int i = 0; i < e.spalten.size(); ++i)
        spalte.insert(e.spalten[i].toLower(), i);
    QList<RechnungsKopfZeile> koepfe;
    for (const auto& z : e.zeilen) {
        // Each name used below must be a column of the query, because QHash::value returns 0 for
        // an unknown key and the first column would be read instead.
        const auto w = [&](const char* name) -> Wert { return z[size_t(spalte.value(QLatin1String(name)))]; };
        RechnungsKopfZeile k;
        k.nummer = int(w("rechnungsnr").alsGanzzahl());
        k.jahr = int(w("rechnungsjahr").alsGanzzahl());
        k.datum = w("datumanlage").alsDatum();
        k.mitgliederID = w("mitgliederid").alsGanzzahl();
        k.zahlungsbedingungID = w("zahlungsbedingungid").alsGanzzahl();
        k.fahrtkosten = w("fahrtkostenjn").alsBool();
        k.pauschale = w("tagespauschalejn").alsBool();
        k.gutschrift = w("gutschriftjn").alsBool();
        k.mwst = w("mwstjn").alsBool();
        k.bemerkung = w("bemerkung").alsText();
        k.kopftext = w("kopftext").alsText();
        k.fusstext = w("fusstext").alsText();
        k.faelligAm = w("faelligam").alsDatum();
        k.firmenID = w("firmenid").alsGanzzahl();
        k.status = int(w("verarbeitungsstatus").alsGanzzahl());
        // Travel costs are attached only when AnzahlFahrten, Tag or Positionstext is non-Null;
        // otherwise fahrt stays nullopt.
        if (!w("anzahlfahrten").istNull() || !w("tag").istNull() || !w("positionstext").istNull()) {
            Fahrtkosten f;
            f.anzahlFahrten = int(w("anzahlfahrten").alsGanzzahl());
            f.kilometerbetrag = w("kilometerbetrag").alsZahl();
            f.gefahreneKilometer = w("gefahrenekilometer").alsZahl();
            f.tag = w("tag").alsText();
            f.monat = w("monat").alsText();
            f.positionstext = w("positionstext").alsText();
            k.fahrt = f;
        }
        koepfe << k;
    }
    return koepfe;
}

// nullopt separates a missing header from any stored status value, including 0.
std::optional<int> RechnungsStatus(const data::Datenquelle& quelle, int nummer, int jahr)
{
    data::Verbindung v(quelle);
    const data::Ergebnis e = v.Abfragen(
        QStringLiteral(
            "SELECT Verarbeitungsstatus FROM RechnungsKopf WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
        schluessel(nummer, jahr));
    if (e.zeilen.empty())
        return std::nullopt;
    // Only the first row is read; the key of number and year selects the header.
    return int(e.zeilen[0][0].alsGanzzahl());
}

QList<RechnungsPosition> RechnungsPositionenLesen(const data::Datenquelle& quelle, int nummer, int jahr)
{
    data::Verbindung v(quelle);
    return positionenLesen(v, nummer, jahr);
}

// Positions and totals are read over the same connection, one query after the other.
RechnungsUebersicht RechnungsUebersichtLesen(const data::Datenquelle& quelle, int nummer, int jahr)
{
    data::Verbindung v(quelle);
    RechnungsUebersicht u;
    u.positionen = positionenLesen(v, nummer, jahr);
    const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT Netto, Steuer, Stunden FROM vwRechnungsBetrag "
                                                       "WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
        schluessel(nummer, jahr));
    // Without a vwRechnungsBetrag row, netto, steuer and stunden keep their defaults and the
    // positions are still returned.
    if (!e.zeilen.empty()) {
        u.netto = core::Betrag::ausWert(e.zeilen[0][0]);
        u.steuer = core::Betrag::ausWert(e.zeilen[0][1]);
        u.stunden = e.zeilen[0][2].alsZahl();
    }
    return u;
}

} // namespace korvella::invoicing
