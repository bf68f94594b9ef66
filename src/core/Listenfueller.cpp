/*
 * Builds the pick lists of the entry forms, most from database tables or stored queries, two from
 * fixed SEPA texts. Each list starts as an Auswahlliste holding column titles and widths, the
 * bound and shown column, and flags. A helper then runs a SELECT on its own Verbindung and turns
 * each row into one tab-separated item. Most builders run inside ProtokolliertFuellen with a
 * description and a function name; those using gelesen do not. Items carry their values by
 * position, so each SELECT's column order must match the declared columns.
 */
#include "Listenfueller.h"

#include "Datenhilfen.h"
#include "Logbuch.h"

#include "data/Recordset.h"

#include <initializer_list>
#include <stdexcept>

namespace korvella::core {
namespace {

const QString Tab = QStringLiteral("\t");

// Common setup for the multi-column lists: column titles with widths, the bound and shown column
// numbers as the callers pass them (1 = first column), and auto-complete switched on; leerenZuerst
// defaults to true.
Auswahlliste spaltenListe(
    std::initializer_list<AuswahlSpalte> spalten, int gebunden, int anzeige, bool leerenZuerst = true)
{
    Auswahlliste l;
    l.spalten = spalten;
    l.gebundeneSpalte = gebunden;
    l.anzeigeSpalte = anzeige;
    l.autoVervollstaendigen = true;
    l.leerenZuerst = leerenZuerst;
    return l;
}

// Two-column list with the ID bound (1) and the text shown (2); most of the table lists use it.
Auswahlliste idBezeichnung()
{
    return spaltenListe({{QStringLiteral("ID"), 350}, {QStringLiteral("Bezeichnung"), 1500}}, 1, 2);
}

// List without column setup, for tables read as one value per row, such as MwSt or plz.
Auswahlliste einfacheListe(bool leerenZuerst)
{
    Auswahlliste l;
    l.leerenZuerst = leerenZuerst;
    return l;
}

// One item per result row, its columns in the order of the SELECT.
void anfuegen(Auswahlliste& l, data::Verbindung& v, const QString& sql, const data::Parameter& werte = {})
{
    // Rows are appended, so anything already in l, such as an "Alle Anzeigen" row, stays in front.
    // Each value becomes text through ListenText, and one row "3", "Frau" becomes the item
    // "3\tFrau".
    const data::Ergebnis e = v.Abfragen(sql, werte);
    for (const auto& zeile : e.zeilen) {
        QStringList teile;
        teile.reserve(static_cast<qsizetype>(zeile.size()));
        for (const data::Wert& w : zeile)
            teile << ListenText(w);
        l.zeilen << teile.join(Tab);
    }
}

// No logging wrapper here, and nothing catches, so an error from opening the connection or running
// the query reaches the caller.
Auswahlliste gelesen(const data::Datenquelle& quelle, Auswahlliste l, const QString& sql)
{
    data::Verbindung v(quelle);
    anfuegen(l, v, sql);
    return l;
}

Auswahlliste protokolliertGelesen(const data::Datenquelle& quelle, const QString& anwender, const QString& beschreibung,
    const QString& funktion, Auswahlliste l, const QString& sql, const data::Parameter& werte = {})
{
    // The connection is opened inside the callback, so a failure to connect also goes through
    // ProtokolliertFuellen's handling.
    return ProtokolliertFuellen(quelle, anwender, beschreibung, funktion, std::move(l), [&](Auswahlliste& liste) {
        data::Verbindung v(quelle);
        anfuegen(liste, v, sql, werte);
    });
}

// The stored query of a company kind's bank accounts (1 internal, 2 external).
QString bankenAbfrage(int art)
{
    if (art == 1)
        return QStringLiteral("qryVerbandInternBanken");
    if (art == 2)
        return QStringLiteral("qryVerbandExternBanken");
    // Any other kind throws; FindeFirmenstammBLZundKonto calls this inside its fill callback, so
    // the error goes through ProtokolliertFuellen there.
    throw std::invalid_argument(QStringLiteral("Unbekannte Firmenart %1").arg(art).toStdString());
}

} // namespace

Auswahlliste AnredenAnzeigen(const data::Datenquelle& quelle, const QString& anwender)
{
    return protokolliertGelesen(quelle, anwender, QStringLiteral("Fehler beim ermitteln der Anredetexte."),
        QStringLiteral("AnredenAnzeigen"), idBezeichnung(),
        QStringLiteral("SELECT AnredeID, Anrede FROM Anreden ORDER BY AnredeID"));
}

Auswahlliste BerufeAnzeigen(const data::Datenquelle& quelle, const QString& anwender)
{
    return protokolliertGelesen(quelle, anwender, QStringLiteral("Fehler beim ermitteln der Berufsbezeichung."),
        QStringLiteral("BerufeAnzeigen"), idBezeichnung(),
        QStringLiteral("SELECT BerufID, Berufsbezeichnung FROM Berufe ORDER BY BerufID"));
}

Auswahlliste BranchenAnzeigen(const data::Datenquelle& quelle)
{
    return gelesen(
        quelle, idBezeichnung(), QStringLiteral("SELECT BranchenID, Bezeichnung FROM Branchen ORDER BY BranchenID"));
}

Auswahlliste EinzugsErmächtigungAnzeigen(const data::Datenquelle& quelle, const QString& anwender)
{
    // Each item carries Intervall as a third tab-separated value beyond the two titled columns.
    return protokolliertGelesen(quelle, anwender, QStringLiteral("Fehler beim ermitteln der Einzugsbezeichnung."),
        QStringLiteral("EinzugsErmächtigungAnzeigen"), idBezeichnung(),
        QStringLiteral("SELECT EinzugsID, Einzugsbezeichnung, Intervall FROM Einzugsermaechtigung ORDER BY EinzugsID"));
}

Auswahlliste BeitraegeAnzeigen(const data::Datenquelle& quelle, const QString& anwender)
{
    // The four selected values fill the four declared columns in order; ID and Bezeichnung get
    // width 0.
    return protokolliertGelesen(quelle, anwender, QStringLiteral("Fehler beim ermitteln der BeitraegeAnzeigen."),
        QStringLiteral("BeitraegeAnzeigen"),
        spaltenListe({{QStringLiteral("ID"), 0}, {QStringLiteral("Stufe"), 1200}, {QStringLiteral("Bezeichnung"), 0},
                         {QStringLiteral("Betrag"), 400}},
            1, 2),
        QStringLiteral("SELECT BeitragsID, Beitragsstufe, Dienstbezeichnung, Monatsbeitrag FROM Beitraege "
                       "ORDER BY BeitragsID"));
}

Auswahlliste KalenderAnzeigen(const data::Datenquelle& quelle, const QString& anwender)
{
    return protokolliertGelesen(quelle, anwender, QStringLiteral("Fehler beim ermitteln der KalenderAnzeigen."),
        QStringLiteral("KalenderAnzeigen"),
        spaltenListe({{QStringLiteral("ID"), 300}, {QStringLiteral("Kalender"), 1200}}, 1, 2),
        QStringLiteral("SELECT KalenderID, Kalender FROM Kalender ORDER BY KalenderID"));
}

Auswahlliste ErloeskontenAnzeigen(const data::Datenquelle& quelle)
{
    return gelesen(quelle, idBezeichnung(),
        QStringLiteral("SELECT ErloeskontoID, Erloeskonto FROM Erloeskonten ORDER BY ErloeskontoID"));
}

Auswahlliste MwStAnzeigen(const data::Datenquelle& quelle)
{
    // One value per row; leerenZuerst is off for this list.
    return gelesen(quelle, einfacheListe(false), QStringLiteral("SELECT MwSt FROM MwSt ORDER BY MwSt"));
}

Auswahlliste ZahlungsbedingungenAnzeigen(const data::Datenquelle& quelle)
{
    // The five selected values fill the five declared columns in order, ID first with width 0.
    return gelesen(quelle,
        spaltenListe({{QStringLiteral("ID"), 0}, {QStringLiteral("Zahlung"), 4000}, {QStringLiteral("Skontotage"), 500},
                         {QStringLiteral("Skonto1"), 500}, {QStringLiteral("Skonto2"), 500}},
            1, 2),
        QStringLiteral("SELECT ZahlungsbedingungID, Zahlungsbedingung, Skontotage, Skonto1, Skonto2 "
                       "FROM Zahlungsbedingungen ORDER BY ZahlungsbedingungID"));
}

Auswahlliste FirmenAnzeigen(const data::Datenquelle& quelle, const QString& anwender, int art)
{
    Auswahlliste l = idBezeichnung();
    // FirmenTabelle(art) runs inside the callback, so an unknown kind goes through
    // ProtokolliertFuellen. The table name is put into the text with arg because a table name
    // cannot be a bound parameter.
    l.leerenZuerst = false;
    return ProtokolliertFuellen(quelle, anwender, QStringLiteral("FirmenAnzeigen"), QStringLiteral("FirmenAnzeigen"),
        std::move(l), [&](Auswahlliste& liste) {
            const QString tabelle = FirmenTabelle(art);
            data::Verbindung v(quelle);
            anfuegen(liste, v, QStringLiteral("SELECT FirmenID, Name FROM %1 ORDER BY FirmenID").arg(tabelle));
        });
}

Auswahlliste PersonalNamenAnzeigen(const data::Datenquelle& quelle, const QString& anwender, qint32 firmenID)
{
    return ProtokolliertFuellen(quelle, anwender, QStringLiteral("Fehler beim anzeigen der PersonalID"),
        QStringLiteral("modFunktion.PersonalNamenAnzeigen"), idBezeichnung(), [&](Auswahlliste& liste) {
            // Added before the query because anfuegen appends, so the all-persons row comes first
            // with "*" as its bound value.
            liste.zeilen << QStringLiteral("*\tAlle Anzeigen");
            data::Verbindung v(quelle);
            anfuegen(liste, v,
                QStringLiteral("SELECT PersonalID, Name FROM PersonalstammExtern WHERE FirmenID = :firma "
                               "ORDER BY PersonalID"),
                {{QStringLiteral("firma"), firmenID}});
        });
}

Auswahlliste MitgliederFuerRechnungAnzeigen(const data::Datenquelle& quelle, const QString& anwender)
{
    Auswahlliste l
        = spaltenListe({{QStringLiteral("ID"), 700}, {QStringLiteral("Name"), 1200}, {QStringLiteral("Strasse"), 0},
                           {QStringLiteral("Land"), 0}, {QStringLiteral("PLZ"), 700}, {QStringLiteral("Ort"), 1200}},
            1, 1);
    // Only members whose SperreJN is not set (NULL counts as 0) and whose AusgangsrechnungJN is 1
    // are listed.
    return ProtokolliertFuellen(quelle, anwender,
        QStringLiteral("Fehler beim ermitteln der MitgliederFuerRechnungAnzeigen."),
        QStringLiteral("MitgliederFuerRechnungAnzeigen"), std::move(l), [&](Auswahlliste& liste) {
            data::Verbindung v(quelle);
            const data::Ergebnis e = v.Abfragen(
                QStringLiteral("SELECT MitgliederID, Name, Vorname, Strasse, Land, plz, Ort FROM Mitgliederstamm "
                               "WHERE COALESCE(SperreJN, 0) = 0 AND AusgangsrechnungJN = 1 ORDER BY MitgliederID"));
            // Name and Vorname are joined with a blank into the second column, so the seven
            // selected values fill the six declared columns; z[3] onward move up by one.
            for (const auto& z : e.zeilen)
                liste.zeilen << QStringList{ListenText(z[0]), ListenText(z[1]) + u' ' + ListenText(z[2]),
                    ListenText(z[3]), ListenText(z[4]), ListenText(z[5]), ListenText(z[6])}
                                    .join(Tab);
        });
}

Auswahlliste BLZAnzeigen(const data::Datenquelle& quelle, const QString& anwender)
{
    Auswahlliste l
        = spaltenListe({{QStringLiteral("ID"), 1000}, {QStringLiteral("Bezeichnung"), 1700},
                           {QStringLiteral("BIC"), 1500}, {QStringLiteral("PLZ"), 800}, {QStringLiteral("Ort"), 1000}},
            1, 1);
    return ProtokolliertFuellen(quelle, anwender, QStringLiteral("Fehler beim BLZ Anzeigen"),
        QStringLiteral("modFunktion.BLZAnzeigen"), std::move(l), [&](Auswahlliste& liste) {
            data::Verbindung v(quelle);
            // DISTINCT over all five values drops only rows identical in every column, so one BLZ
            // can still appear with several names or places.
            const data::Ergebnis e = v.Abfragen(
                QStringLiteral("SELECT DISTINCT BLZ, Name, BIC, plz, Ort FROM BLZ ORDER BY BLZ, Name, BIC, plz, Ort"));
            for (const auto& z : e.zeilen)
                liste.zeilen << QStringList{ListenText(z[0]).trimmed() + u' ', ListenText(z[1]), ListenText(z[2]),
                    ListenText(z[3]), ListenText(z[4])}
                                    .join(Tab);
        });
}

Auswahlliste FindeFirmenstammBLZundKonto(
    const data::Datenquelle& quelle, const QString& anwender, int art, qint32 firmenID)
{
    Auswahlliste l
        = spaltenListe({{QStringLiteral("BLZ"), 1250}, {QStringLiteral("Bank"), 2500}, {QStringLiteral("BIC"), 0},
                           {QStringLiteral("Konto"), 1900}, {QStringLiteral("Inhaber"), 0}, {QStringLiteral("IBAN"), 0},
                           {QStringLiteral("SEPA"), 0}},
            1, 2);
    return ProtokolliertFuellen(quelle, anwender, QStringLiteral("Fehler beim ermitteln der BLZ und Kontos"),
        QStringLiteral("modFunktion.FindeFirmenstammBLZundKonto"), std::move(l), [&](Auswahlliste& liste) {
            data::Verbindung v(quelle);
            // A stored query with the named parameter prmFirmenID; the fields are read by name
            // below, so each of the seven names must exist in its result, in any order.
            data::Recordset rs
                = data::Recordset::Abfrage(v, bankenAbfrage(art), {{QStringLiteral("prmFirmenID"), firmenID}});
            static const QStringList spalten{QStringLiteral("BLZ"), QStringLiteral("Bankname"), QStringLiteral("BIC"),
                QStringLiteral("Konto"), QStringLiteral("Kontoinhaber"), QStringLiteral("IBAN"),
                QStringLiteral("SepaID")};
            // The recordset is walked by position; each row's values are taken in the order of
            // spalten, matching the seven declared columns.
            for (int i = 0; i < rs.RecordCount(); ++i) {
                rs.SetzePosition(i);
                QStringList teile;
                for (const QString& s : spalten)
                    teile << ListenText(rs.Feld(s));
                liste.zeilen << teile.join(Tab);
            }
        });
}

PLZOrtListen PLZOrtAnzeigen(const data::Datenquelle& quelle, const QString& anwender)
{
    PLZOrtListen listen;
    // Both lists are filled over one connection inside a single ProtokolliertFuellen call.
    listen.plz.textBehalten = true;
    listen.orte.textBehalten = true;
    return ProtokolliertFuellen(quelle, anwender, QStringLiteral("Fehler beim Ermitteln der Postleitzahlen und Orte."),
        QStringLiteral("PLZOrt"), std::move(listen), [&](PLZOrtListen& l) {
            data::Verbindung v(quelle);
            anfuegen(l.plz, v, QStringLiteral("SELECT plz FROM PLZ ORDER BY plz"));
            // Ort is made distinct and NULL is left out. The plz list above is not distinct,
            // unlike PLZAnzeigen, so a postcode appears once for each PLZ row.
            anfuegen(l.orte, v,
                QStringLiteral("SELECT DISTINCT Ort FROM PLZ WHERE Ort IS NOT NULL "
                               "ORDER BY Ort"));
        });
}

Auswahlliste PLZAnzeigen(const data::Datenquelle& quelle, const QString& anwender)
{
    return protokolliertGelesen(quelle, anwender, QStringLiteral("Fehler beim Ermitteln der Postleitzahlen."),
        QStringLiteral("modFunktionen.PLZAnzeigen"), einfacheListe(false),
        QStringLiteral("SELECT DISTINCT plz FROM PLZ ORDER BY plz"));
}

Auswahlliste LastschriftArtenAnzeigen()
{
    // Fixed list with no database and no logging; auto-complete is switched off again after
    // spaltenListe turned it on, and auswahl 0 selects CORE.
    Auswahlliste l = spaltenListe({{QStringLiteral("ID"), 500}, {QStringLiteral("key"), 1200}}, 1, 2, false);
    l.autoVervollstaendigen = false;
    l.zeilen = {QStringLiteral("CORE\tBasis-Lastschrift"), QStringLiteral("COR1\tBasis-Lastschrift"),
        QStringLiteral("B2B\tFirmen-Lastschrift")};
    l.auswahl = 0;
    return l;
}

Auswahlliste SequenzTypenAnzeigen()
{
    // Same setup as the direct-debit kinds; auswahl 0 selects FRST, the first-collection type.
    Auswahlliste l = spaltenListe({{QStringLiteral("ID"), 500}, {QStringLiteral("key"), 1200}}, 1, 2, false);
    l.autoVervollstaendigen = false;
    l.zeilen = {QStringLiteral("FRST\tErst-Lastschrift"), QStringLiteral("RCUR\tFolge-Lastschrift"),
        QStringLiteral("OOFF\tEinmal-Lastschrift"), QStringLiteral("FNAL\tletztmalige Lastschrift")};
    l.auswahl = 0;
    return l;
}

} // namespace korvella::core
