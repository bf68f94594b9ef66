/*
 * Tests Auswahlfeld, a combo box that shows an Auswahlliste: each row is one tab-separated text,
 * each column entry gives a header and a width in twips, with 0 hiding the column, and the bound
 * and shown columns are counted from 1, with 0 standing for the whole row. anzeigen fills the
 * field; wert, spalte and aktuelleSpalte then read the parts. The slots cover reading values,
 * typing with completion, refilling versus appending, choosing by value, and how wide the popup
 * table draws its columns, also with the full bank code list from the test database.
 */
#include "TestDatenbank.h"

#include "core/Listenfueller.h"
#include "core/ui/Auswahlfeld.h"

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QtTest>

using namespace korvella;

namespace {

// Two columns, the ID bound, the town shown, a third unshown part.
core::Auswahlliste orte()
{
    core::Auswahlliste l;
    // Rows carry three parts but only two columns are declared, so the third part is in the data
    // but has no column.
    l.spalten = {{QStringLiteral("ID"), 350}, {QStringLiteral("Ort"), 1500}};
    l.gebundeneSpalte = 1;
    l.anzeigeSpalte = 2;
    l.autoVervollstaendigen = true;
    l.zeilen = QStringList{QStringLiteral("1\tBamberg\tBY"), QStringLiteral("2\tBerlin\tBE"),
        QStringLiteral("3\tBern\tCH"), QStringLiteral("4\tBremen\tHB")};
    return l;
}

} // namespace

class TestAuswahlfeld : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void spaltenMitBreitenUndVerborgenen();
    void wertAusGebundenerSpalte_data();
    void wertAusGebundenerSpalte();
    void getippterTextOhneEintrag();
    void tippenErgaenztZumErstenPassendenEintrag();
    void ohneAutoVervollstaendigenBleibtDerTextWieGetippt();
    void leerenOderAnhaengen();
    void wertSetzen();
    void volleBankleitzahlenliste();
    void spaltenSoBreitWieIhrText_data();
    void spaltenSoBreitWieIhrText();
};

void TestAuswahlfeld::spaltenMitBreitenUndVerborgenen()
{
    core::Auswahlfeld feld;
    core::Auswahlliste l;
    // Widths of 0 hide the first and third columns; table indices count from 0.
    l.spalten = {{QStringLiteral("ID"), 0}, {QStringLiteral("Stufe"), 1200}, {QStringLiteral("Bezeichnung"), 0},
        {QStringLiteral("Betrag"), 400}};
    l.gebundeneSpalte = 1;
    l.anzeigeSpalte = 2;
    l.zeilen << QStringLiteral("7\tStufe A\tVorstand\t12,50");
    feld.anzeigen(l);

    QTableView* t = feld.tabelle();
    QCOMPARE(t->model()->columnCount(), 4);
    QCOMPARE(t->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Stufe"));
    QCOMPARE(t->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Betrag"));
    QVERIFY(t->isColumnHidden(0));
    QVERIFY(!t->isColumnHidden(1));
    QVERIFY(t->isColumnHidden(2));
    // The expected widths imply 15 twips per pixel: 1200/15 is 80, and 400/15 is about 26.7,
    // rounded to 27. Their sum, 107, is spaltenBreite.
    QCOMPARE(t->columnWidth(1), 80); // 1200 twips
    QCOMPARE(t->columnWidth(3), 27); // 400 twips
    QCOMPARE(feld.spaltenBreite(), 107);
    QVERIFY(!t->horizontalHeader()->isHidden());

    // Opening the list makes room for all visible columns even in a narrow field.
    feld.resize(40, feld.sizeHint().height());
    feld.show();
    feld.showPopup();
    // QTRY polls until the popup table is really visible.
    QTRY_VERIFY(t->isVisible());
    QVERIFY(t->width() >= 107);
    feld.hidePopup();
}

void TestAuswahlfeld::wertAusGebundenerSpalte_data()
{
    QTest::addColumn<int>("gebunden");
    QTest::addColumn<int>("anzeige");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("wert");
    // auswahl counts from 0, so 1 picks "2\tBerlin\tBE".
    QTest::newRow("ID gebunden, Ort gezeigt") << 1 << 2 << "Berlin"
                                              << "2";
    QTest::newRow("ID gebunden und gezeigt") << 1 << 1 << "2"
                                             << "2";
    // Binding the third part returns a value that has no column.
    QTest::newRow("unsichtbarer Teil gebunden") << 3 << 2 << "Berlin"
                                                << "BE";
    QTest::newRow("ganzer Eintrag") << 0 << 2 << "Berlin"
                                    << "2\tBerlin\tBE";
}

void TestAuswahlfeld::wertAusGebundenerSpalte()
{
    QFETCH(int, gebunden);
    QFETCH(int, anzeige);
    QFETCH(QString, text);
    QFETCH(QString, wert);
    core::Auswahlfeld feld;
    core::Auswahlliste l = orte();
    l.gebundeneSpalte = gebunden;
    l.anzeigeSpalte = anzeige;
    l.auswahl = 1;
    feld.anzeigen(l);
    QCOMPARE(feld.currentText(), text);
    QCOMPARE(feld.wert(), wert);
    // aktuelleSpalte reads the current row whatever column is bound; spalte takes a row from 0 and
    // a part from 1; a part past the end gives an empty string.
    QCOMPARE(feld.aktuelleSpalte(3), QStringLiteral("BE"));
    QCOMPARE(feld.spalte(3, 2), QStringLiteral("Bremen"));
    QCOMPARE(feld.spalte(3, 9), QString());
}

void TestAuswahlfeld::getippterTextOhneEintrag()
{
    core::Auswahlfeld feld;
    feld.anzeigen(orte());
    feld.setEditText(QStringLiteral("Bremen"));
    // Typing an entry's full text still finds the entry and its bound value.
    QCOMPARE(feld.wert(), QStringLiteral("4")); // typed in full, still the item's value
    feld.setEditText(QStringLiteral("Hamburg"));
    QCOMPARE(feld.wert(), QString()); // no item: no ID to hand on

    // Where the shown column is the value, what was typed is the value.
    core::Auswahlfeld plz;
    // With no columns declared, the whole line is both shown and bound, so any typed text is the
    // value.
    core::Auswahlliste l;
    l.zeilen = QStringList{QStringLiteral("10115"), QStringLiteral("20095")};
    plz.anzeigen(l);
    plz.setEditText(QStringLiteral("99999"));
    QCOMPARE(plz.wert(), QStringLiteral("99999"));
}

void TestAuswahlfeld::tippenErgaenztZumErstenPassendenEintrag()
{
    core::Auswahlfeld feld;
    feld.anzeigen(orte());
    feld.show();
    feld.setFocus();
    QLineEdit* zeile = feld.lineEdit();

    // "b" completes to the first matching entry in list order; the added rest is selected, so the
    // next key replaces it.
    QTest::keyClicks(&feld, QStringLiteral("b"));
    QCOMPARE(feld.currentText(), QStringLiteral("Bamberg"));
    QCOMPARE(zeile->selectedText(), QStringLiteral("amberg"));
    QCOMPARE(feld.wert(), QStringLiteral("1"));

    // "be" no longer fits Bamberg; Berlin comes before Bern in the list.
    QTest::keyClicks(&feld, QStringLiteral("e"));
    QCOMPARE(feld.currentText(), QStringLiteral("Berlin"));
    QCOMPARE(zeile->selectedText(), QStringLiteral("rlin"));

    // "r" replaces the selected "rlin" and again completes to Berlin; "n" then gives "Bern", which
    // completes to itself.
    QTest::keyClicks(&feld, QStringLiteral("rn"));
    QCOMPARE(feld.currentText(), QStringLiteral("Bern"));
    QCOMPARE(feld.wert(), QStringLiteral("3"));

    // Backspace removes a letter and does not bring it back.
    QTest::keyClick(&feld, Qt::Key_Backspace);
    QCOMPARE(feld.currentText(), QStringLiteral("Ber"));
    // "Ber" is no entry's full text, so there is no value.
    QCOMPARE(feld.wert(), QString());

    // Nothing matches: the typed text stays.
    QTest::keyClicks(&feld, QStringLiteral("x"));
    QCOMPARE(feld.currentText(), QStringLiteral("Berx"));
    QCOMPARE(feld.wert(), QString());
}

void TestAuswahlfeld::ohneAutoVervollstaendigenBleibtDerTextWieGetippt()
{
    core::Auswahlfeld feld;
    core::Auswahlliste l = orte();
    l.autoVervollstaendigen = false;
    feld.anzeigen(l);
    feld.show();
    feld.setFocus();
    QTest::keyClicks(&feld, QStringLiteral("be"));
    QCOMPARE(feld.currentText(), QStringLiteral("be"));
}

void TestAuswahlfeld::leerenOderAnhaengen()
{
    core::Auswahlfeld feld;
    // The spy shows that filling the list emits no index change.
    QSignalSpy wechsel(&feld, &QComboBox::currentIndexChanged);
    feld.anzeigen(orte());
    // A filled list leaves the field as it was: empty, nothing chosen.
    QCOMPARE(feld.count(), 4);
    QCOMPARE(feld.currentText(), QString());
    QCOMPARE(feld.currentIndex(), -1);
    QCOMPARE(wechsel.count(), 0);

    // Bern is chosen; then leerenZuerst = false appends Bonn as a fifth row and keeps the choice.
    feld.setCurrentIndex(2);
    core::Auswahlliste mehr = orte();
    mehr.leerenZuerst = false;
    mehr.zeilen = QStringList{QStringLiteral("5\tBonn\tNW")};
    feld.anzeigen(mehr);
    QCOMPARE(feld.count(), 5);
    QCOMPARE(feld.currentText(), QStringLiteral("Bern"));
    QCOMPARE(feld.spalte(4, 2), QStringLiteral("Bonn"));

    core::Auswahlliste neu = orte();
    neu.zeilen = QStringList{QStringLiteral("9\tKiel\tSH")};
    // A list that empties first replaces all rows and clears the choice.
    feld.anzeigen(neu);
    QCOMPARE(feld.count(), 1);
    QCOMPARE(feld.currentText(), QString());

    feld.setEditText(QStringLiteral("Kie"));
    // textBehalten keeps what was typed across a refill.
    neu.textBehalten = true;
    feld.anzeigen(neu);
    QCOMPARE(feld.currentText(), QStringLiteral("Kie"));

    neu.textBehalten = false;
    // auswahl 0 chooses the first row of the new list.
    neu.auswahl = 0;
    feld.anzeigen(neu);
    QCOMPARE(feld.currentText(), QStringLiteral("Kiel"));
    QCOMPARE(feld.wert(), QStringLiteral("9"));
}

void TestAuswahlfeld::wertSetzen()
{
    core::Auswahlfeld feld;
    feld.anzeigen(orte());
    // The value is looked up in the bound column: "4" is at index 3; an unknown value returns
    // false and clears the field.
    QVERIFY(feld.wertSetzen(QStringLiteral("4")));
    QCOMPARE(feld.currentText(), QStringLiteral("Bremen"));
    QCOMPARE(feld.currentIndex(), 3);
    QVERIFY(!feld.wertSetzen(QStringLiteral("77")));
    QCOMPARE(feld.currentText(), QString());
    QCOMPARE(feld.wert(), QString());
}

void TestAuswahlfeld::volleBankleitzahlenliste()
{
    test::TestDatenbank db;
    QElapsedTimer uhr;
    uhr.start();
    const core::Auswahlliste blz = core::BLZAnzeigen(db.quelle(), QStringLiteral("Administrator"));
    // restart returns the time so far and starts again; the timings are only logged, never
    // checked.
    const qint64 lesen = uhr.restart();
    QVERIFY2(blz.zeilen.size() > 10000, qPrintable(QString::number(blz.zeilen.size())));

    core::Auswahlfeld feld;
    feld.anzeigen(blz);
    const qint64 fuellen = uhr.restart();
    feld.show();
    feld.setFocus();
    QCOMPARE(feld.count(), blz.zeilen.size());

    feld.showPopup();
    QTRY_VERIFY(feld.tabelle()->isVisible());
    const qint64 oeffnen = uhr.restart();
    feld.hidePopup();

    uhr.restart();
    // Typing "5001" completes to the first bank code that starts with it, and that code is the
    // bound value.
    QTest::keyClicks(&feld, QStringLiteral("5001"));
    const qint64 tippen = uhr.elapsed();
    QVERIFY2(feld.wert().startsWith(QStringLiteral("5001")), qPrintable(feld.wert()));
    QCOMPARE(feld.wert(), feld.aktuelleSpalte(1));
    qInfo("Bankleitzahlen: %lld Einträge, lesen %lld ms, füllen %lld ms, öffnen %lld ms, 4 Tasten %lld ms",
        static_cast<long long>(blz.zeilen.size()), lesen, fuellen, oeffnen, tippen);
}

void TestAuswahlfeld::spaltenSoBreitWieIhrText_data()
{
    QTest::addColumn<bool>("bankleitzahlen");
    QTest::newRow("schmale Spalten") << false;
    QTest::newRow("Bankleitzahlen") << true;
}

void TestAuswahlfeld::spaltenSoBreitWieIhrText()
{
    // An opened list shows every text of a visible column whole, whatever width the column was given.
    QFETCH(bool, bankleitzahlen);
    test::TestDatenbank db;
    core::Auswahlliste liste;
    if (bankleitzahlen) {
        liste = core::BLZAnzeigen(db.quelle(), QStringLiteral("Administrator"));
    } else {
        liste.spalten = {{QStringLiteral("BLZ"), 300}, {QStringLiteral("Bank"), 600}, {QStringLiteral("BIC"), 0}};
        liste.gebundeneSpalte = 1;
        liste.anzeigeSpalte = 1;
        liste.zeilen = QStringList{QStringLiteral("37020500\tBank für Sozialwirtschaft\tBFSWDE33XXX"),
            QStringLiteral("10000000\tBundesbank\tMARKDEF1100")};
    }
    core::Auswahlfeld feld;
    feld.anzeigen(liste);
    feld.show();
    feld.showPopup();
    QTRY_VERIFY(feld.tabelle()->isVisible());
    QTableView* t = feld.tabelle();
    const QFontMetrics metrik(t->font());
    // Each side gets the style's horizontal focus frame margin plus one pixel.
    const int rand = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
    for (int i = 0; i < liste.spalten.size(); ++i) {
        if (t->isColumnHidden(i))
            continue;
        int breiteste = 0;
        QString text;
        for (int z = 0; z < feld.count(); ++z) {
            // spalte counts parts from 1, while table columns count from 0.
            const int b = metrik.horizontalAdvance(feld.spalte(z, i + 1));
            if (b > breiteste) {
                breiteste = b;
                text = feld.spalte(z, i + 1);
            }
        }
        // Every visible column must fit its widest text plus margins; a 300-twip width, 20 px, is
        // too narrow for an 8-digit code, so the popup must widen it.
        QVERIFY2(t->columnWidth(i) >= breiteste + rand,
            qPrintable(
                QStringLiteral("%1: %2 < %3 (%4)").arg(i).arg(t->columnWidth(i)).arg(breiteste + rand).arg(text)));
    }
    feld.hidePopup();
}

QTEST_MAIN(TestAuswahlfeld)
#include "tst_auswahlfeld.moc"
