// Times the member and invoice lists on a large example (default 100 000 members): each stored
// query through the adapter and, as the same SQL text, in the sqlcipher shell on the same file;
// prints the query plans so that the filters served by indexes can be seen.
//
//   bench_abfragen [Mitglieder]     (KORVELLA_BENCH_BEHALTEN=1 keeps the data root)

#include "admin/Datenbestand.h"
#include "data/Verbindung.h"
#include "demo/DemoDaten.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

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

// The shell has no parameters: the bench's own constant values are written into the text.
QString mitWerten(const QString& sql, const data::Parameter& parameter)
{
    QString r = sql;
    static const QRegularExpression name(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QRegularExpressionMatchIterator it = name.globalMatch(sql);
    QList<QRegularExpressionMatch> treffer;
    while (it.hasNext())
        treffer.prepend(it.next());
    for (const QRegularExpressionMatch& m : treffer) {
        for (const auto& [n, w] : parameter) {
            if (n.compare(m.captured(1), Qt::CaseInsensitive) != 0)
                continue;
            const bool zahl = w.typ() == data::Wert::Typ::Ganzzahl || w.typ() == data::Wert::Typ::Bool;
            QString text = w.alsText();
            r.replace(m.capturedStart(), m.capturedLength(),
                zahl ? text : u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'');
        }
    }
    return r;
}

double median(std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    return werte.empty() ? 0 : werte[werte.size() / 2];
}

struct Zeiten {
    std::vector<double> wand; // elapsed
    std::vector<double> rechen; // CPU (user + system), unaffected by other load on the machine
};

// Milliseconds per run in the shell, from its own timer (key derivation and start-up excluded).
Zeiten shellZeiten(const QString& datei, const QString& kennwort, const QString& sql, int laeufe)
{
    QString eingabe
        = QStringLiteral("PRAGMA key = '%1';\nSELECT count(*) FROM sqlite_master;\n.timer on\n.output /dev/null\n")
              .arg(QString(kennwort).replace(u'\'', QStringLiteral("''")));
    QString text = sql.trimmed();
    text.remove(QRegularExpression(QStringLiteral("--[^\\n]*")));
    text = text.simplified();
    for (int i = 0; i < laeufe; ++i)
        eingabe += text + QStringLiteral(";\n");
    QProcess p;
    p.start(QStringLiteral("sqlcipher"), {datei});
    p.write(eingabe.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(600000);
    Zeiten r;
    static const QRegularExpression zeit(QStringLiteral("Run Time: real ([0-9.]+) user ([0-9.]+) sys ([0-9.]+)"));
    auto it = zeit.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        r.wand.push_back(m.captured(1).toDouble() * 1000);
        r.rechen.push_back((m.captured(2).toDouble() + m.captured(3).toDouble()) * 1000);
    }
    const QByteArray fehler = p.readAllStandardError();
    if (!fehler.isEmpty())
        ausgeben(QStringLiteral("  sqlcipher: %1").arg(QString::fromUtf8(fehler).trimmed()));
    // The first timed statement is the catalogue read that proves the key.
    if (!r.wand.empty()) {
        r.wand.erase(r.wand.begin());
        r.rechen.erase(r.rechen.begin());
    }
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int mitglieder = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    constexpr int laeufe = 7;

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

    for (const Fall& f : faelle) {
        const QString sql = v.AbfrageText(f.abfrage);
        ausgeben(QStringLiteral("\n== %1 (%2)").arg(f.titel, f.abfrage));
        size_t zeilen = v.AbfrageLesen(f.abfrage, f.parameter).zeilen.size();
        Zeiten adapter;
        for (int i = 0; i < laeufe; ++i) {
            uhr.restart();
            const std::clock_t cpu = std::clock();
            zeilen = v.AbfrageLesen(f.abfrage, f.parameter).zeilen.size();
            adapter.rechen.push_back(static_cast<double>(std::clock() - cpu) * 1000 / CLOCKS_PER_SEC);
            adapter.wand.push_back(static_cast<double>(uhr.nsecsElapsed()) / 1e6);
        }
        const Zeiten shell = shellZeiten(
            ordner.datenbankPfad(), einstellungen.datenbankKennwort(), mitWerten(sql, f.parameter), laeufe);
        ausgeben(QStringLiteral("  Zeilen: %1; Median aus %2 Läufen, Zeit (CPU) in ms: Adapter %3 (%4), "
                                "sqlcipher-Shell %5 (%6)")
                     .arg(zeilen)
                     .arg(laeufe)
                     .arg(median(adapter.wand), 0, 'f', 1)
                     .arg(median(adapter.rechen), 0, 'f', 1)
                     .arg(median(shell.wand), 0, 'f', 1)
                     .arg(median(shell.rechen), 0, 'f', 1));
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
