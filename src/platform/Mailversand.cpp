/*
 * Sends one SMTP mail through libcurl. MailSenden first rejects a missing host, unusable
 * addresses, a login without encryption and missing attachment files, all before any network
 * access. It then configures one easy handle with URL, TLS mode, credentials, timeouts, envelope,
 * header lines and a MIME body, and performs the transfer. The handle, the lists and the MIME tree
 * are owned by unique_ptr with the deleters below. The result keeps reaching the server apart from
 * the server accepting the mail.
 */
#include "Mailversand.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace korvella::platform {
namespace {

// Deleter so unique_ptr releases the easy handle with curl_easy_cleanup; the two below do the same
// for MIME trees and string lists.
struct CurlFrei {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MimeFrei {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct ListeFrei {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// A header value outside plain ASCII words goes as an encoded word.
QByteArray kopfwert(const QString& text)
{
    // Non-ASCII, control characters and address specials force encoding. For example, "Anna Berg"
    // goes as is, while "Müller" becomes "=?UTF-8?B?" plus the Base64 of its UTF-8 bytes plus
    // "?=".
    bool schlicht = true;
    for (const QChar c : text) {
        if (c.unicode() > 126 || c.unicode() < 32 || c == u'"' || c == u',' || c == u'<' || c == u'>' || c == u';'
            || c == u'(' || c == u')' || c == u'@' || c == u':')
            schlicht = false;
    }
    if (schlicht)
        return text.toUtf8();
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

// Addresses go into the envelope and headers as they stand: refuse what could add a header line
// or a second recipient.
bool adresseGueltig(const QString& adresse)
{
    if (adresse.isEmpty() || !adresse.contains(u'@'))
        return false;
    for (const QChar c : adresse) {
        if (c.unicode() <= 32 || c == u'<' || c == u'>' || c == u',' || c == u';' || c == u'"')
            return false;
    }
    return true;
}

Versandergebnis abgelehnt(const QString& text)
{
    // Neither connected nor sent: nothing was attempted.
    return {false, false, text};
}

} // namespace

Versandergebnis MailSenden(const Mailserver& server, const Mail& mail)
{
    if (server.host.trimmed().isEmpty())
        return abgelehnt(QStringLiteral("Es ist kein Mailserver eingerichtet."));
    if (!adresseGueltig(mail.absenderAdresse) || !adresseGueltig(mail.empfaenger))
        return abgelehnt(QStringLiteral("Die Absender- oder Empfängeradresse ist ungültig."));
    // Refused up front so a password never travels over an unencrypted connection.
    if (server.verschluesselung == Mailserver::Verschluesselung::Keine && !server.konto.isEmpty())
        return abgelehnt(QStringLiteral("Ohne Verschlüsselung wird kein Kennwort an den Mailserver gesendet; bitte "
                                        "STARTTLS oder TLS einstellen."));
    for (const QString& anhang : mail.anhaenge)
        if (!QFileInfo(anhang).isFile())
            return abgelehnt(QStringLiteral("Der Anhang %1 ist nicht vorhanden.").arg(anhang));

    // The function-local static runs curl_global_init once, on the first call; a failed init is
    // remembered, and every later call reports that the component cannot start.
    static const bool bereit = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    std::unique_ptr<CURL, CurlFrei> curl(bereit ? curl_easy_init() : nullptr);
    if (!curl)
        return abgelehnt(QStringLiteral("Die Mailkomponente kann nicht gestartet werden."));
    CURL* c = curl.get();

    QUrl url;
    // smtps opens with TLS; both StartTls and Keine use plain smtp, and StartTls alone gets the
    // upgrade requirement below.
    url.setScheme(server.verschluesselung == Mailserver::Verschluesselung::Tls ? QStringLiteral("smtps")
                                                                               : QStringLiteral("smtp"));
    url.setHost(server.host.trimmed());
    url.setPort(server.port);
    const QByteArray urlText = url.toEncoded();
    curl_easy_setopt(c, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    if (server.verschluesselung == Mailserver::Verschluesselung::StartTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    const QByteArray konto = server.konto.toUtf8();
    const QByteArray kennwort = server.kennwort.toUtf8();
    if (!konto.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, konto.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, kennwort.constData());
    }
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(server.zeitlimitSekunden));
    // Together with LOW_SPEED_TIME: abort when fewer than 1 byte per second flows for
    // zeitlimitSekunden seconds.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(server.zeitlimitSekunden));
    // Keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);

    // The brackets are added here; adresseGueltig has already kept brackets out of the addresses
    // themselves.
    const QByteArray von = '<' + mail.absenderAdresse.toUtf8() + '>';
    const QByteArray an = '<' + mail.empfaenger.toUtf8() + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, von.constData());
    std::unique_ptr<curl_slist, ListeFrei> empfaenger(curl_slist_append(nullptr, an.constData()));
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, empfaenger.get());

    std::unique_ptr<curl_slist, ListeFrei> kopf;
    // The list head is released into curl_slist_append and its result taken back, so kopf owns the
    // growing list after every line.
    const auto zeile = [&](const QByteArray& text) { kopf.reset(curl_slist_append(kopf.release(), text.constData())); };
    zeile("Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8());
    zeile("From: " + kopfwert(mail.absenderName) + ' ' + von);
    zeile("To: " + an);
    zeile("Subject: " + kopfwert(mail.betreff));
    zeile("MIME-Version: 1.0");
    // With a MIME body, these lines become the mail's own header lines.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, kopf.get());

    std::unique_ptr<curl_mime, MimeFrei> mime(curl_mime_init(c));
    curl_mimepart* text = curl_mime_addpart(mime.get());
    const QByteArray inhalt = mail.text.toUtf8();
    curl_mime_data(text, inhalt.constData(), static_cast<size_t>(inhalt.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    // Quoted-printable keeps non-ASCII text and long lines within the limits of mail transport.
    curl_mime_encoder(text, "quoted-printable");
    for (const QString& anhang : mail.anhaenge) {
        curl_mimepart* teil = curl_mime_addpart(mime.get());
        // Only the bare file name is announced: "/tmp/a/Brief.pdf" is sent as "Brief.pdf".
        const QByteArray pfad = QFileInfo(anhang).absoluteFilePath().toUtf8();
        const QByteArray name = QFileInfo(anhang).fileName().toUtf8();
        curl_mime_filedata(teil, pfad.constData());
        curl_mime_filename(teil, name.constData());
        curl_mime_type(teil, "application/octet-stream");
        curl_mime_encoder(teil, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    // Zero-filled, so an empty first byte means libcurl left no detailed message.
    char fehler[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, fehler);
    const CURLcode rc = curl_easy_perform(c);

    Versandergebnis e;
    curl_off_t verbindungszeit = 0;
    curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &verbindungszeit);
    // Reached means sent, or a failure other than name lookup or connect after a recorded connect
    // time; a rejected login thus gives verbunden true and gesendet false.
    e.verbunden
        = rc == CURLE_OK || (rc != CURLE_COULDNT_RESOLVE_HOST && rc != CURLE_COULDNT_CONNECT && verbindungszeit > 0);
    e.gesendet = rc == CURLE_OK;
    if (rc != CURLE_OK)
        e.fehlertext = fehler[0] ? QString::fromUtf8(fehler).trimmed() : QString::fromUtf8(curl_easy_strerror(rc));
    return e;
}

} // namespace korvella::platform
