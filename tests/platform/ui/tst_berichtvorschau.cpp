/*
 * Checks the report preview window and the window output that opens it, using a report typeset
 * from a JSON layout and sixty generated rows. One test pages and zooms through the toolbar
 * actions and page spin box. Another saves a PDF, refuses to overwrite it, and prints to a PDF
 * folder target. A third opens the preview through the output object and checks that errors reach
 * the message boxes. Message boxes are answered by an object installed process-wide through
 * `core::Meldung::antwortSetzen`, and that object has to be removed again before it goes out of
 * scope.
 */
#include "core/ui/Meldung.h"
#include "output/ui/BerichtFensterAusgabe.h"
#include "platform/BerichtSatz.h"
#include "platform/ui/frmBerichtVorschau.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace korvella;

namespace {

// Sixty rows of 10 mm: three pages.
std::shared_ptr<const platform::BerichtDokument> dreiSeiten()
{
    // Each page has a header, detail and footer band, all 10 high; the footer field fills
    // "{Seite}" and "{Seiten}" with the page number and the page count.
    const char* json = R"({"name": "tstVorschau", "titel": "Testvorschau", "bereiche": [
      {"art": "seitenkopf", "hoehe": 10, "elemente": [{"typ": "text", "name": "lblKopf", "text": "Kopf",
        "x": 0, "y": 0, "b": 100, "h": 6}]},
      {"art": "detail", "hoehe": 10, "elemente": [{"typ": "feld", "name": "txtNr", "quelle": "Nr",
        "x": 0, "y": 1, "b": 40, "h": 6}]},
      {"art": "seitenfuss", "hoehe": 10, "elemente": [{"typ": "feld", "name": "txtSeite",
        "vorlage": "Seite {Seite} von {Seiten}", "x": 0, "y": 2, "b": 100, "h": 6}]}]})";
    data::Ergebnis daten;
    daten.spalten = {QStringLiteral("Nr")};
    for (int i = 1; i <= 60; ++i)
        daten.zeilen.push_back({data::Wert(i)});
    return std::make_shared<platform::BerichtDokument>(
        platform::BerichtSetzen(platform::BerichtLayout::ausJson(json), daten));
}

// Records each message and answers Ok straight away, so no modal box blocks the test.
class Antworten : public core::MeldungsAntwort {
public:
    QMessageBox::StandardButton antworten(const core::MeldungDaten& m) override
    {
        meldungen << m;
        return QMessageBox::Ok;
    }
    QList<core::MeldungDaten> meldungen;
};

} // namespace

class TestBerichtvorschau : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blaetternUndZoomen()
    {
        const auto doc = dreiSeiten();
        QCOMPARE(doc->seitenzahl(), 3);
        // Neither a print target nor an error handler is passed: this test only pages and zooms.
        platform::frmBerichtVorschau f(doc, {}, {});
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.seitenzahl(), 3);
        QCOMPARE(f.seite(), 1);
        auto* seite = f.findChild<QSpinBox*>(QStringLiteral("txtSeite"));
        QVERIFY(seite);
        f.findChild<QAction*>(QStringLiteral("cmdNaechsteSeite"))->trigger();
        QCOMPARE(f.seite(), 2);
        QCOMPARE(seite->value(), 2);
        f.findChild<QAction*>(QStringLiteral("cmdLetzteSeite"))->trigger();
        QCOMPARE(f.seite(), 3);
        // "Next" on the last page stays on page 3 instead of moving past the end.
        f.findChild<QAction*>(QStringLiteral("cmdNaechsteSeite"))->trigger();
        QCOMPARE(f.seite(), 3);
        // Setting the spin box is enough to move the preview, not only the toolbar actions.
        seite->setValue(1);
        QCOMPARE(f.seite(), 1);
        const double vorher = f.zoom();
        f.findChild<QAction*>(QStringLiteral("cmdVergroessern"))->trigger();
        QVERIFY(f.zoom() > vorher);
        QCOMPARE(f.windowTitle(), QStringLiteral("Vorschau: Testvorschau"));
        // Printing and saving are named beside their pictures; the page buttons show pictures.
        const auto* leiste = f.findChild<QToolBar*>(QStringLiteral("tbVorschau"));
        const auto stil = [&](const char* aktion) {
            const auto* knopf = qobject_cast<QToolButton*>(
                leiste->widgetForAction(f.findChild<QAction*>(QString::fromLatin1(aktion))));
            return knopf ? knopf->toolButtonStyle() : Qt::ToolButtonFollowStyle;
        };
        QCOMPARE(stil("cmdDrucken"), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(stil("cmdPdf"), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(stil("cmdNaechsteSeite"), Qt::ToolButtonIconOnly);
    }

    void speichernUndDrucken()
    {
        QTemporaryDir dir;
        QList<int> fehler;
        const QString ordner = dir.filePath(QStringLiteral("Ausdrucke"));
        // The print target is read from text; "PDF:" followed by a folder makes printing write a
        // PDF file into that folder. Errors are collected as codes through the callback.
        platform::frmBerichtVorschau f(dreiSeiten(),
            platform::BerichtDruckziel::ausText(QStringLiteral("PDF:") + ordner),
            [&](const platform::BerichtAusgabeFehler& e) { fehler << e.code(); });
        const QString pdf = dir.filePath(QStringLiteral("vorschau.pdf"));
        QVERIFY(f.alsPdfSpeichern(pdf, false));
        QVERIFY(QFileInfo(pdf).size() > 1000);
        // Without the user's consent an existing file stays as it is.
        QVERIFY(!f.alsPdfSpeichern(pdf, false));
        QCOMPARE(fehler, QList<int>{platform::berichtfehler::DateiVorhanden});
        // The test never creates the "Ausdrucke" folder, yet exactly one PDF is expected in it
        // after printing.
        f.findChild<QAction*>(QStringLiteral("cmdDrucken"))->trigger();
        QCOMPARE(QDir(ordner).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
    }

    void fensterausgabe()
    {
        Antworten antworten;
        // Routes every message box to the recorder; it is reset to null at the end because the
        // recorder dies with this function.
        core::Meldung::antwortSetzen(&antworten);
        QWidget aufrufer;
        output::BerichtFensterAusgabe ausgabe(&aufrufer);
        ausgabe.vorschauZeigen(dreiSeiten(), {});
        QPointer<platform::frmBerichtVorschau> vorschau;
        // The preview is found among the top-level windows; QPointer then shows whether it has
        // been destroyed.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* v = qobject_cast<platform::frmBerichtVorschau*>(w))
                vorschau = v;
        }
        QVERIFY(vorschau);
        QVERIFY(vorschau->isVisible());
        // The preview must not be modal, so the calling window stays usable.
        QVERIFY(!vorschau->isModal());

        // A failure inside the preview reaches the program's error event: message box, no engine text.
        vorschau->alsPdfSpeichern(QStringLiteral("/proc/kein-ordner/x.pdf"), false);
        QVERIFY(!antworten.meldungen.isEmpty());
        // The expected title ends with a space.
        QCOMPARE(antworten.meldungen.front().titel, QStringLiteral("Korvella 2015 "));

        // A message with the error symbol must reach the recorder as a critical message box.
        ausgabe.meldungZeigen({QStringLiteral("Drucken fehlgeschlagen!"), output::BerichtMeldung::Symbol::Fehler});
        QCOMPARE(antworten.meldungen.last().text, QStringLiteral("Drucken fehlgeschlagen!"));
        QCOMPARE(antworten.meldungen.last().symbol, QMessageBox::Critical);

        vorschau->close();
        // Deletion after close may be deferred, so QTRY_VERIFY keeps running the event loop until
        // the pointer is null.
        QTRY_VERIFY(vorschau.isNull());
        core::Meldung::antwortSetzen(nullptr);
    }
};

// A full QApplication is needed because real windows are shown.
QTEST_MAIN(TestBerichtvorschau)
#include "tst_berichtvorschau.moc"
