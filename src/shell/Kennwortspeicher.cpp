#include "Kennwortspeicher.h"

#include <qt6keychain/keychain.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace korvella::shell {
namespace {

const QString Eintrag = QStringLiteral("Settings/Kennwort");

// A secret store that does not answer (no provider behind D-Bus) must not hold up the sign-in.
constexpr int WartezeitMs = 8000;

} // namespace

struct Schluesselbund::Antwort {
    QKeychain::Error fehler = QKeychain::OtherError;
    QString text;
    bool beendet = false;
    QElapsedTimer seit;
    QEventLoop* schleife = nullptr; // the loop waiting for this answer, if any
};

namespace {

using Antwort = Schluesselbund::Antwort;

// Starts the job; its answer arrives in the returned state. The job deletes itself when it
// finishes, also after the waiting side has given up.
std::shared_ptr<Antwort> starten(QKeychain::Job* job)
{
    auto antwort = std::make_shared<Antwort>();
    antwort->seit.start();
    QObject::connect(job, &QKeychain::Job::finished, job, [antwort](QKeychain::Job* j) {
        antwort->fehler = j->error();
        antwort->beendet = true;
        if (auto* lesen = qobject_cast<QKeychain::ReadPasswordJob*>(j))
            antwort->text = lesen->textData();
        if (antwort->schleife)
            antwort->schleife->quit();
    });
    job->start();
    return antwort;
}

// Waits for the answer, at most WartezeitMs from the start of its job.
const Antwort& abwarten(Antwort& antwort)
{
    const qint64 rest = WartezeitMs - antwort.seit.elapsed();
    if (antwort.beendet || rest <= 0)
        return antwort;
    QEventLoop schleife;
    antwort.schleife = &schleife;
    QTimer::singleShot(int(rest), &schleife, &QEventLoop::quit);
    schleife.exec(QEventLoop::ExcludeUserInputEvents);
    antwort.schleife = nullptr;
    return antwort;
}

Antwort ausfuehren(QKeychain::Job* job)
{
    return abwarten(*starten(job));
}

} // namespace

Schluesselbund::Schluesselbund(const QString& dienst)
    : m_dienst(dienst)
{
}

Schluesselbund::~Schluesselbund() = default;

void Schluesselbund::vorbereiten()
{
    if (m_erste)
        return;
    auto* job = new QKeychain::ReadPasswordJob(m_dienst);
    job->setKey(Eintrag);
    m_erste = starten(job);
}

QString Schluesselbund::nichtVerfuegbarGrund()
{
    if (m_geprueft)
        return m_grund;
    m_geprueft = true;
    vorbereiten();
    const Antwort& a = abwarten(*m_erste);
    if (!a.beendet)
        m_grund = QStringLiteral("Der Schlüsselbund des Desktops antwortet nicht; "
                                 "das Kennwort kann nicht gespeichert werden.");
    else if (a.fehler != QKeychain::NoError && a.fehler != QKeychain::EntryNotFound)
        m_grund = QStringLiteral("Kein Schlüsselbund des Desktops erreichbar; "
                                 "das Kennwort kann nicht gespeichert werden.");
    m_ersteGueltig = m_grund.isEmpty();
    return m_grund;
}

QString Schluesselbund::lesen()
{
    if (!nichtVerfuegbarGrund().isEmpty())
        return {};
    if (m_ersteGueltig) {
        // The check above has just read the entry; nothing has been written since.
        m_ersteGueltig = false;
        return m_erste->fehler == QKeychain::NoError ? m_erste->text : QString();
    }
    auto* job = new QKeychain::ReadPasswordJob(m_dienst);
    job->setKey(Eintrag);
    const Antwort a = ausfuehren(job);
    return a.beendet && a.fehler == QKeychain::NoError ? a.text : QString();
}

bool Schluesselbund::schreiben(const QString& kennwort)
{
    if (!nichtVerfuegbarGrund().isEmpty())
        return false;
    m_ersteGueltig = false;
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
