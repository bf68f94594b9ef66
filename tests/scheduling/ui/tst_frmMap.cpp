// The web window offscreen: the address it builds and opens, the stored addresses per user and the
// refusal of other schemes (its opening by the record windows is a test of the window opener).
// The map host points at a closed local port; one test serves a page from a local server and waits
// for the browser program, which shows it in a process of its own.

#include "scheduling/Webverlauf.h"
#include "scheduling/ui/Browserfenster.h"
#include "scheduling/ui/frmMap.h"
#include "support/TestDatenbank.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <signal.h>

using namespace korvella;

namespace {

const QString Host = QStringLiteral("http://127.0.0.1:9");
const QString Erika = QStringLiteral("Erika");

scheduling::KartenUmgebung umgebung(const test::TestDatenbank& db)
{
    return {db.quelle(), Erika, Host};
}

QComboBox* url(QWidget* f)
{
    return f->findChild<QComboBox*>(QStringLiteral("txtUrl"));
}

void eintippen(QWidget* f, const QString& text)
{
    url(f)->setEditText(text);
    QTest::keyClick(url(f)->lineEdit(), Qt::Key_Return);
}

QStringList listeneintraege(QWidget* f)
{
    QStringList l;
    for (int i = 0; i < url(f)->count(); ++i)
        l << url(f)->itemText(i);
    return l;
}

QStringList gespeichert(const test::TestDatenbank& db)
{
    data::Verbindung v = db.verbindung();
    return scheduling::WebverlaufLesen(v, Erika);
}

scheduling::Browserfenster* browser(QWidget* f)
{
    return f->findChild<scheduling::Browserfenster*>(QStringLiteral("brwWebBrowser"));
}

// The web window opened on a page, alone or, as the user meets it, inside the main window's area;
// `rahmen` is what the user closes (the window itself, or its frame in the area); `aufgerufen` the
// address as the call left it.
struct Karte {
    scheduling::frmMap* f;
    QPointer<QWidget> rahmen;
    QString aufgerufen;
};

Karte karteOeffnen(const test::TestDatenbank& db, test::MdiBereich& bereich, bool imBereich, const QString& adresse)
{
    auto* f = new scheduling::frmMap(umgebung(db));
    QPointer<QWidget> rahmen = f;
    if (imBereich)
        rahmen = bereich.zeigen(f);
    QString a = adresse;
    f->Aufruf(a, 1);
    return {f, rahmen, a};
}

QUrl geoeffnet(QWidget* f)
{
    return browser(f)->adresse();
}

// Answers every request with one small page.
class Seitenserver : public QTcpServer {
public:
    explicit Seitenserver(const QByteArray& titel, const QByteArray& inhalt = "Plan")
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this, titel, inhalt] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [s, titel, inhalt] {
                    s->readAll();
                    const QByteArray seite = "<html><head><meta charset=\"utf-8\"><title>" + titel
                        + "</title></head><body style=\"margin:0;background:#00c000\">" + inhalt + "</body></html>";
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\n"
                             "Content-Length: "
                        + QByteArray::number(seite.size()) + "\r\n\r\n" + seite);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString adresse() const { return QStringLiteral("http://127.0.0.1:%1/plan").arg(serverPort()); }
};

// Whether the screen shows the served page's green in the middle and near the corners of the page
// area, that is the browser's window sits inside it and fills it.
bool seiteSichtbar(QWidget* bereich)
{
    const QPoint oben = bereich->mapToGlobal(QPoint(0, 0));
    const QImage bild = QGuiApplication::primaryScreen()
                            ->grabWindow(0, oben.x(), oben.y(), bereich->width(), bereich->height())
                            .toImage();
    if (bild.isNull())
        return false;
    const QList<QPoint> punkte = {{bild.width() / 2, bild.height() / 2}, {8, bild.height() - 8}, {bild.width() - 8, 8},
        {bild.width() - 8, bild.height() - 8}};
    for (const QPoint& p : punkte) {
        const QColor c = bild.pixelColor(p);
        if (c.green() < 150 || c.red() > 60 || c.blue() > 60)
            return false;
    }
    return true;
}

// The first title the page reported after the `ab`th one recorded.
QString erstesNach(const QSignalSpy& titel, qsizetype ab)
{
    return titel.size() > ab ? titel.at(ab).at(0).toString() : QString();
}

// Mouse and keyboard as the user gives them, through the X server (xdotool sends them by XTest).
bool xdotool(const QStringList& argumente)
{
    return QProcess::execute(QStringLiteral("xdotool"), argumente) == 0;
}

bool klicken(QWidget* w, QPoint stelle = {})
{
    if (stelle.isNull())
        stelle = w->rect().center();
    const QPoint p = w->mapToGlobal(stelle);
    return xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
        QStringLiteral("click"), QStringLiteral("1")});
}

bool tippen(const QString& text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

} // namespace

class TestFrmMap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aufrufBautKartenadresse_data();
    void aufrufBautKartenadresse();
    void steuerelemente();
    void verlaufRegeln();
    void verlaufLoeschenAbgelehnt();
    void andereSchemataAbgelehnt();
    void seiteImEigenenProzess_data();
    void seiteImEigenenProzess();
    void tastaturFuerSeiteUndFenster_data();
    void tastaturFuerSeiteUndFenster();
    void browserFehlt();
    void browserBrichtAb();
};

void TestFrmMap::aufrufBautKartenadresse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("adresse");

    QTest::newRow("Hauptstraße") << "12345 Musterstadt Hauptstraße 1"
                                 << Host + "/maps?f=d&source=s_d&saddr=12345%20Musterstadt%20Hauptstra%C3%9Fe%201";
    QTest::newRow("mit &") << "12345 Musterstadt Weg 1 & 2 #3"
                           << Host + "/maps?f=d&source=s_d&saddr=12345%20Musterstadt%20Weg%201%20%26%202%20%233";
}

void TestFrmMap::aufrufBautKartenadresse()
{
    QFETCH(QString, text);
    QFETCH(QString, adresse);
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    scheduling::frmMap f(umgebung(db));
    QCOMPARE(f.windowTitle(), QStringLiteral("Webbrowser"));
    QString a = text;
    f.Aufruf(a, 0);
    QCOMPARE(a, adresse);
    QCOMPARE(url(&f)->currentText(), adresse);
    QCOMPARE(f.windowTitle(), adresse);
    QTRY_COMPARE(geoeffnet(&f).toString(QUrl::FullyEncoded), adresse);
    QVERIFY(f.isVisible());
    auto* timer = f.findChild<QTimer*>(QStringLiteral("timTimer"));
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 5);
    QCOMPARE(meldungen.anzahl(), 0);
    QVERIFY(gespeichert(db).isEmpty());
}

void TestFrmMap::steuerelemente()
{
    test::TestDatenbank db;
    scheduling::frmMap f(umgebung(db));
    const QList<QPair<QString, QString>> knoepfe = {{"cmdPrev", "Vorherige Seite"}, {"cmdNext", "Nächste Seite"},
        {"cmdCancel", "Abbrechen"}, {"cmdOK", "Aktualisieren"}, {"cmdGo", "Gehe zu"}, {"cmdDel", "Verlauf löschen"}};
    for (const auto& [name, text] : knoepfe) {
        auto* k = f.findChild<QPushButton*>(name);
        QVERIFY2(k, qPrintable(name));
        QCOMPARE(k->text(), text);
    }
    QCOMPARE(url(&f)->currentText(), QStringLiteral("https://"));
    QVERIFY(!f.findChild<QTimer*>(QStringLiteral("timTimer"))->isActive());
}

// Enter stores only while the user has no address; every typed address is opened; after
// deleting, the next one is stored again. An empty field does nothing.
void TestFrmMap::verlaufRegeln()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    scheduling::frmMap f(umgebung(db));
    QString a = QStringLiteral("12345 Musterstadt");
    f.Aufruf(a);
    QTRY_VERIFY(!geoeffnet(&f).isEmpty());
    const QUrl karte = geoeffnet(&f);

    eintippen(&f, QStringLiteral("   "));
    QVERIFY(gespeichert(db).isEmpty());
    QTest::qWait(200);
    QCOMPARE(geoeffnet(&f), karte);

    eintippen(&f, QStringLiteral("http://127.0.0.1:9/erste"));
    QCOMPARE(gespeichert(db), QStringList{QStringLiteral("http://127.0.0.1:9/erste")});
    QCOMPARE(listeneintraege(&f), QStringList{QStringLiteral("http://127.0.0.1:9/erste")});
    QTRY_COMPARE(geoeffnet(&f), QUrl(QStringLiteral("http://127.0.0.1:9/erste")));

    eintippen(&f, QStringLiteral("http://127.0.0.1:9/zweite"));
    QCOMPARE(gespeichert(db), QStringList{QStringLiteral("http://127.0.0.1:9/erste")});
    QTRY_COMPARE(geoeffnet(&f), QUrl(QStringLiteral("http://127.0.0.1:9/zweite")));
    QCOMPARE(url(&f)->currentText(), QStringLiteral("http://127.0.0.1:9/zweite"));

    meldungen.antwortenMit(QMessageBox::Yes);
    f.findChild<QPushButton*>(QStringLiteral("cmdDel"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Webverlauf wirklich löschen?")});
    const core::MeldungDaten& frage = meldungen.meldungen().at(0);
    QCOMPARE(frage.symbol, QMessageBox::Question);
    QCOMPARE(frage.knoepfe, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(frage.vorgabe, QMessageBox::No);
    QCOMPARE(frage.titel, QStringLiteral("Korvella 2015 "));
    QVERIFY(gespeichert(db).isEmpty());
    QVERIFY(listeneintraege(&f).isEmpty());

    // "Gehe zu" opens without storing.
    url(&f)->setEditText(QStringLiteral("http://127.0.0.1:9/dritte"));
    f.findChild<QPushButton*>(QStringLiteral("cmdGo"))->click();
    QTRY_COMPARE(geoeffnet(&f), QUrl(QStringLiteral("http://127.0.0.1:9/dritte")));
    QVERIFY(gespeichert(db).isEmpty());

    eintippen(&f, QStringLiteral("http://127.0.0.1:9/vierte"));
    QCOMPARE(gespeichert(db), QStringList{QStringLiteral("http://127.0.0.1:9/vierte")});
    QCOMPARE(meldungen.anzahl(), 1);
}

void TestFrmMap::verlaufLoeschenAbgelehnt()
{
    test::TestDatenbank db;
    {
        data::Verbindung v = db.verbindung();
        scheduling::WebverlaufSpeichern(v, Erika, QStringLiteral("https://beispiel.de"));
        scheduling::WebverlaufSpeichern(v, QStringLiteral("Max"), QStringLiteral("https://max.example"));
    }
    test::MeldungsProtokoll meldungen;
    scheduling::frmMap f(umgebung(db));
    QString a = QStringLiteral("12345 Musterstadt");
    f.Aufruf(a);
    QCOMPARE(listeneintraege(&f), QStringList{QStringLiteral("https://beispiel.de")});
    meldungen.antwortenMit(QMessageBox::No);
    f.findChild<QPushButton*>(QStringLiteral("cmdDel"))->click();
    QCOMPARE(meldungen.anzahl(), 1);
    QCOMPARE(gespeichert(db), QStringList{QStringLiteral("https://beispiel.de")});
    meldungen.antwortenMit(QMessageBox::Yes);
    f.findChild<QPushButton*>(QStringLiteral("cmdDel"))->click();
    QVERIFY(gespeichert(db).isEmpty());
    data::Verbindung v = db.verbindung();
    QCOMPARE(scheduling::WebverlaufLesen(v, QStringLiteral("Max")), QStringList{QStringLiteral("https://max.example")});
}

void TestFrmMap::andereSchemataAbgelehnt()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    scheduling::frmMap f(umgebung(db));
    QString a = QStringLiteral("12345 Musterstadt");
    f.Aufruf(a);
    QTRY_VERIFY(!geoeffnet(&f).isEmpty());
    const QUrl karte = geoeffnet(&f);

    eintippen(&f, QStringLiteral("file:///etc/passwd"));
    QCOMPARE(meldungen.letzterText(),
        QStringLiteral("\"file:///etc/passwd\" ist keine Webadresse.\r\nEs können nur Adressen geöffnet werden, die "
                       "mit http:// oder https:// beginnen."));
    QCOMPARE(meldungen.meldungen().last().symbol, QMessageBox::Warning);
    QVERIFY(gespeichert(db).isEmpty());

    url(&f)->setEditText(QStringLiteral("javascript:alert(1)"));
    f.findChild<QPushButton*>(QStringLiteral("cmdGo"))->click();
    QCOMPARE(meldungen.anzahl(), 2);
    QVERIFY(meldungen.letzterText().startsWith(QLatin1String("\"javascript:alert(1)\" ist keine Webadresse.")));
    QTest::qWait(200);
    QCOMPARE(geoeffnet(&f), karte);

    // A map host that is no web address is refused as well.
    scheduling::frmMap g({db.quelle(), Erika, QStringLiteral("file:///tmp")});
    QString b = QStringLiteral("12345 Musterstadt");
    g.Aufruf(b);
    QCOMPARE(b, QString());
    QCOMPARE(meldungen.anzahl(), 3);
    QVERIFY(!g.isVisible());
}

// The page comes from the browser program: its title reaches the window's caption, and closing the
// window ends the program; alone and in a frame of the main window's area.
void TestFrmMap::seiteImEigenenProzess_data()
{
    QTest::addColumn<bool>("imBereich");
    QTest::newRow("allein") << false;
    QTest::newRow("im Hauptfensterbereich") << true;
}

void TestFrmMap::seiteImEigenenProzess()
{
    QFETCH(bool, imBereich);
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    Seitenserver server("Ortsplan Musterstadt");
    test::MdiBereich bereich;
    const auto [f, rahmen, aufgerufen] = karteOeffnen(db, bereich, imBereich, server.adresse());
    QCOMPARE(aufgerufen, server.adresse());
    QVERIFY(browser(f)->laeuft());
    const qint64 pid = browser(f)->prozessnummer();
    QVERIFY(pid > 0);
    QTRY_COMPARE_WITH_TIMEOUT(browser(f)->titel(), QStringLiteral("Ortsplan Musterstadt"), 120000);
    QVERIFY2(f->windowTitle().endsWith(QStringLiteral("Ortsplan Musterstadt")), qPrintable(f->windowTitle()));
    // On X11 the page (green) is seen on the screen inside the window's page area, and follows
    // when the window changes its size.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QTRY_VERIFY_WITH_TIMEOUT(seiteSichtbar(browser(f)), 20000);
        rahmen->resize(rahmen->width() - 100, rahmen->height() - 60);
        QTRY_VERIFY_WITH_TIMEOUT(seiteSichtbar(browser(f)), 20000);
    }
    if (imBereich) {
        rahmen->close();
        QTRY_VERIFY(!rahmen);
    } else {
        delete f;
    }
    QCOMPARE(::kill(pid_t(pid), 0), -1);
    QCOMPARE(meldungen.anzahl(), 0);
}

// On X11 keys typed after a click into the page reach the page (its input field reports each change
// in the title), and after a click into the address line they reach the window again, whose Tab
// order holds; a second click into the page hands the keyboard over once more.
void TestFrmMap::tastaturFuerSeiteUndFenster_data()
{
    seiteImEigenenProzess_data();
}

void TestFrmMap::tastaturFuerSeiteUndFenster()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("Mouse and keyboard of the X server are needed (QT_QPA_PLATFORM=xcb).");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is missing.");
    QFETCH(bool, imBereich);
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    // The field fills the page, so that a click anywhere into it lands in the field; the title
    // tells whether the page has the keyboard and what the field holds. The engine drops mouse and
    // keys given to a page before it has shown content (the user cannot have seen what is clicked);
    // the page says when it has, by the title "Eingabe", as a user clicks what is seen.
    Seitenserver server("Laden",
        "<script>new PerformanceObserver(l => { if (l.getEntriesByName('first-contentful-paint').length) "
        "document.title = 'Eingabe'; }).observe({type: 'paint', buffered: true});"
        "window.onfocus = () => document.title = 'Fokus ' + document.querySelector('input').value;"
        "window.onblur = () => document.title = 'Kein Fokus ' + document.querySelector('input').value;</script>"
        "<input autofocus placeholder=\"Straße\" oninput=\"document.title = 'Feld ' + this.value\" "
        "style=\"position:absolute;left:0;top:0;width:100%;height:100%;border:0;background:#00c000\">");
    test::MdiBereich bereich;
    const auto [f, rahmen, aufgerufen] = karteOeffnen(db, bereich, imBereich, server.adresse());
    f->window()->activateWindow();
    QTRY_VERIFY(f->window()->isActiveWindow());
    QTRY_COMPARE_WITH_TIMEOUT(browser(f)->titel(), QStringLiteral("Eingabe"), 120000);
    QTRY_VERIFY_WITH_TIMEOUT(seiteSichtbar(browser(f)), 20000);
    QLineEdit* zeile = url(f)->lineEdit();

    // Keys typed at once after the click reach the page, all of them; the page had the focus
    // before the first key.
    QSignalSpy titel(browser(f), &scheduling::Browserfenster::titelGeaendert);
    QVERIFY(klicken(browser(f)));
    QVERIFY(tippen(QStringLiteral("Weg 12")));
    QTRY_COMPARE_WITH_TIMEOUT(browser(f)->titel(), QStringLiteral("Feld Weg 12"), 10000);
    QCOMPARE(erstesNach(titel, 0), QStringLiteral("Fokus"));
    QCOMPARE(zeile->text(), server.adresse());

    QVERIFY(klicken(zeile));
    QTRY_COMPARE(browser(f)->titel(), QStringLiteral("Kein Fokus Weg 12"));
    QTRY_COMPARE(QApplication::focusWidget(), url(f));
    zeile->selectAll();
    QVERIFY(tippen(QStringLiteral("https://beispiel.de")));
    QTRY_COMPARE(zeile->text(), QStringLiteral("https://beispiel.de"));
    QCOMPARE(browser(f)->titel(), QStringLiteral("Kein Fokus Weg 12"));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Tab")}));
    QTRY_COMPARE(QApplication::focusWidget(), f->findChild<QPushButton*>(QStringLiteral("cmdGo")));

    const qsizetype vorher = titel.size();
    QVERIFY(klicken(browser(f)));
    QVERIFY(tippen(QStringLiteral("a")));
    QTRY_COMPARE_WITH_TIMEOUT(browser(f)->titel(), QStringLiteral("Feld Weg 12a"), 10000);
    QCOMPARE(erstesNach(titel, vorher), QStringLiteral("Fokus Weg 12"));
    QCOMPARE(zeile->text(), QStringLiteral("https://beispiel.de"));
    QCOMPARE(meldungen.anzahl(), 0);
    if (imBereich)
        rahmen->close();
    else
        delete f;
}

// Without the browser program the window says so once, and the log names the program.
void TestFrmMap::browserFehlt()
{
    const QByteArray vorher = qgetenv("KORVELLA_BROWSER");
    qputenv("KORVELLA_BROWSER", "/nicht/vorhanden/korvella-browser");
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    {
        scheduling::frmMap f(umgebung(db));
        QString a = QStringLiteral("12345 Musterstadt");
        f.Aufruf(a, 0);
        QTRY_COMPARE(meldungen.anzahl(), 1);
        QCOMPARE(meldungen.letzterText(),
            QStringLiteral(
                "Der Webbrowser konnte nicht gestartet werden. Bitte prüfen Sie die Installation des Programms."));
        eintippen(&f, QStringLiteral("https://example.org/"));
        QTest::qWait(200);
        QCOMPARE(meldungen.anzahl(), 1);
    }
    qputenv("KORVELLA_BROWSER", vorher);
    const data::Ergebnis log = db.verbindung().Abfragen(
        QStringLiteral("SELECT Beschreibung, Funktionsname, Anwender FROM Logbuch ORDER BY LogbuchID"));
    QVERIFY(!log.zeilen.empty());
    QCOMPARE(log.zeilen[0][0].alsText(), QStringLiteral("Webbrowser starten"));
    QCOMPARE(log.zeilen[0][2].alsText(), Erika);
}

// A browser that ends in the middle of a page: the window says so, logs it, stops waiting for
// the page, and "Aktualisieren" starts the browser again.
void TestFrmMap::browserBrichtAb()
{
    QTemporaryDir ordner;
    const QString starts = ordner.filePath(QStringLiteral("starts"));
    const QString programm = ordner.filePath(QStringLiteral("korvella-browser"));
    {
        QFile f(programm);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho start >> '%1'\necho beginn\nsleep 0.3\nexit 3\n").arg(starts).toUtf8());
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const QByteArray vorher = qgetenv("KORVELLA_BROWSER");
    qputenv("KORVELLA_BROWSER", programm.toLocal8Bit());
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    test::MdiBereich bereich;
    auto* f = new scheduling::frmMap(umgebung(db));
    bereich.zeigen(f);
    QString a = QStringLiteral("https://example.org/karte");
    f->Aufruf(a, 1);
    QTRY_COMPARE(meldungen.anzahl(), 1);
    QCOMPARE(meldungen.letzterText(),
        QStringLiteral("Der Webbrowser wurde unerwartet beendet. Mit \"Aktualisieren\" oder einer neuen Adresse "
                       "wird er neu gestartet."));
    QCOMPARE(meldungen.meldungen().at(0).symbol, QMessageBox::Critical);
    QCOMPARE(f->windowTitle(), QStringLiteral("KRV-Browser: https://example.org/karte"));
    QVERIFY(!browser(f)->laeuft());

    f->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    QTRY_COMPARE(meldungen.anzahl(), 2);
    QFile gezaehlt(starts);
    QVERIFY(gezaehlt.open(QIODevice::ReadOnly));
    QCOMPARE(gezaehlt.readAll().count("start"), 2);
    qputenv("KORVELLA_BROWSER", vorher);

    const data::Ergebnis log = db.verbindung().Abfragen(
        QStringLiteral("SELECT Description, Beschreibung, Anwender FROM Logbuch ORDER BY LogbuchID"));
    QCOMPARE(log.zeilen.size(), size_t(2));
    QCOMPARE(log.zeilen[0][0].alsText(), programm + QStringLiteral(": mit Code 3 beendet"));
    QCOMPARE(log.zeilen[0][1].alsText(), QStringLiteral("Webbrowser beendet"));
    QCOMPARE(log.zeilen[0][2].alsText(), Erika);
}

int main(int argc, char* argv[])
{
    // The browser program inherits these: no sandbox (containers and root often forbid it), no GPU.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QApplication app(argc, argv);
    TestFrmMap t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_frmMap.moc"
