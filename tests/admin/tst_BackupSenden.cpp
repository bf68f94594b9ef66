// The backup mail: delivered to a local SMTP server with its subject, text, sender and the backup
// attached; a refusing server's words come back, an unreachable one counts as not connected, and
// no password travels over an unencrypted connection.

#include "support/SmtpEmpfaenger.h"

#include "admin/BackupSenden.h"
#include "core/Programmordner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace korvella;

namespace {

// Fixed sender details, so the information block text is exactly predictable.
const admin::Absenderinformationen Info{
    QStringLiteral("erika"), QStringLiteral("buero-pc"), QDateTime(QDate(2026, 3, 5), QTime(9, 4, 1))};
// Non-ASCII characters check that the title survives into the mail text.
const QString Fenstertitel = QStringLiteral("Korvella 2015 - Anwender: ÄNNE");

// A temporary program folder with mail settings for a local server without TLS, plus a backup file
// to send. Extra setting pairs are appended after the defaults.
struct Umgebung {
    QTemporaryDir temp;
    core::Programmordner ordner{temp.path()};
    QString sicherung;

    explicit Umgebung(quint16 port, const QList<QPair<QString, QVariant>>& mehr = {})
    {
        QList<QPair<QString, QVariant>> werte{{QStringLiteral("Mail/Server"), QStringLiteral("127.0.0.1")},
            {QStringLiteral("Mail/Port"), port}, {QStringLiteral("Mail/TLS"), QStringLiteral("aus")},
            {QStringLiteral("Mail/Empfaenger"), QStringLiteral("sicherung@krv.example")},
            {QStringLiteral("Mail/Absender"), QStringLiteral("buero@verband.example")}};
        werte += mehr;
        core::Installationseinstellungen(ordner).aendern(werte);
        QDir().mkpath(ordner.backupOrdner());
        sicherung = QDir(ordner.backupOrdner()).filePath(QStringLiteral("Daten.db"));
        QFile f(sicherung);
        f.open(QIODevice::WriteOnly);
        // Binary content with line ends and dots at line starts, as an encrypted file has.
        QByteArray inhalt;
        // 7919 is odd, so the bytes run through every value from 0 to 255 again and again.
        for (int i = 0; i < 70000; ++i)
            inhalt += char((i * 7919) % 256);
        inhalt += "\r\n.\r\n..";
        f.write(inhalt);
    }

    // The file read back, for comparison with the attachment.
    QByteArray inhalt() const
    {
        QFile f(sicherung);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

} // namespace

class TestBackupSenden : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void informationsblock();
    void zugestelltMitAnhang();
    void serverLehntAb();
    void serverNichtErreichbar();
    void keinKennwortOhneVerschluesselung();
};

void TestBackupSenden::informationsblock()
{
    // The date appears as dd.MM.yyyy hh:mm:ss, and every line ends in CRLF.
    QCOMPARE(admin::InformationsblockText(Info),
        QStringLiteral("Folgende Informationen wurden gesammelt: \r\nAnwender: erika\r\nComputer: buero-pc\r\n"
                       "Datum   : 05.03.2026 09:04:01\r\n"));
}

void TestBackupSenden::zugestelltMitAnhang()
{
    test::SmtpEmpfaenger server;
    Umgebung u(server.port());

    const admin::Sicherungsmailergebnis e
        = admin::BackupSenden(u.ordner, QStringLiteral("Änne"), Fenstertitel, u.sicherung, Info);

    // On failure the error text is shown as the reason.
    QVERIFY2(e.gesendet, qPrintable(e.fehlertext));
    QVERIFY(e.verbunden);
    QCOMPARE(e.fehlertext, QString());
    const auto mails = server.mails();
    QCOMPARE(mails.size(), 1);
    const test::EmpfangeneMail& m = mails[0];
    // The envelope addresses arrive in angle brackets.
    QCOMPARE(m.von, QStringLiteral("<buero@verband.example>"));
    QCOMPARE(m.an, QStringList{QStringLiteral("<sicherung@krv.example>")});
    QCOMPARE(test::SmtpEmpfaenger::kopf(m.daten, QStringLiteral("Subject")), QStringLiteral("Database-Backup"));
    QCOMPARE(test::SmtpEmpfaenger::kopf(m.daten, QStringLiteral("To")), QStringLiteral("<sicherung@krv.example>"));
    // The signed-in user as the sender's name, encoded for the header.
    QCOMPARE(test::SmtpEmpfaenger::kopf(m.daten, QStringLiteral("From")),
        QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(QStringLiteral("Änne").toUtf8().toBase64())
            + QStringLiteral("?= <buero@verband.example>"));
    QCOMPARE(test::SmtpEmpfaenger::text(m.daten),
        QStringLiteral("Datenbankbackup vom: Korvella 2015 - Anwender: ÄNNE\r\n") + admin::InformationsblockText(Info));
    // The attachment must come back byte for byte, line ends and dots included.
    QVERIFY(test::SmtpEmpfaenger::anhang(m.daten, QStringLiteral("Daten.db")) == u.inhalt());
    // Nothing was asked of a login.
    for (const QString& befehl : server.befehle())
        QVERIFY2(!befehl.startsWith(QStringLiteral("AUTH")), qPrintable(befehl));
}

void TestBackupSenden::serverLehntAb()
{
    // Built with true, the server refuses the mail; its 550 reply must reach the error text.
    test::SmtpEmpfaenger server(true);
    Umgebung u(server.port());

    const admin::Sicherungsmailergebnis e
        = admin::BackupSenden(u.ordner, QStringLiteral("Änne"), Fenstertitel, u.sicherung, Info);

    QVERIFY(e.verbunden);
    QVERIFY(!e.gesendet);
    QVERIFY2(e.fehlertext.contains(QStringLiteral("550")), qPrintable(e.fehlertext));
    QVERIFY(server.mails().isEmpty());
}

void TestBackupSenden::serverNichtErreichbar()
{
    // A closed local port: nothing answers.
    Umgebung u(9);

    const admin::Sicherungsmailergebnis e
        = admin::BackupSenden(u.ordner, QStringLiteral("Änne"), Fenstertitel, u.sicherung, Info);

    // An unreachable server counts as not connected, with an error text all the same.
    QVERIFY(!e.verbunden);
    QVERIFY(!e.gesendet);
    QVERIFY(!e.fehlertext.isEmpty());
}

void TestBackupSenden::keinKennwortOhneVerschluesselung()
{
    test::SmtpEmpfaenger server;
    // An account and password with TLS switched off.
    Umgebung u(server.port(),
        {{QStringLiteral("Mail/Konto"), QStringLiteral("buero")},
            {QStringLiteral("Mail/Kennwort"), QStringLiteral("geheim")}});

    const admin::Sicherungsmailergebnis e
        = admin::BackupSenden(u.ordner, QStringLiteral("Änne"), Fenstertitel, u.sicherung, Info);

    QVERIFY(!e.gesendet);
    QCOMPARE(e.fehlertext,
        QStringLiteral(
            "Ohne Verschlüsselung wird kein Kennwort an den Mailserver gesendet; bitte STARTTLS oder TLS einstellen."));
    // The refusal happens before anything reaches the server: it has received no command at all.
    QVERIFY(server.befehle().isEmpty());
}

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(TestBackupSenden)
#include "tst_BackupSenden.moc"
