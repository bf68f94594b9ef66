#pragma once

#include <QString>
#include <QStringList>

namespace korvella::platform {

// An SMTP server to send through.
struct Mailserver {
    enum class Verschluesselung {
        StartTls, // plain connection that must switch to TLS before anything else (port 587)
        Tls, // TLS from the start (port 465)
        Keine, // only for a relay in the own network; no account may be given then
    };
    QString host;
    int port = 587;
    Verschluesselung verschluesselung = Verschluesselung::StartTls;
    QString konto; // login; "" for none
    QString kennwort;
    int zeitlimitSekunden = 60; // for connecting, and for a transfer that stalls that long
};

struct Mail {
    QString absenderName; // shown as the sender
    QString absenderAdresse;
    QString empfaenger;
    QString betreff;
    QString text; // plain text
    QStringList anhaenge; // files, sent under their own names
};

struct Versandergebnis {
    bool verbunden = false; // the server was reached
    bool gesendet = false; // the server accepted the mail
    QString fehlertext; // why not, as the mail component tells it ("" when sent)
};

// Sends one mail with its attachments (read from disk while sending, not held in memory). The
// password is never written to a log; the component's own words come back in `fehlertext`.
Versandergebnis MailSenden(const Mailserver& server, const Mail& mail);

} // namespace korvella::platform
