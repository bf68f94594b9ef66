// The start-up sequence: missing database, failed connection check, cancelled and completed sign-in.

#include "shell/Testhilfen.h"
#include "shell/Verbindungspruefung.h"
#include "shell/ui/Programmstart.h"
#include "shell/ui/frmBackground.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/MeldungsProtokoll.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace korvella;

// Each test builds its own Programmstart from optionen(); watchers made with sobaldOffen act on
// the sign-in window as soon as it appears, so starten() can run to its end without a person.
class TestProgrammstart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void datenbankFehlt();
    void ersterStart_data();
    void ersterStart();
    void verbindungScheitert_data();
    void verbindungScheitert();
    void verknuepfteDateiFehlt();
    void anmeldungAbgebrochen();
    void anmeldungGelingt();

private:
    static shell::Programmstart::Optionen optionen(test::SpeicherImSpeicher& speicher, int* verknuepft = nullptr);
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
};

void TestProgrammstart::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

// Puts the in-memory password store into the options and turns the splash on; the linking step
// only checks that the main window is already visible and that it runs at start, and it counts its
// calls when a counter is given.
shell::Programmstart::Optionen TestProgrammstart::optionen(test::SpeicherImSpeicher& speicher, int* verknuepft)
{
    shell::Programmstart::Optionen o;
    o.kennwortspeicher = &speicher;
    o.mitSplash = true;
    o.verknuepfungOeffnen = [verknuepft](shell::frmMDI& mdi, bool beimStart) {
        QVERIFY(mdi.isVisible());
        QVERIFY(beimStart);
        if (verknuepft)
            ++*verknuepft;
    };
    return o;
}

void TestProgrammstart::datenbankFehlt()
{
    test::MeldungsProtokoll meldungen;
    test::SpeicherImSpeicher speicher;
    QTemporaryDir leer;
    // The temporary folder is empty, so no database file exists in it.
    const core::Programmordner ordner(leer.path());
    shell::Programmstart start(ordner, optionen(speicher));
    // A missing database ends the start with exit code 1, shows one critical message and leaves
    // neither the main window nor the splash open.
    QCOMPARE(start.starten(), shell::Programmstart::Ergebnis::Beendet);
    QCOMPARE(start.beendenCode(), 1);
    QVERIFY(!start.hauptfenster());
    QCOMPARE(meldungen.texte(), QStringList{shell::DatenbankFehltMeldung(ordner)});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Critical);
    QVERIFY(!test::offenesFenster(QStringLiteral("frmMDI")));
    QVERIFY(!test::offenesFenster(QStringLiteral("frmSplash")));
}

// An account that never had a data root (the program installed from a package) is offered one;
// after "Nein" the start ends as with a missing database.
void TestProgrammstart::ersterStart_data()
{
    QTest::addColumn<bool>("anlegen");
    QTest::newRow("angelegt") << true;
    QTest::newRow("abgelehnt") << false;
}

void TestProgrammstart::ersterStart()
{
    QFETCH(bool, anlegen);
    QTemporaryDir basis;
    // The folder "neu" does not exist yet, so the start treats it as a first start and asks
    // whether to create the data.
    const core::Programmordner ordner(QDir(basis.path()).filePath(QStringLiteral("neu")));
    test::MeldungsProtokoll meldungen;
    // The answer to the question comes from the row: Yes creates the data, No refuses.
    meldungen.antwortenMit(anlegen ? QMessageBox::Yes : QMessageBox::No);
    test::SpeicherImSpeicher speicher;
    // The sign-in window is filled with an empty password and confirmed.
    const auto anmelden = test::sobaldOffen(QStringLiteral("frmLogin"), [](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->clear();
        w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    shell::Programmstart start(ordner, optionen(speicher));
    const shell::Programmstart::Ergebnis ergebnis = start.starten();
    QCOMPARE(meldungen.texte().value(0), shell::ErsterStartFrage(ordner));
    // The question names the data root in the platform's native separators.
    QVERIFY(meldungen.texte().value(0).contains(QDir::toNativeSeparators(ordner.wurzel())));
    if (anlegen) {
        QCOMPARE(ergebnis, shell::Programmstart::Ergebnis::Laeuft);
        // After Yes, the question is the only message, and the database file now exists.
        QCOMPARE(meldungen.anzahl(), 1);
        QVERIFY(QFileInfo::exists(ordner.datenbankPfad()));
        QCOMPARE(start.hauptfenster()->windowTitle(), QStringLiteral("Korvella 2015 - Anwender: ADMINISTRATOR"));
        // The main window is closed so it does not outlive the test.
        start.hauptfenster()->close();
    } else {
        QCOMPARE(ergebnis, shell::Programmstart::Ergebnis::Beendet);
        QCOMPARE(start.beendenCode(), 1);
        QCOMPARE(
            meldungen.texte(), (QStringList{shell::ErsterStartFrage(ordner), shell::DatenbankFehltMeldung(ordner)}));
        QVERIFY(!QFileInfo::exists(ordner.datenbankPfad()));
    }
}

void TestProgrammstart::verbindungScheitert_data()
{
    QTest::addColumn<QString>("fall");
    QTest::newRow("unlesbar") << "unlesbar";
    QTest::newRow("ohne Anwender") << "ohne Anwender";
}

void TestProgrammstart::verbindungScheitert()
{
    QFETCH(QString, fall);
    test::TestDatenbank db;
    if (db.istServer())
        QSKIP("prüft die eingebettete Datenbankdatei");
    if (fall == QLatin1String("unlesbar")) {
        // The connection pool is emptied before the file is overwritten with 4096 bytes of 'x', so
        // the start has to open the file itself.
        data::Verbindung::PoolLeeren();
        QFile datei(db.ordner().datenbankPfad());
        QVERIFY(datei.open(QIODevice::WriteOnly | QIODevice::Truncate));
        datei.write(QByteArray(4096, 'x'));
    } else {
        // In this row the file stays a readable database, but its user table is empty.
        db.verbindung().Ausfuehren(QStringLiteral("DELETE FROM Anwender"));
    }
    test::MeldungsProtokoll meldungen;
    test::SpeicherImSpeicher speicher;
    int verknuepft = 0;
    bool anmeldungGezeigt = false;
    // If the sign-in window ever appears it is marked and closed; the test expects it not to
    // appear at all.
    const auto wache = test::sobaldOffen(QStringLiteral("frmLogin"), [&](QWidget* w) {
        anmeldungGezeigt = true;
        w->close();
    });
    shell::Programmstart start(db.ordner(), optionen(speicher, &verknuepft));
    // A failed connection check ends in NurVerknuepfen: the linking step runs once with the main
    // window visible, nobody is signed in, and the reminder timer is not started.
    QCOMPARE(start.starten(), shell::Programmstart::Ergebnis::NurVerknuepfen);
    // A file that opens but is no readable database names the cause; an empty user table does not.
    const QString ursache = fall == QLatin1String("unlesbar")
        ? QStringLiteral("\r\n\r\nKennwort falsch oder die Datei ist keine Korvella-Datenbank.")
        : QString();
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Die Datenverbindung kann nicht hergestellt werden.\r\n"
                                   "Das Programm muss die Verbindung erst aufbauen!")
            + ursache});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Information);
    QCOMPARE(verknuepft, 1);
    QVERIFY(!anmeldungGezeigt);
    QVERIFY(start.hauptfenster()->isVisible());
    QVERIFY(!start.umgebung().anmeldung.Angemeldet);
    QVERIFY(!start.hauptfenster()->erinnerungsTimer().isActive());
}

// A linked shared file that has gone is a broken connection, not a missing installation: the main
// window opens with the linking window, so that the user can link again.
void TestProgrammstart::verknuepfteDateiFehlt()
{
    test::TestDatenbank db;
    if (db.istServer())
        QSKIP("prüft die verknüpfte Datenbankdatei");
    QTemporaryDir freigabe;
    // The linked file lies in a subfolder "weg" that does not exist in the temporary share.
    core::Installationseinstellungen(db.ordner())
        .setzeWert(QStringLiteral("Server/Datei"), QDir(freigabe.path()).filePath(QStringLiteral("weg/Daten.db")));
    test::MeldungsProtokoll meldungen;
    test::SpeicherImSpeicher speicher;
    bool anmeldungGezeigt = false;
    const auto wache = test::sobaldOffen(QStringLiteral("frmLogin"), [&](QWidget* w) {
        anmeldungGezeigt = true;
        w->close();
    });
    shell::Programmstart::Optionen o = optionen(speicher);
    o.verknuepfungOeffnen = nullptr; // the real linking window
    shell::Programmstart start(db.ordner(), o);
    // The message adds the path of the missing file to the general connection text.
    QCOMPARE(start.starten(), shell::Programmstart::Ergebnis::NurVerknuepfen);
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Die Datenverbindung kann nicht hergestellt werden.\r\n"
                                   "Das Programm muss die Verbindung erst aufbauen!\r\n\r\n"
                                   "Die Datenbankdatei wurde nicht gefunden: ")
            + QDir(freigabe.path()).filePath(QStringLiteral("weg/Daten.db"))});
    QVERIFY(!anmeldungGezeigt);
    QVERIFY(start.hauptfenster()->isVisible());
    QMdiSubWindow* aktiv = start.hauptfenster()->bereich()->activeSubWindow();
    QVERIFY(aktiv && aktiv->widget());
    // The real linking window is the active sub window of the shown main window.
    QCOMPARE(aktiv->widget()->objectName(), QStringLiteral("frmDatenverknuepfung"));
    // The start does not create the missing folder of the linked file.
    QVERIFY(!QFileInfo::exists(QDir(freigabe.path()).filePath(QStringLiteral("weg"))));
}

void TestProgrammstart::anmeldungAbgebrochen()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    test::SpeicherImSpeicher speicher;
    bool splashGesehen = false;
    const auto splash = test::sobaldOffen(QStringLiteral("frmSplash"), [&](QWidget*) { splashGesehen = true; });
    const auto abbrechen = test::sobaldOffen(QStringLiteral("frmLogin"),
        [](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
    shell::Programmstart start(db.ordner(), optionen(speicher));
    // Cancelling ends with exit code 0, unlike the code 1 for a missing database.
    QCOMPARE(start.starten(), shell::Programmstart::Ergebnis::Beendet);
    QCOMPARE(start.beendenCode(), 0);
    QVERIFY(splashGesehen);
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Anwender unbekannt!\r\nProgramm wird beendet.")});
    // The main window was made but is not visible, nobody is signed in, and no row is added to
    // AnwenderLogin.
    QVERIFY(!start.hauptfenster()->isVisible());
    QVERIFY(!start.umgebung().anmeldung.Angemeldet);
    QCOMPARE(
        db.verbindung().Abfragen(QStringLiteral("SELECT COUNT(*) FROM AnwenderLogin")).zeilen[0][0].alsGanzzahl(), 0);
    // The main window's close ran: geometry stored.
    QSettings s(QStringLiteral("Korvella"), QStringLiteral("Korvella"));
    QVERIFY(s.contains(QStringLiteral("Settings/MainWidth")));
}

void TestProgrammstart::anmeldungGelingt()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    test::SpeicherImSpeicher speicher;
    const auto anmelden = test::sobaldOffen(QStringLiteral("frmLogin"), [](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->clear();
        w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    shell::Programmstart start(db.ordner(), optionen(speicher));
    // A sign-in with an empty password for the default Administrator lets the start run on without
    // any message.
    QCOMPARE(start.starten(), shell::Programmstart::Ergebnis::Laeuft);
    QCOMPARE(meldungen.anzahl(), 0);
    QVERIFY(start.umgebung().anmeldung.Angemeldet);
    QCOMPARE(start.hauptfenster()->windowTitle(), QStringLiteral("Korvella 2015 - Anwender: ADMINISTRATOR"));
    QVERIFY(start.hauptfenster()->isVisible());
    QVERIFY(start.hauptfenster()->hintergrund()->isVisible());
    // A completed sign-in shows the background and starts the reminder timer, and writes one
    // AnwenderLogin row.
    QVERIFY(start.hauptfenster()->erinnerungsTimer().isActive());
    QCOMPARE(
        db.verbindung().Abfragen(QStringLiteral("SELECT COUNT(*) FROM AnwenderLogin")).zeilen[0][0].alsGanzzahl(), 1);
}

QTEST_MAIN(TestProgrammstart)
#include "tst_Programmstart.moc"
