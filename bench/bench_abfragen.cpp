// Times the member and invoice lists on a large example (default 100 000 members): each stored
// query through the adapter (as a record set, as the windows read it, and as a full result,
// once only fetched and once with every value of every row read as the program's callers do)
// against the floor, the raw engine API on the same file with the adapter's settings: the same
// page cache, the key derived before timing, the same SQL text with the values bound, every
// column of every row read. The full result read value by value is also set against a second
// floor that makes each text a QString, the part of that reading any Qt program pays. One
// warm-up pass, then rounds that alternate which side goes first; min / median / max per side.
// Prints the query plans so that the filters served by indexes can be seen.
//
//   bench_abfragen [Mitglieder] [Runden]     (KORVELLA_BENCH_BEHALTEN=1 keeps the data root)

#include "Messreihe.h"
#include "core/Ortszeit.h"

#include "admin/Datenbestand.h"
#include "data/Recordset.h"
#include "data/Verbindung.h"
#include "data/sqlcipher/SqlCipherBackend.h"
#include "demo/DemoDaten.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace korvella;

namespace {

struct Fall {
    QString titel;
    QString abfrage;
    data::Parameter parameter;
};

void ausgeben(const QString& text)
{
    std::puts(text.toUtf8().constData());
    std::fflush(stdout);
}

// The floor: the engine's own API on one connection opened like the adapter's.
class Roh {
public:
    Roh(const QString& datei, const QString& kennwort)
    {
        sqlite3_open_v2(datei.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        const QByteArray k = kennwort.toUtf8();
        sqlite3_key(m_db, k.constData(), static_cast<int>(k.size()));
        // The file's page size; derives the key.
        if (const int rc = data::sqlCipherAufschliessen(m_db, datei); rc != SQLITE_OK)
            ausgeben(QStringLiteral("  Roh-API, Öffnen: %1 (%2)").arg(QString::fromUtf8(sqlite3_errmsg(m_db))).arg(rc));
        sqlite3_exec(m_db, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    }
    ~Roh()
    {
        sqlite3_finalize(m_st);
        sqlite3_close_v2(m_db);
    }

    void vorbereiten(const QString& sql)
    {
        sqlite3_finalize(m_st);
        m_st = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, text.constData(), static_cast<int>(text.size()), &m_st, nullptr) != SQLITE_OK)
            ausgeben(QStringLiteral("  Roh-API: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
    }

    // Binds by name as the adapter does, steps through every row and reads each column; with
    // `qtTexte` each text also becomes a QString, as any Qt program must do to use it.
    size_t lesen(const data::Parameter& parameter, bool qtTexte = false)
    {
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
        for (int i = 1; i <= sqlite3_bind_parameter_count(m_st); ++i) {
            const QLatin1String name(sqlite3_bind_parameter_name(m_st, i) + 1);
            for (const auto& [n, w] : parameter) {
                if (n.compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                if (w.typ() == data::Wert::Typ::Ganzzahl || w.typ() == data::Wert::Typ::Bool) {
                    sqlite3_bind_int64(m_st, i, w.alsGanzzahl());
                } else {
                    const QByteArray t = w.alsText().toUtf8();
                    sqlite3_bind_text(m_st, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                }
            }
        }
        size_t zeilen = 0;
        m_summe = 0;
        const int n = sqlite3_column_count(m_st);
        while (sqlite3_step(m_st) == SQLITE_ROW) {
            ++zeilen;
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(m_st, i)) {
                case SQLITE_INTEGER:
                    m_summe += sqlite3_column_int64(m_st, i);
                    break;
                case SQLITE_FLOAT:
                    m_summe += static_cast<qint64>(sqlite3_column_double(m_st, i));
                    break;
                case SQLITE_NULL:
                    break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_st, i));
                    const int laenge = sqlite3_column_bytes(m_st, i);
                    m_summe += qtTexte ? QString::fromUtf8(text, laenge).size() : laenge;
                    break;
                }
                }
            }
        }
        return zeilen;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
    qint64 m_summe = 0;
};

// Every value of a full result read once: a result builds its values when they are read, so
// fetching alone would leave that work out.
size_t allesLesen(const data::Ergebnis& e)
{
    qint64 summe = 0;
    for (const auto& z : e.zeilen)
        for (const data::Wert& w : z)
            summe += w.istNull() ? 0 : static_cast<qint64>(w.typ()) + 1;
    static volatile qint64 senke = 0;
    senke = senke + summe;
    return e.zeilen.size();
}

double messen(const std::function<size_t()>& lauf, size_t& zeilen)
{
    QElapsedTimer uhr;
    uhr.start();
    zeilen = lauf();
    return static_cast<double>(uhr.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    core::OrtszeitEinmalLesen(); // as the program does at its start
    QCoreApplication app(argc, argv);
    const int mitglieder = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int laeufe = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 7;

    QTemporaryDir temp;
    // KORVELLA_BENCH_BEHALTEN keeps the data root for looking at it afterwards.
    temp.setAutoRemove(qEnvironmentVariableIsEmpty("KORVELLA_BENCH_BEHALTEN"));
    const core::Programmordner ordner(temp.filePath(QStringLiteral("daten")));
    admin::InitOptionen optionen;
    optionen.demo = true;
    optionen.beispieldaten = demo::DemoDatenAnlegen;
    optionen.mitglieder = mitglieder;
    QElapsedTimer uhr;
    uhr.start();
    admin::DatenbestandAnlegen(ordner, optionen);
    ausgeben(QStringLiteral("Beispieldaten mit %1 Mitgliedern angelegt in %2 s")
                 .arg(mitglieder)
                 .arg(static_cast<double>(uhr.elapsed()) / 1000, 0, 'f', 1));
    if (!temp.autoRemove())
        ausgeben(QStringLiteral("Datenbank: %1").arg(ordner.datenbankPfad()));

    const core::Installationseinstellungen einstellungen(ordner);
    data::Verbindung v(einstellungen.datenquelle());
    const QDate heute = QDate::currentDate();
    const QString jahr = QString::number(heute.year());
    const QString monat = QString::number(heute.month());
    const QList<Fall> faelle = {
        {QStringLiteral("Fällige Mitglieder eines Monats und Intervalls"),
            QStringLiteral("qryprmMitgliederStatistik_AP"),
            {{"prmFirmenID", 1}, {"prmStatusVon", 10}, {"prmStatusBis", 30}, {"prmJahr", jahr}, {"prmMonat", monat},
                {"prmAbbuchungJN", false}, {"prmIntervall", QStringLiteral("1")}}},
        {QStringLiteral("Fällige Mitglieder, alle Zeiträume"), QStringLiteral("qryprmMitgliederStatistik_AP"),
            {{"prmFirmenID", 1}, {"prmStatusVon", 10}, {"prmStatusBis", 30}, {"prmJahr", QStringLiteral("*")},
                {"prmMonat", QStringLiteral("*")}, {"prmAbbuchungJN", false}, {"prmIntervall", QStringLiteral("*")}}},
        {QStringLiteral("Mitgliederliste, aktive eines Verbands"), QStringLiteral("qryprmMitgliederstammAnzeigen"),
            {{"prmFirmenID", 1}, {"prmPersonalID", QStringLiteral("*")}, {"prmMitgliederID", QStringLiteral("*")},
                {"prmRG", QStringLiteral("*")}, {"prmVAVon", 10}, {"prmVABis", 30}}},
        {QStringLiteral("Mitgliederliste, ein Mitglied"), QStringLiteral("qryprmMitgliederstammAnzeigen"),
            {{"prmFirmenID", 1}, {"prmPersonalID", QStringLiteral("*")}, {"prmMitgliederID", 50001},
                {"prmRG", QStringLiteral("*")}, {"prmVAVon", 10}, {"prmVABis", 200}}},
        {QStringLiteral("Rechnungsübersicht eines Jahres"), QStringLiteral("qryprmRechnungsUebersicht"),
            {{"prmJahr", heute.year() - 1}, {"prmMonat", QStringLiteral("*")}, {"prmFirmenID", 1}}},
    };

    Roh roh(ordner.datenbankPfad(), einstellungen.datenbankKennwort());
    for (const Fall& f : faelle) {
        const QString sql = v.AbfrageText(f.abfrage);
        ausgeben(QStringLiteral("\n== %1 (%2)").arg(f.titel, f.abfrage));
        roh.vorbereiten(sql);
        const std::function<size_t()> seiten[] = {
            [&] { return roh.lesen(f.parameter); },
            [&] { return static_cast<size_t>(data::Recordset::Abfrage(v, f.abfrage, f.parameter).RecordCount()); },
            [&] { return v.AbfrageLesen(f.abfrage, f.parameter).zeilen.size(); },
            [&] { return allesLesen(v.AbfrageLesen(f.abfrage, f.parameter)); },
            [&] { return roh.lesen(f.parameter, true); },
        };
        constexpr int Seiten = 5;
        Messreihe reihen[Seiten];
        size_t zeilen[Seiten] = {};
        for (int lauf = 0; lauf <= laeufe; ++lauf) {
            // Lauf 0 warms every side up; after it the order turns round each time.
            for (int k = 0; k < Seiten; ++k) {
                const int seite = lauf % 2 ? Seiten - 1 - k : k;
                const double ms = messen(seiten[seite], zeilen[seite]);
                if (lauf > 0)
                    reihen[seite].hinzufuegen(ms);
            }
        }
        if (zeilen[1] != zeilen[0] || zeilen[2] != zeilen[0] || zeilen[3] != zeilen[0] || zeilen[4] != zeilen[0])
            ausgeben(QStringLiteral("  Zeilenzahlen weichen ab: Roh-API %1, Recordset %2, Ergebnis %3, gelesen %4")
                         .arg(zeilen[0])
                         .arg(zeilen[1])
                         .arg(zeilen[2])
                         .arg(zeilen[3]));
        ausgeben(QStringLiteral("  Zeilen: %1; %2 Läufe nach einem zum Aufwärmen, ms min / Median / max")
                     .arg(zeilen[0])
                     .arg(laeufe));
        ausgeben(QStringLiteral("    Roh-API (Boden)    %1").arg(reihen[0].text()));
        ausgeben(QStringLiteral("    Adapter Recordset  %1   (%2× Boden)")
                     .arg(reihen[1].text())
                     .arg(reihen[1].median() / reihen[0].median(), 0, 'f', 2));
        ausgeben(QStringLiteral("    Adapter Ergebnis   %1   (%2× Boden)")
                     .arg(reihen[2].text())
                     .arg(reihen[2].median() / reihen[0].median(), 0, 'f', 2));
        ausgeben(QStringLiteral("    Ergebnis gelesen   %1   (%2× Boden, %3× Boden mit Qt-Texten)")
                     .arg(reihen[3].text())
                     .arg(reihen[3].median() / reihen[0].median(), 0, 'f', 2)
                     .arg(reihen[3].median() / reihen[4].median(), 0, 'f', 2));
        ausgeben(QStringLiteral("    Roh-API, Qt-Texte  %1").arg(reihen[4].text()));
        ausgeben(QStringLiteral("  Abfrageplan:"));
        QString ohneKommentar = sql;
        ohneKommentar.remove(QRegularExpression(QStringLiteral("--[^\\n]*")));
        const data::Ergebnis plan
            = v.Abfragen(QStringLiteral("EXPLAIN QUERY PLAN ") + ohneKommentar.trimmed(), f.parameter);
        for (const auto& z : plan.zeilen)
            ausgeben(QStringLiteral("    ") + z.back().alsText());
    }
    return 0;
}
