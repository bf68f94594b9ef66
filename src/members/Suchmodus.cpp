/*
 * Carries out Enter in the search fields of the member list. Each search becomes one SQL condition
 * placed around the list's stored query qryprmMitgliederstammAnzeigen, which still receives the
 * list filter as its own parameters, and the matching MitgliederID is returned. ImSuchfeldSuchen
 * picks the condition for the field, enthaelt builds a case-insensitive contains test from
 * EnthaeltMuster, and ersterTreffer runs the combined statement.
 */
#include "Suchmodus.h"

#include "Mitgliedsregeln.h"

#include "data/Verbindung.h"

namespace korvella::members {
namespace {

// The list's own query narrowed by one condition on its columns; its order decides which row
// is first. Only program text goes into the SQL, every value is bound.
qint32 ersterTreffer(
    const data::Datenquelle& quelle, const Listenfilter& filter, const QString& bedingung, const data::Parameter& werte)
{
    data::Verbindung v(quelle);
    // Trailing semicolons are removed because the query text is placed inside a subquery, where a
    // statement terminator would break the SQL.
    QString liste = v.AbfrageText(QStringLiteral("qryprmMitgliederstammAnzeigen")).trimmed();
    while (liste.endsWith(u';'))
        liste.chop(1);
    const Statusbereich b = StatusbereichVon(filter.status);
    // An empty personalID and a mitgliederID of 0 or less become "*", and prmRG is always "*". The
    // status range comes from StatusbereichVon(filter.status).
    data::Parameter p{{QStringLiteral("prmFirmenID"), filter.firmenID},
        {QStringLiteral("prmPersonalID"),
            filter.personalID.isEmpty() ? data::Wert("*") : data::Wert(filter.personalID)},
        {QStringLiteral("prmMitgliederID"),
            filter.mitgliederID > 0 ? data::Wert(filter.mitgliederID) : data::Wert("*")},
        {QStringLiteral("prmRG"), QStringLiteral("*")}, {QStringLiteral("prmVAVon"), b.von},
        {QStringLiteral("prmVABis"), b.bis}};
    // The condition's own values are added after the list parameters, so both sets are bound in
    // one statement.
    p.insert(p.end(), werte.begin(), werte.end());
    // The line break ends a comment on the query's last line.
    const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT Q.MitgliederID FROM (") + liste
            + QStringLiteral("\n) Q WHERE ") + bedingung + QStringLiteral(" ORDER BY Q.MitgliederID LIMIT 1"),
        p);
    // Zero is the not-found value: both an empty result and a Null id give 0.
    if (e.zeilen.empty() || e.zeilen.front().front().istNull())
        return 0;
    return static_cast<qint32>(e.zeilen.front().front().alsGanzzahl());
}

qint32 enthaelt(const data::Datenquelle& quelle, const Listenfilter& filter, const char* spalte, const QString& text)
{
    // lower() on both sides: the embedded engine's LIKE ignores the case of ASCII letters only.
    return ersterTreffer(quelle, filter,
        QStringLiteral("lower(Q.%1) LIKE lower(:prmMuster) ESCAPE '!'").arg(QString::fromLatin1(spalte)),
        {{QStringLiteral("prmMuster"), EnthaeltMuster(text)}});
}

} // namespace

QString EnthaeltMuster(const QString& text)
{
    QString m;
    m.reserve(text.size() + 8);
    m += u'%';
    // '!', '%' and '_' are each preceded by '!' so they match literally. "5%_a" becomes
    // "%5!%!_a%".
    for (QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_')
            m += u'!';
        m += c;
    }
    m += u'%';
    return m;
}

Suchergebnis ImSuchfeldSuchen(
    const data::Datenquelle& quelle, const Listenfilter& filter, Suchfeld feld, const Suchwerte& werte)
{
    Suchergebnis r;
    switch (feld) {
    case Suchfeld::Nummer:
        // Only the number is trimmed before the empty check. A text that MitgliedsnummerLesen
        // rejects still counts as a search with no hit, so the not-found message appears.
        if (werte.nummer.trimmed().isEmpty())
            return r;
        if (const std::optional<qint32> n = MitgliedsnummerLesen(werte.nummer))
            r.mitgliederID = ersterTreffer(
                quelle, filter, QStringLiteral("Q.MitgliederID = :prmNummer"), {{QStringLiteral("prmNummer"), *n}});
        break;
    case Suchfeld::Name:
        if (werte.name.isEmpty())
            return r;
        r.mitgliederID = enthaelt(quelle, filter, "Name", werte.name);
        break;
    case Suchfeld::Vorname:
        if (werte.vorname.isEmpty())
            return r;
        // When both name and first name are filled, the search tests only the name column and
        // ignores the first name.
        r.mitgliederID = werte.name.isEmpty() ? enthaelt(quelle, filter, "Vorname", werte.vorname)
                                              : enthaelt(quelle, filter, "Name", werte.name);
        break;
    case Suchfeld::Strasse:
        if (werte.strasse.isEmpty())
            return r;
        r.mitgliederID = enthaelt(quelle, filter, "Strasse", werte.strasse);
        break;
    }
    // gesucht is set on every path that reaches here, even without a hit; only an empty field
    // returns earlier with gesucht false.
    r.gesucht = true;
    if (r.mitgliederID == 0)
        r.meldung = Information(DatensatzNichtGefunden);
    return r;
}

} // namespace korvella::members
