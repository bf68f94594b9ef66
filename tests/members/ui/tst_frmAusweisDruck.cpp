// The membership-card window: the ten positions of the card sheet, the question before printing,
// the card at the chosen position, the failure message, and "Abbrechen".

#include "data/DbFehler.h"
#include "members/ui/frmAusweisDruck.h"
#include "platform/Dokumentvorlage.h"
#include "support/KopierendesOffice.h"
#include "support/TestDatenbank.h"
#include "support/ui/MeldungsProtokoll.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace korvella;

namespace {

// Demo options, so the database holds example associations and members.
admin::InitOptionen demo()
{
    admin::InitOptionen o;
    o.demo = true;
    return o;
}

// Bundles what each test needs. Members are destroyed in reverse order of declaration, so the
// window goes first and the temporary directory last.
struct Fenster {
    QTemporaryDir dir;
    output::BriefUmgebung u;
    std::unique_ptr<members::frmAusweisDruck> f;
    qint32 firma = 0;
    qint32 mitglied = 0;

    // Picks the lowest association and member IDs and renames that member, so that the text on the
    // card is known. It then points the office bridge at the temporary directory.
    explicit Fenster(const test::TestDatenbank& db)
        : u(output::StandardBriefUmgebung(db.ordner(), db.quelle(), nullptr))
    {
        data::Verbindung v = db.verbindung();
        firma = static_cast<qint32>(
            v.Abfragen(QStringLiteral("SELECT MIN(FirmenID) FROM FirmenstammExtern")).zeilen[0][0].alsGanzzahl());
        mitglied = static_cast<qint32>(
            v.Abfragen(QStringLiteral("SELECT MIN(MitgliederID) FROM Mitgliederstamm")).zeilen[0][0].alsGanzzahl());
        v.Ausfuehren(
            QStringLiteral("UPDATE Mitgliederstamm SET Name = 'Krause', Vorname = 'Lena' WHERE MitgliederID = :m"),
            {{QStringLiteral("m"), mitglied}});
        // The office bridge and the PDF path are set before the window is built, because the
        // window receives u when it is constructed.
        u.office = platform::Officebruecke(test::kopierendesOffice(dir));
        u.pdfDatei = dir.filePath(QStringLiteral("ausweis.pdf"));
        f = std::make_unique<members::frmAusweisDruck>(u);
    }
    QPushButton* knopf(const QString& name) const { return f->findChild<QPushButton*>(name); }
    // Reads the bookmark Tm_Name<n> from the written PDF. Positions that are not printed are
    // expected to give an empty text.
    QString nameAufKarte(int n) const
    {
        return platform::Dokumentvorlage(u.pdfDatei).TextmarkeText(QStringLiteral("Tm_Name%1").arg(n));
    }
};

} // namespace

class TestFrmAusweisDruck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aufbau();
    void druckenAnPosition_data();
    void druckenAnPosition();
    void neinUndAbbrechenDruckenNichts();
    void fehlerBeimDrucken();
    void datenbankfehlerBeendetNichtsProgramm();
};

void TestFrmAusweisDruck::aufbau()
{
    test::TestDatenbank db(demo());
    Fenster w(db);
    w.f->Aufruf(w.firma, w.mitglied);
    QCOMPARE(w.f->windowTitle(), QStringLiteral("Ausweis drucken"));
    QVERIFY(w.f->isVisible());
    // There are ten position buttons, optAusweis(1) to optAusweis(10), and only the first is
    // checked when the window opens.
    for (int n = 1; n <= 10; ++n) {
        QPushButton* k = w.knopf(QStringLiteral("optAusweis(%1)").arg(n));
        QVERIFY(k);
        QCOMPARE(k->text(), QStringLiteral("Ausweis %1").arg(n));
        QCOMPARE(k->isChecked(), n == 1);
    }
    // Five rows of two: 1 beside 2, 9 and 10 in the last row.
    const auto lage = [&](int n) { return w.knopf(QStringLiteral("optAusweis(%1)").arg(n))->geometry(); };
    QCOMPARE(lage(1).top(), lage(2).top());
    QVERIFY(lage(1).left() < lage(2).left());
    QCOMPARE(lage(1).left(), lage(9).left());
    QVERIFY(lage(9).top() > lage(7).top());
    QCOMPARE(lage(9).top(), lage(10).top());
    QCOMPARE(w.knopf(QStringLiteral("cmdDrucken"))->text(), QStringLiteral("Drucken"));
    QCOMPARE(w.knopf(QStringLiteral("cmdAbbrechen"))->text(), QStringLiteral("Abbrechen"));
}

void TestFrmAusweisDruck::druckenAnPosition_data()
{
    QTest::addColumn<int>("gewaehlt");
    // 0 means no button is clicked, so the default position 1 applies.
    QTest::newRow("unverändert Position 1") << 0;
    QTest::newRow("Position 3") << 3;
    QTest::newRow("Position 10") << 10;
}

void TestFrmAusweisDruck::druckenAnPosition()
{
    QFETCH(int, gewaehlt);
    test::TestDatenbank db(demo());
    Fenster w(db);
    w.f->Aufruf(w.firma, w.mitglied);
    if (gewaehlt)
        w.knopf(QStringLiteral("optAusweis(%1)").arg(gewaehlt))->click();
    const int position = gewaehlt ? gewaehlt : 1;
    QCOMPARE(w.f->position(), position);
    test::MeldungsProtokoll meldungen;
    // The message log answers the question with Yes, so printing goes ahead.
    meldungen.antwortenMit(QMessageBox::Yes);
    w.knopf(QStringLiteral("cmdDrucken"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Ausweis drucken?")});
    // The question offers exactly Yes and No.
    QCOMPARE(meldungen.meldungen()[0].knoepfe, QMessageBox::Yes | QMessageBox::No);
    // Only the chosen position carries "Krause, Lena" (surname, then first name). All other
    // positions stay empty.
    for (int n = 1; n <= 10; ++n)
        QCOMPARE(w.nameAufKarte(n), n == position ? QStringLiteral("Krause, Lena") : QString());
}

void TestFrmAusweisDruck::neinUndAbbrechenDruckenNichts()
{
    test::TestDatenbank db(demo());
    Fenster w(db);
    w.f->Aufruf(w.firma, w.mitglied);
    test::MeldungsProtokoll meldungen;
    // Answering No prints nothing. "Abbrechen" then shows no message, and the window is still
    // visible afterwards.
    meldungen.antwortenMit(QMessageBox::No);
    w.knopf(QStringLiteral("cmdDrucken"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Ausweis drucken?")});
    meldungen.leeren();
    w.knopf(QStringLiteral("cmdAbbrechen"))->click();
    QVERIFY(w.f->isVisible());
    QCOMPARE(meldungen.anzahl(), 0);
    // No PDF was written by either button.
    QVERIFY(!QFile::exists(w.u.pdfDatei));
}

void TestFrmAusweisDruck::fehlerBeimDrucken()
{
    test::TestDatenbank db(demo());
    Fenster w(db);
    // Member 99999999 does not exist. After Yes, printing fails with a critical message and writes
    // no PDF.
    w.f->Aufruf(w.firma, 99999999);
    test::MeldungsProtokoll meldungen;
    meldungen.antwortenMit(QMessageBox::Yes);
    w.knopf(QStringLiteral("cmdDrucken"))->click();
    QCOMPARE(meldungen.texte(),
        (QStringList{QStringLiteral("Ausweis drucken?"), QStringLiteral("Fehler beim Drucken des Ausweises")}));
    QCOMPARE(meldungen.meldungen()[1].symbol, QMessageBox::Critical);
    QVERIFY(!QFile::exists(w.u.pdfDatei));
}

void TestFrmAusweisDruck::datenbankfehlerBeendetNichtsProgramm()
{
    // The letter's query is gone: the failure reaches the window as the print failure message and
    // the error log, and the program keeps running.
    test::TestDatenbank db(demo());
    Fenster w(db);
    // The stored query is deleted after the window is built but before Aufruf, so only the
    // printing step meets the missing name.
    db.verbindung().Ausfuehren(QStringLiteral("DELETE FROM Abfragen WHERE Name = 'qryprmMitgliederstammFuerWord'"));
    w.f->Aufruf(w.firma, w.mitglied);
    test::MeldungsProtokoll meldungen;
    meldungen.antwortenMit(QMessageBox::Yes);
    w.knopf(QStringLiteral("cmdDrucken"))->click();
    QCOMPARE(meldungen.texte(),
        (QStringList{QStringLiteral("Ausweis drucken?"), QStringLiteral("Fehler beim Drucken des Ausweises")}));
    // The window stays enabled, and exactly one log row records the error number, the message and
    // the function name.
    QVERIFY(w.f->isEnabled());
    const data::Ergebnis log
        = db.verbindung().Abfragen(QStringLiteral("SELECT FehlerNr, Beschreibung, Funktionsname FROM Logbuch"));
    QCOMPARE(log.zeilen.size(), size_t(1));
    QCOMPARE(log.zeilen[0][0].alsGanzzahl(), data::fehlernr::UnbekannterName);
    QCOMPARE(log.zeilen[0][1].alsText(), QStringLiteral("Fehler beim Drucken des Ausweises"));
    QCOMPARE(log.zeilen[0][2].alsText(), QStringLiteral("frmAusweisDruck.drucken"));
}

// Uses a full QApplication, because these tests create widgets.
QTEST_MAIN(TestFrmAusweisDruck)
#include "tst_frmAusweisDruck.moc"
