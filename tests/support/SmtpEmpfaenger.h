#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

namespace korvella::test {

struct EmpfangeneMail {
    QString von; // MAIL FROM
    QStringList an; // RCPT TO
    QByteArray daten; // everything after DATA, without the final dot
};

// A small SMTP server on 127.0.0.1 in a thread of its own (the sender under test blocks the
// test's thread): answers EHLO, MAIL, RCPT, DATA, QUIT and keeps what it was sent.
class SmtpEmpfaenger {
public:
    // `empfaengerAblehnen`: every RCPT is answered with 550, as a server refusing the address.
    explicit SmtpEmpfaenger(bool empfaengerAblehnen = false);
    ~SmtpEmpfaenger();
    SmtpEmpfaenger(const SmtpEmpfaenger&) = delete;
    SmtpEmpfaenger& operator=(const SmtpEmpfaenger&) = delete;

    quint16 port() const { return m_port; }
    QList<EmpfangeneMail> mails() const;
    // Every command line the clients sent, in order (to see what a client revealed).
    QStringList befehle() const;

    // The decoded content of the MIME part sent under `dateiname`, empty when there is none.
    static QByteArray anhang(const QByteArray& daten, const QString& dateiname);
    // The decoded plain-text part.
    static QString text(const QByteArray& daten);
    // The value of a header of the mail (unfolded, as sent).
    static QString kopf(const QByteArray& daten, const QString& name);

private:
    void bedienen();

    bool m_ablehnen;
    std::atomic<quint16> m_port{0};
    std::atomic<bool> m_ende{false};
    mutable QMutex m_sperre;
    QList<EmpfangeneMail> m_mails;
    QStringList m_befehle;
    std::thread m_faden;
};

} // namespace korvella::test
