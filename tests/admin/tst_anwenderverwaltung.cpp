// Managing users and the unlock check of the program lock.

#include "TestDatenbank.h"

#include "admin/Anwenderverwaltung.h"
#include "core/Kennwort.h"

#include <QTest>

using namespace korvella;
using namespace korvella::admin;

namespace {

// Fixed date handed to every AnwenderSpeichern call in this file, so the results do not depend on
// the day the test runs.
const QDate Heute(2026, 12, 13);
// Logged-in users the calls act as: the flag is true for Administrator, whose changes pass, and
// false for Erika, whose changes to other users come back as KeineRechte in the rows below.
const AngemeldeterAnwender Admin{QStringLiteral("Administrator"), true};
const AngemeldeterAnwender Erika{QStringLiteral("Erika"), false};

// A row as lesen reads it back; the defaults (gefunden false, rechte -1) are what a missing row
// yields, matching the -1 used in speichern_data.
struct Gespeichert {
    bool gefunden = false;
    QString hash;
    qint64 rechte = -1;
};

// Looks a user up in Anwender by the name as given and returns the stored password hash (column 0)
// and AdminRechte (column 1) of the first match; with no match it returns a default Gespeichert.
Gespeichert lesen(data::Verbindung& v, const QString& name)
{
    const data::Ergebnis e
        = v.Abfragen(QStringLiteral("SELECT Passwort, AdminRechte FROM Anwender WHERE Anwender = :n"),
            {{QStringLiteral("n"), name}});
    if (e.zeilen.empty())
        return {};
    return {true, e.zeilen[0][0].alsText(), e.zeilen[0][1].alsGanzzahl()};
}

} // namespace

class TestAnwenderverwaltung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void speichern_data();
    void speichern();
    void loeschen_data();
    void loeschen();
    void entsperren_data();
    void entsperren();
};

// Each row acts as Admin or Erika, who already exists with password Alt and no rights. "leerer
// Name" shows that a blank-only name counts as empty; "eingeschränkt ändert eigenes Kennwort"
// shows Erika may change her own password even when she types her name as erika; "letzten
// Administrator zurückstufen" shows that dropping the rights of the only administrator is refused
// even when the name is written ADMINISTRATOR.
void TestAnwenderverwaltung::speichern_data()
{
    QTest::addColumn<bool>("alsAdmin");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kennwort");
    QTest::addColumn<bool>("rechte");
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<qint64>("gespeicherteRechte"); // -1: no row
    using E = AnwenderErgebnis;
    QTest::newRow("neuer Anwender") << true << "Hans"
                                    << "Tulpe" << false << int(E::Gespeichert) << qint64(0);
    QTest::newRow("neuer Administrator") << true << "Grete"
                                         << "Rose" << true << int(E::Gespeichert) << qint64(1);
    QTest::newRow("leeres Kennwort") << true << "Hans"
                                     << "" << false << int(E::EingabeUngueltig) << qint64(-1);
    QTest::newRow("leerer Name") << true << " "
                                 << "x" << false << int(E::EingabeUngueltig) << qint64(-1);
    QTest::newRow("eingeschränkt legt an") << false << "Hans"
                                           << "Tulpe" << false << int(E::KeineRechte) << qint64(-1);
    QTest::newRow("eingeschränkt macht sich zum Admin") << false << "Erika"
                                                        << "neu" << true << int(E::KeineRechte) << qint64(0);
    QTest::newRow("eingeschränkt ändert eigenes Kennwort") << false << "erika"
                                                           << "neu" << false << int(E::Gespeichert) << qint64(0);
    QTest::newRow("letzten Administrator zurückstufen") << true << "ADMINISTRATOR"
                                                        << "neu" << false << int(E::LetzterAdministrator) << qint64(-1);
}

void TestAnwenderverwaltung::speichern()
{
    QFETCH(bool, alsAdmin);
    QFETCH(QString, name);
    QFETCH(QString, kennwort);
    QFETCH(bool, rechte);
    QFETCH(int, ergebnis);
    QFETCH(qint64, gespeicherteRechte);
    test::TestDatenbank db;
    data::Verbindung v = db.verbindung();
    // Every row starts from the same state, Erika stored by Admin with password Alt and no rights,
    // so refused rows can check that she stays that way.
    QCOMPARE(AnwenderSpeichern(v, Admin, QStringLiteral("Erika"), QStringLiteral("Alt"), false, Heute),
        AnwenderErgebnis::Gespeichert);

    // Results are compared as int so the enum value stored in the data table and the returned
    // AnwenderErgebnis can be matched directly.
    QCOMPARE(int(AnwenderSpeichern(v, alsAdmin ? Admin : Erika, name, kennwort, rechte, Heute)), ergebnis);
    // Any spelling of erika maps to the stored spelling Erika, because lesen looks the row up by
    // the name as given; the row "erika" is therefore checked against the Erika row.
    const QString gespeicherterName = name.compare(u"erika", Qt::CaseInsensitive) == 0 ? QStringLiteral("Erika") : name;
    const Gespeichert g = lesen(v, gespeicherterName);
    // On success the row must exist with the expected rights, and Passwort must hold a hash that
    // KennwortPruefen accepts for the typed password, not the plain password itself.
    if (ergebnis == int(AnwenderErgebnis::Gespeichert)) {
        QVERIFY(g.gefunden);
        QCOMPARE(g.rechte, gespeicherteRechte);
        QVERIFY(g.hash != kennwort);
        QVERIFY(core::KennwortPruefen(g.hash, kennwort));
    } else if (gespeicherteRechte < 0 && name != u"ADMINISTRATOR") {
        // A refused row with -1 must not have created anything; ADMINISTRATOR is left out because
        // an Administrator row exists and a lookup by a name differing only in case is not checked
        // here.
        QVERIFY(!g.gefunden);
    }
    // A refused change leaves the administrator as he was.
    QCOMPARE(lesen(v, QStringLiteral("Administrator")).rechte, 1);
    // Erika's password changes only when this row saved Erika herself; in "eingeschränkt macht
    // sich zum Admin" the refused call leaves it at Alt.
    QVERIFY(core::KennwortPruefen(lesen(v, QStringLiteral("Erika")).hash,
        ergebnis == int(AnwenderErgebnis::Gespeichert) && gespeicherterName == u"Erika" ? kennwort
                                                                                        : QStringLiteral("Alt")));
}

// Deleting a name that does not exist still gives Geloescht, and the administrator is protected in
// either spelling.
void TestAnwenderverwaltung::loeschen_data()
{
    QTest::addColumn<bool>("alsAdmin");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ergebnis");
    using E = AnwenderErgebnis;
    QTest::newRow("anderer Anwender") << true << "erika" << int(E::Geloescht);
    QTest::newRow("unbekannter Name") << true << "Niemand" << int(E::Geloescht);
    QTest::newRow("Administrator") << true << "Administrator" << int(E::AdministratorGeschuetzt);
    QTest::newRow("administrator klein") << true << "administrator" << int(E::AdministratorGeschuetzt);
    QTest::newRow("eingeschränkt") << false << "Karl" << int(E::KeineRechte);
}

void TestAnwenderverwaltung::loeschen()
{
    QFETCH(bool, alsAdmin);
    QFETCH(QString, name);
    QFETCH(int, ergebnis);
    test::TestDatenbank db;
    data::Verbindung v = db.verbindung();
    // Erika without rights and Karl with rights exist in every row; only the row deleting erika
    // may remove one of them.
    AnwenderSpeichern(v, Admin, QStringLiteral("Erika"), QStringLiteral("a"), false, Heute);
    AnwenderSpeichern(v, Admin, QStringLiteral("Karl"), QStringLiteral("b"), true, Heute);
    QCOMPARE(int(AnwenderLoeschen(v, alsAdmin ? Admin : Erika, name)), ergebnis);
    const bool weg = ergebnis == int(AnwenderErgebnis::Geloescht);
    // Erika disappears only in the row that deleted erika, so deletion matches her name regardless
    // of case; every other row keeps her.
    QCOMPARE(lesen(v, QStringLiteral("Erika")).gefunden, !(weg && name == u"erika"));
    QVERIFY(lesen(v, QStringLiteral("Administrator")).gefunden);
    QVERIFY(lesen(v, QStringLiteral("Karl")).gefunden);

    // The own user cannot be deleted; the last administrator neither, under any name.
    const AngemeldeterAnwender karl{QStringLiteral("Karl"), true};
    // Karl naming himself in capitals is still refused as his own user.
    QCOMPARE(AnwenderLoeschen(v, karl, QStringLiteral("KARL")), AnwenderErgebnis::EigenerAnwender);
    // AnwenderLoeschbar needs no connection and decides from the names alone: false for his own
    // name and for Administrator in any case, true for another user.
    QVERIFY(!AnwenderLoeschbar(karl, QStringLiteral("karl")));
    QVERIFY(!AnwenderLoeschbar(karl, QStringLiteral("ADMINISTRATOR")));
    QVERIFY(AnwenderLoeschbar(karl, QStringLiteral("Erika")));
}

// Erika's login password is GeHeim. The password comparison is case-sensitive, since geheim fails;
// the administrator unlocks with his own password but not with Erika's; Paul, a user without
// rights, does not unlock even with his correct password; empty input fails.
void TestAnwenderverwaltung::entsperren_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kennwort");
    QTest::addColumn<bool>("entsperrt");
    QTest::newRow("Anmeldekennwort") << "Erika"
                                     << "GeHeim" << true;
    QTest::newRow("andere Schreibweise") << "Erika"
                                         << "geheim" << false;
    QTest::newRow("Name anders geschrieben") << "erika"
                                             << "geheim" << false;
    QTest::newRow("Administrator") << "Administrator"
                                   << "Chef1" << true;
    QTest::newRow("Administrator falsch") << "Administrator"
                                          << "GeHeim" << false;
    QTest::newRow("eingeschränkter Anwender") << "Paul"
                                              << "Paul1" << false;
    QTest::newRow("leer") << ""
                          << "" << false;
}

void TestAnwenderverwaltung::entsperren()
{
    QFETCH(QString, name);
    QFETCH(QString, kennwort);
    QFETCH(bool, entsperrt);
    test::TestDatenbank db;
    data::Verbindung v = db.verbindung();
    // Administrator gets the known password Chef1 with rights and Paul gets none, so each row's
    // outcome follows from its data.
    AnwenderSpeichern(v, Admin, QStringLiteral("Administrator"), QStringLiteral("Chef1"), true, Heute);
    AnwenderSpeichern(v, Admin, QStringLiteral("Erika"), QStringLiteral("GeHeim"), false, Heute);
    AnwenderSpeichern(v, Admin, QStringLiteral("Paul"), QStringLiteral("Paul1"), false, Heute);
    // Counts Logbuch rows; called before and after the check.
    const auto logZeilen
        = [&] { return v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM Logbuch")).zeilen[0][0].alsGanzzahl(); };
    const qint64 vorher = logZeilen();
    // Erika with GeHeim is passed as the logged-in user; name and kennwort are what was typed to
    // unlock.
    QCOMPARE(EntsperrenPruefen(v, QStringLiteral("Erika"), QStringLiteral("GeHeim"), name, kennwort), entsperrt);
    // Each refused unlock adds exactly one Logbuch row; a successful one adds none.
    QCOMPARE(logZeilen(), vorher + (entsperrt ? 0 : 1));
    // The typed password must not appear in any logged column. Empty input is skipped because
    // QString::contains with an empty string is always true.
    if (!entsperrt && !kennwort.isEmpty()) {
        const data::Ergebnis e
            = v.Abfragen(QStringLiteral("SELECT Description, Beschreibung, Funktionsname FROM Logbuch"));
        for (const auto& z : e.zeilen)
            for (const data::Wert& w : z)
                QVERIFY(!w.alsText().contains(kennwort));
    }
}

QTEST_GUILESS_MAIN(TestAnwenderverwaltung)
#include "tst_anwenderverwaltung.moc"
