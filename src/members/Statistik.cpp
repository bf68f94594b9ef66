/*
 * Builds, runs and formats the member statistics lists. StatistikParameter turns the window's
 * choices into the bound parameters of the stored query that StatistikAbfrage names.
 * StatistikLesen runs that query and maps its columns by name into StatistikZeile values, and
 * StatistikTexte turns one row into its display strings. MitgliederLoeschen removes member rows
 * inside a single transaction on its own connection.
 */
#include "Statistik.h"

#include "core/Texte.h"
#include "data/Verbindung.h"
#include "platform/Zahlenformat.h"

#include <stdexcept>

namespace korvella::members {
namespace {

// Whitespace-only text counts as empty and gives the open end. Any other text must parse with the
// dd.MM.yyyy format, or invalid_argument is thrown with the trimmed text in its message.
QDate datumOderOffen(const QString& text, const QDate& offen)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return offen;
    const QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        throw std::invalid_argument(QStringLiteral("Kein gültiges Datum: %1").arg(t).toStdString());
    return d;
}

QString text(const data::Wert& w)
{
    // A Null value shows as empty text instead of whatever alsText would make of it.
    return w.istNull() ? QString() : w.alsText();
}

QString datumText(const data::Wert& w)
{
    return w.istNull() ? QString() : w.alsDatum().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

QStringList StatistikTexte(const StatistikZeile& z)
{
    // A Null amount stays empty instead of showing 0.00. Any other amount gets two decimals and a
    // trailing euro sign.
    return {QString::number(z.nummer), datumText(z.erfasst), datumText(z.datum), z.einzugszeitraum, z.anrede, z.name,
        z.vorname, z.plz, z.ort,
        z.betrag.istNull()
            ? QString()
            : platform::ZahlFormatieren(z.betrag.alsZahl(), QStringLiteral("0.00")) + QStringLiteral(" €"),
        core::VerarbeitungsstatusText(z.status)};
}

QString StatistikAbfrage(StatistikListe liste)
{
    return liste == StatistikListe::Gesamt ? QStringLiteral("qryprmMitgliederStatistik")
                                           : QStringLiteral("qryprmMitgliederStatistikStorno");
}

data::Parameter StatistikParameter(const StatistikAuswahl& a, StatistikListe liste)
{
    // Only a truly empty text becomes "*"; a text made only of spaces is passed on unchanged.
    const auto alleOder = [](const QString& t) { return t.isEmpty() ? QStringLiteral("*") : t; };
    // Gesamt covers status 10 to 149. Storniert uses 150 to 150 and Gekuendigt 200 to 200, because
    // statusBis repeats statusVon for both of them.
    const int statusVon = liste == StatistikListe::Gesamt ? 10 : liste == StatistikListe::Storniert ? 150 : 200;
    const int statusBis = liste == StatistikListe::Gesamt ? 149 : statusVon;
    data::Parameter p;
    p.reserve(9);
    const auto setzen
        = [&p](const char* name, data::Wert wert) { p.emplace_back(QString::fromLatin1(name), std::move(wert)); };
    setzen("prmFirmenID", data::Wert(a.firmenID));
    setzen("prmPersonalID", data::Wert(alleOder(a.personalID)));
    setzen("prmJahr", data::Wert(alleOder(a.jahr)));
    setzen("prmMonat", data::Wert(alleOder(a.monat)));
    setzen("prmAuftragVon", data::Wert(datumOderOffen(a.von, OffenVon)));
    setzen("prmAuftragBis", data::Wert(datumOderOffen(a.bis, OffenBis)));
    setzen("prmStatusVon", data::Wert(statusVon));
    setzen("prmStatusBis", data::Wert(statusBis));
    // Only qryprmMitgliederStatistik takes prmIntervall, so the cancellation query gets eight
    // parameters and the first list gets nine.
    if (liste == StatistikListe::Gesamt)
        setzen("prmIntervall", data::Wert(QStringLiteral("*")));
    return p;
}

std::vector<StatistikZeile> StatistikLesen(
    const data::Datenquelle& quelle, const StatistikAuswahl& auswahl, StatistikListe liste)
{
    const data::Parameter p = StatistikParameter(auswahl, liste);
    data::Verbindung v(quelle);
    const data::Ergebnis e = v.AbfrageLesen(StatistikAbfrage(liste), p);
    // Unlike the commission lookup, a column missing from the result throws runtime_error naming
    // the column, so no list is shown with silently empty fields.
    const auto spalte = [&e](const char* name) {
        for (qsizetype i = 0; i < e.spalten.size(); ++i)
            if (e.spalten[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return static_cast<size_t>(i);
        throw std::runtime_error(std::string("Spalte fehlt: ") + name);
    };
    // The third column depends on the list: the due date on the first tab, the exit date for
    // cancelled and terminated members.
    const size_t nr = spalte("AuftragsNr"), erfasst = spalte("AuftragsDatum"),
                 datum = spalte(liste == StatistikListe::Gesamt ? "Einzugsdatum" : "Austrittsdatum"),
                 zeitraum = spalte("Einzugsbezeichnung"), anrede = spalte("Anrede"), name = spalte("Name"),
                 vorname = spalte("Vorname"), plz = spalte("plz"), ort = spalte("Ort"),
                 betrag = spalte("Mitgliedsbetrag"), status = spalte("Verarbeitungsstatus");
    std::vector<StatistikZeile> zeilen;
    zeilen.reserve(e.zeilen.size());
    for (const auto& z : e.zeilen)
        zeilen.push_back({z[nr].alsGanzzahl(), z[erfasst], z[datum], text(z[zeitraum]), text(z[anrede]), text(z[name]),
            text(z[vorname]), text(z[plz]), text(z[ort]), z[betrag], static_cast<int>(z[status].alsGanzzahl())});
    return zeilen;
}

int MitgliederLoeschen(const data::Datenquelle& quelle, const QList<qint64>& nummern)
{
    data::Verbindung v(quelle);
    data::Transaktion t(v, true);
    int geloescht = 0;
    for (const qint64 nummer : nummern)
        geloescht += static_cast<int>(v.Ausfuehren(
            QStringLiteral("DELETE FROM Mitgliederstamm WHERE MitgliederID = :m"), {{QStringLiteral("m"), nummer}}));
    // Commit is reached only after every DELETE has run; an exception from any of them skips it.
    t.Commit();
    return geloescht;
}

} // namespace korvella::members
