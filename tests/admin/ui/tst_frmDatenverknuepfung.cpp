// The linking window: the current link, linking to a database file in a shared folder or to a
// database server, and the messages of each failure.

#include "admin/Datenbankschluessel.h"
#include "admin/Datenverknuepfung.h"
#include "admin/ui/frmDatenverknuepfung.h"
#include "support/TestDatenbank.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

using namespace korvella;

namespace {

// Line edit with this object name, looked up directly on the form.
QLineEdit* feld(QWidget& f, const QString& name)
{
    return f.findChild<QLineEdit*>(name);
}
// Push button with this object name, looked up directly on the form.
QPushButton* knopf(QWidget& f, const QString& name)
{
    return f.findChild<QPushButton*>(name);
}

// The installation as it is before any link: its own database file.
void unverknuepft(const core::Programmordner& ordner)
{
    // Removing the Server entry leaves the installation on its own database file; the connection
    // pool is then emptied.
    core::Installationseinstellungen(ordner).entfernen(QStringLiteral("Server"));
    data::Verbindung::PoolLeeren();
}

// Opens the installation's own embedded file with the installation's password, whatever the
// current link, and counts link error entries in its Logbuch; COUNT(*) always yields one row.
qint64 verknuepfungsfehler(const core::Programmordner& ordner)
{
    data::Verbindung v(data::Datenquelle::eingebettet(
        ordner.datenbankPfad(), core::Installationseinstellungen(ordner).datenbankKennwort()));
    return v
        .Abfragen(QStringLiteral("SELECT COUNT(*) FROM Logbuch WHERE Beschreibung = :b AND Funktionsname = :f"),
            {{QStringLiteral("b"), QStringLiteral("Fehler Bericht Verknüpfen der Daten")},
                {QStringLiteral("f"), QStringLiteral("DatenTabellenVerknuepfen;")}})
        .zeilen[0][0]
        .alsGanzzahl();
}

} // namespace

class TestFrmDatenverknuepfung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void laden();
    void ordnerVerknuepfen_data();
    void ordnerVerknuepfen();
    void fremderSchluessel();
    void serverFelder();
    void serverVerknuepfen_data();
    void serverVerknuepfen();
    void verknuepfenSchliesstRahmen();
};

void TestFrmDatenverknuepfung::laden()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    // With false as second argument the title ends in [Client]; the chooser always returns an
    // empty string.
    admin::frmDatenverknuepfung f(db.ordner(), false, [](QWidget*, const QString&) { return QString(); });
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Datenverknüpfung [Client]"));
    // The own DB folder, cleaned and with a trailing slash; both path fields are read-only.
    QCOMPARE(
        feld(f, QStringLiteral("txtDaten(0)"))->text(), QDir::cleanPath(db.ordner().pfad(QStringLiteral("DB"))) + u'/');
    QVERIFY(feld(f, QStringLiteral("txtDaten(0)"))->isReadOnly());
    QVERIFY(feld(f, QStringLiteral("txtDaten(1)"))->isReadOnly());
    QLineEdit* ziel = feld(f, QStringLiteral("txtDaten(1)"));
    // What the form shows depends on whether the test database runs on a server.
    if (db.istServer()) {
        // The link in use shows, its password does not.
        const QUrl url(db.quelle().serverUrl);
        QVERIFY(f.findChild<QRadioButton*>(QStringLiteral("optZiel(1)"))->isChecked());
        QCOMPARE(feld(f, QStringLiteral("txtRechner"))->text(), url.host());
        // QUrl::port(5432) gives 5432 when the URL names no port.
        QCOMPARE(f.findChild<QSpinBox*>(QStringLiteral("txtPort"))->value(), url.port(5432));
        QCOMPARE(feld(f, QStringLiteral("txtBenutzer"))->text(), url.userName());
        QCOMPARE(QUrl(ziel->text()), url);
        QVERIFY(feld(f, QStringLiteral("txtKennwort"))->text().isEmpty());
        QVERIFY(knopf(f, QStringLiteral("cmdOK"))->isEnabled());
    } else {
        // With no link, optZiel(0) is checked, the target is empty and OK stays disabled.
        QVERIFY(f.findChild<QRadioButton*>(QStringLiteral("optZiel(0)"))->isChecked());
        QVERIFY(ziel->text().isEmpty());
        QVERIFY(!knopf(f, QStringLiteral("cmdOK"))->isEnabled());
    }
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmDatenverknuepfung::ordnerVerknuepfen_data()
{
    // Each row names a case by a key the test body switches on.
    QTest::addColumn<QString>("fall");
    QTest::newRow("Auswahl abgebrochen") << "abgebrochen";
    QTest::newRow("Ordner ohne Datenbank") << "leer";
    QTest::newRow("keine Korvella-Datenbank") << "kaputt";
    QTest::newRow("Datenbank eines anderen Arbeitsplatzes") << "gut";
}

void TestFrmDatenverknuepfung::ordnerVerknuepfen()
{
    QFETCH(QString, fall);
    test::TestDatenbank db;
    test::TestDatenbank haupt;
    unverknuepft(db.ordner());
    QTemporaryDir fremd;
    // In the abgebrochen case ordner stays empty, so the chooser returns an empty string.
    QString ordner;
    if (fall == u"leer") {
        ordner = fremd.path() + u'/';
    } else if (fall == u"kaputt") {
        ordner = fremd.path() + u'/';
        // A Daten.db of 4096 'x' bytes: a file with the expected name that is not a valid
        // database.
        QFile datei(fremd.filePath(QStringLiteral("Daten.db")));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write(QByteArray(4096, 'x'));
    } else if (fall == u"gut") {
        // The DB folder of the second test database, cleaned and with a trailing slash.
        ordner = QDir::cleanPath(haupt.ordner().pfad(QStringLiteral("DB"))) + u'/';
    }
    QStringList titel;
    test::MeldungsProtokoll meldungen;
    // The chooser records each title it is given and returns ordner.
    admin::frmDatenverknuepfung f(db.ordner(), false, [&](QWidget*, const QString& t) {
        titel << t;
        return ordner;
    });
    f.show();
    knopf(f, QStringLiteral("cmdDaten"))->click();
    // The chooser is asked exactly once, with the title Verknüpfung.
    QCOMPARE(titel, QStringList{QStringLiteral("Verknüpfung")});
    const core::Installationseinstellungen einstellungen(db.ordner());
    if (fall == u"abgebrochen") {
        QVERIFY(!knopf(f, QStringLiteral("cmdOK"))->isEnabled());
        QVERIFY(feld(f, QStringLiteral("txtDaten(1)"))->text().isEmpty());
        QCOMPARE(meldungen.anzahl(), 0);
        return;
    }
    // After a choice the target is the folder plus Daten.db, and OK becomes enabled.
    QCOMPARE(feld(f, QStringLiteral("txtDaten(1)"))->text(), ordner + QStringLiteral("Daten.db"));
    QVERIFY(knopf(f, QStringLiteral("cmdOK"))->isEnabled());
    knopf(f, QStringLiteral("cmdOK"))->click();
    QCOMPARE(meldungen.anzahl(), 1);
    // Success: one information message, the window hides and the settings point at the other
    // database's file.
    if (fall == u"gut") {
        QCOMPARE(meldungen.letzterText(), QStringLiteral("Client-Datenbank aktualisiert."));
        QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Information);
        QVERIFY(!f.isVisible());
        QCOMPARE(einstellungen.datenquelle().art, data::Datenquelle::Art::Eingebettet);
        QCOMPARE(einstellungen.datenquelle().pfad, haupt.ordner().datenbankPfad());
        return;
    }
    // Failure: a critical message, the window stays and the settings still point at the own file.
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Critical);
    QVERIFY(f.isVisible());
    QCOMPARE(einstellungen.datenquelle().pfad, db.ordner().datenbankPfad());
    if (fall == u"leer") {
        QCOMPARE(meldungen.letzterText(),
            QStringLiteral("In dem gewählten Verzeichnis befindet nicht die Serverdatenbank."));
    } else {
        // A file that is not a database gives the general failure text, then CRLF and the cause,
        // plus one Logbuch entry.
        QVERIFY2(meldungen.letzterText().startsWith(admin::VerknuepfungFehlgeschlagenMeldung + QStringLiteral("\r\n")),
            qPrintable(meldungen.letzterText()));
        QCOMPARE(verknuepfungsfehler(db.ordner()), qint64(1));
    }
}

// A shared file made in another data root has that root's key: without it the link fails, typed
// into the key field it links and is kept with the link.
void TestFrmDatenverknuepfung::fremderSchluessel()
{
    test::TestDatenbank db;
    if (db.istServer())
        QSKIP("prüft eine freigegebene Datenbankdatei");
    test::TestDatenbank haupt;
    unverknuepft(db.ordner());
    const QString schluessel = QStringLiteral("Schlüssel der Geschäftsstelle 42");
    // The other root's key is changed and its pooled connections dropped before linking.
    admin::DatenbankKennwortAendern(haupt.ordner(), schluessel);
    data::Verbindung::PoolLeeren();
    const QString ordner = QDir::cleanPath(haupt.ordner().pfad(QStringLiteral("DB"))) + u'/';
    test::MeldungsProtokoll meldungen;
    admin::frmDatenverknuepfung f(db.ordner(), false, [&](QWidget*, const QString&) { return ordner; });
    f.show();
    // The key field is enabled in folder mode.
    QVERIFY(feld(f, QStringLiteral("txtSchluessel"))->isEnabled());
    knopf(f, QStringLiteral("cmdDaten"))->click();
    // Without the key the link fails and the settings keep the own file.
    knopf(f, QStringLiteral("cmdOK"))->click();
    QCOMPARE(meldungen.anzahl(), 1);
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Critical);
    const core::Installationseinstellungen einstellungen(db.ordner());
    QCOMPARE(einstellungen.datenquelle().pfad, db.ordner().datenbankPfad());

    // Same folder, now with the key: the second OK links, stores the key as the data source
    // password and clears the field.
    feld(f, QStringLiteral("txtSchluessel"))->setText(schluessel);
    knopf(f, QStringLiteral("cmdOK"))->click();
    QCOMPARE(meldungen.anzahl(), 2);
    QCOMPARE(meldungen.letzterText(), QStringLiteral("Client-Datenbank aktualisiert."));
    QCOMPARE(einstellungen.datenquelle().pfad, haupt.ordner().datenbankPfad());
    QCOMPARE(einstellungen.datenquelle().kennwort, schluessel);
    QVERIFY(feld(f, QStringLiteral("txtSchluessel"))->text().isEmpty());
}

void TestFrmDatenverknuepfung::serverFelder()
{
    test::TestDatenbank db;
    unverknuepft(db.ordner());
    test::MeldungsProtokoll meldungen;
    admin::frmDatenverknuepfung f(db.ordner(), false, [](QWidget*, const QString&) { return QString(); });
    f.show();
    // Server fields stay disabled until optZiel(1) is chosen, which in turn disables the folder
    // button.
    QVERIFY(!feld(f, QStringLiteral("txtRechner"))->isEnabled());
    f.findChild<QRadioButton*>(QStringLiteral("optZiel(1)"))->click();
    QVERIFY(feld(f, QStringLiteral("txtRechner"))->isEnabled());
    QVERIFY(!knopf(f, QStringLiteral("cmdDaten"))->isEnabled());
    QTest::keyClicks(feld(f, QStringLiteral("txtRechner")), QStringLiteral("server.verband.lan"));
    QTest::keyClicks(feld(f, QStringLiteral("txtDatenbank")), QStringLiteral("Korvella"));
    // Host and database name alone do not enable OK; a user name is needed as well.
    QVERIFY(!knopf(f, QStringLiteral("cmdOK"))->isEnabled());
    QTest::keyClicks(feld(f, QStringLiteral("txtBenutzer")), QStringLiteral("buero"));
    f.findChild<QSpinBox*>(QStringLiteral("txtPort"))->setValue(5433);
    // The target shows the URL built as user@host:port/database, here with port 5433.
    QCOMPARE(feld(f, QStringLiteral("txtDaten(1)"))->text(),
        QStringLiteral("postgresql://buero@server.verband.lan:5433/Korvella"));
    QVERIFY(knopf(f, QStringLiteral("cmdOK"))->isEnabled());
    // A name the server would fold to another one is refused before anything is asked.
    knopf(f, QStringLiteral("cmdOK"))->click();
    QCOMPARE(meldungen.anzahl(), 1);
    QVERIFY2(meldungen.letzterText().startsWith(QStringLiteral("Der Datenbankname „Korvella“ ist ungültig")),
        qPrintable(meldungen.letzterText()));
    // The refused name leaves the link embedded.
    QCOMPARE(core::Installationseinstellungen(db.ordner()).datenquelle().art, data::Datenquelle::Art::Eingebettet);
}

void TestFrmDatenverknuepfung::serverVerknuepfen_data()
{
    QTest::addColumn<QString>("fall");
    QTest::newRow("verknüpft") << "gut";
    QTest::newRow("falsches Kennwort") << "kennwort";
    QTest::newRow("Datenbank fehlt") << "fehlt";
}

void TestFrmDatenverknuepfung::serverVerknuepfen()
{
    QFETCH(QString, fall);
    // Needs a reachable database server, otherwise skipped.
    if (!test::TestDatenbank::serverTest())
        QSKIP("braucht den Datenbankserver (KORVELLA_TEST_ENGINE=postgres)");
    test::TestDatenbank db;
    const data::Datenquelle server = db.quelle();
    unverknuepft(db.ordner());
    // The fields are filled from the test server's URL; url.path().mid(1) drops the leading slash
    // to give the database name.
    const QUrl url(server.serverUrl);
    test::MeldungsProtokoll meldungen;
    admin::frmDatenverknuepfung f(db.ordner(), false, [](QWidget*, const QString&) { return QString(); });
    f.show();
    f.findChild<QRadioButton*>(QStringLiteral("optZiel(1)"))->click();
    QTest::keyClicks(feld(f, QStringLiteral("txtRechner")), url.host());
    f.findChild<QSpinBox*>(QStringLiteral("txtPort"))->setValue(url.port(5432));
    QTest::keyClicks(feld(f, QStringLiteral("txtDatenbank")),
        fall == u"fehlt" ? QStringLiteral("korvella_gibt_es_nicht") : url.path().mid(1));
    QTest::keyClicks(feld(f, QStringLiteral("txtBenutzer")), url.userName());
    // The password is set directly: a wrong one in the kennwort case, the server's own otherwise.
    feld(f, QStringLiteral("txtKennwort"))
        ->setText(fall == u"kennwort" ? QStringLiteral("Xq7-geheim-Zz") : server.kennwort);
    knopf(f, QStringLiteral("cmdOK"))->click();
    QCOMPARE(meldungen.anzahl(), 1);
    const core::Installationseinstellungen einstellungen(db.ordner());
    if (fall == u"gut") {
        QCOMPARE(meldungen.letzterText(), QStringLiteral("Client-Datenbank aktualisiert."));
        QVERIFY(!f.isVisible());
        const data::Datenquelle jetzt = einstellungen.datenquelle();
        QCOMPARE(jetzt.art, data::Datenquelle::Art::Server);
        QCOMPARE(QUrl(jetzt.serverUrl), url);
        QCOMPARE(jetzt.kennwort, server.kennwort);
        // The password is kept in its own field, never inside the stored URL.
        QVERIFY(!jetzt.serverUrl.contains(server.kennwort));
        // The settings file must grant neither read nor write to group or others.
        QCOMPARE(QFile::permissions(db.ordner().iniPfad())
                & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFileDevice::Permissions());
        return;
    }
    QVERIFY(f.isVisible());
    QCOMPARE(einstellungen.datenquelle().art, data::Datenquelle::Art::Eingebettet);
    // A missing server database gives the same text as a folder without a database.
    if (fall == u"fehlt") {
        QCOMPARE(meldungen.letzterText(),
            QStringLiteral("In dem gewählten Verzeichnis befindet nicht die Serverdatenbank."));
    } else {
        QVERIFY(meldungen.letzterText().startsWith(admin::VerknuepfungFehlgeschlagenMeldung));
        // The wrong password must not appear in the message.
        QVERIFY(!meldungen.letzterText().contains(QStringLiteral("Xq7-geheim-Zz")));
        QCOMPARE(verknuepfungsfehler(db.ordner()), qint64(1));
    }
}

void TestFrmDatenverknuepfung::verknuepfenSchliesstRahmen()
{
    // After a successful link the window goes with its frame, as the main window shows it.
    test::TestDatenbank db;
    test::TestDatenbank haupt;
    unverknuepft(db.ordner());
    const QString ordner = QDir::cleanPath(haupt.ordner().pfad(QStringLiteral("DB"))) + u'/';
    test::MeldungsProtokoll meldungen;
    test::MdiBereich mdi;
    auto* f = new admin::frmDatenverknuepfung(db.ordner(), false, [&](QWidget*, const QString&) { return ordner; });
    mdi.zeigen(f);
    knopf(*f, QStringLiteral("cmdDaten"))->click();
    knopf(*f, QStringLiteral("cmdOK"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Client-Datenbank aktualisiert.")});
    // QTRY_COMPARE waits, since the frame goes only after the click has returned.
    QTRY_COMPARE(mdi.anzahl(), 0);
    QCOMPARE(core::Installationseinstellungen(db.ordner()).datenquelle().pfad, haupt.ordner().datenbankPfad());
    // Resets the link so the test leaves the installation on its own file.
    unverknuepft(db.ordner());
}

QTEST_MAIN(TestFrmDatenverknuepfung)
#include "tst_frmDatenverknuepfung.moc"
