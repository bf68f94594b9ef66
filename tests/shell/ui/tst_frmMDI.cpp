// The main window: ribbon, themes, geometry, close sequence, dispatch, reminder.

#include "shell/Benutzereinstellungen.h"
#include "shell/Testhilfen.h"
#include "shell/Themen.h"
#include "shell/ui/Ribbon.h"
#include "shell/ui/frmBackground.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/Anmeldeprotokoll.h"
#include "core/Twips.h"

#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace korvella;

// One database serves the whole run; init() clears the settings before each test, so theme,
// geometry and status bar choices do not carry over.
class TestFrmMDI : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void ribbonInhalt();
    void themaSetzen_data();
    void themaSetzen();
    void themaBeimLaden_data();
    void themaBeimLaden();
    void themenfarbenUnterscheidbar();
    void geometrieRundreise();
    void geometrieAufBildschirmBegrenzt();
    void schliessen();
    void jederKnopfHatEintrag();
    void knopfOeffnetFenster_data();
    void knopfOeffnetFenster();
    void knopfOhneFenster();
    void druckereinstellung();
    void hintergrundFolgtGroesse();
    void terminerinnerung();

private:
    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
};

void TestFrmMDI::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
    m_db = std::make_unique<test::TestDatenbank>();
}

void TestFrmMDI::init()
{
    m_einstellungen->leeren();
}

void TestFrmMDI::ribbonInhalt()
{
    shell::Programmumgebung u(m_db->ordner());
    shell::frmMDI mdi(u);
    mdi.laden(false);
    shell::Ribbon* r = mdi.ribbon();
    QCOMPARE(r->reiter(),
        (QStringList{"tab_Datei", "tab_Stammdaten", "tab_Mandant", "tab_Finanzen", "tab_PlanungenDoku", "tab_Übersicht",
            "tab_Optionen"}));
    QCOMPARE(r->reiterleiste()->tabText(4), QStringLiteral("Planungen / Dokumentenmanagement"));
    // Groups are listed by key in display order; their captions come from beschriftung().
    QCOMPARE(r->gruppen(QStringLiteral("tab_Mandant")), (QStringList{"45", "60", "50"}));
    QCOMPARE(r->beschriftung(QStringLiteral("60")), QStringLiteral("Personalstamm"));
    QCOMPARE(r->knoepfe(QStringLiteral("3")),
        (QStringList{"Beitragsstufen", "Einzugsermächtigungen", "Erlöskonten", "Textbausteine", "KopfFusstexte"}));
    // Group "12" holds the four theme buttons.
    QCOMPARE(r->knoepfe(QStringLiteral("12")), (QStringList{"Blau", "Schwarz", "Silber", "Grün"}));
    QCOMPARE(r->beschriftung(QStringLiteral("KopfFusstexte")), QStringLiteral("Kopf und Fußtexte"));
    QCOMPARE(r->beschriftung(QStringLiteral("Info")), QStringLiteral("Info über"));
    // Tool tips: the given one, else the caption.
    QCOMPARE(r->knopf(QStringLiteral("Sperren"))->toolTip(), QStringLiteral("Sperrt die Anwendung"));
    QCOMPARE(r->knopf(QStringLiteral("Schnittstelle"))->toolTip(), QStringLiteral("Im,- Export von/zu CSV-Dateien"));
    QCOMPARE(r->knopf(QStringLiteral("PLZ"))->toolTip(), QStringLiteral("Postleitzahlen"));
    // Pictures from the icon theme; the theme buttons have none.
    QVERIFY(!r->knopf(QStringLiteral("Kalender"))->icon().isNull());
    QVERIFY(!r->knopf(QStringLiteral("Beenden"))->icon().isNull());
    QVERIFY(r->knopf(QStringLiteral("Silber"))->icon().isNull());
    // Read from the theme when first drawn, at the ribbon's size.
    const QPixmap kalender = r->knopf(QStringLiteral("Kalender"))->icon().pixmap(QSize(32, 32));
    QCOMPARE(kalender.size(), QSize(32, 32));

    // Both "\r\n" and "\n" in a tool tip become single spaces, as the next check shows.
    r->AddButton(QStringLiteral("Mehrzeilig"), QStringLiteral("0"), QStringLiteral("M"), 0,
        QStringLiteral("Erste Zeile\r\nzweite\nund dritte"));
    QCOMPARE(r->knopf(QStringLiteral("Mehrzeilig"))->toolTip(), QStringLiteral("Erste Zeile zweite und dritte"));
    // Rebuilding starts from scratch.
    mdi.MenueNeuAufbauen();
    QVERIFY(!r->knopf(QStringLiteral("Mehrzeilig")));
    QCOMPARE(mdi.Thema(), int(shell::ThemaSchwarz));
}

void TestFrmMDI::themaSetzen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("thema");

    // A name matches only in its exact spelling and case, and a number only from 0 to 3; "Lila",
    // "blau", "4" and an empty text leave the theme that was set before, which the test makes
    // Silber, that is 2.
    QTest::newRow("Schwarz") << "Schwarz" << 0;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("Blau") << "Blau" << 1;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("Silber") << "Silber" << 2;
    QTest::newRow("2") << "2" << 2;
    QTest::newRow("Grün") << "Grün" << 3;
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("unbekannt") << "Lila" << 2;
    QTest::newRow("klein geschrieben") << "blau" << 2;
    QTest::newRow("Nummer ausserhalb") << "4" << 2;
    QTest::newRow("leer") << "" << 2;
}

void TestFrmMDI::themaSetzen()
{
    QFETCH(QString, text);
    QFETCH(int, thema);
    shell::Programmumgebung u(m_db->ordner());
    shell::frmMDI mdi(u);
    mdi.laden(false);
    mdi.HintergrundZeigen();
    // Silber is set first, so a rejected text shows up as 2.
    mdi.ThemaSetzen(QStringLiteral("Silber"));
    mdi.ThemaSetzen(text);
    QCOMPARE(mdi.Thema(), thema);
    // The theme's background colour is applied to the ribbon, the area and the background window
    // alike.
    const QColor farbe = shell::FarbenFuerThema(thema).hintergrund;
    QCOMPARE(mdi.ribbon()->BackColor(), farbe);
    QCOMPARE(mdi.bereich()->background().color(), farbe);
    QCOMPARE(mdi.hintergrund()->farbe(), farbe);
}

void TestFrmMDI::themaBeimLaden_data()
{
    QTest::addColumn<QString>("einstellung"); // "" when absent
    QTest::addColumn<int>("thema");

    // Without a stored value, loading gives theme 1; an unknown stored text gives 0, unlike
    // ThemaSetzen, which keeps the previous theme.
    QTest::newRow("fehlt") << "" << 1;
    QTest::newRow("Silber") << "Silber" << 2;
    QTest::newRow("2") << "2" << 2;
    QTest::newRow("unbekannt") << "Regenbogen" << 0;
}

void TestFrmMDI::themaBeimLaden()
{
    QFETCH(QString, einstellung);
    QFETCH(int, thema);
    if (!einstellung.isEmpty())
        shell::Benutzereinstellungen().setzen(shell::einstellung::Ribbon, einstellung);
    shell::Programmumgebung u(m_db->ordner());
    shell::frmMDI mdi(u);
    mdi.laden(false);
    QCOMPARE(mdi.Thema(), thema);
    // The theme chosen in the ribbon is stored when the window closes, not before.
    mdi.BefehlAusfuehren(QStringLiteral("Grün"));
    QCOMPARE(mdi.Thema(), 3);
    QCOMPARE(shell::Benutzereinstellungen().text(shell::einstellung::Ribbon, {}), einstellung);
    mdi.close();
    QCOMPARE(shell::Benutzereinstellungen().text(shell::einstellung::Ribbon, {}), QStringLiteral("3"));
}

void TestFrmMDI::themenfarbenUnterscheidbar()
{
    QSet<QRgb> farben;
    for (int t = 0; t < 4; ++t) {
        const shell::Themenfarben f = shell::FarbenFuerThema(t);
        farben.insert(f.hintergrund.rgb());
        // Text stays readable on the page and on a button under the mouse.
        const auto abstand = [](const QColor& a, const QColor& b) { return qAbs(a.lightness() - b.lightness()); };
        QVERIFY2(abstand(f.text, f.flaeche) > 120, qPrintable(QString::number(t)));
        QVERIFY2(abstand(f.text, f.hintergrund) > 120, qPrintable(QString::number(t)));
    }
    // Four themes with four different background colours.
    QCOMPARE(farben.size(), 4);
}

void TestFrmMDI::geometrieRundreise()
{
    const QRect sichtbar = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect soll(sichtbar.left() + 40, sichtbar.top() + 30, 700, 500);
    {
        shell::Programmumgebung u(m_db->ordner());
        shell::frmMDI mdi(u);
        mdi.laden(false);
        mdi.move(soll.topLeft());
        mdi.resize(soll.size());
        mdi.close();
    }
    const shell::Benutzereinstellungen e;
    // The position and size are stored in twips: 700 by 500 pixels are stored as "10500" and
    // "7500", that is 15 twips per pixel.
    QCOMPARE(e.text(shell::einstellung::MainLeft, {}), QString::number(soll.left() * core::TwipsProPixel));
    QCOMPARE(e.text(shell::einstellung::MainTop, {}), QString::number(soll.top() * core::TwipsProPixel));
    QCOMPARE(e.text(shell::einstellung::MainWidth, {}), QStringLiteral("10500"));
    QCOMPARE(e.text(shell::einstellung::MainHeight, {}), QStringLiteral("7500"));

    shell::Programmumgebung u(m_db->ordner());
    shell::frmMDI wieder(u);
    wieder.laden(false);
    // A new window restores the stored rectangle exactly.
    QCOMPARE(QRect(wieder.pos(), wieder.size()), soll);
}

void TestFrmMDI::geometrieAufBildschirmBegrenzt()
{
    const QRect sichtbar = QGuiApplication::primaryScreen()->availableGeometry();
    shell::Programmumgebung u(m_db->ordner());
    {
        // Nothing stored: 65000 twips are more than any screen.
        shell::frmMDI mdi(u);
        mdi.laden(false);
        QVERIFY(sichtbar.contains(QRect(mdi.pos(), mdi.size())));
        QCOMPARE(mdi.size(), sichtbar.size());
    }
    shell::Benutzereinstellungen e;
    // The left and top values lie far off the screen and the height is not a number; the width of
    // 12000 twips gives 12000 / 15 = 800 pixels, and the window is moved back inside the visible
    // screen.
    e.setzen(shell::einstellung::MainLeft, QStringLiteral("-90000"));
    e.setzen(shell::einstellung::MainTop, QStringLiteral("900000"));
    e.setzen(shell::einstellung::MainWidth, QStringLiteral("12000"));
    e.setzen(shell::einstellung::MainHeight, QStringLiteral("kaputt"));
    shell::frmMDI mdi(u);
    mdi.laden(false);
    QCOMPARE(mdi.width(), 800);
    QVERIFY(sichtbar.contains(QRect(mdi.pos(), mdi.size())));
}

void TestFrmMDI::schliessen()
{
    // A database of its own, because the test expects exactly one AnwenderLogin row.
    test::TestDatenbank db;
    shell::Programmumgebung u(db.ordner());
    u.anmeldung.Anwender = QStringLiteral("Administrator");
    u.anmeldung.Angemeldet = true;
    QVERIFY(core::AnwenderEinloggen(db.quelle(), u.anmeldung.Anwender, QDateTime::currentDateTime()));
    shell::Benutzereinstellungen().setzen(shell::einstellung::Statusbar, false);
    shell::frmMDI mdi(u);
    mdi.laden(false);
    mdi.show();
    // The stored status bar setting false keeps the bar hidden after show().
    QVERIFY(!mdi.statusBar()->isVisible());
    QCOMPARE(mdi.statusBar()->findChild<QLabel*>(QStringLiteral("Panel(1)"))->text(), QStringLiteral("Status:"));
    mdi.ThemaSetzen(QStringLiteral("Silber"));
    // The Beenden command closes the window; closing stores the theme as "2" and the geometry, and
    // writes the logout time in hours and minutes.
    mdi.BefehlAusfuehren(QStringLiteral("Beenden"));
    QVERIFY(!mdi.isVisible());
    QCOMPARE(shell::Benutzereinstellungen().text(shell::einstellung::Ribbon, {}), QStringLiteral("2"));
    QVERIFY(!shell::Benutzereinstellungen().text(shell::einstellung::MainWidth, {}).isEmpty());
    const data::Ergebnis e = db.verbindung().Abfragen(QStringLiteral("SELECT Uhrzeitausgeloggt FROM AnwenderLogin"));
    QCOMPARE(e.zeilen.size(), size_t(1));
    QCOMPARE(e.zeilen[0][0].alsText(), QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

void TestFrmMDI::jederKnopfHatEintrag()
{
    shell::Programmumgebung u(m_db->ordner());
    shell::frmMDI mdi(u);
    mdi.laden(false);
    shell::Ribbon* r = mdi.ribbon();
    // Every button has an entry, and every entry a button.
    QStringList knoepfe;
    for (const QString& reiter : r->reiter())
        for (const QString& gruppe : r->gruppen(reiter))
            knoepfe << r->knoepfe(gruppe);
    const QStringList eintraege = mdi.befehle().schluessel();
    // Comparing sets ignores order and repeated keys; a button without an entry or an entry
    // without a button breaks the test.
    QCOMPARE(QSet<QString>(knoepfe.begin(), knoepfe.end()), QSet<QString>(eintraege.begin(), eintraege.end()));
}

void TestFrmMDI::knopfOeffnetFenster_data()
{
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QString>("fenster");

    // Each row maps a button key to the object name of the window it opens; the two often differ,
    // as with PLZ and frmPLZ or Info and frmAbout.
    QTest::newRow("Anreden") << "Anreden"
                             << "frmAnreden";
    QTest::newRow("Banken") << "Banken"
                            << "frmBLZ";
    QTest::newRow("Branchen") << "Branchen"
                              << "frmBranchen";
    QTest::newRow("Berufe") << "Berufe"
                            << "frmBerufe";
    QTest::newRow("Postleitzahlen") << "PLZ"
                                    << "frmPLZ";
    QTest::newRow("Kalender") << "Kalender"
                              << "frmKalender";
    QTest::newRow("Beitragsstufen") << "Beitragsstufen"
                                    << "frmBeitraege";
    QTest::newRow("Einzugsermächtigungen") << "Einzugsermächtigungen"
                                           << "frmEinzugsermaechtigung";
    QTest::newRow("Erlöskonten") << "Erlöskonten"
                                 << "frmErloeskonten";
    QTest::newRow("Textbausteine") << "Textbausteine"
                                   << "frmBausteine";
    QTest::newRow("Kopf und Fußtexte") << "KopfFusstexte"
                                       << "frmKopfFusstexte";
    QTest::newRow("Planungstypen") << "PlanTyp"
                                   << "frmPlanungstypen";
    QTest::newRow("Dokumententypen") << "Dokumententypen"
                                     << "frmDokumententypen";
    QTest::newRow("Anwender") << "Anwender"
                              << "frmAnwender";
    QTest::newRow("Nummernkreise") << "Nummernkreise"
                                   << "frmNummerkreise";
    QTest::newRow("Info über") << "Info"
                               << "frmAbout";
}

// What a user sees: the button's window opens inside the main window's area, and a second click
// brings it to the front instead of opening another.
void TestFrmMDI::knopfOeffnetFenster()
{
    QFETCH(QString, knopf);
    QFETCH(QString, fenster);
    test::MeldungsProtokoll meldungen;
    shell::Programmumgebung u(m_db->ordner());
    u.anmeldung.Anwender = QStringLiteral("Administrator");
    shell::frmMDI mdi(u);
    mdi.laden(false);
    mdi.show();
    mdi.ribbon()->knopf(knopf)->click();
    QMdiSubWindow* aktiv = mdi.bereich()->activeSubWindow();
    QVERIFY(aktiv && aktiv->widget());
    QCOMPARE(aktiv->mdiArea(), mdi.bereich());
    QCOMPARE(aktiv->widget()->objectName(), fenster);
    QVERIFY(aktiv->widget()->isVisible());
    // The window lies inside the main window's area, not in a top-level window of its own.
    QVERIFY(mdi.isAncestorOf(aktiv->widget()));

    // A theme change comes between the two clicks; the second click still finds the open sub
    // window and makes it active instead of adding one.
    mdi.BefehlAusfuehren(QStringLiteral("Grün"));
    QCOMPARE(mdi.Thema(), 3);
    mdi.ribbon()->knopf(knopf)->click();
    QCOMPARE(mdi.bereich()->subWindowList().size(), 1);
    QCOMPARE(mdi.bereich()->activeSubWindow(), aktiv);
    // An empty table may ask for its data to be kept ("Bitte pflegen Sie Ihre Stammdaten!"); no
    // window fails to open.
    for (const QString& text : meldungen.texte())
        QCOMPARE(text, QStringLiteral("Bitte pflegen Sie Ihre Stammdaten!"));
}

void TestFrmMDI::knopfOhneFenster()
{
    test::MeldungsProtokoll meldungen;
    shell::Programmumgebung u(m_db->ordner());
    shell::frmMDI mdi(u);
    mdi.laden(false);
    mdi.show();
    // A window key this version does not know (a window asking for another one) says so.
    QVERIFY(!mdi.oeffnen(QStringLiteral("frmGibtEsNicht"), {}));
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Das Fenster „frmGibtEsNicht“ ist in dieser Programmversion nicht enthalten.")});
    QVERIFY(mdi.bereich()->subWindowList().isEmpty());
    // A key without entry does nothing.
    mdi.BefehlAusfuehren(QStringLiteral("Unbekannt"));
    QCOMPARE(meldungen.anzahl(), 1);
    QVERIFY(mdi.bereich()->subWindowList().isEmpty());
}

// The printer dialog shows the stored target; the target confirmed there is stored, used and told.
void TestFrmMDI::druckereinstellung()
{
    test::MeldungsProtokoll meldungen;
    QTemporaryDir ablage;
    const QString alt = QDir(ablage.path()).filePath(QStringLiteral("alt"));
    const QString neu = QDir(ablage.path()).filePath(QStringLiteral("neu"));
    QVERIFY(QDir().mkpath(alt) && QDir().mkpath(neu));
    const QString ziel = platform::BerichtDruckziel::Einstellung;
    // The stored target has the form "PDF:" followed by a folder.
    core::Installationseinstellungen(m_db->ordner()).setzeWert(ziel, QStringLiteral("PDF:") + alt);
    shell::Programmumgebung u(m_db->ordner());
    shell::frmMDI mdi(u);
    mdi.laden(false);
    mdi.show();

    QString gezeigt;
    const auto waehlen = test::sobaldOffen(QStringLiteral("dlgDrucker"), [&](QWidget* w) {
        if (auto* datei = w->findChild<QLineEdit*>(QStringLiteral("filename"))) {
            gezeigt = datei->text();
            datei->setText(QDir(neu).filePath(QStringLiteral("Liste.pdf")));
        }
        static_cast<QDialog*>(w)->accept();
    });
    mdi.ribbon()->knopf(QStringLiteral("Druckereinstellung"))->click();
    // The dialog shows the stored folder with the file name Bericht.pdf; the choice neu/Liste.pdf
    // is stored as "PDF:" with its folder only, and the file name is dropped.
    QCOMPARE(QDir::cleanPath(gezeigt), QDir(alt).filePath(QStringLiteral("Bericht.pdf")));
    QCOMPARE(core::Installationseinstellungen(m_db->ordner()).wert(ziel).toString(), QStringLiteral("PDF:") + neu);
    QCOMPARE(u.bericht.druckziel.art, platform::BerichtDruckziel::Art::PdfOrdner);
    QCOMPARE(u.bericht.druckziel.ordner, neu);
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Berichte und Briefe werden ab jetzt als PDF-Dateien im Ordner\r\n") + neu
            + QStringLiteral("\r\nabgelegt.")});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Information);

    // A printer chosen by name is stored as it is; cancelling changes nothing.
    platform::BerichtDruckziel laser;
    laser.drucker = QStringLiteral("Empfang-Laser");
    // A printer chosen by name is stored as the bare name, without a prefix, and becomes the
    // Drucker kind of target.
    QVERIFY(mdi.DruckzielUebernehmen(laser));
    QCOMPARE(core::Installationseinstellungen(m_db->ordner()).wert(ziel).toString(), QStringLiteral("Empfang-Laser"));
    QCOMPARE(u.bericht.druckziel.art, platform::BerichtDruckziel::Art::Drucker);
    QCOMPARE(u.bericht.druckziel.drucker, QStringLiteral("Empfang-Laser"));
    const QString vorher = core::Installationseinstellungen(m_db->ordner()).wert(ziel).toString();
    const auto abbrechen
        = test::sobaldOffen(QStringLiteral("dlgDrucker"), [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    mdi.DruckerEinrichten();
    QCOMPARE(core::Installationseinstellungen(m_db->ordner()).wert(ziel).toString(), vorher);
    // Cancelling the dialog keeps the stored target and shows no further message.
    QCOMPARE(meldungen.anzahl(), 1);
}

void TestFrmMDI::hintergrundFolgtGroesse()
{
    shell::Programmumgebung u(m_db->ordner());
    shell::frmMDI mdi(u);
    mdi.laden(false);
    mdi.resize(700, 500);
    mdi.show();
    mdi.HintergrundZeigen();
    // The sizes are read only after the window is exposed, when the viewport has its final size.
    QVERIFY(QTest::qWaitForWindowExposed(&mdi));
    shell::frmBackground* h = mdi.hintergrund();
    const QSize client = mdi.bereich()->viewport()->size();
    QCOMPARE(h->height(), client.height());
    // The background is as high as the viewport and 200 twips narrower, is disabled, and its logo
    // ends 100 twips before its right edge.
    QCOMPARE(h->width(), client.width() - core::TwipsZuPixel(200));
    QVERIFY(!h->isEnabled());
    QCOMPARE(h->logoRechteck().right() + 1, h->width() - core::TwipsZuPixel(100));
    mdi.resize(760, 560);
    // Processing events lets the resize reach the background before its size is checked again.
    QCoreApplication::processEvents();
    QCOMPARE(h->width(), mdi.bereich()->viewport()->width() - core::TwipsZuPixel(200));
    QCOMPARE(h->height(), mdi.bereich()->viewport()->height());
}

void TestFrmMDI::terminerinnerung()
{
    // A database of its own, because the test drops the Termine table.
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    const QDateTime jetzt = QDateTime::currentDateTime();
    // The appointment starts now and asks to be reminded every 7 minutes.
    db.verbindung().Ausfuehren(
        QStringLiteral("INSERT INTO Termine (Anwender, Betreff, ZeitBeginn, ZeitEnde, Erinnerungsintervall) "
                       "VALUES ('Administrator', 'Kasse', :b, :e, 7)"),
        {{"b", jetzt}, {"e", jetzt.addSecs(3600)}});
    shell::Programmumgebung u(db.ordner());
    u.anmeldung.Anwender = QStringLiteral("Administrator");
    u.anmeldung.Angemeldet = true;
    u.anmeldung.NaechsteTerminpruefung = jetzt;
    shell::frmMDI mdi(u);
    mdi.laden(false);
    // Loading does not start the timer even when signed in; ErinnerungStarten() starts it with
    // 10000 ms.
    QVERIFY(!mdi.erinnerungsTimer().isActive());
    mdi.ErinnerungStarten();
    QVERIFY(mdi.erinnerungsTimer().isActive());
    QCOMPARE(mdi.erinnerungsTimer().interval(), 10000);
    mdi.TerminPruefen(jetzt);
    QCOMPARE(meldungen.anzahl(), 1);
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Information);
    QVERIFY(meldungen.letzterText().startsWith(QStringLiteral("Es steht ein Termin an!")));
    QVERIFY(meldungen.letzterText().endsWith(QStringLiteral("Diese Meldung erhalten Sie in 7 Min. wieder")));
    // Ten seconds later nothing is shown again, because the next check was moved to 7 × 60 = 420
    // seconds after the first.
    mdi.TerminPruefen(jetzt.addSecs(10));
    QCOMPARE(meldungen.anzahl(), 1);
    QCOMPARE(u.anmeldung.NaechsteTerminpruefung, jetzt.addSecs(7 * 60));

    // A failing look-up is logged and the program goes on.
    db.verbindung().Ausfuehren(QStringLiteral("DROP TABLE Termine"));
    // At 8 minutes the check is due and its look-up fails on the dropped table: one log row with
    // Funktionsname Terminholen, no message, and the timer keeps running.
    mdi.TerminPruefen(jetzt.addSecs(8 * 60));
    QCOMPARE(meldungen.anzahl(), 1);
    QVERIFY(mdi.erinnerungsTimer().isActive());
    QCOMPARE(db.verbindung()
                 .Abfragen(QStringLiteral("SELECT COUNT(*) FROM Logbuch WHERE Funktionsname = 'Terminholen'"))
                 .zeilen[0][0]
                 .alsGanzzahl(),
        1);
}

QTEST_MAIN(TestFrmMDI)
#include "tst_frmMDI.moc"
