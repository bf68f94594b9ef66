#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <QWidget>

namespace korvella::scheduling {

// The page area of the web window. The page is shown by the browser program (korvella-browser)
// in a process of its own, started with the first page: the desktop program itself never loads
// the web engine, which keeps its start quick and small. On X11 the browser's window is taken
// into this widget; elsewhere it is a window of its own. Closing the widget ends the browser.
class Browserfenster : public QWidget {
    Q_OBJECT
public:
    explicit Browserfenster(QWidget* eltern = nullptr);
    ~Browserfenster() override;

    // The browser program: $KORVELLA_BROWSER, else korvella-browser beside the running program.
    static QString Programm();

    void laden(const QUrl& adresse);
    void zurueck();
    void vor();
    void neuLaden();
    void anhalten();

    // The page's title ("" before it has one) and address (the one asked for until the browser
    // reports where it went).
    const QString& titel() const { return m_titel; }
    const QUrl& adresse() const { return m_adresse; }
    bool laeuft() const { return m_prozess.state() != QProcess::NotRunning; }
    qint64 prozessnummer() const { return m_prozess.processId(); }

Q_SIGNALS:
    void ladenBegonnen();
    void ladenBeendet(bool ok);
    void titelGeaendert(const QString& titel);
    // The browser program could not be started; `grund` names the program and the cause.
    void startGescheitert(const QString& grund);
    // The browser program ended without being asked to (it crashed or was killed); the page is
    // gone, a load under way ends with ladenBeendet(false), the next page starts it again.
    void abgebrochen(const QString& grund);

protected:
    void resizeEvent(QResizeEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void senden(const QString& befehl);
    void starten();
    void lesen();
    void auswerten(const QString& zeile);
    void gescheitert();
    void beendet(int code, QProcess::ExitStatus art);
    void einbetten(WId id);
    void tastaturAbgegeben();
    void tastaturZuruecknehmen(QWidget* geklickt);

    QProcess m_prozess;
    QStringList m_warteschlange; // commands given before the browser has started
    QByteArray m_rest;
    QString m_titel;
    QUrl m_adresse;
    QWidget* m_traeger = nullptr; // holds the browser's window where the platform allows it
    WId m_eingebettet = 0;
    bool m_tastaturBeiSeite = false; // the browser took the keyboard on a click into the page
    bool m_laedt = false; // between the browser's "beginn" and "ende"
};

} // namespace korvella::scheduling
