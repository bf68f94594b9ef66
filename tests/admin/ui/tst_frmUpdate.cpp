// The bank-code update window: the list fetched from a web server started here is installed, the
// downloaded BLZ.csv deleted and "LastUpdate" kept; a failed download is told in German and
// changes nothing; a file of this computer can be installed instead.

#include "admin/BlzAktualisierung.h"
#include "admin/ui/frmUpdate.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/BlzTestServer.h"
#include "support/TestDatenbank.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include "shell/Benutzereinstellungen.h"

#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace korvella;

namespace {

// A semicolon list with CRLF line ends: one header line and two banks, only the second with a
// value in the last column. A successful install leaves exactly these two rows in BLZ.
const QByteArray Liste("BLZ;Name;PLZ;Ort;BIC;PAN\r\n10000000;Bundesbank Filiale Berlin;10591;Berlin;MARKDEF1100;\r\n"
                       "76350000;Sparkasse Erlangen;91013;Erlangen;BYLADEM1ERH;12345\r\n");

// Stops the whole test run with qFatal when the child is missing, so a renamed widget shows up by
// name instead of as a null pointer.
template <typename T> T* feld(QWidget* f, const char* name)
{
    T* w = f->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("Feld %s fehlt", name);
    return w;
}

// Reads the first column of the first row as an integer; the callers pass COUNT(*) queries.
qint64 zahl(const test::TestDatenbank& db, const QString& sql)
{
    return db.verbindung().Abfragen(sql).zeilen[0][0].alsGanzzahl();
}

// Writes BLZ/Url into the installation settings of the database folder. The failure text in
// downloadFehlgeschlagen repeats this address after "Adresse: ".
void adresseSetzen(const test::TestDatenbank& db, const QString& adresse)
{
    core::Installationseinstellungen(db.ordner()).setzeWert(QStringLiteral("BLZ/Url"), adresse);
}

// The window in an MDI area with a recorded "LastUpdate".
struct Fenster {
    test::MdiBereich bereich;
    // Each date passed to the window's save callback, in order. After an install it holds today's
    // date once; after a failure or a refusal it stays empty.
    QList<QDate> gespeichert;
    // QPointer turns null when the window is deleted, which is how the tests see it close itself
    // after an install.
    QPointer<admin::frmUpdate> f;

    // The last update is given as 2 January 2020, which the label shows as "02.01.2020". wahl
    // picks a local file; an empty one is the default.
    Fenster(const test::TestDatenbank& db, admin::BlzDateiwahl wahl = {})
    {
        f = new admin::frmUpdate({db.ordner(), db.quelle(), QStringLiteral("Testerin"), QDate(2020, 1, 2),
                                     [this](const QDate& d) { gespeichert << d; }},
            std::move(wahl));
        f->setzeZeitlimit(2000);
        bereich.zeigen(f);
    }
};

} // namespace

class TestFrmUpdate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void downloadInstalliert();
    void frageVerneint();
    void downloadFehlgeschlagen_data();
    void downloadFehlgeschlagen();
    void dateiDiesesRechners_data();
    void dateiDiesesRechners();
    void imHauptfenster();

private:
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
};

void TestFrmUpdate::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

// The main path: the question is answered Yes, and one request fetches the list. Two rows are
// installed under the window's user, the downloaded BLZ.csv is removed, today's date is saved, and
// the window closes.
void TestFrmUpdate::downloadInstalliert()
{
    test::TestDatenbank db;
    test::BlzTestServer server(200, Liste);
    adresseSetzen(db, server.adresse());
    test::MeldungsProtokoll meldungen;
    Fenster w(db);
    QCOMPARE(w.f->windowTitle(), QStringLiteral("Update"));
    QCOMPARE(feld<QLabel>(w.f, "lblStand")->text(), QStringLiteral("Letzte Aktualisierung: 02.01.2020"));
    QVERIFY(feld<QProgressBar>(w.f, "prgDatensaetze")->isVisible());
    QVERIFY(!feld<QProgressBar>(w.f, "prgDownload")->isVisible());

    // Answers the next question box with Yes, so the click continues straight into the download.
    meldungen.antwortenMit(QMessageBox::Yes);
    feld<QPushButton>(w.f, "cmdDownload")->click();
    // While the answer is awaited the busy bar runs instead of the record bar.
    QVERIFY(feld<QProgressBar>(w.f, "prgDownload")->isVisible());
    QVERIFY(!feld<QProgressBar>(w.f, "prgDatensaetze")->isVisible());
    QVERIFY(!feld<QPushButton>(w.f, "cmdDownload")->isEnabled());

    // The download runs asynchronously. The test waits up to 20000 ms for the second message, the
    // success notice after the question.
    QTRY_COMPARE_WITH_TIMEOUT(meldungen.anzahl(), 2, 20000);
    QCOMPARE(meldungen.texte(), (QStringList{admin::BlzHerunterladenFrage, admin::BlzInstalliertMeldung}));
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Question);
    QCOMPARE(server.anfragen().size(), 1);
    QCOMPARE(zahl(db, QStringLiteral("SELECT COUNT(*) FROM BLZ")), qint64(2));
    QCOMPARE(zahl(db, QStringLiteral("SELECT COUNT(*) FROM BLZ WHERE BLZ = '76350000' AND Anwender = 'Testerin'")),
        qint64(1));
    QVERIFY(!QFile::exists(db.ordner().pfad(QStringLiteral("BLZ.csv"))));
    QCOMPARE(w.gespeichert, QList<QDate>{QDate::currentDate()});
    QTRY_VERIFY(w.f.isNull());
    QCOMPARE(w.bereich.anzahl(), 0);
}

// Answering No stops before any request is made. The button stays enabled and BLZ keeps its rows.
void TestFrmUpdate::frageVerneint()
{
    test::TestDatenbank db;
    test::BlzTestServer server(200, Liste);
    adresseSetzen(db, server.adresse());
    test::MeldungsProtokoll meldungen;
    const qint64 vorher = zahl(db, QStringLiteral("SELECT COUNT(*) FROM BLZ"));
    Fenster w(db);
    meldungen.antwortenMit(QMessageBox::No);
    feld<QPushButton>(w.f, "cmdDownload")->click();
    // Gives the event loop 100 ms, so a request started by mistake would have time to reach the
    // server.
    QTest::qWait(100);
    QCOMPARE(meldungen.texte(), QStringList{admin::BlzHerunterladenFrage});
    QVERIFY(server.anfragen().isEmpty());
    QVERIFY(feld<QPushButton>(w.f, "cmdDownload")->isEnabled());
    QCOMPARE(zahl(db, QStringLiteral("SELECT COUNT(*) FROM BLZ")), vorher);
}

void TestFrmUpdate::downloadFehlgeschlagen_data()
{
    QTest::addColumn<int>("status"); // -1: nothing listens at the address
    QTest::addColumn<QString>("grund");
    QTest::newRow("404") << 404 << "Die Datei wurde auf dem Server nicht gefunden (HTTP 404).";
    QTest::newRow("nicht erreichbar")
        << -1 << "Der Server 127.0.0.1 ist nicht erreichbar. Bitte prüfen Sie die Internetverbindung.";
}

void TestFrmUpdate::downloadFehlgeschlagen()
{
    QFETCH(int, status);
    QFETCH(QString, grund);
    test::TestDatenbank db;
    // For the -1 row the server still starts, with status 0, but the window is pointed at
    // geschlosseneAdresse instead, where nothing answers.
    test::BlzTestServer server(std::max(status, 0), "<html>Seite nicht gefunden</html>");
    const QString adresse = status < 0 ? test::BlzTestServer::geschlosseneAdresse() : server.adresse();
    adresseSetzen(db, adresse);
    test::MeldungsProtokoll meldungen;
    const qint64 vorher = zahl(db, QStringLiteral("SELECT COUNT(*) FROM BLZ"));
    const qint64 logVorher = zahl(db, QStringLiteral("SELECT COUNT(*) FROM Logbuch"));
    Fenster w(db);
    meldungen.antwortenMit(QMessageBox::Yes);
    feld<QPushButton>(w.f, "cmdDownload")->click();
    QTRY_COMPARE_WITH_TIMEOUT(meldungen.anzahl(), 2, 20000);
    // The failure text is the fixed prefix, then CRLF, the reason, CRLF, and "Adresse: " with the
    // address used.
    QCOMPARE(meldungen.letzterText(),
        admin::BlzDownloadFehlgeschlagen + QStringLiteral("\r\n") + grund + QStringLiteral("\r\nAdresse: ") + adresse);
    QCOMPARE(meldungen.meldungen()[1].symbol, QMessageBox::Critical);
    // After a failure the window stays open with the button enabled and the bars as before the
    // click, so the user can try again.
    QVERIFY(w.f);
    QVERIFY(feld<QPushButton>(w.f, "cmdDownload")->isEnabled());
    QVERIFY(feld<QProgressBar>(w.f, "prgDatensaetze")->isVisible());
    QVERIFY(!feld<QProgressBar>(w.f, "prgDownload")->isVisible());
    QCOMPARE(zahl(db, QStringLiteral("SELECT COUNT(*) FROM BLZ")), vorher);
    QVERIFY(!QFile::exists(db.ordner().pfad(QStringLiteral("BLZ.csv"))));
    QVERIFY(w.gespeichert.isEmpty());
    // Exactly one Logbuch row is added, and it carries the function name 'frmUpdate;Download'.
    QCOMPARE(
        zahl(db, QStringLiteral("SELECT COUNT(*) FROM Logbuch WHERE Funktionsname = 'frmUpdate;Download'")), qint64(1));
    QCOMPARE(zahl(db, QStringLiteral("SELECT COUNT(*) FROM Logbuch")), logVorher + 1);
}

void TestFrmUpdate::dateiDiesesRechners_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("Liste") << Liste << admin::BlzInstalliertMeldung;
    // A header of two columns followed by a line of nineteen fields; the window reports it as not
    // installed.
    QTest::newRow("keine Liste") << QByteArray("BLZ;Name\r\n1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19\r\n")
                                 << admin::BlzNichtInstalliertMeldung;
}

// A file chosen on this computer is installed instead of a download. The question names only the
// file name, not the folder.
void TestFrmUpdate::dateiDiesesRechners()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, meldung);
    test::TestDatenbank db;
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("blz-liste.csv"));
    QFile f(datei);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    f.close();
    test::MeldungsProtokoll meldungen;
    const qint64 vorher = zahl(db, QStringLiteral("SELECT COUNT(*) FROM BLZ"));
    // The choice function ignores its parent widget and returns the prepared path without opening
    // a dialog.
    Fenster w(db, [&datei](QWidget*) { return datei; });
    meldungen.antwortenMit(QMessageBox::Yes);
    feld<QPushButton>(w.f, "cmdDatei")->click();
    QCOMPARE(meldungen.texte(),
        (QStringList{QStringLiteral("Bankleitzahlen aus der Datei blz-liste.csv einspielen?"), meldung}));
    const bool ok = meldung == admin::BlzInstalliertMeldung;
    // A refused file leaves BLZ as it was; an accepted one replaces it with the two listed banks.
    QCOMPARE(zahl(db, QStringLiteral("SELECT COUNT(*) FROM BLZ")), ok ? qint64(2) : vorher);
    // The user's own file stays where it is.
    QVERIFY(QFile::exists(datei));
    QCOMPARE(w.gespeichert.size(), ok ? 1 : 0);
    if (ok) {
        QTRY_VERIFY(w.f.isNull());
    } else {
        QCOMPARE(meldungen.meldungen()[1].symbol, QMessageBox::Critical);
        // On refusal the window stays visible, so the user can pick another file.
        QVERIFY(w.f && w.f->isVisible());
    }
}

// Runs the window inside the real main window. Settings are cleared first, so the label reads
// "noch keine". The main window's save callback stores LastUpdate in the user settings as
// dd.MM.yyyy.
void TestFrmUpdate::imHauptfenster()
{
    m_einstellungen->leeren();
    test::TestDatenbank db;
    test::BlzTestServer server(200, Liste);
    adresseSetzen(db, server.adresse());
    test::MeldungsProtokoll meldungen;
    shell::Programmumgebung u(db.ordner());
    u.anmeldung.Anwender = QStringLiteral("Erika");
    shell::frmMDI mdi(u);
    mdi.laden(false);
    mdi.resize(1200, 800);
    mdi.show();
    mdi.BefehlAusfuehren(QStringLiteral("Update BLZ"));
    QMdiSubWindow* unter = mdi.bereich()->activeSubWindow();
    QVERIFY(unter);
    QPointer<QWidget> f = unter->widget();
    QVERIFY(qobject_cast<admin::frmUpdate*>(f.data()));
    QCOMPARE(feld<QLabel>(f, "lblStand")->text(), QStringLiteral("Letzte Aktualisierung: noch keine"));
    // Equal minimum and maximum size mean the sub-window cannot be resized.
    QCOMPARE(f->minimumSize(), f->maximumSize());
    // When KORVELLA_BILD is set, a picture of the window is saved under that prefix with
    // "-update.png" added.
    if (!qEnvironmentVariableIsEmpty("KORVELLA_BILD"))
        f->grab().save(qEnvironmentVariable("KORVELLA_BILD") + QStringLiteral("-update.png"));

    meldungen.antwortenMit(QMessageBox::Yes);
    feld<QPushButton>(f, "cmdDownload")->click();
    QTRY_COMPARE_WITH_TIMEOUT(meldungen.anzahl(), 2, 20000);
    QCOMPARE(meldungen.letzterText(), admin::BlzInstalliertMeldung);
    QCOMPARE(zahl(db, QStringLiteral("SELECT COUNT(*) FROM BLZ")), qint64(2));
    QVERIFY(!QFile::exists(db.ordner().pfad(QStringLiteral("BLZ.csv"))));
    QCOMPARE(shell::Benutzereinstellungen().text(QStringLiteral("LastUpdate"), QString()),
        QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // After the install the window deletes itself and the MDI area has no sub-window left.
    QTRY_VERIFY(f.isNull());
    QCOMPARE(mdi.bereich()->subWindowList().size(), 0);
}

QTEST_MAIN(TestFrmUpdate)
#include "tst_frmUpdate.moc"
