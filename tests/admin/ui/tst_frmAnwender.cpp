// The user window: saving, overwriting and deleting users, and who may do what.

#include "admin/Anwenderverwaltung.h"
#include "admin/ui/frmAnwender.h"
#include "core/Kennwort.h"
#include "support/TestDatenbank.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace korvella;

namespace {

// Signed-in users as name and admin flag. Administrator and Grete are administrators; Erika is
// not.
const admin::AngemeldeterAnwender Admin{QStringLiteral("Administrator"), true};
const admin::AngemeldeterAnwender Grete{QStringLiteral("Grete"), true};
const admin::AngemeldeterAnwender Erika{QStringLiteral("Erika"), false};

// A data root with the administrator, the administrator Grete and the restricted user Erika.
struct Daten {
    test::TestDatenbank db;
    // Stores Grete (password "Rose", administrator) and Erika (password "Tulpe", restricted) as
    // Admin, dated today.
    Daten()
    {
        data::Verbindung v = db.verbindung();
        const QDate heute = QDate::currentDate();
        QCOMPARE(admin::AnwenderSpeichern(v, Admin, Grete.name, QStringLiteral("Rose"), true, heute),
            admin::AnwenderErgebnis::Gespeichert);
        QCOMPARE(admin::AnwenderSpeichern(v, Admin, Erika.name, QStringLiteral("Tulpe"), false, heute),
            admin::AnwenderErgebnis::Gespeichert);
    }
    // One stored user row. gefunden stays false and rechte -1 when no row matched; hash is the
    // stored Passwort column.
    struct Zeile {
        bool gefunden = false;
        QString hash;
        qint64 rechte = -1;
        QString von;
    };
    // The name is bound as a parameter. An empty result gives the default Zeile.
    Zeile lesen(const QString& name) const
    {
        const data::Ergebnis e = db.verbindung().Abfragen(
            QStringLiteral("SELECT Passwort, AdminRechte, AenderungsAnwender FROM Anwender WHERE Anwender = :n"),
            {{QStringLiteral("n"), name}});
        if (e.zeilen.empty())
            return {};
        return {true, e.zeilen[0][0].alsText(), e.zeilen[0][1].alsGanzzahl(), e.zeilen[0][2].alsText()};
    }
};

// Widgets are found by object name on every call, so each test works on whatever window it passes.
QComboBox* name(QWidget& f)
{
    return f.findChild<QComboBox*>(QStringLiteral("cmbAnwender"));
}
QLineEdit* kennwort(QWidget& f)
{
    return f.findChild<QLineEdit*>(QStringLiteral("txtPasswort"));
}
QRadioButton* rechte(QWidget& f, int i)
{
    return f.findChild<QRadioButton*>(QStringLiteral("optRechte(%1)").arg(i));
}
QPushButton* speichern(QWidget& f)
{
    return f.findChild<QPushButton*>(QStringLiteral("cmdSpeichern"));
}
QPushButton* loeschKnopf(QWidget& f)
{
    return f.findChild<QPushButton*>(QStringLiteral("cmdDelete"));
}

// Keyboard focus and Tab in tippen need an active window, so the test waits until the window is
// active.
void zeigen(QWidget& f)
{
    f.show();
    QApplication::setActiveWindow(&f);
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

// Picks a name from the list, as a click into the drop-down does.
void waehlen(QWidget& f, const QString& text)
{
    // setCurrentIndex alone does not send activated, which Qt only emits on user interaction, so
    // the signal is sent by hand. The QVERIFY2 fails with the text when the name is not in the
    // list.
    const int i = name(f)->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    name(f)->setCurrentIndex(i);
    Q_EMIT name(f)->activated(i);
}

// Types a name and leaves the field with Tab.
void tippen(QWidget& f, const QString& text)
{
    // Leaving the field with Tab is when the window handles a typed name, as the warning in
    // administratorNieLoeschbar shows.
    name(f)->setFocus(Qt::OtherFocusReason);
    name(f)->setEditText(text);
    QTest::keyClick(name(f)->lineEdit(), Qt::Key_Tab);
    QVERIFY(!name(f)->lineEdit()->hasFocus());
}

} // namespace

// Each test builds its own Daten, so every test starts from the three users.
class TestFrmAnwender : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ohneKennwortAbgewiesen();
    void vorhandenenAnwenderUeberschreiben_data();
    void vorhandenenAnwenderUeberschreiben();
    void eigenenAnwenderAendernNichtLoeschen();
    void administratorNieLoeschbar_data();
    void administratorNieLoeschbar();
    void loeschen_data();
    void loeschen();
    void eingeschraenkterAnwender();
    void datenbankfehlerWirdGemeldet();
    void speichernSchliesstRahmen();
};

void TestFrmAnwender::ohneKennwortAbgewiesen()
{
    Daten d;
    test::MeldungsProtokoll meldungen;
    admin::frmAnwender f(d.db.quelle(), Admin);
    zeigen(f);
    QCOMPARE(f.windowTitle(), QStringLiteral("Anwender hinzufügen & ändern"));
    QVERIFY(!speichern(f)->isEnabled());
    // A new window has neither rights option checked and saving disabled.
    QVERIFY(!rechte(f, 0)->isChecked() && !rechte(f, 1)->isChecked());
    const QString vorher = d.lesen(Erika.name).hash;
    waehlen(f, Erika.name);
    QVERIFY(kennwort(f)->text().isEmpty());
    speichern(f)->click();
    // With no password the save is refused with a critical message. The name is cleared, the
    // window stays open and Erika's stored hash is untouched.
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Ihre Eingabe ist ungültig. Wiederholen Sie den Vorgang!")});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Critical);
    QVERIFY(name(f)->currentText().isEmpty());
    QVERIFY(f.isVisible());
    QCOMPARE(d.lesen(Erika.name).hash, vorher);
}

void TestFrmAnwender::vorhandenenAnwenderUeberschreiben_data()
{
    QTest::addColumn<int>("option"); // -1: neither chosen
    QTest::addColumn<qint64>("erwartet");
    // Rights 0 unless the administrator option is chosen. With no option chosen, Grete loses her
    // administrator rights.
    QTest::newRow("keine Option") << -1 << qint64(0);
    QTest::newRow("Eingeschränkt") << 0 << qint64(0);
    QTest::newRow("Administrator") << 1 << qint64(1);
}

void TestFrmAnwender::vorhandenenAnwenderUeberschreiben()
{
    QFETCH(int, option);
    QFETCH(qint64, erwartet);
    Daten d;
    test::MeldungsProtokoll meldungen;
    admin::frmAnwender f(d.db.quelle(), Admin);
    zeigen(f);
    // Grete is an administrator; the options say what she is afterwards.
    waehlen(f, Grete.name);
    QVERIFY(speichern(f)->isEnabled());
    QVERIFY(loeschKnopf(f)->isEnabled());
    kennwort(f)->setText(QStringLiteral("Lilie"));
    if (option >= 0)
        rechte(f, option)->setChecked(true);
    speichern(f)->click();
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Anwenderrechte geändert!\r\n"
                                   "Änderungen werden erst nach dem nächsten Programmstart wirksam")});
    // A successful save closes the window.
    QVERIFY(!f.isVisible());
    const Daten::Zeile z = d.lesen(Grete.name);
    QCOMPARE(z.rechte, erwartet);
    QVERIFY(core::KennwortPruefen(z.hash, QStringLiteral("Lilie")));
    QVERIFY(!core::KennwortPruefen(z.hash, QStringLiteral("Rose")));
    // AenderungsAnwender records who saved, here Admin.
    QCOMPARE(z.von, Admin.name);
    // Still one row under a case-insensitive match, so the save overwrote Grete instead of adding
    // her again.
    QCOMPARE(d.db.verbindung()
                 .Abfragen(QStringLiteral("SELECT COUNT(*) FROM Anwender WHERE lower(Anwender) = 'grete'"))
                 .zeilen[0][0]
                 .alsGanzzahl(),
        1);
}

void TestFrmAnwender::eigenenAnwenderAendernNichtLoeschen()
{
    Daten d;
    test::MeldungsProtokoll meldungen;
    // Signed in as Grete: another user can be deleted, her own user cannot, even typed in
    // capitals. Saving her own user goes through with one message.
    admin::frmAnwender f(d.db.quelle(), Grete);
    zeigen(f);
    waehlen(f, Erika.name);
    QVERIFY(loeschKnopf(f)->isEnabled());
    waehlen(f, Grete.name);
    QVERIFY(speichern(f)->isEnabled());
    QVERIFY(!loeschKnopf(f)->isEnabled());
    // Typed in another spelling it is still the own user.
    tippen(f, QStringLiteral("GRETE"));
    QVERIFY(!loeschKnopf(f)->isEnabled());
    kennwort(f)->setText(QStringLiteral("Nelke"));
    rechte(f, 1)->setChecked(true);
    speichern(f)->click();
    QCOMPARE(meldungen.anzahl(), 1);
    QVERIFY(core::KennwortPruefen(d.lesen(Grete.name).hash, QStringLiteral("Nelke")));
}

void TestFrmAnwender::administratorNieLoeschbar_data()
{
    // Delete protection ignores case and surrounding spaces.
    QTest::addColumn<QString>("schreibweise");
    QTest::newRow("wie gespeichert") << "Administrator";
    QTest::newRow("klein") << "administrator";
    QTest::newRow("groß") << "ADMINISTRATOR";
    QTest::newRow("mit Leerzeichen") << " Administrator ";
}

void TestFrmAnwender::administratorNieLoeschbar()
{
    QFETCH(QString, schreibweise);
    Daten d;
    test::MeldungsProtokoll meldungen;
    admin::frmAnwender f(d.db.quelle(), Grete);
    zeigen(f);
    waehlen(f, Erika.name);
    QVERIFY(loeschKnopf(f)->isEnabled());
    tippen(f, schreibweise);
    // Leaving the field with the administrator's name gives one warning. Delete is disabled, but
    // saving stays enabled.
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Der Administrator kann nicht gelöscht werden")});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Warning);
    QVERIFY(!loeschKnopf(f)->isEnabled());
    QVERIFY(speichern(f)->isEnabled());
    // Nor through the service the button would call.
    data::Verbindung v = d.db.verbindung();
    // The service refuses as well, and the Administrator row is still there.
    QCOMPARE(admin::AnwenderLoeschen(v, Grete, schreibweise), admin::AnwenderErgebnis::AdministratorGeschuetzt);
    QVERIFY(d.lesen(Admin.name).gefunden);
}

void TestFrmAnwender::loeschen_data()
{
    QTest::addColumn<bool>("ja");
    QTest::newRow("Ja") << true;
    QTest::newRow("Nein") << false;
}

void TestFrmAnwender::loeschen()
{
    QFETCH(bool, ja);
    Daten d;
    test::MeldungsProtokoll meldungen;
    admin::frmAnwender f(d.db.quelle(), Admin);
    zeigen(f);
    waehlen(f, Erika.name);
    // Sets the answer to the confirmation question before the click that asks it.
    meldungen.antwortenMit(ja ? QMessageBox::Yes : QMessageBox::No);
    loeschKnopf(f)->click();
    QCOMPARE(
        meldungen.meldungen()[0].text, QStringLiteral("Soll der Anwender wirklich aus dem System gelöscht werden?"));
    QCOMPARE(meldungen.meldungen()[0].knoepfe, QMessageBox::Yes | QMessageBox::No);
    // The question defaults to No.
    QCOMPARE(meldungen.meldungen()[0].vorgabe, QMessageBox::No);
    QCOMPARE(d.lesen(Erika.name).gefunden, !ja);
    if (!ja) {
        QCOMPARE(meldungen.anzahl(), 1);
        return;
    }
    QCOMPARE(meldungen.letzterText(), QStringLiteral("Anwender wurde gelöscht!"));
    // After deleting, the list no longer holds Erika and delete is disabled again.
    QCOMPARE(name(f)->findText(Erika.name), -1);
    QVERIFY(name(f)->findText(Grete.name) >= 0);
    QVERIFY(!loeschKnopf(f)->isEnabled());
}

// Signed in as Erika: the list holds only her, cannot be edited, and both the administrator option
// and delete are disabled.
void TestFrmAnwender::eingeschraenkterAnwender()
{
    Daten d;
    test::MeldungsProtokoll meldungen;
    {
        admin::frmAnwender f(d.db.quelle(), Erika);
        zeigen(f);
        QCOMPARE(name(f)->count(), 1);
        QCOMPARE(name(f)->currentText(), Erika.name);
        QVERIFY(!name(f)->isEditable());
        QVERIFY(!rechte(f, 1)->isEnabled());
        QVERIFY(!loeschKnopf(f)->isEnabled());
        // Forced past the disabled option, the grant is still refused.
        rechte(f, 1)->setChecked(true);
        kennwort(f)->setText(QStringLiteral("Krokus"));
        speichern(f)->click();
        // The save is refused with the KeineRechte message. The window stays open, and Erika's
        // rights and password are unchanged.
        QCOMPARE(meldungen.texte(), QStringList{admin::AnwenderMeldung(admin::AnwenderErgebnis::KeineRechte)});
        QVERIFY(f.isVisible());
        QCOMPARE(d.lesen(Erika.name).rechte, qint64(0));
        QVERIFY(core::KennwortPruefen(d.lesen(Erika.name).hash, QStringLiteral("Tulpe")));
    }
    meldungen.leeren();
    // A new window where only the password changes: the save goes through, the window closes and
    // the rights stay 0.
    admin::frmAnwender f(d.db.quelle(), Erika);
    zeigen(f);
    kennwort(f)->setText(QStringLiteral("Krokus"));
    speichern(f)->click();
    QCOMPARE(meldungen.anzahl(), 1);
    QVERIFY(!f.isVisible());
    QVERIFY(core::KennwortPruefen(d.lesen(Erika.name).hash, QStringLiteral("Krokus")));
    QCOMPARE(d.lesen(Erika.name).rechte, qint64(0));
}

void TestFrmAnwender::datenbankfehlerWirdGemeldet()
{
    // The data source names a file in an empty temporary directory, so saving cannot reach a
    // database.
    QTemporaryDir leer;
    test::MeldungsProtokoll meldungen;
    admin::frmAnwender f(
        data::Datenquelle::eingebettet(leer.filePath(QStringLiteral("DB/Daten.db")), QString()), Admin);
    zeigen(f);
    tippen(f, QStringLiteral("Hans"));
    kennwort(f)->setText(QStringLiteral("Eiche"));
    // Whatever opening the window or typing reported is cleared, so only the save's message is
    // counted.
    meldungen.leeren();
    speichern(f)->click();
    QCOMPARE(meldungen.anzahl(), 1);
    // The error text starts with a fixed line and is shown as critical; the window stays open.
    QVERIFY2(meldungen.letzterText().startsWith(QStringLiteral("Der Anwender konnte nicht gespeichert werden.\r\n")),
        qPrintable(meldungen.letzterText()));
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Critical);
    QVERIFY(f.isVisible());
}

void TestFrmAnwender::speichernSchliesstRahmen()
{
    // After saving, the window goes with its frame, as the main window shows it.
    Daten d;
    test::MeldungsProtokoll meldungen;
    test::MdiBereich mdi;
    // Opened through test::MdiBereich, which puts the window in a frame as the main window does.
    auto* f = new admin::frmAnwender(d.db.quelle(), Admin);
    mdi.zeigen(f);
    QCOMPARE(mdi.anzahl(), 1);
    waehlen(*f, Grete.name);
    kennwort(*f)->setText(QStringLiteral("Lilie"));
    speichern(*f)->click();
    QCOMPARE(meldungen.anzahl(), 1);
    // The frame closes through the event loop, so the count is retried until it reaches 0.
    QTRY_COMPARE(mdi.anzahl(), 0);
    QVERIFY(core::KennwortPruefen(d.lesen(Grete.name).hash, QStringLiteral("Lilie")));
}

QTEST_MAIN(TestFrmAnwender)
#include "tst_frmAnwender.moc"
