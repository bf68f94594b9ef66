// The web window's browser, a process of its own: the desktop program does not load the web
// engine (and the GL set-up it asks for) until a page is first shown. The program drives it one
// line at a time over stdin and hears from it over stdout, in UTF-8:
//   in:  "laden <address>", "zurueck", "vor", "neu", "halt", "groesse <width> <height>"
//   out: "fenster <window id>", "beginn", "ende <1|0>", "titel <text>", "adresse <address>",
//        "fokus" (the user clicked into the page, which now takes the keyboard)
// With "--eingebettet" the browser's window is frameless, kept out of sight and its id reported
// (again whenever the window is made anew), so that the program can take it into its own window,
// which then places and sizes it ("groesse" is ignored); without it, the browser is a window of
// its own. The end of its input ends the process.

#include <QApplication>
#include <QCommandLineParser>
#include <QSocketNotifier>
#include <QUrl>
#include <QWebEngineView>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

void melden(const QString& zeile)
{
    QString text = zeile;
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Pages the program hands over are web addresses it has checked; anything else is refused here
// as well, so that the engine never opens local files or other schemes on its say.
bool istWebadresse(const QUrl& adresse)
{
    return adresse.isValid() && !adresse.host().isEmpty()
        && (adresse.scheme() == QLatin1String("https") || adresse.scheme() == QLatin1String("http"));
}

class Steuerung : public QObject {
public:
    Steuerung(QWebEngineView& ansicht, bool eingebettet)
        : m_ansicht(ansicht)
        , m_eingebettet(eingebettet)
        , m_eingang(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_eingang, &QSocketNotifier::activated, this, &Steuerung::lesen);
    }

private:
    void lesen()
    {
        char puffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, puffer, sizeof puffer);
        if (n <= 0) {
            QApplication::quit();
            return;
        }
        m_rest.append(puffer, n);
        for (qsizetype ende = m_rest.indexOf('\n'); ende >= 0; ende = m_rest.indexOf('\n')) {
            befehl(QString::fromUtf8(m_rest.left(ende)));
            m_rest.remove(0, ende + 1);
        }
    }

    void befehl(const QString& zeile)
    {
        const QString wort = zeile.section(QLatin1Char(' '), 0, 0);
        const QString rest = zeile.section(QLatin1Char(' '), 1);
        if (wort == QLatin1String("laden")) {
            const QUrl adresse(rest, QUrl::StrictMode);
            if (istWebadresse(adresse))
                m_ansicht.load(adresse);
        } else if (wort == QLatin1String("zurueck")) {
            m_ansicht.back();
        } else if (wort == QLatin1String("vor")) {
            m_ansicht.forward();
        } else if (wort == QLatin1String("neu")) {
            m_ansicht.reload();
        } else if (wort == QLatin1String("halt")) {
            m_ansicht.stop();
        } else if (wort == QLatin1String("groesse") && !m_eingebettet) {
            // A window taken in is placed and sized by the program's window that holds it; sizing
            // it here as well would move it back to where this process last put it.
            const int breite = rest.section(QLatin1Char(' '), 0, 0).toInt();
            const int hoehe = rest.section(QLatin1Char(' '), 1, 1).toInt();
            if (breite > 0 && hoehe > 0)
                m_ansicht.resize(breite, hoehe);
        }
    }

    QWebEngineView& m_ansicht;
    const bool m_eingebettet;
    QSocketNotifier m_eingang;
    QByteArray m_rest;
};

// Reports the window's id whenever the window system has made it (again).
class Fensterzeuge : public QObject {
public:
    explicit Fensterzeuge(QWidget& fenster)
        : m_fenster(fenster)
    {
        m_fenster.installEventFilter(this);
        pruefen();
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        if (objekt == &m_fenster && ereignis->type() == QEvent::WinIdChange)
            pruefen();
        return false;
    }

private:
    void pruefen()
    {
        const WId id = m_fenster.internalWinId();
        if (id != 0 && id != m_gemeldet) {
            m_gemeldet = id;
            melden(QStringLiteral("fenster ") + QString::number(id));
        }
    }

    QWidget& m_fenster;
    WId m_gemeldet = 0;
};

// A window taken into another program's window is no top-level window to the window manager, which
// therefore never gives it the keyboard: a click into the page does that here. X allows the input
// focus on a window inside the focused top-level window; the program takes it back when the user
// clicks into one of its own controls.
class Tastaturnehmer : public QObject {
public:
    explicit Tastaturnehmer(QWidget& fenster)
        : m_fenster(fenster)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        // The press reaches the window first and its widgets after; the window is seen once.
        if (ereignis->type() == QEvent::MouseButtonPress && objekt->isWindowType()
            && objekt == m_fenster.windowHandle())
            nehmen();
        return false;
    }

private:
    void nehmen()
    {
        const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        const WId id = m_fenster.internalWinId();
        if (!x11 || id == 0)
            return;
        xcb_connection_t* verbindung = x11->connection();
        // Should the window go, the focus falls back to the window holding it.
        xcb_set_input_focus(verbindung, XCB_INPUT_FOCUS_PARENT, xcb_window_t(id), XCB_CURRENT_TIME);
        xcb_flush(verbindung);
        melden(QStringLiteral("fokus"));
    }

    QWidget& m_fenster;
};

} // namespace

int main(int argc, char* argv[])
{
    // The engine shares its GL contexts with the widgets; this must be set before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine refuses to start as root while its sandbox is on, and the sandbox cannot work
    // for root anyway; every other user keeps it.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Korvella"));
    QApplication::setApplicationName(QStringLiteral("Korvella"));

    QCommandLineParser parser;
    const QCommandLineOption einbetten(
        QStringLiteral("eingebettet"), QStringLiteral("Das Fenster erscheint im Fenster des Programms"));
    parser.addOption(einbetten);
    parser.process(app);

    QWebEngineView ansicht;
    ansicht.setWindowTitle(QStringLiteral("Webbrowser"));
    QObject::connect(&ansicht, &QWebEngineView::loadStarted, [] { melden(QStringLiteral("beginn")); });
    QObject::connect(&ansicht, &QWebEngineView::loadFinished,
        [](bool ok) { melden(ok ? QStringLiteral("ende 1") : QStringLiteral("ende 0")); });
    QObject::connect(&ansicht, &QWebEngineView::titleChanged,
        [](const QString& titel) { melden(QStringLiteral("titel ") + titel); });
    QObject::connect(&ansicht, &QWebEngineView::urlChanged,
        [](const QUrl& adresse) { melden(QStringLiteral("adresse ") + adresse.toString(QUrl::FullyEncoded)); });
    Steuerung steuerung(ansicht, parser.isSet(einbetten));

    std::unique_ptr<Fensterzeuge> zeuge;
    std::unique_ptr<Tastaturnehmer> tastatur;
    if (parser.isSet(einbetten)) {
        ansicht.setWindowFlag(Qt::FramelessWindowHint);
        // Out of sight until the program has taken the window in.
        ansicht.setGeometry(-10000, -10000, 900, 600);
        ansicht.show();
        // The engine's page is drawn with GL, and Qt makes the window anew for that once the page
        // is first laid out: each new window is reported, so that the program takes in the one
        // that is shown, not the first.
        zeuge = std::make_unique<Fensterzeuge>(ansicht);
        tastatur = std::make_unique<Tastaturnehmer>(ansicht);
    } else {
        ansicht.resize(900, 600);
        ansicht.show();
    }
    return QApplication::exec();
}
