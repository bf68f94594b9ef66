// The backup window: "Nur Datensicherung" without mail, the copy into a chosen folder with the
// mail to the backup service, a database still open elsewhere, a chosen folder that is gone, and
// the window opened from the ribbon of the main window.

#include "admin/Datensicherung.h"
#include "admin/ui/frmDatensicherung.h"
#include "shell/Programmumgebung.h"
#include "shell/Testhilfen.h"
#include "shell/ui/Ribbon.h"
#include "shell/ui/frmMDI.h"
#include "support/SmtpEmpfaenger.h"
#include "support/TestDatenbank.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace korvella;

namespace {

// User name for every window; the protocol line must end with it.
const QString Anwender = QStringLiteral("Erika");
// Fixed sender details, so the mail body can be compared exactly with InformationsblockText(Info).
const admin::Absenderinformationen Info{
    QStringLiteral("erika"), QStringLiteral("buero-pc"), QDateTime(QDate(2026, 3, 5), QTime(9, 4, 1))};

// Finds a child of type T by object name and ends the run through qFatal when it is missing.
template <typename T> T* control(QWidget* f, const QString& name)
{
    T* c = f->findChild<T*>(name);
    if (!c)
        qFatal("Steuerelement %s fehlt", qPrintable(name));
    return c;
}

// Lines of Backup.txt in the backup folder; a missing file gives an empty list, and empty parts
// are skipped so a trailing newline adds no line.
QStringList protokollZeilen(const core::Programmordner& ordner)
{
    QFile f(QDir(ordner.backupOrdner()).filePath(QStringLiteral("Backup.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Whole content of a file; when it cannot be opened the result is empty, which the callers' checks
// then reject.
QByteArray inhalt(const QString& pfad)
{
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Environment for the window: the folder chooser returns gewaehlt, captured by value, and the
// sender details are always Info. With the default argument the chooser returns an empty string.
admin::SicherungsfensterUmgebung umgebung(const test::TestDatenbank& db, const QString& gewaehlt = {})
{
    admin::SicherungsfensterUmgebung u{
        db.ordner(), db.quelle(), Anwender, QStringLiteral("Korvella 2015 - Anwender: ERIKA")};
    u.ordnerwahl = [gewaehlt](QWidget*, const QString&) { return gewaehlt; };
    u.absender = [] { return Info; };
    return u;
}

// Counts backup error entries in Logbuch by description and function name; COUNT(*) always yields
// one row, so zeilen[0][0] exists.
qint64 logbuchZeilen(const test::TestDatenbank& db)
{
    return db.verbindung()
        .Abfragen(QStringLiteral("SELECT COUNT(*) FROM Logbuch WHERE Beschreibung = :b AND Funktionsname = :f"),
            {{QStringLiteral("b"), QStringLiteral("Fehler bei der Datensicherung")},
                {QStringLiteral("f"), QStringLiteral("Datensicherung;")}})
        .zeilen[0][0]
        .alsGanzzahl();
}

// qWait(0) processes pending events, then deferred deletes are delivered, so windows closed with
// deleteLater are gone before the MDI area is counted.
void geloeschteAufraeumen()
{
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestFrmDatensicherung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { m_einstellungen = std::make_unique<test::EigeneEinstellungen>(); }
    // Runs after each test function and empties the connection pool.
    void cleanup() { data::Verbindung::PoolLeeren(); }
    void nurDatensicherungOhneMail();
    void kopierenUndSenden();
    void mailAbgelehnt();
    void datenbankNochOffen();
    void zielordnerFehlt();
    void imHauptfensterPerRibbon();

private:
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
};

void TestFrmDatensicherung::nurDatensicherungOhneMail()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    test::MdiBereich mdi;
    // No mail settings exist in this installation.
    auto* f = new admin::frmDatensicherung(umgebung(db));
    mdi.zeigen(f);
    // A screenshot is saved only when KORVELLA_BILD is set.
    if (!qEnvironmentVariableIsEmpty("KORVELLA_BILD"))
        f->grab().save(qEnvironmentVariable("KORVELLA_BILD"));

    QCOMPARE(f->windowTitle(), QStringLiteral("Datensicherung"));
    QCOMPARE(control<QLabel>(f, QStringLiteral("lblDat"))->text(),
        QStringLiteral("Klicken Sie auf Durchführen, um die Datenbank zu sichern."));
    QVERIFY(!control<QLabel>(f, QStringLiteral("Label1"))->isVisible());
    QVERIFY(control<QLineEdit>(f, QStringLiteral("txtBackup"))->isReadOnly());
    // No mail server is set up: nothing to send to.
    QVERIFY(!control<QCheckBox>(f, QStringLiteral("chkCloud"))->isChecked());
    QVERIFY(!control<QCheckBox>(f, QStringLiteral("chkCloud"))->isEnabled());

    // Option 0 targets the installation's backup folder, shown cleaned and with a trailing slash.
    control<QRadioButton>(f, QStringLiteral("optDatensicherung(0)"))->click();
    QCOMPARE(
        control<QLineEdit>(f, QStringLiteral("txtBackup"))->text(), QDir::cleanPath(db.ordner().backupOrdner()) + u'/');
    control<QPushButton>(f, QStringLiteral("cmdBackup"))->click();

    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Datensicherung erfolgreich durchgeführt!")});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Information);
    // Exactly one protocol line for one successful backup.
    QCOMPARE(protokollZeilen(db.ordner()).size(), 1);
    QVERIFY(protokollZeilen(db.ordner())[0].endsWith(QStringLiteral("durch den Anwender: Erika")));
    // The backup file carries the name SicherungsDateiname gives for this data source.
    QVERIFY(QFile::exists(QDir(db.ordner().backupOrdner()).filePath(admin::SicherungsDateiname(db.quelle()))));
    // After success the window closes itself, so none is left once deferred deletes have run.
    geloeschteAufraeumen();
    QCOMPARE(mdi.anzahl(), 0);
    // The live database still works.
    QCOMPARE(db.verbindung().Abfragen(QStringLiteral("SELECT COUNT(*) FROM Anwender")).zeilen[0][0].alsGanzzahl(), 1);
}

void TestFrmDatensicherung::kopierenUndSenden()
{
    test::TestDatenbank db;
    test::SmtpEmpfaenger server;
    // Points the installation's mail settings at the local receiver, without TLS; with these set,
    // chkCloud starts checked.
    core::Installationseinstellungen(db.ordner())
        .aendern({{QStringLiteral("Mail/Server"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("Mail/Port"), server.port()}, {QStringLiteral("Mail/TLS"), QStringLiteral("aus")},
            {QStringLiteral("Mail/Empfaenger"), QStringLiteral("sicherung@krv.example")}});
    QTemporaryDir stick;
    test::MeldungsProtokoll meldungen;
    test::MdiBereich mdi;
    // The chooser returns the temporary directory with a trailing slash.
    auto* f = new admin::frmDatensicherung(umgebung(db, stick.path() + u'/'));
    mdi.zeigen(f);
    QVERIFY(control<QCheckBox>(f, QStringLiteral("chkCloud"))->isChecked());

    // Option 1 takes the chosen folder into txtBackup.
    control<QRadioButton>(f, QStringLiteral("optDatensicherung(1)"))->click();
    QCOMPARE(control<QLineEdit>(f, QStringLiteral("txtBackup"))->text(), stick.path() + u'/');
    control<QPushButton>(f, QStringLiteral("cmdBackup"))->click();

    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral(
            "Datensicherung erfolgreich durchgeführt!\r\nDie Datenbank wurde in das Zielverzeichnis kopiert!")});
    // The copy in the chosen folder and the mail attachment must both equal the backup byte for
    // byte.
    const QString name = admin::SicherungsDateiname(db.quelle());
    const QByteArray sicherung = inhalt(QDir(db.ordner().backupOrdner()).filePath(name));
    QVERIFY(!sicherung.isEmpty());
    QVERIFY(inhalt(QDir(stick.path()).filePath(name)) == sicherung);
    const auto mails = server.mails();
    // Exactly one mail, with subject Database-Backup and a body of the title line followed by the
    // sender block.
    QCOMPARE(mails.size(), 1);
    QCOMPARE(test::SmtpEmpfaenger::kopf(mails[0].daten, QStringLiteral("Subject")), QStringLiteral("Database-Backup"));
    QCOMPARE(test::SmtpEmpfaenger::text(mails[0].daten),
        QStringLiteral("Datenbankbackup vom: Korvella 2015 - Anwender: ERIKA\r\n")
            + admin::InformationsblockText(Info));
    QVERIFY(test::SmtpEmpfaenger::anhang(mails[0].daten, name) == sicherung);
    // Copying and mailing still write a single protocol line.
    QCOMPARE(protokollZeilen(db.ordner()).size(), 1);
}

void TestFrmDatensicherung::mailAbgelehnt()
{
    test::TestDatenbank db;
    // Unlike in kopierenUndSenden, the receiver is built with true.
    test::SmtpEmpfaenger server(true);
    core::Installationseinstellungen(db.ordner())
        .aendern({{QStringLiteral("Mail/Server"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("Mail/Port"), server.port()}, {QStringLiteral("Mail/TLS"), QStringLiteral("aus")},
            {QStringLiteral("Mail/Empfaenger"), QStringLiteral("sicherung@krv.example")}});
    test::MeldungsProtokoll meldungen;
    test::MdiBereich mdi;
    auto* f = new admin::frmDatensicherung(umgebung(db));
    mdi.zeigen(f);
    control<QRadioButton>(f, QStringLiteral("optDatensicherung(0)"))->click();
    control<QPushButton>(f, QStringLiteral("cmdBackup"))->click();

    // The mail component's words as an information, then the backup's own message: it is done.
    QCOMPARE(meldungen.anzahl(), 2);
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Information);
    // The first message must contain 550; when it does not, its text is printed.
    QVERIFY2(meldungen.texte()[0].contains(QStringLiteral("550")), qPrintable(meldungen.texte()[0]));
    QCOMPARE(meldungen.texte()[1], QStringLiteral("Datensicherung erfolgreich durchgeführt!"));
    QVERIFY(!control<QLabel>(f, QStringLiteral("Label1"))->isVisible());
    // The failed mail does not undo the backup: one protocol line, Label1 hidden.
    QCOMPARE(protokollZeilen(db.ordner()).size(), 1);
}

void TestFrmDatensicherung::datenbankNochOffen()
{
    test::TestDatenbank db;
    // Only runs against an embedded database file.
    if (db.istServer())
        QSKIP("Der Server wird gesichert, während andere arbeiten.");
    test::MeldungsProtokoll meldungen;
    test::MdiBereich mdi;
    auto* f = new admin::frmDatensicherung(umgebung(db));
    mdi.zeigen(f);
    {
        // Another window keeps its table open.
        data::Verbindung offen = db.verbindung();
        // The click happens while offen is alive; the block ends it only afterwards.
        control<QRadioButton>(f, QStringLiteral("optDatensicherung(0)"))->click();
        control<QPushButton>(f, QStringLiteral("cmdBackup"))->click();
    }
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral(
            "Die Datenbank ist exklusiv in Benutzung.\r\nBitte führen Sie diese Funktion nach Programmstart aus.")});
    // Critical icon; the window still closes, no protocol line is written and one Logbuch error
    // entry is added.
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Critical);
    geloeschteAufraeumen();
    QCOMPARE(mdi.anzahl(), 0);
    QVERIFY(protokollZeilen(db.ordner()).isEmpty());
    QCOMPARE(logbuchZeilen(db), 1);
}

void TestFrmDatensicherung::zielordnerFehlt()
{
    test::TestDatenbank db;
    QTemporaryDir stick;
    // A subfolder of the temporary directory that is never created, given with a trailing slash.
    const QString weg = stick.filePath(QStringLiteral("abgezogen/"));
    test::MeldungsProtokoll meldungen;
    test::MdiBereich mdi;
    auto* f = new admin::frmDatensicherung(umgebung(db, weg));
    mdi.zeigen(f);
    control<QRadioButton>(f, QStringLiteral("optDatensicherung(1)"))->click();
    control<QPushButton>(f, QStringLiteral("cmdBackup"))->click();

    QCOMPARE(meldungen.texte(),
        QStringList{
            QStringLiteral("Die Datei konnte nicht kopiert werden.\r\nNetzwerkpfad konnte nicht ermittelt werden!")});
    // The title is compared including its trailing space.
    QCOMPARE(meldungen.meldungen()[0].titel, QStringLiteral("Korvella 2015 "));
    // The backup stopped there: no log line, the window stays for another folder.
    QVERIFY(protokollZeilen(db.ordner()).isEmpty());
    geloeschteAufraeumen();
    // Here the window stays open: one sub-window remains after deferred deletes.
    QCOMPARE(mdi.anzahl(), 1);
    QCOMPARE(logbuchZeilen(db), 1);
}

void TestFrmDatensicherung::imHauptfensterPerRibbon()
{
    test::TestDatenbank db;
    shell::Programmumgebung u(db.ordner());
    u.anmeldung.Anwender = Anwender;
    // The user is marked signed in before the main window is built.
    u.anmeldung.Angemeldet = true;
    shell::frmMDI mdi(u);
    mdi.laden(false);
    mdi.resize(1100, 750);
    mdi.show();
    test::MeldungsProtokoll meldungen;

    // The ribbon button Datensicherung must open the window as the active sub-window and put its
    // status text into Panel(2).
    mdi.ribbon()->knopf(QStringLiteral("Datensicherung"))->click();
    QMdiSubWindow* unter = mdi.bereich()->activeSubWindow();
    QVERIFY(unter);
    auto* f = qobject_cast<admin::frmDatensicherung*>(unter->widget());
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QCOMPARE(mdi.statusBar()->findChild<QLabel*>(QStringLiteral("Panel(2)"))->text(),
        QStringLiteral("Datensicherung durchführen..."));
    // Screenshot of the whole main window, only when KORVELLA_BILD is set.
    if (!qEnvironmentVariableIsEmpty("KORVELLA_BILD"))
        mdi.grab().save(qEnvironmentVariable("KORVELLA_BILD") + QStringLiteral("-mdi.png"));

    // Right after the start nothing else holds the database: the backup runs.
    control<QRadioButton>(f, QStringLiteral("optDatensicherung(0)"))->click();
    control<QPushButton>(f, QStringLiteral("cmdBackup"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Datensicherung erfolgreich durchgeführt!")});
    geloeschteAufraeumen();
    // After the success the main window holds no sub-window.
    QVERIFY(mdi.bereich()->subWindowList().isEmpty());
    QCOMPARE(protokollZeilen(db.ordner()).size(), 1);
}

QTEST_MAIN(TestFrmDatensicherung)
#include "tst_frmDatensicherung.moc"
