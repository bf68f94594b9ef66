#include "Kennwortspeicher.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace korvella::shell {
namespace {

const QString Eintrag = QStringLiteral("Settings/Kennwort");

// A secret store that does not answer (no provider behind D-Bus) must not hold up the sign-in.
constexpr int WartezeitMs = 8000;

struct Antwort {
    QKeychain::Error fehler = QKeychain::OtherError;
    QString text;
    bool beendet = false;
};

// Runs the job and waits for its end. The job deletes itself when it finishes, also after a
// timeout; the context object cuts the connection to this frame when it returns.
Antwort ausfuehren(QKeychain::Job* job)
{
    Antwort antwort;
    QEventLoop schleife;
    QObject kontext;
    QObject::connect(job, &QKeychain::Job::finished, &kontext, [&](QKeychain::Job* j) {
        antwort.fehler = j->error();
        antwort.beendet = true;
        if (auto* lesen = qobject_cast<QKeychain::ReadPasswordJob*>(j))
            antwort.text = lesen->textData();
        schleife.quit();
    });
    QTimer::singleShot(WartezeitMs, &kontext, [&] { schleife.quit(); });
    job->start();
    if (!antwort.beendet)
        schleife.exec(QEventLoop::ExcludeUserInputEvents);
    return antwort;
}

} // namespace

Schluesselbund::Schluesselbund(const QString& dienst)
    : m_dienst(dienst)
{
}

QString Schluesselbund::nichtVerfuegbarGrund()
{
    if (m_geprueft)
        return m_grund;
    m_geprueft = true;
    auto* job = new QKeychain::ReadPasswordJob(m_dienst);
    job->setKey(Eintrag);
    const Antwort a = ausfuehren(job);
    if (!a.beendet)
        m_grund = QStringLiteral("Der Schlüsselbund des Desktops antwortet nicht; "
                                 "das Kennwort kann nicht gespeichert werden.");
    else if (a.fehler != QKeychain::NoError && a.fehler != QKeychain::EntryNotFound)
        m_grund = QStringLiteral("Kein Schlüsselbund des Desktops erreichbar; "
                                 "das Kennwort kann nicht gespeichert werden.");
    return m_grund;
}

QString Schluesselbund::lesen()
{
    if (!nichtVerfuegbarGrund().isEmpty())
        return {};
    auto* job = new QKeychain::ReadPasswordJob(m_dienst);
    job->setKey(Eintrag);
    const Antwort a = ausfuehren(job);
    return a.beendet && a.fehler == QKeychain::NoError ? a.text : QString();
}

bool Schluesselbund::schreiben(const QString& kennwort)
{
    if (!nichtVerfuegbarGrund().isEmpty())
        return false;
    if (kennwort.isEmpty()) {
        auto* job = new QKeychain::DeletePasswordJob(m_dienst);
        job->setKey(Eintrag);
        const Antwort a = ausfuehren(job);
        return a.beendet && (a.fehler == QKeychain::NoError || a.fehler == QKeychain::EntryNotFound);
    }
    auto* job = new QKeychain::WritePasswordJob(m_dienst);
    job->setKey(Eintrag);
    job->setTextData(kennwort);
    const Antwort a = ausfuehren(job);
    return a.beendet && a.fehler == QKeychain::NoError;
}

} // namespace korvella::shell
