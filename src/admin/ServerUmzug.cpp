#include "ServerUmzug.h"

#include "data/DbFehler.h"

namespace korvella::admin {

void SequenzenNachziehen(data::Verbindung& v)
{
    // Keys written with explicit values (seed rows, copied tables) do not advance a column's
    // sequence; the next generated key must still be free.
    const data::Ergebnis e = v.Abfragen(QStringLiteral(
        "SELECT t.relname, a.attname, pg_get_serial_sequence(quote_ident(t.relname), a.attname) "
        "FROM pg_class t JOIN pg_namespace n ON n.oid = t.relnamespace "
        "JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "WHERE n.nspname = current_schema() AND t.relkind = 'r' "
        "AND pg_get_serial_sequence(quote_ident(t.relname), a.attname) IS NOT NULL"));
    for (const auto& z : e.zeilen) {
        const QString tabelle = v.TabellenName(z[0].alsText());
        const QString spalte = v.SpaltenName(tabelle, z[1].alsText());
        const data::Ergebnis max = v.Abfragen(QStringLiteral("SELECT max(%1) FROM %2").arg(spalte, tabelle));
        const qint64 hoechster = max.zeilen.front()[0].istNull() ? 0 : max.zeilen.front()[0].alsGanzzahl();
        // setval(seq, n, false) makes n the next value; an empty table starts at 1 again.
        v.Abfragen(QStringLiteral("SELECT setval(:seq, :naechster, false)"),
                   {{QStringLiteral("seq"), z[2].alsText()}, {QStringLiteral("naechster"), hoechster + 1}});
    }
}

} // namespace korvella::admin
