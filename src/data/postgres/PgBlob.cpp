/*
 * Moves binary column values to and from the server in pieces. blobSchreiben first sets the target
 * value to empty, failing when the key matches no row. It returns a writer that inserts each piece
 * as a numbered row of a session-local temporary table and, in abschliessen, assigns their ordered
 * concatenation in one UPDATE. blobLesen reads the stored length and returns a reader that fetches
 * byte ranges with substring. Writer and reader hold a reference to the connection, which must
 * outlive them.
 */
#include "PgBlob.h"

#include "../DbFehler.h"
#include "PgSql.h"

namespace korvella::data::pg {
namespace {

const QString Teiltabelle = QStringLiteral("korvella_blobteile");

[[noreturn]] void nichtVorhanden(const QString& tabelle, const QString& vorgang)
{
    throw DbFehler(
        fehlernr::KeinAktuellerDatensatz, QStringLiteral("Datensatz nicht mehr vorhanden"), vorgang, tabelle);
}

class PgBlobSchreiber : public BlobSchreibziel {
public:
    // The three statements make sure the piece table exists and uses uncompressed out-of-line
    // storage. They also empty it of pieces left by an earlier write in the same session.
    PgBlobSchreiber(BackendVerbindung& v, QString zuweisung, Wert schluessel, QString tabelle, qint64 groesse)
        : m_v(v)
        , m_zuweisung(std::move(zuweisung))
        , m_schluessel(std::move(schluessel))
        , m_tabelle(std::move(tabelle))
        , m_groesse(groesse)
    {
        // The session's own table: other connections never see it, a pooled one reuses it.
        m_v.ausfuehren(
            QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (nr INTEGER PRIMARY KEY, teil BYTEA)").arg(Teiltabelle),
            {});
        m_v.ausfuehren(QStringLiteral("ALTER TABLE %1 ALTER COLUMN teil SET STORAGE EXTERNAL").arg(Teiltabelle), {});
        m_v.ausfuehren(QStringLiteral("TRUNCATE %1").arg(Teiltabelle), {});
    }

    // An empty piece adds no row. The check compares the piece with the bytes still announced:
    // with groesse 100 and 60 written, a 50-byte piece throws.
    void schreiben(QByteArrayView teil) override
    {
        if (teil.isEmpty())
            return;
        if (teil.size() > m_groesse - m_position)
            throw DbFehler(fehlernr::Allgemein, QStringLiteral("Mehr Daten als angekündigt."),
                QStringLiteral("Binärwert schreiben"), m_tabelle);
        // Pieces are numbered from 0 in sending order; the primary key on nr lets string_agg join
        // them in that order.
        m_v.ausfuehren(QStringLiteral("INSERT INTO %1 (nr, teil) VALUES (?, ?)").arg(Teiltabelle),
            {{QString(), Wert(m_teile)}, {QString(), Wert(teil.toByteArray())}});
        ++m_teile;
        m_position += teil.size();
    }

    // Requires exactly the announced byte count before anything is joined.
    void abschliessen() override
    {
        if (m_position != m_groesse)
            throw DbFehler(fehlernr::Allgemein, QStringLiteral("Weniger Daten als angekündigt."),
                QStringLiteral("Binärwert schreiben"), m_tabelle);
        const qint64 n = m_v.ausfuehren(m_zuweisung, {{QString(), m_schluessel}});
        // The table is emptied before the row check, so a write whose row vanished leaves no
        // pieces behind.
        m_v.ausfuehren(QStringLiteral("TRUNCATE %1").arg(Teiltabelle), {});
        if (n == 0)
            nichtVorhanden(m_tabelle, QStringLiteral("Binärwert schreiben"));
    }

private:
    BackendVerbindung& m_v;
    QString m_zuweisung;
    Wert m_schluessel;
    QString m_tabelle;
    qint64 m_groesse;
    qint64 m_position = 0;
    qint64 m_teile = 0;
};

class PgBlobLeser : public BlobLesequelle {
public:
    PgBlobLeser(BackendVerbindung& v, QString abfrage, Wert schluessel, QString tabelle, qint64 groesse)
        : m_v(v)
        , m_abfrage(std::move(abfrage))
        , m_schluessel(std::move(schluessel))
        , m_tabelle(std::move(tabelle))
        , m_groesse(groesse)
    {
    }

    qint64 groesse() const override { return m_groesse; }

    // Positions are zero-based here and one-based in substring, hence ab + 1. A range past the end
    // returns fewer bytes: groesse 10, ab 8, anzahl 5 reads substring from 9 for 5, which is 2
    // bytes.
    QByteArray lesen(qint64 ab, qint64 anzahl) override
    {
        if (ab < 0 || anzahl <= 0 || ab >= m_groesse)
            return {};
        const Ergebnis e = m_v.abfragen(
            m_abfrage, {{QString(), Wert(ab + 1)}, {QString(), Wert(anzahl)}, {QString(), m_schluessel}});
        // The row was deleted or re-keyed after blobLesen measured it.
        if (e.zeilen.empty())
            nichtVorhanden(m_tabelle, QStringLiteral("Binärwert lesen"));
        return e.zeilen.front()[0].alsBytes();
    }

private:
    BackendVerbindung& m_v;
    QString m_abfrage;
    Wert m_schluessel;
    QString m_tabelle;
    qint64 m_groesse;
};

} // namespace

std::unique_ptr<BlobSchreibziel> blobSchreiben(BackendVerbindung& v, const QString& tabelle, const QString& spalte,
    const QString& schluesselSpalte, const Wert& schluessel, qint64 groesse)
{
    const QString t = bezeichner(tabelle), s = bezeichner(spalte), k = bezeichner(schluesselSpalte);
    // The row must be there before any piece is sent; the value is empty until the end.
    if (v.ausfuehren(
            QStringLiteral("UPDATE %1 SET %2 = ''::bytea WHERE %3 = ?").arg(t, s, k), {{QString(), schluessel}})
        == 0)
        nichtVorhanden(tabelle, QStringLiteral("Binärwert schreiben"));
    // With no pieces (groesse 0), string_agg yields NULL, and COALESCE turns that into an empty
    // value instead.
    const QString zuweisung
        = QStringLiteral("UPDATE %1 SET %2 = COALESCE((SELECT string_agg(teil, ''::bytea ORDER BY nr) FROM %4), "
                         "''::bytea) WHERE %3 = ?")
              .arg(t, s, k, Teiltabelle);
    return std::make_unique<PgBlobSchreiber>(v, zuweisung, schluessel, tabelle, groesse);
}

std::unique_ptr<BlobLesequelle> blobLesen(BackendVerbindung& v, const QString& tabelle, const QString& spalte,
    const QString& schluesselSpalte, const Wert& schluessel)
{
    const QString t = bezeichner(tabelle), s = bezeichner(spalte), k = bezeichner(schluesselSpalte);
    // A NULL column has no octet_length; COALESCE reports it as size 0.
    const Ergebnis e
        = v.abfragen(QStringLiteral("SELECT COALESCE(octet_length(%2), 0) FROM %1 WHERE %3 = ?").arg(t, s, k),
            {{QString(), schluessel}});
    if (e.zeilen.empty())
        nichtVorhanden(tabelle, QStringLiteral("Binärwert lesen"));
    const QString abfrage
        = QStringLiteral("SELECT substring(%2 from ?::integer for ?::integer) FROM %1 WHERE %3 = ?").arg(t, s, k);
    return std::make_unique<PgBlobLeser>(v, abfrage, schluessel, tabelle, e.zeilen.front()[0].alsGanzzahl());
}

} // namespace korvella::data::pg
