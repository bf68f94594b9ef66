#include "Browserfenster.h"

#include <QApplication>
#include <QDir>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <xcb/xcb.h>

namespace korvella::scheduling {
Browserfenster::Browserfenster(QWidget* eltern)
    : QWidget(eltern)
{
    setMinimumSize(200, 150);
    auto* rahmen = new QVBoxLayout(this);
    rahmen->setContentsMargins(0, 0, 0, 0);
    m_prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&m_prozess, &QProcess::readyReadStandardOutput, this, &Browserfenster::lesen);
    connect(&m_prozess, &QProcess::started, this, [this] {
        const QStringList befehle = std::exchange(m_warteschlange, {});
        for (const QString& b : befehle)
            senden(b);
        senden(QStringLiteral("groesse %1 %2").arg(width()).arg(height()));
    });
    connect(&m_prozess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError fehler) {
        if (fehler == QProcess::FailedToStart)
            gescheitert();
    });
    connect(&m_prozess, &QProcess::finished, this, &Browserfenster::beendet);
}

Browserfenster::~Browserfenster()
{
    if (m_prozess.state() == QProcess::NotRunning)
        return;
    // The end of its input ends the browser; one that hangs is stopped.
    m_prozess.disconnect(this);
    m_prozess.closeWriteChannel();
    if (!m_prozess.waitForFinished(2000)) {
        m_prozess.kill();
        m_prozess.waitForFinished(1000);
    }
}

QString Browserfenster::Programm()
{
    const QString gesetzt = qEnvironmentVariable("KORVELLA_BROWSER");
    if (!gesetzt.isEmpty())
        return gesetzt;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("korvella-browser"));
}

void Browserfenster::laden(const QUrl& adresse)
{
    m_adresse = adresse;
    senden(QStringLiteral("laden ") + adresse.toString(QUrl::FullyEncoded));
}

void Browserfenster::zurueck()
{
    senden(QStringLiteral("zurueck"));
}

void Browserfenster::vor()
{
    senden(QStringLiteral("vor"));
}

void Browserfenster::neuLaden()
{
    senden(QStringLiteral("neu"));
}

void Browserfenster::anhalten()
{
    senden(QStringLiteral("halt"));
}

void Browserfenster::resizeEvent(QResizeEvent* ereignis)
{
    QWidget::resizeEvent(ereignis);
    if (m_prozess.state() == QProcess::Running)
        senden(QStringLiteral("groesse %1 %2").arg(width()).arg(height()));
}

void Browserfenster::senden(const QString& befehl)
{
    switch (m_prozess.state()) {
    case QProcess::Running:
        m_prozess.write(befehl.toUtf8() + '\n');
        return;
    case QProcess::Starting:
        m_warteschlange << befehl;
        return;
    case QProcess::NotRunning:
        // A reload after the browser has ended loads the page in a new one.
        if (befehl == QLatin1String("neu") && m_adresse.isValid()) {
            laden(m_adresse);
            return;
        }
        // Size and navigation only matter to a page that is shown.
        if (!befehl.startsWith(QLatin1String("laden ")))
            return;
        m_warteschlange << befehl;
        starten();
        return;
    }
}

void Browserfenster::starten()
{
    QStringList argumente;
    // Only X11 lets one program's window sit inside another's.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        argumente << QStringLiteral("--eingebettet");
    m_rest.clear();
    m_prozess.start(Programm(), argumente);
}

void Browserfenster::lesen()
{
    m_rest += m_prozess.readAllStandardOutput();
    for (qsizetype ende = m_rest.indexOf('\n'); ende >= 0; ende = m_rest.indexOf('\n')) {
        auswerten(QString::fromUtf8(m_rest.left(ende)));
        m_rest.remove(0, ende + 1);
    }
}

void Browserfenster::auswerten(const QString& zeile)
{
    const QString wort = zeile.section(QLatin1Char(' '), 0, 0);
    const QString rest = zeile.section(QLatin1Char(' '), 1);
    if (wort == QLatin1String("fenster")) {
        einbetten(rest.toULongLong());
    } else if (wort == QLatin1String("fokus")) {
        tastaturAbgegeben();
    } else if (wort == QLatin1String("beginn")) {
        m_laedt = true;
        Q_EMIT ladenBegonnen();
    } else if (wort == QLatin1String("ende")) {
        m_laedt = false;
        Q_EMIT ladenBeendet(rest == QLatin1String("1"));
    } else if (wort == QLatin1String("titel")) {
        m_titel = rest;
        Q_EMIT titelGeaendert(m_titel);
    } else if (wort == QLatin1String("adresse")) {
        // The engine's own pages (an error page) keep the address that was asked for.
        const QUrl adresse(rest);
        if (adresse.scheme() == QLatin1String("https") || adresse.scheme() == QLatin1String("http"))
            m_adresse = adresse;
    }
}

void Browserfenster::einbetten(WId id)
{
    // The browser reports its window again when it has made a new one (as it does once for the
    // page's GL drawing); the new one replaces the old, which is gone.
    if (id == 0 || id == m_eingebettet)
        return;
    QWindow* fremd = QWindow::fromWinId(id);
    if (!fremd)
        return;
    delete std::exchange(m_traeger, nullptr);
    m_eingebettet = id;
    m_traeger = QWidget::createWindowContainer(fremd, this);
    m_traeger->setObjectName(QStringLiteral("brwSeite"));
    layout()->addWidget(m_traeger);
    m_traeger->show();
}

// The browser has given the X input focus to its window inside ours, so our top-level window lost
// it. The window manager still counts our window as active and might not give the focus back when
// the user clicks one of our controls: the next click outside the page does that here.
void Browserfenster::tastaturAbgegeben()
{
    if (m_tastaturBeiSeite)
        return;
    m_tastaturBeiSeite = true;
    qApp->installEventFilter(this);
}

bool Browserfenster::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (m_tastaturBeiSeite && ereignis->type() == QEvent::MouseButtonPress && objekt->isWidgetType())
        tastaturZuruecknehmen(static_cast<QWidget*>(objekt));
    return QWidget::eventFilter(objekt, ereignis);
}

void Browserfenster::tastaturZuruecknehmen(QWidget* geklickt)
{
    m_tastaturBeiSeite = false;
    qApp->removeEventFilter(this);
    // The focus goes where Qt sends the keys of that control: the nearest window of its own.
    QWidget* fenster = geklickt->internalWinId() ? geklickt : geklickt->nativeParentWidget();
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!fenster || !x11)
        return;
    xcb_connection_t* verbindung = x11->connection();
    xcb_set_input_focus(verbindung, XCB_INPUT_FOCUS_PARENT, xcb_window_t(fenster->internalWinId()), XCB_CURRENT_TIME);
    xcb_flush(verbindung);
}

// Only an end nobody asked for arrives here: the destructor disconnects before it ends the browser.
void Browserfenster::beendet(int code, QProcess::ExitStatus art)
{
    // The page's window went with the program that drew it.
    delete std::exchange(m_traeger, nullptr);
    m_eingebettet = 0;
    m_rest.clear();
    if (std::exchange(m_tastaturBeiSeite, false))
        qApp->removeEventFilter(this);
    Q_EMIT abgebrochen(Programm()
        + (art == QProcess::CrashExit ? QStringLiteral(": abgestürzt (%1)").arg(m_prozess.errorString())
                                      : QStringLiteral(": mit Code %1 beendet").arg(code)));
    if (std::exchange(m_laedt, false))
        Q_EMIT ladenBeendet(false);
}

void Browserfenster::gescheitert()
{
    m_warteschlange.clear();
    Q_EMIT startGescheitert(Programm() + QStringLiteral(": ") + m_prozess.errorString());
}

} // namespace korvella::scheduling
