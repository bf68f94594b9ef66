// The member overview: empty until an association is chosen, then every member of it whatever
// its status with the count, the report in preview and print, and the member window on a
// double-click.

#include "members/StatistikTestdaten.h"
#include "members/ui/frmMitgliederUebersicht.h"
#include "support/TestDatenbank.h"
#include "support/ui/Ausgabeprotokolle.h"
#include "support/ui/Finden.h"
#include "support/ui/Listenhilfen.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"
#include "support/ui/Oeffnerprotokoll.h"

#include "core/ui/Auswahlfeld.h"
#include "core/ui/Fensteroeffner.h"
#include "platform/BerichtDrucker.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace korvella;

// Each test builds its own database, area and logs as locals, so the class needs neither init nor
// cleanup.
class TestFrmMitgliederUebersicht : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listeNachVerband();
    void berichtUndDoppelklick();
};

void TestFrmMitgliederUebersicht::listeNachVerband()
{
    test::TestDatenbank db;
    {
        auto v = db.verbindung();
        test::statistikBestandAnlegen(v);
    }
    test::MeldungsProtokoll meldungen;
    test::MdiBereich bereich;
    // No opener and an empty report factory, since listing needs neither.
    auto* f = new members::frmMitgliederUebersicht({db.quelle(), QStringLiteral("Erika"), nullptr, {}});
    bereich.zeigen(f);
    f->Aufruf();
    QCOMPARE(f->windowTitle(), QStringLiteral("Mitgliederübersicht"));
    auto* firma = test::finden<core::Auswahlfeld>(f, "cmbFirma");
    auto* liste = test::finden<QTreeWidget>(f, "lvTable");
    // Before an association is chosen the box has no current entry among its two, and the list is
    // empty.
    QCOMPARE(firma->currentIndex(), -1);
    QCOMPARE(firma->count(), 2);
    QCOMPARE(liste->topLevelItemCount(), 0);
    auto* box = test::finden<QComboBox>(f, "cmbFunktion");
    QCOMPARE(box->currentText(), QStringLiteral("Bitte wählen ..."));
    QCOMPARE(box->itemText(1), QStringLiteral("Mitglieder Vorschau ..."));
    QCOMPARE(box->itemText(2), QStringLiteral("Mitglieder Drucken..."));

    // Every status, the cancelled, blocked and terminated included.
    firma->setCurrentIndex(firma->wertSuchen(QStringLiteral("1")));
    // Association 1 lists all seven members, 101 to 107, whatever their status, and the counter
    // reads 7.
    QCOMPARE(test::nummern(liste), (QList<qint64>{101, 102, 103, 104, 105, 106, 107}));
    QCOMPARE(test::finden<QLineEdit>(f, "txtGesamt(0)")->text(), QStringLiteral("7"));
    QCOMPARE(liste->topLevelItem(5)->text(10), QStringLiteral("Gesperrt"));
    // Column 1 shows the date as dd.MM.yyyy.
    QCOMPARE(liste->topLevelItem(0)->text(1), QStringLiteral("10.01.2024"));
    firma->setCurrentIndex(firma->wertSuchen(QStringLiteral("2")));
    // Association 2 replaces the list with its single member 108, and the counter follows.
    QCOMPARE(test::nummern(liste), QList<qint64>{108});
    QCOMPARE(test::finden<QLineEdit>(f, "txtGesamt(0)")->text(), QStringLiteral("1"));
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmMitgliederUebersicht::berichtUndDoppelklick()
{
    test::TestDatenbank db;
    {
        auto v = db.verbindung();
        test::statistikBestandAnlegen(v);
    }
    test::MeldungsProtokoll meldungen;
    test::MdiBereich bereich;
    // The temporary folder is removed when it goes out of scope, so no printed files are left
    // behind.
    QTemporaryDir pdf;
    auto berichte = std::make_shared<test::Berichtsprotokoll>();
    test::Oeffnerprotokoll oeffner;
    const data::Datenquelle quelle = db.quelle();
    const QString ordner = pdf.path();
    auto* f = new members::frmMitgliederUebersicht(
        {quelle, QStringLiteral("Erika"), &oeffner, [quelle, berichte, ordner](QWidget*) {
             return output::BerichtUmgebung{
                 quelle, QStringLiteral("Erika"), {platform::BerichtDruckziel::Art::PdfOrdner, {}, ordner}, berichte};
         }});
    bereich.zeigen(f);
    f->Aufruf();
    auto* firma = test::finden<core::Auswahlfeld>(f, "cmbFirma");
    firma->setCurrentIndex(firma->wertSuchen(QStringLiteral("1")));

    // The preview adds one entry to the preview log.
    test::funktionAusfuehren(f, QStringLiteral("Mitglieder Vorschau ..."));
    QCOMPARE(berichte->vorschauen.size(), 1);
    test::funktionAusfuehren(f, QStringLiteral("Mitglieder Drucken..."));
    // Printing adds no preview but writes exactly one file into the folder.
    QCOMPARE(berichte->vorschauen.size(), 1);
    QCOMPARE(QDir(ordner).entryList(QDir::Files).size(), 1);
    QVERIFY(berichte->meldungen.isEmpty());

    auto* liste = test::finden<QTreeWidget>(f, "lvTable");
    // The fourth row is member 104; the opener gets the numbers 104 and 0 and one empty value.
    QTreeWidgetItem* zeile = liste->topLevelItem(3);
    test::doppelklicken(liste, zeile);
    QCOMPARE(oeffner.schluessel, QStringList{QStringLiteral("frmMitglieder")});
    QCOMPARE(oeffner.argumente[0].modus, QStringLiteral("Anzeigen"));
    QCOMPARE(oeffner.argumente[0].nummern, (QList<qint64>{104, 0}));
    QCOMPARE(oeffner.argumente[0].werte, QStringList{QString()});
    QCOMPARE(meldungen.anzahl(), 0);
}

// Creates the application object and runs both private slots.
QTEST_MAIN(TestFrmMitgliederUebersicht)
#include "tst_frmMitgliederUebersicht.moc"
