// Times the member record's services on a large example (default 100 000 members): opening the
// list of all active members of the first association until the first row can be shown, moving
// to the last row, and saving one member (with and without re-running the list afterwards); then
// the same through the member window (offscreen without a display): opening it in "Bearbeiten"
// until the first member shows, ">>" to the last member, and saving through the function box.
//
//   bench_mitglieder [Mitglieder]
//
// With KORVELLA_TEST_ENGINE=postgres the example is built on the server of KORVELLA_TEST_PG_URL
// (password KORVELLA_TEST_PG_KENNWORT) and dropped at the end.

#include "Messreihe.h"
#include "core/Ortszeit.h"

#include "admin/Datenbestand.h"
#include "admin/ServerDatenbank.h"
#include "core/Programmordner.h"
#include "data/Verbindung.h"
#include "demo/DemoDaten.h"
#include "members/MitgliedSpeichern.h"
#include "members/Mitgliederliste.h"
#include "members/ui/frmMitglieder.h"

#include "core/ui/Meldung.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace korvella;

namespace {

// Flushes after every line so each result shows at once, even when stdout is a pipe and the whole
// run takes minutes.
void ausgeben(const QString& text)
{
    std::puts(text.toUtf8().constData());
    std::fflush(stdout);
}

// Prints the title with the median, minimum and maximum that Messreihe computes from the values,
// one decimal each, followed by the number of runs.
void zeile(const QString& titel, const std::vector<double>& werte)
{
    const Messreihe r{werte};
    ausgeben(QStringLiteral("%1: Median %2 ms (min %3, max %4, %5 Läufe)")
                 .arg(titel)
                 .arg(r.median(), 0, 'f', 1)
                 .arg(r.min(), 0, 'f', 1)
                 .arg(r.max(), 0, 'f', 1)
                 .arg(werte.size()));
}

// Confirms every message as the clerk would.
class Bestaetigen : public core::MeldungsAntwort {
public:
    // Keeps the message text so the caller can check which message appeared, and answers with the
    // message's default button, or Ok when it has none.
    QMessageBox::StandardButton antworten(const core::MeldungDaten& m) override
    {
        letzte = m.text;
        return m.vorgabe != QMessageBox::NoButton ? m.vorgabe : QMessageBox::Ok;
    }
    // Cleared before each save in the window, so a message from an earlier round cannot pass the
    // check.
    QString letzte;
};

} // namespace

int main(int argc, char** argv)
{
    core::OrtszeitEinmalLesen(); // as the program does at its start
    // Without an X11 or Wayland display the window parts run on the offscreen platform; this has
    // to be set before QApplication is built.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A non-numeric argument gives 0 members; the first list is then empty and the run stops with
    // "Die Liste ist leer.".
    const int mitglieder = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    // With 7 runs, the median is the fourth of the sorted times.
    constexpr int laeufe = 7;

    admin::InitOptionen optionen;
    optionen.demo = true;
    optionen.mitglieder = mitglieder;
    optionen.beispieldaten = demo::DemoDatenAnlegen;
    // The embedded data lives under this directory, which is removed when main returns.
    QTemporaryDir temp;
    const core::Programmordner ordner(temp.filePath(QStringLiteral("daten")));
    const bool server = qEnvironmentVariable("KORVELLA_TEST_ENGINE") == u"postgres";
    data::Datenquelle quelle;
    QString serverUrl;
    const QString kennwort = qEnvironmentVariable("KORVELLA_TEST_PG_KENNWORT");
    QElapsedTimer uhr;
    uhr.start();
    try {
        if (server) {
            const QString basis = qEnvironmentVariable("KORVELLA_TEST_PG_URL");
            // Keeps the base URL up to and including its last '/' and appends a fresh name,
            // "korvella_bench_" plus 12 characters of a new UUID, so parallel runs never share a
            // database. Without any '/' the left part is empty and the URL is just that name.
            serverUrl = basis.left(basis.lastIndexOf(u'/') + 1) + QStringLiteral("korvella_bench_")
                + QUuid::createUuid().toString(QUuid::Id128).left(12);
            admin::ServerDatenbankAnlegen(serverUrl, kennwort, optionen);
            quelle = data::Datenquelle::server(serverUrl, kennwort);
        } else {
            admin::DatenbestandAnlegen(ordner, optionen);
            quelle = core::Installationseinstellungen(ordner).datenquelle();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // The time covers creating the example data and setting up the data source, since the clock
    // started before the try.
    ausgeben(QStringLiteral("Beispieldaten mit %1 Mitgliedern (%2) angelegt in %3 s")
                 .arg(mitglieder)
                 .arg(server ? QStringLiteral("Server") : QStringLiteral("eingebettet"))
                 .arg(static_cast<double>(uhr.elapsed()) / 1000, 0, 'f', 1));

    int rc = 0;
    try {
        const QString anwender = QStringLiteral("Administrator");
        const members::Listenfilter aktive{1, QStringLiteral("*"), 0, members::Statusauswahl::Aktive};
        std::vector<double> oeffnen, letzte, speichern, speichernUndListe;
        int zeilen = 0;
        members::Mitgliedsfelder felder;
        // The first run opens the pooled connection (and derives the file's key); it is timed too.
        for (int i = 0; i < laeufe; ++i) {
            // A new list in every run, so each run times a fresh opening; the pooled connection
            // stays open between runs.
            members::Mitgliederliste liste(quelle);
            uhr.restart();
            liste.Oeffnen(aktive);
            const std::optional<members::Mitgliedsfelder> erste = liste.Aktuell(anwender);
            // Covers Oeffnen plus reading the first row, which is what a window needs before it
            // can show anything.
            oeffnen.push_back(Millisekunden(uhr));
            zeilen = liste.Anzahl();
            if (!erste)
                throw std::runtime_error("Die Liste ist leer.");
            uhr.restart();
            liste.Datensatz().MoveLast();
            // The fields of the last row are kept; after the loop they are saved again as the
            // member to change.
            felder = *liste.Aktuell(anwender);
            letzte.push_back(Millisekunden(uhr));
        }
        ausgeben(QStringLiteral("%1 aktive Mitglieder in der Liste des ersten Verbands").arg(zeilen));
        zeile(QStringLiteral("Liste öffnen bis zur ersten Zeile"), oeffnen);
        zeile(QStringLiteral("Zur letzten Zeile"), letzte);

        // The window's fields carry the association and staff member of the list.
        felder.firmenID = 1;
        // One context, and so one timestamp, for all the saves.
        const members::Mitgliedskontext kontext{quelle, anwender, QDateTime::currentDateTime()};
        // Opened once and untimed; each round times only Erneuern and Positionieren after its
        // save.
        members::Mitgliederliste liste(quelle);
        liste.Oeffnen(aktive);
        for (int i = 0; i < laeufe; ++i) {
            // Each round writes a new street, "Messweg 1" up to "Messweg 7", so that every save
            // changes the record.
            felder.strasse = QStringLiteral("Messweg %1").arg(i + 1);
            uhr.restart();
            const members::Speicherergebnis r
                = members::MitgliedSpeichern(kontext, members::Speichervorgang::Bearbeiten, felder);
            speichern.push_back(Millisekunden(uhr));
            if (!r.gespeichert)
                throw std::runtime_error(("Speichern fehlgeschlagen: " + r.meldung.text).toStdString());
            uhr.restart();
            liste.Erneuern();
            liste.Positionieren(r.positionieren);
            // The save is not run again: its time from above is added to the time for refreshing
            // and positioning.
            speichernUndListe.push_back(speichern.back() + Millisekunden(uhr));
        }
        zeile(QStringLiteral("Ein Mitglied speichern"), speichern);
        zeile(QStringLiteral("Speichern, Liste neu öffnen und positionieren"), speichernUndListe);

        // The window: what the clerk waits for.
        Bestaetigen antwort;
        core::Meldung::antwortSetzen(&antwort);
        std::vector<double> fensterOeffnen, fensterLetzte, fensterSpeichern;
        for (int i = 0; i < laeufe; ++i) {
            // A new window in every run, so opening is timed from scratch.
            members::frmMitglieder f(members::MitgliederUmgebung{quelle, anwender, {}});
            uhr.restart();
            f.Aufruf(QStringLiteral("Bearbeiten"));
            // Lets queued events run before the clock is read, so the time includes what the
            // window does after Aufruf returns.
            QApplication::processEvents();
            fensterOeffnen.push_back(Millisekunden(uhr));
            uhr.restart();
            // The button the timing treats as moving to the last member; the time covers the click
            // plus the events it queues.
            f.findChild<QPushButton*>(QStringLiteral("cmdNav(3)"))->click();
            QApplication::processEvents();
            fensterLetzte.push_back(Millisekunden(uhr));
            // Changes a text field to a new value each round so that the save has something to
            // write.
            f.findChild<QLineEdit*>(QStringLiteral("txt(3)"))->setText(QStringLiteral("Fensterweg %1").arg(i + 1));
            auto* box = f.findChild<QComboBox*>(QStringLiteral("cmbFunktion"));
            // Picks the function by its visible text, the way the clerk selects it.
            box->setCurrentIndex(box->findText(QStringLiteral("Bearbeiten")));
            antwort.letzte.clear();
            uhr.restart();
            // The save runs within the click; the clock stops right after it, with no further
            // event processing.
            f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
            fensterSpeichern.push_back(Millisekunden(uhr));
            // Success is judged only by the confirmation text that Bestaetigen caught.
            if (antwort.letzte != members::MitgliedGespeichert)
                throw std::runtime_error(("Fenster speichert nicht: " + antwort.letzte).toStdString());
        }
        core::Meldung::antwortSetzen(nullptr);
        zeile(QStringLiteral("Fenster öffnen bis zur ersten Zeile"), fensterOeffnen);
        zeile(QStringLiteral("Fenster: zur letzten Zeile"), fensterLetzte);
        zeile(QStringLiteral("Fenster: speichern (mit Liste neu öffnen und Zeile zeigen)"), fensterSpeichern);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    }
    // Empties the pool before the server database is removed, so the removal does not meet this
    // program's own open connections.
    data::Verbindung::PoolLeeren();
    if (server) {
        try {
            // A failed removal is only printed; the exit code still reflects the measurements.
            admin::ServerDatenbankEntfernen(serverUrl, kennwort);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
    }
    return rc;
}
