#include "ServerWartung.h"

#include "data/DbFehler.h"

namespace korvella::admin {
namespace {

data::Verbindung wartung(const ServerAdresse& adresse, const QString& kennwort)
{
    return data::Verbindung(
        data::Datenquelle::server(adresse.wartungsUrl(), kennwort), data::Verbindung::Modus::Anlegen);
}

} // namespace

bool ServerDatenbankErzeugen(const ServerAdresse& adresse, const QString& kennwort)
{
    data::Verbindung w = wartung(adresse, kennwort);
    const QString name = adresse.datenbank();
    if (!w.Abfragen(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :name"), {{QStringLiteral("name"), name}})
             .zeilen.empty())
        return false;
    // The name passed ServerAdresse's check, so quoting it is all it needs. Byte-order sorting
    // as on the embedded engine; letter case (lower/upper/ILIKE) from the ICU root locale, so
    // that umlauts fold whatever locale the server itself runs in. A server built without ICU
    // gets the plain C locale.
    try {
        w.Ausfuehren(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu "
                                    "ICU_LOCALE 'und' LC_COLLATE 'C' LC_CTYPE 'C'")
                         .arg(name));
    } catch (const data::DbFehler& f) {
        if (f.nummer() != data::fehlernr::Allgemein)
            throw;
        w.Ausfuehren(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                    "LC_CTYPE 'C'")
                         .arg(name));
    }
    return true;
}

void ServerDatenbankKopieren(const ServerAdresse& vorlage, const ServerAdresse& ziel, const QString& kennwort)
{
    data::Verbindung::PoolLeeren();
    data::Verbindung w = wartung(ziel, kennwort);
    // Both names passed ServerAdresse's check, so quoting them is all they need.
    w.Ausfuehren(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\"").arg(ziel.datenbank(), vorlage.datenbank()));
}

void ServerDatenbankLoeschen(const ServerAdresse& adresse, const QString& kennwort)
{
    // Pooled connections of this process would keep the database in use.
    data::Verbindung::PoolLeeren();
    {
        data::Verbindung w = wartung(adresse, kennwort);
        w.Ausfuehren(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(adresse.datenbank()));
    }
    data::Verbindung::PoolLeeren();
}

QString ServerBezeichner(const QString& name)
{
    QString r = name;
    for (QChar& c : r)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return u'"' + r.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

void SequenzenNachziehen(data::Verbindung& v)
{
    // Keys written with explicit values (seed rows, copied tables) do not advance a column's
    // sequence; the next generated key must still be free.
    const data::Ergebnis e = v.Abfragen(
        QStringLiteral("SELECT t.relname, a.attname, pg_get_serial_sequence(quote_ident(t.relname), a.attname) "
                       "FROM pg_class t JOIN pg_namespace n ON n.oid = t.relnamespace "
                       "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum > 0 AND NOT a.attisdropped "
                       "WHERE n.nspname = current_schema() AND t.relkind = 'r' "
                       "AND pg_get_serial_sequence(quote_ident(t.relname), a.attname) IS NOT NULL"));
    for (const auto& z : e.zeilen) {
        const QString tabelle = v.TabellenName(z[0].alsText());
        const QString spalte = v.SpaltenName(tabelle, z[1].alsText());
        const data::Ergebnis max = v.Abfragen(
            QStringLiteral("SELECT max(%1) FROM %2").arg(ServerBezeichner(spalte), ServerBezeichner(tabelle)));
        const qint64 hoechster = max.zeilen.front()[0].istNull() ? 0 : max.zeilen.front()[0].alsGanzzahl();
        // setval(seq, n, false) makes n the next value; an empty table starts at 1 again.
        v.Abfragen(QStringLiteral("SELECT setval(:seq, :naechster, false)"),
            {{QStringLiteral("seq"), z[2].alsText()}, {QStringLiteral("naechster"), hoechster + 1}});
    }
}

} // namespace korvella::admin
