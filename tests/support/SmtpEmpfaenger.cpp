/*
 * Runs a minimal SMTP server on its own thread and a free local port, serving connections one at a
 * time. It records each command line and each message delivered through DATA, and its static
 * helpers pull headers, the plain text part and a named attachment out of a recorded message. The
 * constructor returns only after the port is bound. The destructor sets m_ende and joins, and the
 * thread sees the flag because every wait polls it at 100 ms. Recorded lists are read only as
 * copies taken under m_sperre.
 */
#include "SmtpEmpfaenger.h"

#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>

namespace korvella::test {
namespace {

// Shutdown and disconnect both return an empty array, which callers treat as the end of the
// session. A real line is never empty, because it holds at least its line ending.
QByteArray zeileLesen(QTcpSocket& s, const std::atomic<bool>& ende)
{
    while (!s.canReadLine()) {
        if (ende || s.state() != QAbstractSocket::ConnectedState)
            return {};
        s.waitForReadyRead(100);
    }
    return s.readLine();
}

void antworten(QTcpSocket& s, const QByteArray& text)
{
    s.write(text + "\r\n");
    s.waitForBytesWritten(5000);
}

// Decodes quoted-printable: "=\r\n" is a soft line break and is dropped, "=3D" becomes '=', and
// all other bytes pass through unchanged.
QByteArray quotedPrintable(const QByteArray& ein)
{
    QByteArray aus;
    for (qsizetype i = 0; i < ein.size(); ++i) {
        if (ein[i] != '=') {
            aus += ein[i];
            continue;
        }
        if (ein.mid(i + 1, 2) == "\r\n") {
            i += 2;
            continue;
        }
        aus += char(ein.mid(i + 1, 2).toInt(nullptr, 16));
        i += 2;
    }
    return aus;
}

// The parts of a multipart body: headers and content of each.
QList<std::pair<QByteArray, QByteArray>> teile(const QByteArray& daten)
{
    QList<std::pair<QByteArray, QByteArray>> ergebnis;
    // The boundary comes from the first "boundary=" anywhere in the data, up to the end of that
    // line. Quotes are stripped, so boundary="abc" gives the separator "--abc".
    const qsizetype b = daten.indexOf("boundary=");
    if (b < 0)
        return ergebnis;
    qsizetype ende = daten.indexOf("\r\n", b);
    QByteArray grenze = daten.mid(b + 9, ende - b - 9).trimmed();
    if (grenze.startsWith('"'))
        grenze = grenze.mid(1, grenze.indexOf('"', 1) - 1);
    const QByteArray trenner = "--" + grenze;
    qsizetype pos = daten.indexOf(trenner, ende);
    while (pos >= 0) {
        const qsizetype start = pos + trenner.size();
        // A separator followed by "--" closes the body. A part with no following separator is
        // dropped.
        if (daten.mid(start, 2) == "--")
            break;
        const qsizetype naechste = daten.indexOf(trenner, start);
        if (naechste < 0)
            break;
        // The two bytes skipped are the CRLF ending the separator line. The headers end at the
        // first blank line.
        const QByteArray teil = daten.mid(start + 2, naechste - start - 2);
        const qsizetype leer = teil.indexOf("\r\n\r\n");
        QByteArray inhalt = teil.mid(leer + 4);
        if (inhalt.endsWith("\r\n"))
            inhalt.chop(2);
        ergebnis.append({teil.left(leer), inhalt});
        pos = naechste;
    }
    return ergebnis;
}

} // namespace

SmtpEmpfaenger::SmtpEmpfaenger(bool empfaengerAblehnen)
    : m_ablehnen(empfaengerAblehnen)
{
    QSemaphore bereit;
    // The thread releases bereit once m_port is set, and the acquire at the end of the constructor
    // waits for it, so the reference to this local stays valid.
    m_faden = std::thread([this, &bereit] {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        m_port = server.serverPort();
        bereit.release();
        while (!m_ende) {
            if (!server.waitForNewConnection(100))
                continue;
            QTcpSocket* s = server.nextPendingConnection();
            antworten(*s, "220 empfaenger.test ESMTP");
            EmpfangeneMail mail;
            for (;;) {
                const QByteArray zeile = zeileLesen(*s, m_ende);
                if (zeile.isEmpty())
                    break;
                const QByteArray befehl = zeile.trimmed();
                {
                    QMutexLocker l(&m_sperre);
                    m_befehle << QString::fromUtf8(befehl);
                }
                const QByteArray gross = befehl.toUpper();
                if (gross.startsWith("EHLO") || gross.startsWith("HELO")) {
                    antworten(*s, "250-empfaenger.test\r\n250 SIZE 100000000");
                } else if (gross.startsWith("MAIL FROM:")) {
                    // A new MAIL FROM starts a fresh message and drops recipients gathered earlier
                    // on this connection.
                    mail = {};
                    mail.von = QString::fromUtf8(befehl.mid(10)).trimmed();
                    antworten(*s, "250 OK");
                } else if (gross.startsWith("RCPT TO:")) {
                    // With rejection on, no recipient is recorded, but a later DATA is still
                    // accepted and stored with an empty recipient list.
                    if (m_ablehnen) {
                        antworten(*s, "550 5.1.1 Empfaenger unbekannt");
                    } else {
                        mail.an << QString::fromUtf8(befehl.mid(8)).trimmed();
                        antworten(*s, "250 OK");
                    }
                } else if (gross == "DATA") {
                    antworten(*s, "354 Daten senden");
                    QByteArray daten;
                    for (;;) {
                        const QByteArray d = zeileLesen(*s, m_ende);
                        // A lone dot ends the message, and a dropped connection also ends it while
                        // keeping the partial data. Dot-stuffed lines lose one dot, so "..x"
                        // becomes ".x".
                        if (d.isEmpty() || d == ".\r\n")
                            break;
                        daten += d.startsWith("..") ? d.mid(1) : d;
                    }
                    mail.daten = daten;
                    {
                        QMutexLocker l(&m_sperre);
                        m_mails << mail;
                    }
                    antworten(*s, "250 OK angenommen");
                } else if (gross == "QUIT") {
                    antworten(*s, "221 Tschuess");
                    break;
                } else if (gross == "RSET" || gross == "NOOP") {
                    antworten(*s, "250 OK");
                } else {
                    antworten(*s, "502 nicht unterstuetzt");
                }
            }
            s->disconnectFromHost();
            delete s;
        }
    });
    bereit.acquire();
}

SmtpEmpfaenger::~SmtpEmpfaenger()
{
    // join waits until the thread's next check of the flag: one poll, plus any reply still being
    // written.
    m_ende = true;
    m_faden.join();
}

QList<EmpfangeneMail> SmtpEmpfaenger::mails() const
{
    QMutexLocker l(&m_sperre);
    return m_mails;
}

QStringList SmtpEmpfaenger::befehle() const
{
    QMutexLocker l(&m_sperre);
    return m_befehle;
}

QByteArray SmtpEmpfaenger::anhang(const QByteArray& daten, const QString& dateiname)
{
    for (const auto& [kopf, inhalt] : teile(daten)) {
        // The file name must match exactly inside quotes. The base64 content has its CRLFs removed
        // before decoding.
        if (kopf.contains("filename=\"" + dateiname.toUtf8() + "\""))
            return QByteArray::fromBase64(QByteArray(inhalt).replace("\r\n", ""));
    }
    return {};
}

QString SmtpEmpfaenger::text(const QByteArray& daten)
{
    for (const auto& [kopf, inhalt] : teile(daten)) {
        // The first text/plain part is used. It is decoded from quoted-printable only when its
        // headers say so, then read as UTF-8.
        if (kopf.toLower().contains("text/plain"))
            return QString::fromUtf8(kopf.toLower().contains("quoted-printable") ? quotedPrintable(inhalt) : inhalt);
    }
    return {};
}

QString SmtpEmpfaenger::kopf(const QByteArray& daten, const QString& name)
{
    // Only the header block before the first blank line is searched, names match
    // case-insensitively, and the first match wins. Splitting on '\n' leaves a trailing '\r',
    // which trimmed removes.
    const QByteArray kopfteil = daten.left(daten.indexOf("\r\n\r\n"));
    const QByteArray gesucht = name.toLower().toUtf8() + ':';
    for (const QByteArray& zeile : kopfteil.split('\n')) {
        if (zeile.toLower().startsWith(gesucht))
            return QString::fromUtf8(zeile.mid(gesucht.size()).trimmed());
    }
    return {};
}

} // namespace korvella::test
