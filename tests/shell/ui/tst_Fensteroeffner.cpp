// The window opener of the main window: windows opened by key with their arguments land in the
// main window's area, a window opened for choosing hands its choice to the receiver, an unknown key
// is answered in German, and the web window of the record windows is opened through it.

#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/Programmordner.h"
#include "core/ui/Fensteroeffner.h"
#include "refdata/ui/frmPLZ.h"
#include "scheduling/ui/frmMap.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace korvella;

namespace {

// A closed local port: nothing waits for a page.
const QString Host = QStringLiteral("http://127.0.0.1:9");

// Collects the object name of each sub window's widget, in the order subWindowList() gives them
// (creation order by default), with an empty string for a sub window without a widget; callers
// compare the result against a list, so that order matters.
QStringList offeneFenster(shell::frmMDI& mdi)
{
    QStringList namen;
    const auto unter = mdi.bereich()->subWindowList();
    for (QMdiSubWindow* u : unter)
        namen << (u->widget() ? u->widget()->objectName() : QString());
    return namen;
}

// qWait(0) runs pending events, then the DeferredDelete dispatch deletes every object scheduled
// with deleteLater, so QPointers turn null and subWindowList() shrinks before the next check.
void geloeschteAufraeumen()
{
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The settings are made once for the whole run; init() gives each test a fresh database,
// environment and shown main window, and cleanup() drops them again.
class TestFensteroeffner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void oeffnenMitArgumenten();
    void empfaengerErhaeltWahl_data();
    void empfaengerErhaeltWahl();
    void unbekannterSchluessel();
    void karteDerStammdatenfenster();

private:
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<shell::Programmumgebung> m_umgebung;
    std::unique_ptr<shell::frmMDI> m_mdi;
};

void TestFensteroeffner::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

void TestFensteroeffner::init()
{
    m_db = std::make_unique<test::TestDatenbank>();
    m_umgebung = std::make_unique<shell::Programmumgebung>(m_db->ordner());
    // Only a user name is set; Angemeldet stays false, and no sign-in window takes part.
    m_umgebung->anmeldung.Anwender = QStringLiteral("Administrator");
    m_mdi = std::make_unique<shell::frmMDI>(*m_umgebung);
    // The window is loaded and then given a fixed size before it is shown, so the area has room
    // for sub windows.
    m_mdi->laden(false);
    m_mdi->resize(1000, 700);
    m_mdi->show();
}

void TestFensteroeffner::cleanup()
{
    // Resets in the reverse order of init(): the main window goes before the environment it was
    // built from, and the environment before the database whose folder it uses.
    m_mdi.reset();
    m_umgebung.reset();
    m_db.reset();
}

void TestFensteroeffner::oeffnenMitArgumenten()
{
    test::MeldungsProtokoll meldungen;
    // frmMDI binds to a core::Fensteroeffner reference, so the calls below go through that
    // interface, as a record window's calls would.
    core::Fensteroeffner& oeffner = *m_mdi;
    QWidget* f = oeffner.oeffnen(QStringLiteral("frmPLZ"), {QStringLiteral("Erstellen")});
    QVERIFY(f);
    auto* plz = qobject_cast<refdata::frmPLZ*>(f);
    QVERIFY(plz);
    // The first argument of the list arrives as the window's mode.
    QCOMPARE(plz->modus(), QStringLiteral("Erstellen"));
    QMdiSubWindow* unter = m_mdi->bereich()->activeSubWindow();
    QVERIFY(unter);
    QCOMPARE(unter->widget(), f);
    QCOMPARE(unter->mdiArea(), m_mdi->bereich());
    QVERIFY(f->isVisible());

    // A second opening brings the open window to the front.
    QWidget* info = oeffner.oeffnen(QStringLiteral("frmAbout"));
    QVERIFY(info);
    QCOMPARE(m_mdi->bereich()->activeSubWindow()->widget(), info);
    // Opening frmPLZ again with a different argument returns the widget that is already open and
    // makes its sub window active again; it does not create a second one.
    QCOMPARE(oeffner.oeffnen(QStringLiteral("frmPLZ"), {QStringLiteral("Bearbeiten")}), f);
    QCOMPARE(m_mdi->bereich()->activeSubWindow(), unter);
    QCOMPARE(offeneFenster(*m_mdi), (QStringList{"frmPLZ", "frmAbout"}));
    // MeldungsProtokoll records every message box, so zero means none was shown.
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFensteroeffner::empfaengerErhaeltWahl_data()
{
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<QString>("einfuegen");
    QTest::addColumn<QStringList>("erwartet");

    // Each row gives a window key, an insert that leaves one row in its table, and the values the
    // receiver should get: one value for a text module, and head and foot text in column order for
    // the other row.
    QTest::newRow("Textbaustein") << "frmBausteine"
                                  << "INSERT INTO Textbausteine (Baustein) VALUES ('Beratung vor Ort')"
                                  << QStringList{"Beratung vor Ort"};
    QTest::newRow("Kopf- und Fußtext")
        << "frmKopfFusstexte"
        << "INSERT INTO KopfFusstexte (Kopftext, Fusstext) VALUES ('Sehr geehrte Damen und Herren,', 'Mit Gruß')"
        << QStringList{"Sehr geehrte Damen und Herren,", "Mit Gruß"};
}

void TestFensteroeffner::empfaengerErhaeltWahl()
{
    QFETCH(QString, fenster);
    QFETCH(QString, einfuegen);
    QFETCH(QStringList, erwartet);
    test::MeldungsProtokoll meldungen;
    const QString tabelle
        = fenster == QLatin1String("frmBausteine") ? QStringLiteral("Textbausteine") : QStringLiteral("KopfFusstexte");
    // The table is emptied first, so the inserted row is the only one the choosing window can
    // offer.
    m_db->verbindung().Ausfuehren(QStringLiteral("DELETE FROM ") + tabelle);
    m_db->verbindung().Ausfuehren(einfuegen);

    // The ribbon's maintenance window stays open; the choosing window is one of its own.
    QWidget* wartung = m_mdi->oeffnen(fenster, {QStringLiteral("*")});
    QVERIFY(wartung);
    const auto* ohneWahl = wartung->findChild<QPushButton*>(QStringLiteral("cmdVerwenden"));
    QVERIFY(!ohneWahl || !ohneWahl->isVisible());

    QList<QStringList> erhalten;
    // The third argument is the receiver; it appends each list it is handed, so one click must
    // produce exactly one entry.
    QWidget* wahl = m_mdi->oeffnen(
        fenster, {QStringLiteral("Verwenden")}, [&erhalten](const QStringList& werte) { erhalten << werte; });
    QVERIFY(wahl);
    // A window opened for choosing is a separate window and does not reuse the open maintenance
    // window, unlike the reuse of frmPLZ above.
    QVERIFY(wahl != wartung);
    const QPointer<QWidget> wahlOffen(wahl);
    const QPointer<QWidget> wartungOffen(wartung);
    QCOMPARE(m_mdi->bereich()->activeSubWindow()->widget(), wahl);
    auto* verwenden = wahl->findChild<QPushButton*>(QStringLiteral("cmdVerwenden"));
    QVERIFY(verwenden && verwenden->isVisible());
    // The click hands the chosen row to the receiver and ends the choosing window; this shows only
    // after the deferred deletes are flushed.
    verwenden->click();
    QCOMPARE(erhalten, QList<QStringList>{erwartet});
    geloeschteAufraeumen();
    QVERIFY(!wahlOffen);
    QVERIFY(wartungOffen);
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFensteroeffner::unbekannterSchluessel()
{
    test::MeldungsProtokoll meldungen;
    // An unknown key returns null even with arguments, shows one warning and opens no sub window.
    QVERIFY(!m_mdi->oeffnen(QStringLiteral("frmGibtEsNicht"), {QStringLiteral("Anzeigen"), {4711}}));
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Das Fenster „frmGibtEsNicht“ ist in dieser Programmversion nicht enthalten.")});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Warning);
    QVERIFY(m_mdi->bereich()->subWindowList().isEmpty());
}

// The record windows hand postcode, town and street; the map fills the main window's area and
// one window is reused.
void TestFensteroeffner::karteDerStammdatenfenster()
{
    test::MeldungsProtokoll meldungen;
    // The host is written to the installation settings in the database folder before the map is
    // opened.
    core::Installationseinstellungen(m_db->ordner()).setzeWert(QStringLiteral("Karte/Host"), Host);
    core::Fensteroeffner& oeffner = *m_mdi;
    // The address travels as the third argument, a list of postcode, town and street; the first
    // two arguments stay empty.
    const auto karte = [&oeffner](const QString& plz, const QString& ort, const QString& strasse) {
        return oeffner.oeffnen(QStringLiteral("frmMap"), {{}, {}, {plz, ort, strasse}});
    };

    // Neither a postcode with a street but no town nor a town alone opens a window.
    QVERIFY(!karte(QStringLiteral("12345"), QString(), QStringLiteral("Hauptstraße 1")));
    QVERIFY(!karte(QString(), QStringLiteral("Musterstadt"), QString()));
    geloeschteAufraeumen();
    QVERIFY(m_mdi->bereich()->subWindowList().isEmpty());

    QWidget* f = karte(QStringLiteral("12345"), QStringLiteral("Musterstadt"), QString());
    QVERIFY(qobject_cast<scheduling::frmMap*>(f));
    QCOMPARE(m_mdi->bereich()->subWindowList().size(), 1);
    QMdiSubWindow* unter = m_mdi->bereich()->subWindowList().at(0);
    QCOMPARE(unter->widget(), f);
    auto* url = f->findChild<QComboBox*>(QStringLiteral("txtUrl"));
    // Postcode and town are joined with a space, which becomes %20; the empty street leaves no
    // trailing separator.
    QCOMPARE(url->currentText(), Host + QStringLiteral("/maps?f=d&source=s_d&saddr=12345%20Musterstadt"));
    // The sub window's geometry equals the viewport rectangle, so the map fills the area.
    QCOMPARE(unter->geometry(), m_mdi->bereich()->viewport()->rect());

    // With a street added, the same window is returned and only its address changes; the space is
    // escaped as %20 and the ß of the street as its UTF-8 percent escape.
    QCOMPARE(karte(QStringLiteral("12345"), QStringLiteral("Musterstadt"), QStringLiteral("Hauptstraße 1")), f);
    QCOMPARE(m_mdi->bereich()->subWindowList().size(), 1);
    QCOMPARE(url->currentText(),
        Host + QStringLiteral("/maps?f=d&source=s_d&saddr=12345%20Musterstadt%20Hauptstra%C3%9Fe%201"));

    // A refused host leaves no window behind.
    unter->close();
    geloeschteAufraeumen();
    QVERIFY(m_mdi->bereich()->subWindowList().isEmpty());
    core::Installationseinstellungen(m_db->ordner())
        .setzeWert(QStringLiteral("Karte/Host"), QStringLiteral("ftp://karten.example"));
    // A host with the ftp scheme yields no window and leaves nothing in the area.
    QVERIFY(!karte(QStringLiteral("12345"), QStringLiteral("Musterstadt"), QString()));
    geloeschteAufraeumen();
    QVERIFY(m_mdi->bereich()->subWindowList().isEmpty());
    // The count covers the whole test: the message boxes from all steps together come to exactly
    // one.
    QCOMPARE(meldungen.anzahl(), 1);
}

int main(int argc, char* argv[])
{
    // The web window runs without the browser sandbox (containers and root often forbid it) and
    // without GPU; the browser program inherits this.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Both variables are set before the QApplication exists, which is why main() is written out
    // here instead of using QTEST_MAIN.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QApplication app(argc, argv);
    TestFensteroeffner t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_Fensteroeffner.moc"
