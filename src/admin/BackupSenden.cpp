/*
 * Collects the sender details and the [Mail] settings for a backup mail, then builds and sends
 * that mail through the platform mail component. BackupSenden reads the settings first. When the
 * server or recipient is missing it returns a German message without trying to connect. Otherwise
 * the mail text is the window caption followed by the information block, and the backup file is
 * attached when it exists. The platform's send result is passed back field by field.
 */
#include "BackupSenden.h"

#include <QFileInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace korvella::admin {

Absenderinformationen AbsenderinformationenErmitteln()
{
    Absenderinformationen info;
    // The account of the process, not what the environment claims.
    if (const passwd* konto = getpwuid(geteuid()); konto && konto->pw_name)
        info.betriebssystemAnwender = QString::fromLocal8Bit(konto->pw_name);
    else
        info.betriebssystemAnwender = qEnvironmentVariable("USER");
    // Keeps only the text before the first dot, so "pc1.buero.lan" becomes "pc1".
    info.computer = QSysInfo::machineHostName().section(u'.', 0, 0);
    info.zeitpunkt = QDateTime::currentDateTime();
    return info;
}

QString InformationsblockText(const Absenderinformationen& info)
{
    // All three values are substituted in one pass, so a user name that itself contains "%2" is
    // not filled in a second time. Every line ends in CRLF.
    return QStringLiteral(
        "Folgende Informationen wurden gesammelt: \r\nAnwender: %1\r\nComputer: %2\r\nDatum   : %3\r\n")
        .arg(
            info.betriebssystemAnwender, info.computer, info.zeitpunkt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
}

Sicherungsmaileinstellungen SicherungsmaileinstellungenLesen(const core::Programmordner& ordner)
{
    const core::Installationseinstellungen ini(ordner);
    Sicherungsmaileinstellungen e;
    e.server.host = ini.wert(QStringLiteral("Mail/Server")).toString().trimmed();
    // Matching ignores case and surrounding spaces. Any other value, including an empty one,
    // leaves the encryption as Mailserver starts it.
    const QString tls = ini.wert(QStringLiteral("Mail/TLS")).toString().trimmed().toLower();
    if (tls == u"tls" || tls == u"ssl")
        e.server.verschluesselung = platform::Mailserver::Verschluesselung::Tls;
    else if (tls == u"aus" || tls == u"keine")
        e.server.verschluesselung = platform::Mailserver::Verschluesselung::Keine;
    // Port 465 with Tls and 587 otherwise, so "TLS=ssl" with no Port gives 465.
    const int vorgabePort = e.server.verschluesselung == platform::Mailserver::Verschluesselung::Tls ? 465 : 587;
    bool zahl = false;
    const int port = ini.wert(QStringLiteral("Mail/Port")).toInt(&zahl);
    // A port is used only when it parses as a number from 1 to 65535. "0", "70000", "abc" or a
    // missing entry all fall back to the default.
    e.server.port = zahl && port > 0 && port < 65536 ? port : vorgabePort;
    e.server.konto = ini.wert(QStringLiteral("Mail/Konto")).toString().trimmed();
    // The password is taken untrimmed, so leading and trailing spaces count.
    e.server.kennwort = ini.wert(QStringLiteral("Mail/Kennwort")).toString();
    e.empfaenger = ini.wert(QStringLiteral("Mail/Empfaenger")).toString().trimmed();
    e.absender = ini.wert(QStringLiteral("Mail/Absender")).toString().trimmed();
    // Sender order: the explicit Absender, then the account if it contains '@', then "korvella@"
    // plus the full host name including its domain.
    if (e.absender.isEmpty() && e.server.konto.contains(u'@'))
        e.absender = e.server.konto;
    if (e.absender.isEmpty())
        e.absender = QStringLiteral("korvella@") + QSysInfo::machineHostName();
    return e;
}

Sicherungsmailergebnis BackupSenden(const core::Programmordner& ordner, const QString& anwender,
    const QString& fenstertitel, const QString& sicherung, const Absenderinformationen& info)
{
    const Sicherungsmaileinstellungen e = SicherungsmaileinstellungenLesen(ordner);
    // eingerichtet needs both a host and a recipient; without them the result reports neither
    // connected nor sent.
    if (!e.eingerichtet())
        return {
            false,
            false,
            QStringLiteral("Für den Versand der Sicherung ist kein Mailserver eingerichtet (korvella.ini, Abschnitt "
                           "[Mail])."),
        };
    platform::Mail mail;
    mail.absenderName = anwender;
    mail.absenderAdresse = e.absender;
    mail.empfaenger = e.empfaenger;
    mail.betreff = SicherungsmailBetreff;
    mail.text
        = QStringLiteral("Datenbankbackup vom: ") + fenstertitel + QStringLiteral("\r\n") + InformationsblockText(info);
    // Only an existing regular file is attached; a missing path still sends the mail, just without
    // the attachment.
    if (QFileInfo(sicherung).isFile())
        mail.anhaenge << sicherung;
    const platform::Versandergebnis v = platform::MailSenden(e.server, mail);
    return {v.verbunden, v.gesendet, v.fehlertext};
}

} // namespace korvella::admin
