// The program lock: who unlocks it, and that nothing gets past it.

#include "admin/Anwenderverwaltung.h"
#include "admin/ui/frmProgrammSperren.h"
#include "shell/Programmumgebung.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/MeldungsProtokoll.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace korvella;

namespace {

// Erika signed in with "tulpe"; her password is stored as "Tulpe" (sign-in ignores letter case).
const QString Angemeldet = QStringLiteral("Erika");
// AnmeldeKennwort is handed to the lock as the text typed at sign-in. The cases show that the lock
// accepts only this exact text for the signed-in user: "Tulpe", which matches the stored password,
// and "TULPE" are both refused.
const QString AnmeldeKennwort = QStringLiteral("tulpe");

// Saves three users through AnwenderSpeichern while acting as the Administrator: the Administrator
// with the flag true, Erika and Hans with false. Every save must report Gespeichert, or the whole
// test run stops in initTestCase.
void anlegen(const test::TestDatenbank& db)
{
    data::Verbindung v = db.verbindung();
    const admin::AngemeldeterAnwender admin{QStringLiteral("Administrator"), true};
    const QDate heute = QDate::currentDate();
    QCOMPARE(
        admin::AnwenderSpeichern(v, admin, QStringLiteral("Administrator"), QStringLiteral("Vorstand"), true, heute),
        admin::AnwenderErgebnis::Gespeichert);
    QCOMPARE(admin::AnwenderSpeichern(v, admin, Angemeldet, QStringLiteral("Tulpe"), false, heute),
        admin::AnwenderErgebnis::Gespeichert);
    QCOMPARE(admin::AnwenderSpeichern(v, admin, QStringLiteral("Hans"), QStringLiteral("Eiche"), false, heute),
        admin::AnwenderErgebnis::Gespeichert);
}

// Counts every refusal logged so far, across all cases. That is why callers compare the count
// before and after one attempt instead of expecting a fixed number.
qint64 abgelehnt(const test::TestDatenbank& db)
{
    return db.verbindung()
        .Abfragen(QStringLiteral("SELECT COUNT(*) FROM Logbuch WHERE Funktionsname = 'EntsperrenPruefen'"))
        .zeilen[0][0]
        .alsGanzzahl();
}

// findChild returns the first child with that object name, or null when there is none.
QLineEdit* feld(QWidget& f, const char* name)
{
    return f.findChild<QLineEdit*>(QLatin1String(name));
}

} // namespace

class TestFrmProgrammSperren : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void entsperren_data();
    void entsperren();
    void enterEntsperrt();
    void nichtZuSchliessen();
    void hauptfensterGesperrt();

private:
    // Created in initTestCase before the database and kept for the whole run.
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
    // The users cost a password hash each; the cases share them.
    std::unique_ptr<test::TestDatenbank> m_db;
};

// initTestCase runs once before all other slots, so every case and every data row shares this one
// database and its three users. Logbuch rows therefore pile up from case to case.
void TestFrmProgrammSperren::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
    m_db = std::make_unique<test::TestDatenbank>();
    anlegen(*m_db);
}

// Each row gives the name and password typed into the lock and whether it opens. Only two rows
// open it: the signed-in name with the sign-in text, or the Administrator with his stored
// password. A different name spelling ("erika") or a user saved without the flag (Hans) stays
// locked even with a correct password.
void TestFrmProgrammSperren::entsperren_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kennwort");
    QTest::addColumn<bool>("offen");
    QTest::newRow("Kennwort wie bei der Anmeldung") << "Erika"
                                                    << "tulpe" << true;
    QTest::newRow("Kennwort wie gespeichert, andere Schreibweise") << "Erika"
                                                                   << "Tulpe" << false;
    QTest::newRow("eigener Name anders geschrieben") << "erika"
                                                     << "tulpe" << false;
    QTest::newRow("leeres Kennwort") << "Erika"
                                     << "" << false;
    QTest::newRow("Administrator") << "Administrator"
                                   << "Vorstand" << true;
    QTest::newRow("Administrator, falsches Kennwort") << "Administrator"
                                                      << "Falsch" << false;
    QTest::newRow("eingeschränkter Anwender") << "Hans"
                                              << "Eiche" << false;
}

// Each row builds a fresh lock for Erika and checks that the name is prefilled and the password
// hidden. It then types the row's values and clicks once.
void TestFrmProgrammSperren::entsperren()
{
    QFETCH(QString, name);
    QFETCH(QString, kennwort);
    QFETCH(bool, offen);
    const test::TestDatenbank& db = *m_db;
    const qint64 vorher = abgelehnt(db);
    // Collects the message boxes shown while this case runs.
    test::MeldungsProtokoll meldungen;
    admin::frmProgrammSperren f(db.quelle(), Angemeldet, AnmeldeKennwort);
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Programm gesperrt"));
    QCOMPARE(feld(f, "txtUsername")->text(), Angemeldet);
    QCOMPARE(feld(f, "txtPasswort")->echoMode(), QLineEdit::Password);
    feld(f, "txtUsername")->setText(name);
    feld(f, "txtPasswort")->setText(kennwort);
    f.findChild<QPushButton*>(QStringLiteral("cmdEntsperren"))->click();
    QCOMPARE(f.entsperrt(), offen);
    // An opened lock hides itself; a refused one stays on screen.
    QCOMPARE(f.isVisible(), !offen);
    // The password field is emptied after every attempt, whether it succeeds or not.
    QVERIFY(feld(f, "txtPasswort")->text().isEmpty());
    if (offen) {
        QCOMPARE(meldungen.anzahl(), 0);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        return;
    }
    // Wrong name and wrong password give the same single critical message, so the text does not
    // reveal which one failed.
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Benutzername und Kennwort ungültig!")});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Critical);
    // Each refusal is logged, and never with what was typed as the password.
    QCOMPARE(abgelehnt(db), vorher + 1);
    // With an empty password the pattern would be "%%", which matches every row, so the search is
    // skipped.
    if (!kennwort.isEmpty()) {
        const data::Ergebnis e = db.verbindung().Abfragen(
            QStringLiteral("SELECT COUNT(*) FROM Logbuch WHERE Description LIKE :k OR Beschreibung LIKE :k "
                           "OR Anwender LIKE :k OR Funktionsname LIKE :k"),
            {{QStringLiteral("k"), u'%' + kennwort + u'%'}});
        QCOMPARE(e.zeilen[0][0].alsGanzzahl(), qint64(0));
    }
}

// Enter in the password field submits it. "TULPE" differs from the sign-in text only in letter
// case and is refused with one message. Because the field was emptied after that refusal, the
// second keyClicks types "tulpe" alone, and no further message appears.
void TestFrmProgrammSperren::enterEntsperrt()
{
    test::MeldungsProtokoll meldungen;
    admin::frmProgrammSperren f(m_db->quelle(), Angemeldet, AnmeldeKennwort);
    f.show();
    QTest::keyClicks(feld(f, "txtPasswort"), QStringLiteral("TULPE"));
    QTest::keyClick(feld(f, "txtPasswort"), Qt::Key_Return);
    // One Enter, one attempt.
    QCOMPARE(meldungen.anzahl(), 1);
    QVERIFY(f.isVisible());
    QTest::keyClicks(feld(f, "txtPasswort"), AnmeldeKennwort);
    QTest::keyClick(feld(f, "txtPasswort"), Qt::Key_Return);
    QCOMPARE(meldungen.anzahl(), 1);
    QVERIFY(f.entsperrt());
    QVERIFY(!f.isVisible());
}

// The lock offers no way to close it: it has no close button, close() returns false, and Escape on
// the dialog or in the field leaves it open.
void TestFrmProgrammSperren::nichtZuSchliessen()
{
    test::MeldungsProtokoll meldungen;
    admin::frmProgrammSperren f(m_db->quelle(), Angemeldet, AnmeldeKennwort);
    f.show();
    QVERIFY(f.isWindow());
    QCOMPARE(f.windowModality(), Qt::ApplicationModal);
    QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!f.close());
    QTest::keyClick(&f, Qt::Key_Escape);
    QTest::keyClick(feld(f, "txtPasswort"), Qt::Key_Escape);
    QVERIFY(f.isVisible());
    // Dragged away, it goes back.
    const QPoint platz = f.pos();
    f.move(platz + QPoint(120, 80));
    // QTRY_COMPARE polls until the lock is back at its old place or the default timeout ends.
    QTRY_COMPARE(f.pos(), platz);
    QCOMPARE(meldungen.anzahl(), 0);
}

// An appointment for Erika starts now and NaechsteTerminpruefung is set to now, so a check would
// find it due. The "Sperren" command opens the lock. The lambda records the state while the lock
// is open and then unlocks it. The checks after BefehlAusfuehren rely on the lambda having run by
// the time that call returns.
void TestFrmProgrammSperren::hauptfensterGesperrt()
{
    test::MeldungsProtokoll meldungen;
    const QDateTime jetzt = QDateTime::currentDateTime();
    m_db->verbindung().Ausfuehren(
        QStringLiteral("INSERT INTO Termine (Anwender, Betreff, ZeitBeginn, ZeitEnde, Erinnerungsintervall) "
                       "VALUES (:a, 'Kasse', :b, :e, 7)"),
        {{QStringLiteral("a"), Angemeldet}, {QStringLiteral("b"), jetzt}, {QStringLiteral("e"), jetzt.addSecs(3600)}});
    shell::Programmumgebung u(m_db->ordner());
    u.anmeldung.Anwender = Angemeldet;
    u.anmeldung.Kennwort = AnmeldeKennwort;
    u.anmeldung.Angemeldet = true;
    u.anmeldung.NaechsteTerminpruefung = jetzt;
    shell::frmMDI mdi(u);
    mdi.laden(false);
    mdi.show();

    bool modal = false;
    bool blieb = false;
    bool gesperrt = false;
    // sobaldOffen runs the lambda with the widget once a window named frmProgrammSperren opens.
    // The lambda checks that the lock is the active modal widget and that the main window reports
    // itself locked. It then tries the appointment check and a close, and finally unlocks with the
    // sign-in text.
    const auto sperre = test::sobaldOffen(QStringLiteral("frmProgrammSperren"), [&](QWidget* w) {
        modal = QApplication::activeModalWidget() == w;
        gesperrt = mdi.gesperrt();
        // A due appointment does not show over the lock.
        mdi.TerminPruefen(jetzt);
        mdi.close();
        blieb = mdi.isVisible();
        feld(*w, "txtPasswort")->setText(AnmeldeKennwort);
        w->findChild<QPushButton*>(QStringLiteral("cmdEntsperren"))->click();
    });
    mdi.BefehlAusfuehren(QStringLiteral("Sperren"));
    QVERIFY(modal);
    QVERIFY(gesperrt);
    QVERIFY(blieb);
    QVERIFY(!mdi.gesperrt());
    // No message box appeared during the lock, so the appointment check inside the lambda stayed
    // silent.
    QCOMPARE(meldungen.anzahl(), 0);
    // Locking and unlocking leave the sign-in name and password as they were.
    QCOMPARE(u.anmeldung.Anwender, Angemeldet);
    QCOMPARE(u.anmeldung.Kennwort, AnmeldeKennwort);
    // It waited for the unlock.
    mdi.TerminPruefen(jetzt);
    QCOMPARE(meldungen.anzahl(), 1);
    QVERIFY(meldungen.letzterText().startsWith(QStringLiteral("Es steht ein Termin an!")));
    // Unlocked, the program ends again as usual.
    QVERIFY(mdi.close());
    QVERIFY(!mdi.isVisible());
}

QTEST_MAIN(TestFrmProgrammSperren)
#include "tst_frmProgrammSperren.moc"
