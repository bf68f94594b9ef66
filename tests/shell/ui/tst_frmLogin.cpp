// The sign-in window.

#include "shell/Benutzereinstellungen.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmLogin.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/Kennwort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace korvella;

// The shared database gets an admin password and a second user, Erika, with a hashed password;
// init() clears the settings before each test, so a user or choice saved by one test does not
// reach the next.
class TestFrmLogin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void anmeldenInAndererSchreibweise();
    void falschesKennwort();
    void gespeicherterAnwenderGeloescht();
    void kennwortSpeichern();
    void ohneSchluesselbund();
    void andererAnwenderLeertKennwort();
    void ohneAnwender();
    void schluesselbundDesDesktops();

private:
    // The helpers look controls up by object name and return null if one is missing; the callers
    // dereference the result directly.
    static QComboBox* anwender(QWidget* f) { return f->findChild<QComboBox*>(QStringLiteral("cmdAnwender")); }
    static QLineEdit* kennwort(QWidget* f) { return f->findChild<QLineEdit*>(QStringLiteral("txtPassword")); }
    static QCheckBox* speichern(QWidget* f) { return f->findChild<QCheckBox*>(QStringLiteral("chkKennwort")); }
    static void ok(QWidget* f) { f->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); }

    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
    std::unique_ptr<test::TestDatenbank> m_db;
};

void TestFrmLogin::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
    admin::InitOptionen o;
    o.adminKennwort = QStringLiteral("Vorstand2015");
    m_db = std::make_unique<test::TestDatenbank>(o);
    // The password is stored through KennwortHashBilden, never as the plain text "Kasse".
    m_db->verbindung().Ausfuehren(
        QStringLiteral("INSERT INTO Anwender (Anwender, Passwort, AdminRechte) VALUES ('Erika', :p, 0)"),
        {{"p", core::KennwortHashBilden(QStringLiteral("Kasse"))}});
}

void TestFrmLogin::init()
{
    // Only the settings are cleared; the shared database and its sign-in rows stay for the whole
    // run.
    m_einstellungen->leeren();
}

void TestFrmLogin::anmeldenInAndererSchreibweise()
{
    test::MeldungsProtokoll meldungen;
    test::SpeicherImSpeicher speicher;
    // A database of its own, because the test counts AnwenderLogin rows and other tests sign in on
    // the shared one.
    test::TestDatenbank db([] {
        admin::InitOptionen o;
        o.adminKennwort = QStringLiteral("Vorstand2015");
        return o;
    }());
    shell::Programmumgebung u(db.ordner());
    shell::frmMDI mdi(u);
    // The main window is passed in, so a successful sign-in sets its title and starts its reminder
    // timer.
    shell::frmLogin f(u, speicher, &mdi);
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("System-Anmeldung"));
    QCOMPARE(anwender(&f)->currentText(), QStringLiteral("Administrator"));
    QVERIFY(!f.findChild<QLineEdit*>(QStringLiteral("txtComputer"))->text().isEmpty());
    QCOMPARE(kennwort(&f)->echoMode(), QLineEdit::Password);
    // The password field hides its input and takes at most 20 characters.
    QCOMPARE(kennwort(&f)->maxLength(), 20);
    QCOMPARE(u.bericht.quelle.beschreibung(), u.quelle.beschreibung());

    // The stored password is "Vorstand2015"; the typed "vORSTAND2015" is accepted, and the
    // environment keeps the password as it was typed.
    QTest::keyClicks(kennwort(&f), QStringLiteral("vORSTAND2015"));
    ok(&f);
    QCOMPARE(meldungen.anzahl(), 0);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Accepted));
    QVERIFY(u.anmeldung.Angemeldet);
    QCOMPARE(u.anmeldung.Anwender, QStringLiteral("Administrator"));
    QCOMPARE(u.anmeldung.Kennwort, QStringLiteral("vORSTAND2015"));
    QVERIFY(u.anmeldung.AdminRechte);
    QCOMPARE(mdi.windowTitle(), QStringLiteral("Korvella 2015 - Anwender: ADMINISTRATOR"));
    QVERIFY(mdi.erinnerungsTimer().isActive());
    QCOMPARE(shell::Benutzereinstellungen().text(shell::einstellung::User, {}), QStringLiteral("Administrator"));
    // Not ticked: nothing kept, and nothing in the settings file.
    QCOMPARE(speicher.inhalt, QString());
    QCOMPARE(shell::Benutzereinstellungen().wert(QStringLiteral("Kennwort")), QVariant());
    const data::Ergebnis e
        = db.verbindung().Abfragen(QStringLiteral("SELECT Anwender, Datum, UhrzeitEingeloggt FROM AnwenderLogin"));
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("Administrator"));
    QCOMPARE(e.zeilen[0][1].alsDatum(), QDate::currentDate());
    // The sign-in time is stored as five characters of text, hours and minutes as in 14:05.
    QCOMPARE(e.zeilen[0][2].alsText().size(), 5);
}

void TestFrmLogin::falschesKennwort()
{
    test::MeldungsProtokoll meldungen;
    test::SpeicherImSpeicher speicher;
    shell::Programmumgebung u(m_db->ordner());
    shell::frmLogin f(u, speicher, nullptr);
    f.show();
    // The log is emptied after the window is shown, so the failed attempt is the only row checked
    // below.
    m_db->verbindung().Ausfuehren(QStringLiteral("DELETE FROM Logbuch"));
    QTest::keyClicks(kennwort(&f), QStringLiteral("Falsch!"));
    ok(&f);
    QVERIFY(f.isVisible());
    QVERIFY(!u.anmeldung.Angemeldet);
    QCOMPARE(meldungen.anzahl(), 1);
    QCOMPARE(meldungen.letzterText(),
        QStringLiteral("Anwender unbekannt oder ungültiges Kennwort. Bitte versuchen Sie es noch einmal!"));
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Critical);
    // The message title ends with a space.
    QCOMPARE(meldungen.meldungen()[0].titel, QStringLiteral("Korvella 2015 "));
    const data::Ergebnis e
        = m_db->verbindung().Abfragen(QStringLiteral("SELECT Beschreibung, Funktionsname, Anwender FROM Logbuch"));
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("Fehler beim Anmelden"));
    QCOMPARE(e.zeilen[0][1].alsText(), QStringLiteral("AnwenderLogin"));
    QCOMPARE(e.zeilen[0][2].alsText(), QStringLiteral("Administrator"));
    // Unlimited attempts: the right password still works.
    kennwort(&f)->setText(QStringLiteral("Vorstand2015"));
    ok(&f);
    QVERIFY(u.anmeldung.Angemeldet);
}

void TestFrmLogin::gespeicherterAnwenderGeloescht()
{
    test::SpeicherImSpeicher speicher;
    // The store holds a password, but the saved user "Ehemalig" is not in the list: the first user
    // is chosen, the stored password is not filled in and the box stays unticked.
    speicher.inhalt = QStringLiteral("Kasse");
    shell::Benutzereinstellungen().setzen(shell::einstellung::User, QStringLiteral("Ehemalig"));
    shell::Programmumgebung u(m_db->ordner());
    shell::frmLogin f(u, speicher, nullptr);
    QCOMPARE(anwender(&f)->currentText(), QStringLiteral("Administrator"));
    QCOMPARE(kennwort(&f)->text(), QString());
    QVERIFY(!speichern(&f)->isChecked());

    // The saved user in another letter case is found.
    shell::Benutzereinstellungen().setzen(shell::einstellung::User, QStringLiteral("erika"));
    shell::frmLogin g(u, speicher, nullptr);
    // "erika" matches the listed "Erika" regardless of case, and for a found user the stored
    // password is filled in and the box ticked.
    QCOMPARE(anwender(&g)->currentText(), QStringLiteral("Erika"));
    QCOMPARE(kennwort(&g)->text(), QStringLiteral("Kasse"));
    QVERIFY(speichern(&g)->isChecked());
}

void TestFrmLogin::kennwortSpeichern()
{
    test::SpeicherImSpeicher speicher;
    shell::Programmumgebung u(m_db->ordner());
    {
        shell::frmLogin f(u, speicher, nullptr);
        anwender(&f)->setCurrentText(QStringLiteral("Erika"));
        // Erika's password is "Kasse"; the lower-case "kasse" still signs in, and that text as
        // typed goes into the store.
        kennwort(&f)->setText(QStringLiteral("kasse"));
        speichern(&f)->setChecked(true);
        ok(&f);
        QVERIFY(u.anmeldung.Angemeldet);
    }
    QCOMPARE(speicher.inhalt, QStringLiteral("kasse"));
    QCOMPARE(shell::Benutzereinstellungen().text(shell::einstellung::User, {}), QStringLiteral("Erika"));
    {
        // The next start fills it in and ticks the box; untick and sign in: kept no more.
        shell::frmLogin f(u, speicher, nullptr);
        QCOMPARE(anwender(&f)->currentText(), QStringLiteral("Erika"));
        QCOMPARE(kennwort(&f)->text(), QStringLiteral("kasse"));
        QVERIFY(speichern(&f)->isChecked());
        speichern(&f)->setChecked(false);
        ok(&f);
    }
    QCOMPARE(speicher.inhalt, QString());
    // Two writes: one that saved the password and one that cleared it when the box was unticked;
    // the settings file never holds a "Kennwort" key.
    QCOMPARE(speicher.schreibvorgaenge, 2);
    QCOMPARE(shell::Benutzereinstellungen().wert(QStringLiteral("Kennwort")), QVariant());
}

void TestFrmLogin::ohneSchluesselbund()
{
    test::SpeicherImSpeicher speicher;
    speicher.grund
        = QStringLiteral("Kein Schlüsselbund des Desktops erreichbar; das Kennwort kann nicht gespeichert werden.");
    shell::Programmumgebung u(m_db->ordner());
    shell::frmLogin f(u, speicher, nullptr);
    // When the store gives a reason, the box is disabled and shows that reason as its tool tip;
    // signing in still works and nothing is written.
    QVERIFY(!speichern(&f)->isEnabled());
    QCOMPARE(speichern(&f)->toolTip(), speicher.grund);
    kennwort(&f)->setText(QStringLiteral("Vorstand2015"));
    ok(&f);
    QVERIFY(u.anmeldung.Angemeldet);
    QCOMPARE(speicher.schreibvorgaenge, 0);
}

void TestFrmLogin::andererAnwenderLeertKennwort()
{
    test::SpeicherImSpeicher speicher;
    shell::Programmumgebung u(m_db->ordner());
    shell::frmLogin f(u, speicher, nullptr);
    f.show();
    kennwort(&f)->setText(QStringLiteral("abc"));
    anwender(&f)->setCurrentText(QStringLiteral("Erika"));
    // Choosing another user clears a password already typed.
    QCOMPARE(kennwort(&f)->text(), QString());
    // Only names of the list can be chosen.
    QVERIFY(!anwender(&f)->isEditable());
}

void TestFrmLogin::ohneAnwender()
{
    test::MeldungsProtokoll meldungen;
    test::SpeicherImSpeicher speicher;
    test::TestDatenbank db;
    // A database of its own with every user deleted, so the list is empty.
    db.verbindung().Ausfuehren(QStringLiteral("DELETE FROM Anwender"));
    shell::Programmumgebung u(db.ordner());
    shell::frmLogin f(u, speicher, nullptr);
    QCOMPARE(anwender(&f)->count(), 0);
    // OK with no user shows the fill-in message and logs the failed look-up under the name "Kein
    // Anwender".
    ok(&f);
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Bitte die Felder vollständig ausfüllen!")});
    QVERIFY(!u.anmeldung.Angemeldet);
    const data::Ergebnis e
        = db.verbindung().Abfragen(QStringLiteral("SELECT Beschreibung, Funktionsname, Anwender FROM Logbuch"));
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("Anwender konnte nicht ermittelt werden"));
    QCOMPARE(e.zeilen[0][1].alsText(), QStringLiteral("AnwenderLesen"));
    QCOMPARE(e.zeilen[0][2].alsText(), QStringLiteral("Kein Anwender"));
}

void TestFrmLogin::schluesselbundDesDesktops()
{
    // The desktop's store under a name of this test: it either works both ways or says why not.
    shell::Schluesselbund bund(QStringLiteral("Korvella-Test-%1").arg(QCoreApplication::applicationPid()));
    const QString grund = bund.nichtVerfuegbarGrund();
    if (!grund.isEmpty()) {
        // Without a store, a write fails and a read gives an empty text before the test is
        // skipped.
        QVERIFY(!bund.schreiben(QStringLiteral("x")));
        QCOMPARE(bund.lesen(), QString());
        QSKIP(qPrintable(QStringLiteral("kein Schlüsselbund: ") + grund));
    }
    QVERIFY(bund.schreiben(QStringLiteral("Geheim")));
    QCOMPARE(bund.lesen(), QStringLiteral("Geheim"));
    {
        // Read ahead at start: the sign-in window gets the answer of that read, and a write after
        // it is not hidden by it.
        shell::Schluesselbund frueh(QStringLiteral("Korvella-Test-%1").arg(QCoreApplication::applicationPid()));
        frueh.vorbereiten();
        QCOMPARE(frueh.nichtVerfuegbarGrund(), QString());
        QCOMPARE(frueh.lesen(), QStringLiteral("Geheim"));
        QVERIFY(frueh.schreiben(QStringLiteral("Anders")));
        QCOMPARE(frueh.lesen(), QStringLiteral("Anders"));
    }
    // Writing an empty text leaves the entry empty when it is read back.
    QVERIFY(bund.schreiben(QString()));
    QCOMPARE(bund.lesen(), QString());
}

QTEST_MAIN(TestFrmLogin)
#include "tst_frmLogin.moc"
