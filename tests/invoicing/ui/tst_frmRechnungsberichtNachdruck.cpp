// The invoice overview as the office uses it: the list and totals of the chosen month, the whole
// year without a month, marking rows, booking by function and by the date picker over the cell,
// reprinting with and without the copy mark, cancelling, the three calendar functions checked in
// the calendar file, and the window opened from the ribbon of the main window, where a reprint
// unlocks a printed invoice in the editor. Runs on either engine.

#include "TestDatenbank.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/ui/Ausgabeprotokolle.h"
#include "support/ui/Finden.h"
#include "support/ui/Hauptfenster.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/Programmordner.h"
#include "core/ui/Auswahlfeld.h"
#include "invoicing/ui/frmRechnungsberichtNachdruck.h"
#include "platform/BerichtDokument.h"
#include "scheduling/Kalenderdatei.h"
#include "scheduling/Kalenderoperationen.h"

#include <libical/ical.h>

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace korvella;
using invoicing::frmRechnungsberichtNachdruck;

namespace {

// Drives the invoice reprint window through its named functions and widgets against a fresh test
// database for each test, with two offices, five invoices and one calendar set up in init. Each
// test builds the window through fenster(), which shows it in an MDI area and points its report
// environment at a temporary PDF folder and a shared report protocol. The tests then check
// database rows, list cells, total labels, message texts and the events in the calendar file,
// which are read back with libical. Helpers find the table by name, find rows by invoice number
// and select them. The last test instead opens the window from the main window's ribbon and checks
// the invoice editor before and after a reprint.
const QString Anwender = QStringLiteral("Administrator");
const QString Kalendername = QStringLiteral("Verbandskalender");
// Fixed date handed to the window: it makes 2016 and Februar the preselected year and month, and
// it is the date a plain booking writes, 10.02.2016.
const QDate Heute(2016, 2, 10);
const QString FrageBuchen = QStringLiteral("Rechnung Buchen?");
// Office 2 is inserted in init without a KalenderID, which is how ohneKalender reaches this
// message.
const QString KeinKalender = QStringLiteral("Es wurde in den Stammdaten kein Standard-Kalender hinterlegt!");

// Text of the label with the given object name; totals are compared as shown, with a decimal comma
// and, once loaded, a euro sign.
QString text(QWidget* w, const QString& label)
{
    return test::finden<QLabel>(w, label)->text();
}

// setCurrentIndex alone does not emit activated, which Qt sends only on a user's choice, so the
// signal is emitted by hand to run the window's reaction to a choice.
void waehlen(QComboBox* liste, int index)
{
    liste->setCurrentIndex(index);
    Q_EMIT liste->activated(index);
}

QTreeWidget* tabelle(QWidget* w)
{
    return test::finden<QTreeWidget>(w, QStringLiteral("lvTable"));
}

// Matches on the text of the number column rather than on position, so it still finds the row
// after the list is sorted; returns nullptr when the invoice is not listed.
QTreeWidgetItem* rechnungZeile(QWidget* w, int nr)
{
    QTreeWidget* t = tabelle(w);
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        if (t->topLevelItem(i)->text(frmRechnungsberichtNachdruck::SpNummer) == QString::number(nr))
            return t->topLevelItem(i);
    return nullptr;
}

// Clearing first leaves only this row selected, and the row is also made current, so both the
// selection and the current item point at it.
void auswaehlen(QWidget* w, int nr)
{
    QTreeWidgetItem* z = rechnungZeile(w, nr);
    QVERIFY(z);
    tabelle(w)->clearSelection();
    tabelle(w)->setCurrentItem(z);
    z->setSelected(true);
}

// A double click as the system delivers it: press, release, double click, release.
void doppelklick(QTreeWidget* t, const QPoint& punkt)
{
    // The first click makes the row current before the double click arrives; the hand-built
    // double-click event carries the same local point and its global counterpart.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, punkt);
    const QPointF global = t->viewport()->mapToGlobal(QPointF(punkt));
    QMouseEvent doppelt(QEvent::MouseButtonDblClick, QPointF(punkt), global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(t->viewport(), &doppelt);
    QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, punkt);
}

// Invoice numbers in list order, so a whole list can be compared at once.
QStringList nummern(QWidget* w)
{
    QStringList n;
    QTreeWidget* t = tabelle(w);
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        n << t->topLevelItem(i)->text(frmRechnungsberichtNachdruck::SpNummer);
    return n;
}

// The events of a calendar file as the parser reads them: subject, categories and start.
struct Ereignis {
    QString betreff, kategorien;
    QDateTime beginn;
};

// Returns an empty list when the file can't be opened or libical can't parse it, so a missing
// calendar reads as zero events. The start is turned into seconds using the UTC zone and then into
// a QDateTime; the parsed tree is freed before returning.
QList<Ereignis> ereignisse(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    icalcomponent* kalender = icalparser_parse_string(datei.readAll().constData());
    if (!kalender)
        return {};
    QList<Ereignis> liste;
    for (icalcomponent* e = icalcomponent_get_first_component(kalender, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(kalender, ICAL_VEVENT_COMPONENT)) {
        Ereignis r;
        r.betreff = QString::fromUtf8(icalcomponent_get_summary(e));
        if (icalproperty* p = icalcomponent_get_first_property(e, ICAL_CATEGORIES_PROPERTY))
            r.kategorien = QString::fromUtf8(icalproperty_get_categories(p));
        r.beginn = QDateTime::fromSecsSinceEpoch(
            icaltime_as_timet_with_zone(icalcomponent_get_dtstart(e), icaltimezone_get_utc_timezone()));
        liste << r;
    }
    icalcomponent_free(kalender);
    return liste;
}

} // namespace

// One database, MDI area, print folder and report protocol per test, created in init and dropped
// in cleanup; only the settings object lives for the whole run.
class TestFrmRechnungsberichtNachdruck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void summenUndMarkieren();
    void monatsauswahl_data();
    void monatsauswahl();
    void buchen();
    void buchenMitDatumswahl();
    void nachdruckMitKopievermerk();
    void stornieren();
    void kalenderFunktionen();
    void ohneKalender();
    void imHauptfenster();

private:
    void rechnung(
        int nr, int monat, double netto, int status = 10, const QDate& gebucht = {}, int jahr = 2016, int firma = 1);
    frmRechnungsberichtNachdruck* fenster();
    qint64 zahl(const QString& sql, int nr, int jahr = 2016);
    QString kalenderPfad() const;

    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<test::MdiBereich> m_bereich;
    std::unique_ptr<QTemporaryDir> m_druck;
    // Shared because the report lambda in fenster() holds its own copy, so previews and report
    // messages from every call land in this one protocol.
    std::shared_ptr<test::Berichtsprotokoll> m_berichte;
};

void TestFrmRechnungsberichtNachdruck::initTestCase()
{
    // Created once here rather than in init, so it spans all tests.
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

void TestFrmRechnungsberichtNachdruck::init()
{
    m_db = std::make_unique<test::TestDatenbank>();
    m_bereich = std::make_unique<test::MdiBereich>();
    m_druck = std::make_unique<QTemporaryDir>();
    m_berichte = std::make_shared<test::Berichtsprotokoll>();
    // Calendar 1 carries Kalendername and is linked only to office 1; office 2 gets no calendar.
    data::Verbindung v = m_db->verbindung();
    v.Ausfuehren(QStringLiteral("INSERT INTO Kalender (KalenderID, Kalender) VALUES (1, :k)"),
        {{QStringLiteral("k"), Kalendername}});
    v.Ausfuehren(
        QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name, KalenderID) VALUES (1, 'Testverband', 1)"));
    v.Ausfuehren(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (2, 'Zweitverband')"));
    // February 2016: net 100 open, 200 paid, 300 cancelled; one invoice in March; VAT 19 %.
    rechnung(1, 2, 100);
    // Invoice 2 has status 60 and a booking date, so it counts as paid; invoice 3 at status 200 is
    // the cancelled one; invoice 4 lies in March and invoice 5 in February, but for office 2.
    rechnung(2, 2, 200, 60, QDate(2016, 3, 1));
    rechnung(3, 2, 300, 200);
    rechnung(4, 3, 50);
    rechnung(5, 2, 70, 10, {}, 2016, 2);
}

void TestFrmRechnungsberichtNachdruck::cleanup()
{
    // The area is reset first, so nothing shown in it outlives the database and the print folder
    // it reads from and writes to.
    m_bereich.reset();
    m_db.reset();
    m_druck.reset();
    m_berichte.reset();
}

void TestFrmRechnungsberichtNachdruck::rechnung(
    int nr, int monat, double netto, int status, const QDate& gebucht, int jahr, int firma)
{
    data::Verbindung v = m_db->verbindung();
    // GedrucktJN is set for any status of 60 or more, and GebuchtJN only when a booking date is
    // given; otherwise Buchungsdatum stays NULL. DatumAnlage is always the 5th, so invoice 2 shows
    // 05.02.2016.
    v.Ausfuehren(QStringLiteral("INSERT INTO RechnungsKopf (RechnungsNr, RechnungsJahr, Monat, MitgliederID, Name, "
                                "FirmenID, ZahlungsbedingungID, MwStJN, Verarbeitungsstatus, DatumAnlage, Anwender, "
                                "GedrucktJN, GebuchtJN, Buchungsdatum) VALUES (:nr, :jahr, :monat, NULL, :name, "
                                ":firma, 2, 1, :status, :datum, :anwender, :gedruckt, :gebucht, :buchung)"),
        {{QStringLiteral("nr"), nr}, {QStringLiteral("jahr"), jahr}, {QStringLiteral("monat"), monat},
            {QStringLiteral("name"), QStringLiteral("Kunde %1").arg(nr)}, {QStringLiteral("firma"), firma},
            {QStringLiteral("status"), status}, {QStringLiteral("datum"), QDate(jahr, monat, 5)},
            {QStringLiteral("anwender"), Anwender}, {QStringLiteral("gedruckt"), status >= 60},
            {QStringLiteral("gebucht"), gebucht.isValid()},
            {QStringLiteral("buchung"), gebucht.isValid() ? data::Wert(gebucht) : data::Wert()}});
    // One position of one hour at wage netto with 19 % VAT, so the gross is netto times 1.19: 200
    // becomes 238,00.
    v.Ausfuehren(
        QStringLiteral("INSERT INTO RechnungsPositionen (RechnungsNr, RechnungsJahr, Position, "
                       "AnzahlStunden, Lohn, MwSt, Taetigkeit) VALUES (:nr, :jahr, 1, 1, :lohn, 19, 'Beratung')"),
        {{QStringLiteral("nr"), nr}, {QStringLiteral("jahr"), jahr}, {QStringLiteral("lohn"), netto}});
}

frmRechnungsberichtNachdruck* TestFrmRechnungsberichtNachdruck::fenster()
{
    // The lambda captures copies of the source, the protocol and the print target. It ignores its
    // widget argument, and each call builds the same report environment.
    const data::Datenquelle quelle = m_db->quelle();
    const auto protokoll = m_berichte;
    // The "PDF:" target makes printing write files into the temporary folder, where the print
    // tests count them.
    const QString druck = QStringLiteral("PDF:") + m_druck->path();
    const auto berichte = [quelle, protokoll, druck](QWidget*) {
        return output::BerichtUmgebung{quelle, Anwender, platform::BerichtDruckziel::ausText(druck), protokoll};
    };
    auto* f = new frmRechnungsberichtNachdruck(
        {quelle, Anwender, scheduling::KalenderOrdner(m_db->ordner()), QStringLiteral("Musterstadt"), berichte, Heute});
    m_bereich->zeigen(f);
    // Aufruf runs only after the window has been placed in the area.
    f->Aufruf();
    return f;
}

qint64 TestFrmRechnungsberichtNachdruck::zahl(const QString& sql, int nr, int jahr)
{
    data::Verbindung v = m_db->verbindung();
    // Binds both :nr and :jahr and reads the first column of the first row as an integer; each
    // query passed here filters on both.
    return v.Abfragen(sql, {{QStringLiteral("nr"), nr}, {QStringLiteral("jahr"), jahr}})
        .zeilen.at(0)
        .at(0)
        .alsGanzzahl();
}

QString TestFrmRechnungsberichtNachdruck::kalenderPfad() const
{
    // File of the calendar linked to office 1, under the calendar folder of the database folder.
    return scheduling::KalenderPfad(scheduling::KalenderOrdner(m_db->ordner()), Kalendername);
}

// Status query shared by several tests through zahl().
const QString Status
    = QStringLiteral("SELECT Verarbeitungsstatus FROM RechnungsKopf WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr");

void TestFrmRechnungsberichtNachdruck::summenUndMarkieren()
{
    test::MeldungsProtokoll meldungen;
    const data::Datenquelle quelle = m_db->quelle();
    // Built without calling Aufruf and without a report environment, the window shows each total
    // as a plain 0,00 with no euro sign.
    auto* roh = new frmRechnungsberichtNachdruck({quelle, Anwender, QString(), QString(), {}, Heute});
    for (const char* name : {"lblBrutto", "lblNetto", "lblMwSt", "lblMarkiert", "lblBezahlt", "lblOffen"})
        QCOMPARE(text(roh, QString::fromUtf8(name)), QStringLiteral("0,00"));
    delete roh;

    frmRechnungsberichtNachdruck* f = fenster();
    QCOMPARE(f->windowTitle(), QStringLiteral("Rechnung - Nachdruck"));
    QCOMPARE(test::finden<QComboBox>(f, QStringLiteral("cmbFirma"))->currentText(), QStringLiteral("Testverband"));
    QCOMPARE(test::finden<QComboBox>(f, QStringLiteral("cmbJahr"))->currentText(), QStringLiteral("2016"));
    QCOMPARE(test::finden<QComboBox>(f, QStringLiteral("cmbMonat"))->currentText(), QStringLiteral("Februar"));
    // Copy option 1 is preselected; nachdruckMitKopievermerk shows that it prints without the
    // KOPIE mark.
    QVERIFY(test::finden<QRadioButton>(f, QStringLiteral("optKopie(1)"))->isChecked());
    // Only office 1's February invoices appear: 4 is in March and 5 belongs to office 2.
    QCOMPARE(nummern(f), (QStringList{"1", "2", "3"}));
    QTreeWidgetItem* bezahlt = rechnungZeile(f, 2);
    // Row of the paid invoice: gross 238,00 is 200 × 1.19, both X flags come from status 60 and
    // the inserted booking date, followed by booking date 01.03.2016, status 60 and the calendar
    // name last.
    const QStringList erwartet = {"2", "", "Kunde 2", "05.02.2016", "19.02.2016", "238,00", "200,00", "X", "X",
        "01.03.2016", "", "60", "", Kalendername};
    for (int i = 0; i < erwartet.size(); ++i)
        QCOMPARE(bezahlt->text(i), erwartet[i]);

    // Paid is invoice 2 with 200. Open is only invoice 1 with 100, because the cancelled 300 is
    // left out. Net 100 + 200 + 300 = 600 still includes it, VAT is 19 % of that, 114, and gross
    // is 714.
    QCOMPARE(text(f, QStringLiteral("lblBezahlt")), QStringLiteral("200,00 €"));
    QCOMPARE(text(f, QStringLiteral("lblOffen")), QStringLiteral("100,00 €"));
    QCOMPARE(text(f, QStringLiteral("lblNetto")), QStringLiteral("600,00 €"));
    QCOMPARE(text(f, QStringLiteral("lblBrutto")), QStringLiteral("714,00 €"));
    QCOMPARE(text(f, QStringLiteral("lblMwSt")), QStringLiteral("114,00 €"));
    QCOMPARE(text(f, QStringLiteral("lblMarkiert")), QStringLiteral("0,00 €"));

    // Marking adds the net amounts of the selected rows, also after sorting by a column.
    Q_EMIT tabelle(f)->header()->sectionClicked(frmRechnungsberichtNachdruck::SpNetto);
    // Invoices 1 and 3 give 100 + 300 = 400, wherever the sort by net has placed them.
    rechnungZeile(f, 1)->setSelected(true);
    rechnungZeile(f, 3)->setSelected(true);
    QCOMPARE(text(f, QStringLiteral("lblMarkiert")), QStringLiteral("400,00 €"));
    tabelle(f)->clearSelection();
    QCOMPARE(text(f, QStringLiteral("lblMarkiert")), QStringLiteral("0,00 €"));

    // Choosing the other office lists its invoices.
    waehlen(test::finden<QComboBox>(f, QStringLiteral("cmbFirma")), 1);
    // Zweitverband at index 1 lists only its own invoice 5.
    QCOMPARE(nummern(f), QStringList{"5"});
    QCOMPARE(meldungen.anzahl(), 0);

    // When KORVELLA_BILDER is set, a screenshot with office 1 and invoice 1 marked is saved there;
    // otherwise nothing is written.
    const QString bilder = qEnvironmentVariable("KORVELLA_BILDER");
    if (!bilder.isEmpty()) {
        waehlen(test::finden<QComboBox>(f, QStringLiteral("cmbFirma")), 0);
        rechnungZeile(f, 1)->setSelected(true);
        f->grab().save(QDir(bilder).filePath(QStringLiteral("frmRechnungsberichtNachdruck.png")));
    }
}

void TestFrmRechnungsberichtNachdruck::monatsauswahl_data()
{
    QTest::addColumn<int>("monat");
    QTest::addColumn<QStringList>("liste");
    // The month index equals the month number. -1 leaves no month chosen and 0 is "Alle Anzeigen";
    // both list the whole year, including March's invoice 4. Index 7 lists none.
    QTest::newRow("kein Monat gewählt") << -1 << QStringList{"1", "2", "3", "4"};
    QTest::newRow("Alle Anzeigen") << 0 << QStringList{"1", "2", "3", "4"};
    QTest::newRow("März") << 3 << QStringList{"4"};
    QTest::newRow("Juli") << 7 << QStringList{};
}

void TestFrmRechnungsberichtNachdruck::monatsauswahl()
{
    QFETCH(int, monat);
    QFETCH(QStringList, liste);
    test::MeldungsProtokoll meldungen;
    frmRechnungsberichtNachdruck* f = fenster();
    waehlen(test::finden<QComboBox>(f, QStringLiteral("cmbMonat")), monat);
    QCOMPARE(nummern(f), liste);
    // Without a year nothing happens: the list stays.
    waehlen(test::finden<QComboBox>(f, QStringLiteral("cmbJahr")), 0);
    QCOMPARE(nummern(f), liste);
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmRechnungsberichtNachdruck::buchen()
{
    test::MeldungsProtokoll meldungen;
    frmRechnungsberichtNachdruck* f = fenster();
    // With no row selected, booking only asks for one.
    test::funktionAusfuehren(f, QStringLiteral("Buchen"));
    QCOMPARE(meldungen.letzterText(), QStringLiteral("Bitte wählen Sie zuerst eine Rechnung aus!"));

    auswaehlen(f, 1);
    meldungen.leeren();
    // Answering No leaves invoice 1 at status 10; the question carries the Question icon.
    meldungen.antwortenMit(QMessageBox::No);
    test::funktionAusfuehren(f, QStringLiteral("Buchen"));
    QCOMPARE(meldungen.texte(), QStringList{FrageBuchen});
    QCOMPARE(meldungen.meldungen().at(0).symbol, QMessageBox::Question);
    QCOMPARE(zahl(Status, 1), 10);

    meldungen.antwortenMit(QMessageBox::Yes);
    test::funktionAusfuehren(f, QStringLiteral("Buchen"));
    // Yes sets status 60 and GebuchtJN. The row takes the fixed date 10.02.2016 and stays
    // selected; paid grows from 200 to 300 and open falls from 100 to 0.
    QCOMPARE(zahl(Status, 1), 60);
    QCOMPARE(
        zahl(
            QStringLiteral("SELECT GebuchtJN FROM RechnungsKopf WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"), 1),
        1);
    QTreeWidgetItem* z = rechnungZeile(f, 1);
    QCOMPARE(z->text(frmRechnungsberichtNachdruck::SpGebucht), QStringLiteral("X"));
    QCOMPARE(z->text(frmRechnungsberichtNachdruck::SpBuchungsdatum), QStringLiteral("10.02.2016"));
    QVERIFY(z->isSelected());
    QCOMPARE(text(f, QStringLiteral("lblBezahlt")), QStringLiteral("300,00 €"));
    QCOMPARE(text(f, QStringLiteral("lblOffen")), QStringLiteral("0,00 €"));

    // A cancelled invoice is not brought back by booking it.
    auswaehlen(f, 3);
    meldungen.leeren();
    // No question is asked: the only message is the refusal, and the status stays 200.
    test::funktionAusfuehren(f, QStringLiteral("Buchen"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Eine stornierte Rechnung kann nicht gebucht werden!")});
    QCOMPARE(zahl(Status, 3), 200);
}

void TestFrmRechnungsberichtNachdruck::buchenMitDatumswahl()
{
    test::MeldungsProtokoll meldungen;
    frmRechnungsberichtNachdruck* f = fenster();
    QTreeWidget* t = tabelle(f);
    // The date picker sevM stays hidden until a row is double-clicked.
    auto* datum = test::finden<QDateEdit>(f, QStringLiteral("sevM"));
    QVERIFY(!datum->isVisible());

    // Double-clicking a row lays the picker over its "Buchungsdatum" cell.
    QRect reihe = t->visualItemRect(rechnungZeile(f, 1));
    doppelklick(t, reihe.center());
    QVERIFY(datum->isVisible());
    // Its left edge is the viewport position of the booking-date column, its top is the row's top
    // and its width is the column's width; it opens on Heute.
    const int links = t->header()->sectionViewportPosition(frmRechnungsberichtNachdruck::SpBuchungsdatum);
    QCOMPARE(datum->geometry().left(), links);
    QCOMPARE(datum->geometry().top(), reihe.top());
    QVERIFY(t->viewport()->rect().contains(datum->geometry().center()));
    QCOMPARE(datum->width(), t->header()->sectionSize(frmRechnungsberichtNachdruck::SpBuchungsdatum));
    QCOMPARE(datum->date(), Heute);
    if (const QString bilder = qEnvironmentVariable("KORVELLA_BILDER"); !bilder.isEmpty())
        f->grab().save(QDir(bilder).filePath(QStringLiteral("frmRechnungsberichtNachdruck_sevM.png")));
    // A single click on the list hides it.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, reihe.center());
    QVERIFY(!datum->isVisible());

    // Picking a date asks, and No books nothing; the picker is hidden either way.
    doppelklick(t, reihe.center());
    datum->setDate(QDate(2016, 2, 12));
    meldungen.antwortenMit(QMessageBox::No);
    // Return confirms the picked 12.02.2016; the single question, answered No, leaves status 10.
    QTest::keyClick(datum, Qt::Key_Return);
    QCOMPARE(meldungen.texte(), QStringList{FrageBuchen});
    QVERIFY(!datum->isVisible());
    QCOMPARE(zahl(Status, 1), 10);

    // A date clicked in the calendar books the invoice with that date.
    doppelklick(t, reihe.center());
    meldungen.antwortenMit(QMessageBox::Yes);
    // The calendar's clicked signal is emitted directly with 15.02.2016; QTRY_COMPARE polls the
    // database until the status reaches 60 or the timeout passes.
    Q_EMIT datum->calendarWidget()->clicked(QDate(2016, 2, 15));
    QTRY_COMPARE(zahl(Status, 1), 60);
    QVERIFY(!datum->isVisible());
    QCOMPARE(rechnungZeile(f, 1)->text(frmRechnungsberichtNachdruck::SpBuchungsdatum), QStringLiteral("15.02.2016"));
    data::Verbindung v = m_db->verbindung();
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT Buchungsdatum FROM RechnungsKopf WHERE RechnungsNr = 1 AND "
                                       "RechnungsJahr = 2016"))
                 .zeilen.at(0)
                 .at(0)
                 .alsDatum(),
        QDate(2016, 2, 15));
    // Two questions in all: the one answered No and the one answered Yes.
    QCOMPARE(meldungen.anzahl(), 2);
}

void TestFrmRechnungsberichtNachdruck::nachdruckMitKopievermerk()
{
    test::MeldungsProtokoll meldungen;
    frmRechnungsberichtNachdruck* f = fenster();
    auswaehlen(f, 1);
    // The first preview uses the preselected option 1 and has no KOPIE text. After option 0 is
    // chosen, the second preview has KOPIE in texte(0), along with the customer name. Previews
    // leave the status at 10.
    test::funktionAusfuehren(f, QStringLiteral("Vorschau"));
    test::finden<QRadioButton>(f, QStringLiteral("optKopie(0)"))->setChecked(true);
    test::funktionAusfuehren(f, QStringLiteral("Vorschau"));
    QCOMPARE(m_berichte->vorschauen.size(), 2);
    QVERIFY(!m_berichte->vorschauen[0]->texte(0).contains(QStringLiteral("KOPIE")));
    QVERIFY(m_berichte->vorschauen[1]->texte(0).contains(QStringLiteral("KOPIE")));
    QVERIFY(m_berichte->vorschauen[1]->texte(0).join(u'|').contains(QStringLiteral("Kunde 1")));
    QCOMPARE(zahl(Status, 1), 10);

    // Printing reprints the invoice and marks it status 20, printed.
    test::funktionAusfuehren(f, QStringLiteral("Drucken"));
    // One PDF appears in the print folder. The status moves from 10 to 20 and GedrucktJN from 0 to
    // 1, since invoice 1 was inserted below 60.
    QCOMPARE(QDir(m_druck->path()).entryList({QStringLiteral("*.pdf")}).size(), 1);
    QCOMPARE(zahl(Status, 1), 20);
    QCOMPARE(
        zahl(QStringLiteral("SELECT GedrucktJN FROM RechnungsKopf WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
            1),
        1);
    QCOMPARE(rechnungZeile(f, 1)->text(frmRechnungsberichtNachdruck::SpStatus), QStringLiteral("20"));
    QCOMPARE(rechnungZeile(f, 1)->text(frmRechnungsberichtNachdruck::SpGedruckt), QStringLiteral("X"));
    // A paid invoice printed again stays paid and locked.
    auswaehlen(f, 2);
    // Invoice 2 has a booking date and keeps status 60 when reprinted, while an unbooked invoice
    // drops to 20.
    test::funktionAusfuehren(f, QStringLiteral("Drucken"));
    QCOMPARE(zahl(Status, 2), 60);
    QCOMPARE(meldungen.anzahl(), 0);
    QVERIFY(m_berichte->meldungen.isEmpty());
}

void TestFrmRechnungsberichtNachdruck::stornieren()
{
    test::MeldungsProtokoll meldungen;
    frmRechnungsberichtNachdruck* f = fenster();
    auswaehlen(f, 1);
    test::funktionAusfuehren(f, QStringLiteral("Stornieren"));
    // The number is shown as year-number, 2016-1, and No is the default button.
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Soll die Rechnung 2016-1 wirklich storniert werden?")});
    QCOMPARE(meldungen.meldungen().at(0).vorgabe, QMessageBox::No);
    // With no answer set yet, this first call leaves the invoice at status 10.
    QCOMPARE(zahl(Status, 1), 10);

    meldungen.antwortenMit(QMessageBox::Yes);
    test::funktionAusfuehren(f, QStringLiteral("Stornieren"));
    // Cancelling sets status 200 and GedrucktJN 1. Open drops from 100 to 0 while net stays 600,
    // because cancelled amounts remain in the net total.
    QCOMPARE(zahl(Status, 1), 200);
    QCOMPARE(
        zahl(QStringLiteral("SELECT GedrucktJN FROM RechnungsKopf WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
            1),
        1);
    QCOMPARE(rechnungZeile(f, 1)->text(frmRechnungsberichtNachdruck::SpStatus), QStringLiteral("200"));
    QCOMPARE(text(f, QStringLiteral("lblOffen")), QStringLiteral("0,00 €"));
    QCOMPARE(text(f, QStringLiteral("lblNetto")), QStringLiteral("600,00 €"));
}

void TestFrmRechnungsberichtNachdruck::kalenderFunktionen()
{
    test::MeldungsProtokoll meldungen;
    frmRechnungsberichtNachdruck* f = fenster();
    auswaehlen(f, 1);

    // "Status: BEZAHLT" needs the due date in the calendar first.
    test::funktionAusfuehren(f, QStringLiteral("Status: BEZAHLT"));
    // Without a calendar entry, the paid status can't be written, and a Critical message says so.
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Im Standard-Kalender fehlt noch dieser Eintrag!")});
    QCOMPARE(meldungen.meldungen().at(0).symbol, QMessageBox::Critical);

    meldungen.leeren();
    test::funktionAusfuehren(f, QStringLiteral("In Outlook Kalender eintragen"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Fälligkeitstermin im Standard-Kalender eingetragen!")});
    // The row's calendar column shows X, and the file holds one event: subject "Rechnung: " plus
    // year-number, category OFFEN, starting on 19.02.2016 at 16:15.
    QCOMPARE(rechnungZeile(f, 1)->text(frmRechnungsberichtNachdruck::SpKalender), QStringLiteral("X"));
    QList<Ereignis> liste = ereignisse(kalenderPfad());
    QCOMPARE(liste.size(), 1);
    QCOMPARE(liste.at(0).betreff, QStringLiteral("Rechnung: 2016-1"));
    QCOMPARE(liste.at(0).kategorien, QStringLiteral("OFFEN"));
    QCOMPARE(liste.at(0).beginn, QDateTime(QDate(2016, 2, 19), QTime(16, 15)));

    // Entered already: No enters nothing.
    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::No);
    test::funktionAusfuehren(f, QStringLiteral("In Outlook Kalender eintragen"));
    QCOMPARE(meldungen.texte(),
        QStringList{
            QStringLiteral("Fälligkeitstermin wurde bereits im Standard-Kalender eingetragen!\nErneut eintragen?")});
    // Answering No leaves the single event in place.
    QCOMPARE(ereignisse(kalenderPfad()).size(), 1);

    meldungen.leeren();
    // BEZAHLT rewrites the category of the existing event instead of adding a second one.
    test::funktionAusfuehren(f, QStringLiteral("Status: BEZAHLT"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Status der Rechnung wurde eingetragen!")});
    liste = ereignisse(kalenderPfad());
    QCOMPARE(liste.size(), 1);
    QCOMPARE(liste.at(0).kategorien, QStringLiteral("BEZAHLT"));

    // The month's totals on its last day: February 2016 has 29 days. They belong to no invoice, so
    // no invoice is marked and nothing is logged.
    const auto logbuch = [this] {
        return m_db->verbindung().Abfragen(QStringLiteral("SELECT COUNT(*) FROM Logbuch")).zeilen[0][0].alsGanzzahl();
    };
    const qint64 logVorher = logbuch();
    meldungen.leeren();
    // Gross 714,00 € of office 1's three February invoices, with the month shortened to Feb, is
    // entered on the 29th at 16:15 and appended as the second event.
    test::funktionAusfuehren(f, QStringLiteral("Gesamtumsatz in Outlook"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Gesamtumsatz wurde eingetragen!")});
    QCOMPARE(logbuch(), logVorher);
    liste = ereignisse(kalenderPfad());
    QCOMPARE(liste.size(), 2);
    QCOMPARE(liste.at(1).betreff, QStringLiteral("Gesamt: 714,00 € (Feb)"));
    QCOMPARE(liste.at(1).beginn, QDateTime(QDate(2016, 2, 29), QTime(16, 15)));

    // Without a month there is no last day to write to.
    waehlen(test::finden<QComboBox>(f, QStringLiteral("cmbMonat")), 0);
    // Choosing a month refills the list, so invoice 1 is selected again before the call.
    auswaehlen(f, 1);
    meldungen.leeren();
    test::funktionAusfuehren(f, QStringLiteral("Gesamtumsatz in Outlook"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Bitte wählen Sie einen Monat aus!")});
    QCOMPARE(ereignisse(kalenderPfad()).size(), 2);
}

void TestFrmRechnungsberichtNachdruck::ohneKalender()
{
    test::MeldungsProtokoll meldungen;
    frmRechnungsberichtNachdruck* f = fenster();
    // Office 2 has no calendar, and invoice 5 is its only February invoice.
    waehlen(test::finden<QComboBox>(f, QStringLiteral("cmbFirma")), 1);
    auswaehlen(f, 5);
    for (const char* name : {"In Outlook Kalender eintragen", "Gesamtumsatz in Outlook"}) {
        meldungen.leeren();
        test::funktionAusfuehren(f, QString::fromUtf8(name));
        QCOMPARE(meldungen.texte(), QStringList{KeinKalender});
        QCOMPARE(meldungen.meldungen().at(0).symbol, QMessageBox::Information);
    }
    // Neither call creates the file of office 1's calendar.
    QVERIFY(!QFile::exists(kalenderPfad()));

    // A calendar file that is no calendar: the failure is told, not reported as success.
    waehlen(test::finden<QComboBox>(f, QStringLiteral("cmbFirma")), 0);
    // Plain text is written where office 1's calendar file belongs; both calendar functions then
    // report their errors.
    QDir().mkpath(scheduling::KalenderOrdner(m_db->ordner()));
    QFile kaputt(kalenderPfad());
    QVERIFY(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("kein Kalender");
    kaputt.close();
    auswaehlen(f, 1);
    meldungen.leeren();
    test::funktionAusfuehren(f, QStringLiteral("In Outlook Kalender eintragen"));
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Fehler beim eintragen der Fälligkeit im Standard-Kalender!\n"
                                   "Überprüfen Sie ob der Kalender vorhanden ist, und Sie Zugriffsrechte besitzen.")});
    QCOMPARE(meldungen.meldungen().at(0).symbol, QMessageBox::Critical);
    meldungen.leeren();
    test::funktionAusfuehren(f, QStringLiteral("Gesamtumsatz in Outlook"));
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Fehler beim eintragen des Gesamtumsatzes im Rechnungsjournal!")});
}

void TestFrmRechnungsberichtNachdruck::imHauptfenster()
{
    test::MeldungsProtokoll meldungen;
    // The window opened from the ribbon doesn't go through fenster(), so the PDF target is set in
    // the installation settings of the database folder instead.
    core::Installationseinstellungen(m_db->ordner())
        .setzeWert(platform::BerichtDruckziel::Einstellung, QStringLiteral("PDF:") + m_druck->path());
    // An invoice of this month, printed from the editor and so locked there.
    const QDate heute = QDate::currentDate();
    rechnung(7, heute.month(), 40, 60, {}, heute.year());
    test::Hauptfenster hauptfenster(m_db->ordner(), Anwender, {1200, 800});
    shell::frmMDI& mdi = hauptfenster.mdi();

    // Opens the invoice editor in edit mode, clicks cmdNav(3) and reads whether cmdnew was
    // switched off explicitly. It then closes the editor and flushes deferred deletes, so the next
    // call opens a new editor; returns -1 when no editor opens.
    const auto editorGesperrt = [&mdi]() {
        QWidget* editor = mdi.oeffnen(QStringLiteral("frmRechnung"), {QStringLiteral("Bearbeiten")});
        if (!editor)
            return -1;
        test::finden<QPushButton>(editor, QStringLiteral("cmdNav(3)"))->click();
        // Locked means switched off itself, whatever its page shows.
        const bool gesperrt
            = test::finden<QPushButton>(editor, QStringLiteral("cmdnew"))->testAttribute(Qt::WA_ForceDisabled);
        editor->parentWidget()->close();
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return gesperrt ? 1 : 0;
    };
    QCOMPARE(editorGesperrt(), 1);

    mdi.BefehlAusfuehren(QStringLiteral("Rechnungsübersicht"));
    QMdiSubWindow* unter = mdi.bereich()->activeSubWindow();
    QVERIFY(unter);
    QPointer<QWidget> f = unter->widget();
    QCOMPARE(f->objectName(), QStringLiteral("frmRechnungsberichtNachdruck"));
    QCOMPARE(nummern(f), QStringList{"7"});
    auswaehlen(f, 7);
    // Invoice 7 has no booking date, so printing from here moves it from 60 to 20, unlike invoice
    // 2, and writes one PDF into the folder set above.
    test::funktionAusfuehren(f, QStringLiteral("Drucken"));
    QCOMPARE(zahl(Status, 7, heute.year()), 20);
    QCOMPARE(QDir(m_druck->path()).entryList({QStringLiteral("*.pdf")}).size(), 1);

    // Reprinted, the invoice is no longer locked in the editor.
    QCOMPARE(editorGesperrt(), 0);
    QCOMPARE(meldungen.anzahl(), 0);
}

QTEST_MAIN(TestFrmRechnungsberichtNachdruck)
#include "tst_frmRechnungsberichtNachdruck.moc"
