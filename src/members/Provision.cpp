/*
 * Computes what the commission window shows: the default month range, the pick list of staff who
 * earn commission, the rows of the stored query qryprmMitgliederStatistikAktive and the caption
 * for the rate. Each function that touches the database opens its own data::Verbindung from the
 * Datenquelle it is given, so nothing is kept between calls. ProvisionBerechnen finds the result
 * columns by name, sums each row's yearly amount and applies the first row's rate once to that
 * sum.
 */
#include "Provision.h"

#include "core/Datenhilfen.h"
#include "core/Logbuch.h"

#include "data/Verbindung.h"

#include <QLocale>

namespace korvella::members {

Zeitraum ProvisionsZeitraum(const QDate& heute)
{
    // The range starts on day 1 of heute's month. addMonths(1) moves December into January of the
    // next year, so a day in December gives 1 December up to 1 January.
    const QDate von(heute.year(), heute.month(), 1);
    return {von, von.addMonths(1)};
}

core::Auswahlliste ProvisionsPersonalAnzeigen(const data::Datenquelle& quelle, const QString& anwender, qint32 firmenID)
{
    core::Auswahlliste l;
    l.spalten = {{QStringLiteral("ID"), 550}, {QStringLiteral("Name"), 1500}};
    l.gebundeneSpalte = 1;
    l.anzeigeSpalte = 2;
    l.auswahl = 0;
    // The "*" row is added before the query runs, so it stays in the list even when the query
    // fails and ProtokolliertFuellen hands back the partly filled list.
    return core::ProtokolliertFuellen(quelle, anwender, QStringLiteral("Fehler beim anzeigen der PersonalID"),
        QStringLiteral("modFunktion.PersonalNamenAnzeigen"), std::move(l), [&](core::Auswahlliste& liste) {
            liste.zeilen << AllePersonal + u'\t' + AlleAnzeigen;
            data::Verbindung v(quelle);
            const data::Ergebnis e = v.Abfragen(
                QStringLiteral("SELECT FirmenID, PersonalID, Name, Vorname FROM PersonalstammExtern "
                               "WHERE FirmenID = :firma AND SperreJN = 0 AND ProvSatz <> 0 ORDER BY PersonalID"),
                {{QStringLiteral("firma"), firmenID}});
            // Each row becomes "PersonalID<tab>Name Vorname". With an empty first name only the
            // name follows, so no space is left at the end: (12, "X", "") gives "12\tX".
            for (const auto& z : e.zeilen) {
                const QString name = core::ListenText(z[2]);
                const QString vorname = core::ListenText(z[3]);
                liste.zeilen << core::ListenText(z[1]) + u'\t' + (vorname.isEmpty() ? name : name + u' ' + vorname);
            }
        });
}

Provisionsergebnis ProvisionBerechnen(
    const data::Datenquelle& quelle, qint32 firmenID, const QString& personalID, const QDate& von, const QDate& bis)
{
    data::Verbindung v(quelle);
    // personalID is trimmed first, so a blank or whitespace-only choice is sent as "*". The
    // trimmed value is used in both cases, so surrounding spaces never reach the query.
    const data::Ergebnis e = v.AbfrageLesen(QStringLiteral("qryprmMitgliederStatistikAktive"),
        {{QStringLiteral("prmFirmenID"), firmenID},
            {QStringLiteral("prmPersonalID"), personalID.trimmed().isEmpty() ? AllePersonal : personalID.trimmed()},
            {QStringLiteral("prmDatumVon"), von.isValid() ? von : ProvisionOffenVon},
            {QStringLiteral("prmDatumBis"), bis.isValid() ? bis : ProvisionOffenBis}});
    // Looks up a column by its exact name first, then by a case-insensitive match, and gives -1
    // when the result has no such column. The text and wert helpers below turn -1 into empty text
    // or a Null Wert, so a missing column gives empty fields rather than an error.
    const auto spalte = [&e](const char* name) {
        const int i = static_cast<int>(e.spalten.indexOf(QString::fromLatin1(name), 0));
        if (i >= 0)
            return i;
        for (int j = 0; j < e.spalten.size(); ++j)
            if (e.spalten[j].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return j;
        return -1;
    };
    const int id = spalte("MitgliederID");
    const int datum = spalte("AuftragsDatum");
    const int anrede = spalte("Anrede");
    const int name = spalte("Name");
    const int vorname = spalte("Vorname");
    const int plz = spalte("plz");
    const int ort = spalte("Ort");
    const int betrag = spalte("Betrag");
    const int satz = spalte("ProvSatz");

    Provisionsergebnis r;
    // Without rows, satz stays 0 and both amounts stay at their defaults.
    if (e.zeilen.empty())
        return r;
    const auto text = [](const std::vector<data::Wert>& z, int i) {
        return i < 0 ? QString() : core::ListenText(z[static_cast<size_t>(i)]);
    };
    const auto wert
        = [](const std::vector<data::Wert>& z, int i) { return i < 0 ? data::Wert() : z[static_cast<size_t>(i)]; };
    // Only the first row supplies the rate. With "*" selected, rows of other staff members with
    // other rates do not change it.
    const data::Wert ersterSatz = wert(e.zeilen.front(), satz);
    r.satz = ersterSatz.istNull() ? 0.0 : ersterSatz.alsZahl();
    for (const auto& z : e.zeilen) {
        Provisionszeile p;
        p.mitgliederID = wert(z, id).alsGanzzahl();
        const data::Wert d = wert(z, datum);
        p.auftragsDatum = d.istNull() ? QDate() : d.alsDatum();
        p.anrede = text(z, anrede);
        p.name = text(z, name);
        p.vorname = text(z, vorname);
        p.plz = text(z, plz);
        p.ort = text(z, ort);
        p.betrag = core::Betrag::ausWert(wert(z, betrag));
        // The total is built from the Betrag values of all rows, including rows whose amount is
        // Null.
        r.gesamt += p.betrag;
        r.zeilen << p;
    }
    // The commission is computed once from the summed total, not row by row and then added up.
    r.provision = r.gesamt.anteil(r.satz);
    return r;
}

QString ProvisionsBeschriftung(double satz)
{
    // 'g' with 15 significant digits drops trailing zeros, and the German locale writes a decimal
    // comma, so 8.5 shows as "8,5" and 10 as "10".
    return QStringLiteral("Provision-Gesamt ( %1% ):").arg(QLocale(QLocale::German).toString(satz, 'g', 15));
}

} // namespace korvella::members
