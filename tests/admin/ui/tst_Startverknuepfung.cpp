// The start-up path without a usable database: the message, the linking window in the main
// window, and the request to restart when it closes with a link filled in.

#include "admin/ui/frmDatenverknuepfung.h"
#include "shell/Testhilfen.h"
#include "shell/Verbindungspruefung.h"
#include "shell/ui/Programmstart.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/MeldungsProtokoll.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace korvella;

// initTestCase creates EigeneEinstellungen once and keeps it in m_einstellungen for the whole run.
class TestStartverknuepfung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_einstellungen = std::make_unique<test::EigeneEinstellungen>(); }
    void verbindungScheitert_data();
    void verbindungScheitert();

private:
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
};

void TestStartverknuepfung::verbindungScheitert_data()
{
    QTest::addColumn<bool>("verknuepft");
    QTest::newRow("mit einer Verknüpfung") << true;
    QTest::newRow("ohne Verknüpfung") << false;
}

// With verknuepft the installation keeps a link: its server setting, or on the embedded engine a
// Server/Datei entry naming its own file. Without it the Server group is removed. Deleting every
// user then makes start-up end in NurVerknuepfen, with one message and frmDatenverknuepfung open
// in the main window.
void TestStartverknuepfung::verbindungScheitert()
{
    QFETCH(bool, verknuepft);
    test::TestDatenbank db;
    core::Installationseinstellungen einstellungen(db.ordner());
    if (!verknuepft) {
        einstellungen.entfernen(QStringLiteral("Server"));
    } else if (!db.istServer()) {
        // Linked to a database file of its own, which has lost its users.
        einstellungen.setzeWert(QStringLiteral("Server/Datei"), db.ordner().datenbankPfad());
    }
    data::Verbindung::PoolLeeren();
    // The users go only after the settings are written, so start-up finds a reachable database
    // nobody can sign in to.
    db.verbindung().Ausfuehren(QStringLiteral("DELETE FROM Anwender"));

    test::MeldungsProtokoll meldungen;
    test::SpeicherImSpeicher speicher;
    shell::Programmstart::Optionen o;
    o.kennwortspeicher = &speicher;
    o.mitSplash = false;
    shell::Programmstart start(db.ordner(), o);
    QCOMPARE(start.starten(), shell::Programmstart::Ergebnis::NurVerknuepfen);
    QCOMPARE(meldungen.texte(), QStringList{shell::VerbindungFehltMeldung});

    shell::frmMDI* mdi = start.hauptfenster();
    QVERIFY(mdi->isVisible());
    QMdiSubWindow* unter = mdi->bereich()->activeSubWindow();
    QVERIFY(unter && unter->widget());
    QWidget* fenster = unter->widget();
    QCOMPARE(fenster->objectName(), QStringLiteral("frmDatenverknuepfung"));
    QLineEdit* ziel = fenster->findChild<QLineEdit*>(QStringLiteral("txtDaten(1)"));
    // The target field is filled only when a link was set.
    QCOMPARE(ziel->text().isEmpty(), !verknuepft);

    unter->close();
    // Closing takes effect through the event loop, so the check is retried until the timeout.
    QTRY_VERIFY(mdi->bereich()->subWindowList().isEmpty());
    if (verknuepft)
        QCOMPARE(meldungen.texte(),
            (QStringList{shell::VerbindungFehltMeldung, QStringLiteral("Bitte starten Sie das Programm neu ...")}));
    else
        QCOMPARE(meldungen.anzahl(), 1);
    // Neither path signs anyone in.
    QVERIFY(!start.umgebung().anmeldung.Angemeldet);
}

QTEST_MAIN(TestStartverknuepfung)
#include "tst_Startverknuepfung.moc"
