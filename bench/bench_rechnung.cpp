// Times the invoice editor's storage on an invoice of 500 positions: adding a position, saving a
// changed position, saving the header ("Ändern") and reading the overview with its totals (what
// the window shows after every save). One warm-up, then rounds; min / median / max in ms. Exits
// with 1 when a median reaches 50 ms.
//
//   bench_rechnung [Positionen] [Runden]

#include "Messreihe.h"
#include "core/Ortszeit.h"

#include "admin/Datenbestand.h"
#include "demo/DemoDaten.h"
#include "invoicing/Rechnungsdaten.h"

#include "core/Programmordner.h"
#include "data/Verbindung.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace korvella;
using namespace korvella::invoicing;

namespace {

// A median of 50 ms or more in any case gives exit code 1.
constexpr double Grenze = 50.0;

// Builds a position whose values depend only on nr. For example, nr = 6 gives anzahl 7, lohn 18.5,
// rabatt 5 (6 is divisible by 3) and mwst 7 (6 is even).
RechnungsPosition position(int nr)
{
    RechnungsPosition p;
    p.position = nr;
    p.anzahl = 1 + nr % 7;
    p.lohn = 12.5 + nr % 13;
    p.rabatt = nr % 3 == 0 ? 5 : 0;
    p.mwst = nr % 2 ? 19 : 7;
    p.taetigkeit = QStringLiteral("Leistung %1 nach Aufwand").arg(nr);
    return p;
}

} // namespace

int main(int argc, char** argv)
{
    core::OrtszeitEinmalLesen(); // as the program does at its start
    QCoreApplication app(argc, argv);
    // Non-numeric arguments give 0.
    const int positionen = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500;
    const int runden = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 21;

    admin::InitOptionen optionen;
    optionen.demo = true;
    // Only a few members are needed, because the invoice refers to just one of them.
    optionen.mitglieder = 50;
    optionen.beispieldaten = demo::DemoDatenAnlegen;
    QTemporaryDir temp;
    const core::Programmordner ordner(temp.filePath(QStringLiteral("daten")));
    data::Datenquelle quelle;
    try {
        admin::DatenbestandAnlegen(ordner, optionen);
        quelle = core::Installationseinstellungen(ordner).datenquelle();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    const int nummer = 900000;
    const int jahr = 2031;
    RechnungsKopfDaten k;
    k.nummer = nummer;
    k.jahr = jahr;
    k.datum = QDate(jahr, 5, 1);
    k.mwst = true;
    {
        data::Verbindung v(quelle);
        // Takes the smallest existing IDs so the head points at rows that exist; the connection
        // ends with this block, before any timing.
        k.firmenID
            = v.Abfragen(QStringLiteral("SELECT MIN(FirmenID) FROM FirmenstammExtern")).zeilen[0][0].alsGanzzahl();
        k.zahlungsbedingungID = v.Abfragen(QStringLiteral("SELECT MIN(ZahlungsbedingungID) FROM Zahlungsbedingungen"))
                                    .zeilen[0][0]
                                    .alsGanzzahl();
        k.mitgliederID
            = v.Abfragen(QStringLiteral("SELECT MIN(MitgliederID) FROM Mitgliederstamm")).zeilen[0][0].alsGanzzahl();
    }
    RechnungsKopfAnlegen(quelle, k, QStringLiteral("Administrator"));
    // Positions are numbered 1 to positionen.
    for (int i = 1; i <= positionen; ++i)
        RechnungsPositionSpeichern(quelle, nummer, jahr, position(i));

    RechnungsAenderung a;
    a.datum = k.datum;
    a.zahlungsbedingungID = k.zahlungsbedingungID;
    a.mwst = true;
    // Only ever counts up: round 0 adds and deletes 501, round 1 adds and deletes 502, and so on,
    // while the invoice keeps 500 positions.
    int naechste = positionen;
    struct Fall {
        QString titel;
        std::function<void(int)> messen;
        std::function<void()> danach; // not timed
    };
    const std::vector<Fall> faelle{
        // The position added is taken away again untimed, so the invoice keeps its size.
        {QStringLiteral("Position hinzufügen"),
            [&](int) { RechnungsPositionSpeichern(quelle, nummer, jahr, position(++naechste)); },
            [&] { RechnungsPositionLoeschen(quelle, nummer, jahr, naechste); }},
        {QStringLiteral("Position speichern (geändert)"),
            [&](int r) {
                // Rewrites an existing position with one more item; round 0 uses position 1 and
                // round 3 uses position 4.
                RechnungsPosition p = position(1 + r % positionen);
                p.anzahl += 1;
                RechnungsPositionSpeichern(quelle, nummer, jahr, p);
            },
            {}},
        {QStringLiteral("Kopf speichern (Ändern)"),
            [&](int r) {
                // Uses the round number as the remark, so every save changes the head.
                a.bemerkung = QString::number(r);
                RechnungAendern(quelle, nummer, jahr, a, QStringLiteral("Administrator"), k.datum);
            },
            {}},
        {QStringLiteral("Übersicht mit Summen"),
            [&](int) {
                const RechnungsUebersicht u = RechnungsUebersichtLesen(quelle, nummer, jahr);
                // Holds only because the added positions are deleted again; a wrong count stops
                // the run with an exception.
                if (u.positionen.size() != positionen)
                    throw std::runtime_error("Positionen fehlen");
            },
            {}},
    };

    std::printf("Rechnung mit %d Positionen, %d Runden, eingebettete Datenbank\n", positionen, runden);
    bool zuLangsam = false;
    for (const Fall& f : faelle) {
        Messreihe r;
        // Runs runden + 1 times and records all but round 0; 21 rounds means 22 calls and 21
        // values.
        for (int i = 0; i <= runden; ++i) {
            QElapsedTimer t;
            t.start();
            f.messen(i);
            if (i > 0) // round 0 warms up
                r.hinzufuegen(Millisekunden(t));
            // Runs after the clock is read, so it stays untimed, including after the warm-up
            // round.
            if (f.danach)
                f.danach();
        }
        std::printf("%-32s min %6.2f  median %6.2f  max %6.2f ms\n", f.titel.toUtf8().constData(), r.min(), r.median(),
            r.max());
        // Every case still runs after a slow one; only the exit code collects the result.
        zuLangsam = zuLangsam || r.median() >= Grenze;
    }
    return zuLangsam ? 1 : 0;
}
