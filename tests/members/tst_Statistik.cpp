// The member statistics and overview services: the parameters each list passes ("*" and the open
// date range for "Alle Anzeigen"), which status each list holds, the row texts, and the deletion
// of members that skips rows already gone.

#include "members/Mitgliederuebersicht.h"
#include "members/Statistik.h"
#include "members/StatistikTestdaten.h"
#include "support/TestDatenbank.h"

#include <QTest>

#include <stdexcept>

using namespace korvella;
using members::StatistikListe;

// Registers StatistikListe with the meta-type system so it can be a column type in the _data rows.
Q_DECLARE_METATYPE(members::StatistikListe)

namespace {

// Returns the value of the first parameter with the given name. If there is none, it returns the
// text "<fehlt>", which lets a test check that a parameter is not passed at all, as with
// prmIntervall.
data::Wert parameter(const data::Parameter& p, const char* name)
{
    for (const auto& [n, w] : p)
        if (n == QLatin1String(name))
            return w;
    return data::Wert(QStringLiteral("<fehlt>"));
}

// Collects the nummer field of each row in the order of the rows. It works for any row type that
// has such a field.
template <typename Z> QList<qint64> nummern(const std::vector<Z>& zeilen)
{
    QList<qint64> l;
    for (const auto& z : zeilen)
        l << z.nummer;
    return l;
}

} // namespace

class TestStatistik : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void alleAnzeigenOffenerZeitraum_data();
    void alleAnzeigenOffenerZeitraum();
    void listenNachStatus_data();
    void listenNachStatus();
    void zeilentexte();
    void uebersichtAllerStatus();
    void loeschenUeberspringtFehlende();

private:
    // Created anew before each test function and destroyed after it.
    std::unique_ptr<test::TestDatenbank> m_db;
};

// QtTest runs init before every test function. Each test therefore starts from a fresh database
// with the statistics fixture, and the deletions in loeschenUeberspringtFehlende cannot affect the
// other tests.
void TestStatistik::init()
{
    m_db = std::make_unique<test::TestDatenbank>();
    auto v = m_db->verbindung();
    test::statistikBestandAnlegen(v);
}

// Runs after every test function and destroys that test's database.
void TestStatistik::cleanup()
{
    m_db.reset();
}

// The overview list covers statuses 10 to 149 and passes an interval. The cancelled and terminated
// lists share one query, pin a single status (150 or 200) and pass no prmIntervall.
void TestStatistik::alleAnzeigenOffenerZeitraum_data()
{
    QTest::addColumn<StatistikListe>("liste");
    QTest::addColumn<QString>("abfrage");
    QTest::addColumn<int>("von");
    QTest::addColumn<int>("bis");
    QTest::addColumn<bool>("mitIntervall");
    QTest::newRow("Gesamtübersicht") << StatistikListe::Gesamt << "qryprmMitgliederStatistik" << 10 << 149 << true;
    QTest::newRow("storniert") << StatistikListe::Storniert << "qryprmMitgliederStatistikStorno" << 150 << 150 << false;
    QTest::newRow("gekündigt") << StatistikListe::Gekuendigt << "qryprmMitgliederStatistikStorno" << 200 << 200
                               << false;
}

// Month and year "Alle Anzeigen" with empty dates pass "*", "*", 01.01.1980 and 01.01.2999.
void TestStatistik::alleAnzeigenOffenerZeitraum()
{
    QFETCH(StatistikListe, liste);
    QFETCH(QString, abfrage);
    QFETCH(int, von);
    QFETCH(int, bis);
    QFETCH(bool, mitIntervall);
    // Only firmenID is set. The other fields keep their defaults, which are expected to give "*"
    // and the open date range.
    members::StatistikAuswahl a;
    a.firmenID = 1;
    const data::Parameter p = members::StatistikParameter(a, liste);
    QCOMPARE(members::StatistikAbfrage(liste), abfrage);
    QCOMPARE(parameter(p, "prmFirmenID").alsGanzzahl(), 1);
    QCOMPARE(parameter(p, "prmPersonalID").alsText(), QStringLiteral("*"));
    QCOMPARE(parameter(p, "prmJahr").alsText(), QStringLiteral("*"));
    QCOMPARE(parameter(p, "prmMonat").alsText(), QStringLiteral("*"));
    QCOMPARE(parameter(p, "prmAuftragVon").alsDatum(), QDate(1980, 1, 1));
    QCOMPARE(parameter(p, "prmAuftragBis").alsDatum(), QDate(2999, 1, 1));
    QCOMPARE(parameter(p, "prmStatusVon").alsGanzzahl(), von);
    QCOMPARE(parameter(p, "prmStatusBis").alsGanzzahl(), bis);
    QCOMPARE(parameter(p, "prmIntervall").alsText(), mitIntervall ? QStringLiteral("*") : QStringLiteral("<fehlt>"));

    // Dates are given as dd.MM.yyyy text, and blanks around bis are tolerated.
    a.von = QStringLiteral("01.02.2024");
    a.bis = QStringLiteral(" 15.02.2024 ");
    const data::Parameter q = members::StatistikParameter(a, liste);
    QCOMPARE(parameter(q, "prmAuftragVon").alsDatum(), QDate(2024, 2, 1));
    QCOMPARE(parameter(q, "prmAuftragBis").alsDatum(), QDate(2024, 2, 15));
    // The 31st of February is no date, so StatistikParameter throws std::invalid_argument rather
    // than falling back to the open range.
    a.bis = QStringLiteral("31.02.2024");
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, members::StatistikParameter(a, liste));
}

void TestStatistik::listenNachStatus_data()
{
    QTest::addColumn<StatistikListe>("liste");
    QTest::addColumn<QString>("personal");
    QTest::addColumn<QString>("jahr");
    QTest::addColumn<QString>("monat");
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("bis");
    QTest::addColumn<QList<qint64>>("erwartet");
    // Empty von and bis strings select the open range, as in alleAnzeigenOffenerZeitraum.
    const QString alle = QStringLiteral("*");
    // Never 150, 190 or 200 on the first tab; exactly 150 or 200 on the second.
    QTest::newRow("Gesamt") << StatistikListe::Gesamt << alle << alle << alle << ""
                            << "" << QList<qint64>{101, 102, 103};
    QTest::newRow("storniert") << StatistikListe::Storniert << alle << alle << alle << ""
                               << "" << QList<qint64>{104, 105};
    QTest::newRow("gekündigt") << StatistikListe::Gekuendigt << alle << alle << alle << ""
                               << "" << QList<qint64>{107};
    // Staff member 1 has members 101 and 103 on the overview list.
    QTest::newRow("Mitarbeiter 1") << StatistikListe::Gesamt << "1" << alle << alle << ""
                                   << "" << QList<qint64>{101, 103};
    // Year and month are passed as text. Only 104 of the cancelled members falls in January 2024.
    QTest::newRow("Januar 2024") << StatistikListe::Storniert << alle << "2024"
                                 << "1"
                                 << ""
                                 << "" << QList<qint64>{104};
    // The range from 15.02.2024 to 01.03.2024 leaves only member 102 on the overview list.
    QTest::newRow("von bis") << StatistikListe::Gesamt << alle << alle << alle << "15.02.2024"
                             << "01.03.2024" << QList<qint64>{102};
}

void TestStatistik::listenNachStatus()
{
    QFETCH(StatistikListe, liste);
    QFETCH(QString, personal);
    QFETCH(QString, jahr);
    QFETCH(QString, monat);
    QFETCH(QString, von);
    QFETCH(QString, bis);
    QFETCH(QList<qint64>, erwartet);
    // Aggregate order: association, staff, year, month, from, to.
    members::StatistikAuswahl a{1, personal, jahr, monat, von, bis};
    const std::vector<members::StatistikZeile> zeilen = members::StatistikLesen(m_db->quelle(), a, liste);
    QCOMPARE(nummern(zeilen), erwartet);
    // Besides the IDs, each row's status must fit its list: 10 to 30 on the overview, exactly 150
    // or 200 on the other two.
    for (const members::StatistikZeile& z : zeilen) {
        if (liste == StatistikListe::Gesamt)
            QVERIFY(z.status >= 10 && z.status <= 30);
        else
            QCOMPARE(z.status, liste == StatistikListe::Storniert ? 150 : 200);
    }
}

void TestStatistik::zeilentexte()
{
    members::StatistikAuswahl a;
    a.firmenID = 1;
    // The rows come in the order 101, 102, 103, so at(0) is member 101.
    const auto gesamt = members::StatistikLesen(m_db->quelle(), a, StatistikListe::Gesamt);
    // Member 101: no interval and no salutation show empty; the amount without grouping.
    QCOMPARE(members::StatistikTexte(gesamt.at(0)),
        (QStringList{
            "101", "10.01.2024", "01.01.2024", "", "", "Adler", "Eva", "99991", "Testhausen", "1234,50 €", "Erfasst"}));
    // Column 9 is the amount with a decimal comma and the euro sign. Column 10 is the status text.
    QCOMPARE(members::StatistikTexte(gesamt.at(1)).value(9), QStringLiteral("12,50 €"));
    QCOMPARE(members::StatistikTexte(gesamt.at(1)).value(10), QStringLiteral("Anschreiben zugestellt"));
    // On the cancellation tab the third column is the exit date.
    const auto gekuendigt = members::StatistikLesen(m_db->quelle(), a, StatistikListe::Gekuendigt);
    const QStringList g = members::StatistikTexte(gekuendigt.at(0));
    QCOMPARE(g.value(2), QStringLiteral("30.06.2024"));
    QCOMPARE(g.value(10), QStringLiteral("Kündigung vorhanden"));
}

// The overview holds every status of an association in ID order. Association 2 has only member
// 108, and an unknown association gives an empty list.
void TestStatistik::uebersichtAllerStatus()
{
    QCOMPARE(nummern(members::MitgliederUebersichtLesen(m_db->quelle(), 1)),
        (QList<qint64>{101, 102, 103, 104, 105, 106, 107}));
    QCOMPARE(nummern(members::MitgliederUebersichtLesen(m_db->quelle(), 2)), QList<qint64>{108});
    QVERIFY(members::MitgliederUebersichtLesen(m_db->quelle(), 99).empty());
}

// Rows already removed by someone else are skipped; the others go.
void TestStatistik::loeschenUeberspringtFehlende()
{
    {
        // The inner scope ends this connection before MitgliederLoeschen runs.
        auto v = m_db->verbindung();
        v.Ausfuehren(QStringLiteral("DELETE FROM Mitgliederstamm WHERE MitgliederID = 105"));
    }
    // The result is the number of rows deleted: 104 and 107 give 2. The already missing 105 adds
    // nothing and raises no error.
    QCOMPARE(members::MitgliederLoeschen(m_db->quelle(), {104, 105, 107}), 2);
    auto v = m_db->verbindung();
    const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT MitgliederID FROM Mitgliederstamm ORDER BY 1"));
    QList<qint64> rest;
    for (const auto& z : e.zeilen)
        rest << z[0].alsGanzzahl();
    // The members not named in the call are all still there.
    QCOMPARE(rest, (QList<qint64>{101, 102, 103, 106, 108}));
    // An empty list deletes nothing and returns 0.
    QCOMPARE(members::MitgliederLoeschen(m_db->quelle(), {}), 0);
}

QTEST_GUILESS_MAIN(TestStatistik)
#include "tst_Statistik.moc"
