#pragma once

#include "core/Programmordner.h"
#include "platform/Mailversand.h"

#include <QDateTime>
#include <QString>

namespace korvella::admin {

inline const QString SicherungsmailBetreff = QStringLiteral("Database-Backup");

// Who sends, from where and when: the information block of the backup mail.
struct Absenderinformationen {
    QString betriebssystemAnwender;
    QString computer;
    QDateTime zeitpunkt;
};

// This process's operating-system account and the computer's name (without domain), now.
Absenderinformationen AbsenderinformationenErmitteln();

// "Folgende Informationen wurden gesammelt: \r\nAnwender: ...\r\nComputer: ...\r\nDatum   : ...\r\n"
QString InformationsblockText(const Absenderinformationen& info);

// The backup service's mail settings in korvella.ini, section [Mail]: Server, Port (default 587),
// TLS ("STARTTLS" default, "TLS" from the start, "aus" only without an account), Konto, Kennwort,
// Empfaenger, Absender (default: the account when it is an address).
struct Sicherungsmaileinstellungen {
    platform::Mailserver server;
    QString empfaenger;
    QString absender;
    // Server and recipient are set: a backup mail can be sent.
    bool eingerichtet() const { return !server.host.trimmed().isEmpty() && !empfaenger.trimmed().isEmpty(); }
};
Sicherungsmaileinstellungen SicherungsmaileinstellungenLesen(const core::Programmordner& ordner);

// What became of the backup mail.
struct Sicherungsmailergebnis {
    bool verbunden = false; // the mail server was reached (the return value of BackupSenden)
    bool gesendet = false;
    QString fehlertext; // the mail component's error text, "" when sent
};

// BackupSenden: the backup mail to the backup service with the settings of `ordner`. Sender name
// the signed-in user; subject "Database-Backup"; text "Datenbankbackup vom: " + the main window's
// caption + "\r\n" + the information block; the file `sicherung` attached when it exists.
Sicherungsmailergebnis BackupSenden(const core::Programmordner& ordner, const QString& anwender,
    const QString& fenstertitel, const QString& sicherung, const Absenderinformationen& info);

} // namespace korvella::admin
