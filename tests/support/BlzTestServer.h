#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace korvella::test {

// A web server on a free local port that answers every GET with one fixed response: the status
// and body given, or no answer at all (status 0) for a server that keeps the client waiting.
class BlzTestServer {
public:
    BlzTestServer(int status, QByteArray koerper)
        : m_status(status)
        , m_koerper(std::move(koerper))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                m_offen << s;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { lesen(s); });
            }
        });
    }
    ~BlzTestServer()
    {
        for (const QPointer<QTcpSocket>& s : m_offen) {
            if (s)
                s->abort();
        }
    }
    BlzTestServer(const BlzTestServer&) = delete;
    BlzTestServer& operator=(const BlzTestServer&) = delete;

    bool laeuft() const { return m_server.isListening(); }
    QString adresse(const QString& pfad = QStringLiteral("/blz-aktuell.txt")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(pfad);
    }
    // The request lines received ("GET /blz-aktuell.txt HTTP/1.1"), one per request.
    const QList<QByteArray>& anfragen() const { return m_anfragen; }

    // An address on this machine where nothing listens.
    static QString geschlosseneAdresse()
    {
        QTcpServer frei;
        frei.listen(QHostAddress::LocalHost, 0);
        const quint16 port = frei.serverPort();
        frei.close();
        return QStringLiteral("http://127.0.0.1:%1/blz-aktuell.txt").arg(port);
    }

private:
    void lesen(QTcpSocket* s)
    {
        QByteArray& puffer = m_puffer[s];
        puffer += s->readAll();
        const qsizetype ende = puffer.indexOf("\r\n\r\n");
        if (ende < 0)
            return;
        m_anfragen << puffer.left(puffer.indexOf("\r\n"));
        puffer.clear();
        if (m_status == 0)
            return;
        const QByteArray text = m_status == 200 ? QByteArray("OK") : QByteArray("Fehler");
        s->write("HTTP/1.1 " + QByteArray::number(m_status) + ' ' + text
            + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(m_koerper.size())
            + "\r\nConnection: close\r\n\r\n" + m_koerper);
        s->disconnectFromHost();
    }

    QTcpServer m_server;
    int m_status;
    QByteArray m_koerper;
    QList<QByteArray> m_anfragen;
    QList<QPointer<QTcpSocket>> m_offen;
    QHash<QTcpSocket*, QByteArray> m_puffer;
};

} // namespace korvella::test
