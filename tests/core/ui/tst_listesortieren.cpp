/*
 * Tests core::ListeSortieren, which sorts a QTreeWidget by one column, and ListeSortierbarMachen,
 * which makes header clicks sort. The data-driven test checks the order chosen for each kind of
 * column content. It also checks that repeated calls on the same column alternate between
 * ascending and descending, starting ascending, and that the header shows a matching sort
 * indicator. The other tests check that whole rows move together and keep current item, selection
 * and check state, and that a cell's SortierTextRolle value replaces its text as the sort key.
 */
#include "core/ui/ListeSortieren.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QtTest>

using namespace korvella;

namespace {

// Collects the texts of column s of the top-level items in their current display order.
QStringList spalte(const QTreeWidget& liste, int s)
{
    QStringList texte;
    for (int i = 0; i < liste.topLevelItemCount(); ++i)
        texte << liste.topLevelItem(i)->text(s);
    return texte;
}

} // namespace

class TestListeSortieren : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sortiertNachArtDerSpalte_data();
    void sortiertNachArtDerSpalte();
    void zeilenBleibenZusammenUndAuswahlBleibt();
    void kopfKlickSortiert();
    void sortiertNachSortiertext();
};

void TestListeSortieren::sortiertNachArtDerSpalte_data()
{
    QTest::addColumn<QStringList>("werte");
    QTest::addColumn<QStringList>("aufsteigend");
    // Numbers sort by value; as plain text "100" would come before "2" and "9".
    QTest::newRow("Nummern") << QStringList{"10", "9", "100", "2"} << QStringList{"2", "9", "10", "100"};
    // Amounts with a thousands dot, decimal comma and euro sign; the negative one comes first.
    QTest::newRow("Beträge") << QStringList{"1.234,50 €", "35,00 €", "-5,00 €", "999,99 €"}
                             << QStringList{"-5,00 €", "35,00 €", "999,99 €", "1.234,50 €"};
    // Dates compare by year, then month, then day: 31.12.2013 comes before 15.01.2014, although
    // "31" is greater than "15" as text.
    QTest::newRow("Daten") << QStringList{"01.02.2014", "31.12.2013", "15.01.2014", "02.01.2015"}
                           << QStringList{"31.12.2013", "15.01.2014", "01.02.2014", "02.01.2015"};
    // Lower-case "meier" lands between "Albers" and "Özdemir", and "Ö" sorts near "O" rather than
    // after "Z".
    QTest::newRow("Texte mit Umlauten") << QStringList{"Zander", "Özdemir", "meier", "Albers"}
                                        << QStringList{"Albers", "meier", "Özdemir", "Zander"};
    // In ascending order an empty cell comes before every value.
    QTest::newRow("Leere zuerst") << QStringList{"7", "", "3"} << QStringList{"", "3", "7"};
    // Plain character order would put "12.05.2014" before "5"; the expected order for this mixed
    // column does not.
    QTest::newRow("gemischt nach Text") << QStringList{"12.05.2014", "abc", "5"}
                                        << QStringList{"5", "12.05.2014", "abc"};
}

void TestListeSortieren::sortiertNachArtDerSpalte()
{
    QFETCH(QStringList, werte);
    QFETCH(QStringList, aufsteigend);
    QTreeWidget liste;
    liste.setColumnCount(2);
    for (const QString& w : werte)
        new QTreeWidgetItem(&liste, {QStringLiteral("x"), w});

    core::ListeSortieren(&liste, 1);
    QCOMPARE(spalte(liste, 1), aufsteigend);
    QCOMPARE(liste.header()->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(liste.header()->sortIndicatorSection(), 1);

    // A second call on the same column reverses the order, and the third call below returns to
    // ascending.
    core::ListeSortieren(&liste, 1);
    QStringList absteigend = aufsteigend;
    std::reverse(absteigend.begin(), absteigend.end());
    QCOMPARE(spalte(liste, 1), absteigend);
    QCOMPARE(liste.header()->sortIndicatorOrder(), Qt::DescendingOrder);

    core::ListeSortieren(&liste, 1);
    QCOMPARE(spalte(liste, 1), aufsteigend);
}

void TestListeSortieren::zeilenBleibenZusammenUndAuswahlBleibt()
{
    QTreeWidget liste;
    liste.setColumnCount(2);
    // The rows are added in the order 3, 1, 2; sorting by column 0 must carry each name along with
    // its number.
    new QTreeWidgetItem(&liste, {QStringLiteral("3"), QStringLiteral("Christ")});
    auto* meier = new QTreeWidgetItem(&liste, {QStringLiteral("1"), QStringLiteral("Meier")});
    new QTreeWidgetItem(&liste, {QStringLiteral("2"), QStringLiteral("Bauer")});
    meier->setCheckState(0, Qt::Checked);
    // Check state, current item and selection are set before sorting, and each must still belong
    // to the Meier row afterwards.
    liste.setCurrentItem(meier);

    core::ListeSortieren(&liste, 0);
    QCOMPARE(spalte(liste, 1), (QStringList{"Meier", "Bauer", "Christ"}));
    QCOMPARE(liste.currentItem(), meier);
    QVERIFY(meier->isSelected());
    QCOMPARE(meier->checkState(0), Qt::Checked);
}

void TestListeSortieren::kopfKlickSortiert()
{
    QTreeWidget liste;
    liste.setColumnCount(2);
    new QTreeWidgetItem(&liste, {QStringLiteral("b"), QStringLiteral("20")});
    new QTreeWidgetItem(&liste, {QStringLiteral("a"), QStringLiteral("3")});
    core::ListeSortierbarMachen(&liste);
    // Emitting the header signal directly acts like a click on column 1; "3" before "20" shows
    // numeric order.
    Q_EMIT liste.header()->sectionClicked(1);
    QCOMPARE(spalte(liste, 1), (QStringList{"3", "20"}));
}

void TestListeSortieren::sortiertNachSortiertext()
{
    // Dates as archived (DDMMYYYY) read as numbers; their sort text makes them dates. A cell
    // without one keeps its own text.
    QTreeWidget liste;
    liste.setColumnCount(1);
    const QList<QPair<QString, QString>> zellen{{QStringLiteral("01122019"), QStringLiteral("01.12.2019")},
        {QStringLiteral("05032019"), QStringLiteral("05.03.2019")}, {QStringLiteral("08.06.2019"), QString()}};
    for (const auto& [text, sortiertext] : zellen) {
        auto* zeile = new QTreeWidgetItem(&liste, {text});
        if (!sortiertext.isEmpty())
            zeile->setData(0, core::SortierTextRolle, sortiertext);
    }
    core::ListeSortieren(&liste, 0);
    // Ascending by sort text gives March, June, December of 2019. Compared as the bare digits
    // "01122019" and "05032019", December would come first.
    QCOMPARE(spalte(liste, 0), (QStringList{"05032019", "08.06.2019", "01122019"}));
    core::ListeSortieren(&liste, 0);
    QCOMPARE(spalte(liste, 0), (QStringList{"01122019", "08.06.2019", "05032019"}));
}

QTEST_MAIN(TestListeSortieren)
#include "tst_listesortieren.moc"
