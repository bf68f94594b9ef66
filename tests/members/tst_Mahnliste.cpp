// The dunning list service: the returned debits with their texts, the letters of chosen rows in
// their order (rows without a level get none), and which editor a run row opens in.

#include "members/Mahnliste.h"
#include "members/StatistikTestdaten.h"
#include "support/TestDatenbank.h"

#include <QTest>

using namespace korvella;

class TestMahnliste : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void rueckbuchungenMitTexten();
    void briefeInReihenfolge();
    void einzelsatzFensterNachFormat();

private:
    std::unique_ptr<test::TestDatenbank> m_db;
};

void TestMahnliste::init()
{
    m_db = std::make_unique<test::TestDatenbank>();
    auto v = m_db->verbindung();
    test::statistikBestandAnlegen(v);
    test::mahnlaeufeAnlegen(v);
}

void TestMahnliste::cleanup()
{
    m_db.reset();
}

void TestMahnliste::rueckbuchungenMitTexten()
{
    const std::vector<members::MahnZeile> zeilen = members::MahnungenLesen(m_db->quelle());
    QCOMPARE(zeilen.size(), size_t(4));
    QCOMPARE(members::MahnTexte(zeilen[0]),
        (QStringList{"101", "1", "", "Adler, Eva", "Testhausen", "", "", "25,50 €", "Stufe 1", "7", "05.03.2024"}));
    QCOMPARE(members::MahnTexte(zeilen[1]).value(7), QStringLiteral("1.234,50 €"));
    // No level shows empty; a member gone keeps the run's account holder.
    QCOMPARE(members::MahnTexte(zeilen[2]).value(8), QString());
    QCOMPARE(members::MahnTexte(zeilen[2]).value(10), QStringLiteral("05.04.2024"));
    QCOMPARE(members::MahnTexte(zeilen[3]).value(3), QStringLiteral("ALT EMPFAENGER"));
    QCOMPARE(zeilen[3].mitgliederID, 999);
}

void TestMahnliste::briefeInReihenfolge()
{
    const std::vector<members::MahnZeile> alle = members::MahnungenLesen(m_db->quelle());
    // In the order given, not the query's.
    const QList<members::MahnZeile> gewaehlt{alle[3], alle[2], alle[0]};
    QList<qint64> ohneStufe;
    const QList<output::Briefauftrag> a = members::Mahnauftraege(gewaehlt, &ohneStufe);
    QCOMPARE(a.size(), 2);
    QCOMPARE(ohneStufe, QList<qint64>{104});
    QVERIFY(a[0].art == output::Briefauftrag::Art::Mahnung);
    QCOMPARE(a[0].mitgliederID, 999);
    QCOMPARE(a[0].dtaIndex, 8);
    QCOMPARE(a[0].stufe, QStringLiteral("Stufe 3"));
    QCOMPARE(a[0].firmenID, 1);
    QCOMPARE(a[1].mitgliederID, 101);
    QCOMPARE(a[1].dtaIndex, 7);
    QCOMPARE(a[1].stufe, QStringLiteral("Stufe 1"));
}

void TestMahnliste::einzelsatzFensterNachFormat()
{
    QCOMPARE(members::EinzelsatzFenster(m_db->quelle(), 7), QStringLiteral("frmSEPAEinzelsatz"));
    QCOMPARE(members::EinzelsatzFenster(m_db->quelle(), 8), QStringLiteral("frmDTAEinzelsatz"));
}

QTEST_GUILESS_MAIN(TestMahnliste)
#include "tst_Mahnliste.moc"
