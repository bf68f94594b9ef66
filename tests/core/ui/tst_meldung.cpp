/*
 * Tests the core::Meldung dialogs while a test::MeldungsProtokoll is alive. The protocol records
 * each message with its text, title, icon, buttons and default button instead of showing it, and
 * answers from a queue filled by antwortenMit. When no answer is queued, the default button is
 * taken as the answer. Protocols nest: the youngest living one records, and when it is destroyed
 * the previous one receives messages again.
 */
#include "ui/MeldungsProtokoll.h"

#include "core/ui/Meldung.h"

#include <QtTest>

using namespace korvella;

class TestMeldung : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void protokolliertUndAntwortetNachSkript();
    void ohneSkriptGiltDieVorgabe();
    void protokollGibtVorigenAntwortgeberZurueck();
};

void TestMeldung::protokolliertUndAntwortetNachSkript()
{
    test::MeldungsProtokoll protokoll;
    // Queued answers are used in order: the first question gets No and the second gets Yes.
    protokoll.antwortenMit(QMessageBox::No);
    protokoll.antwortenMit(QMessageBox::Yes);

    // The third argument true makes No the default button (see erste.vorgabe); without it, the
    // default is Yes.
    QVERIFY(!core::Meldung::frage(nullptr, QStringLiteral("Datensatz wirklich aus dem System entfernen?"), true));
    QVERIFY(core::Meldung::frage(nullptr, QStringLiteral("Weiter?")));
    core::Meldung::fehler(nullptr, QStringLiteral("Fehler ist aufgetreten: \r\nx"), QStringLiteral("FEHLER"));

    QCOMPARE(protokoll.anzahl(), 3);
    // Both queued answers have been used up.
    QCOMPARE(protokoll.offeneAntworten(), 0);
    const auto& erste = protokoll.meldungen().at(0);
    QCOMPARE(erste.text, QStringLiteral("Datensatz wirklich aus dem System entfernen?"));
    // The title used when none is passed, including its trailing space.
    QCOMPARE(erste.titel, QStringLiteral("Korvella 2015 "));
    QCOMPARE(erste.symbol, QMessageBox::Question);
    QCOMPARE(erste.knoepfe, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(erste.vorgabe, QMessageBox::No);
    QCOMPARE(protokoll.meldungen().at(1).vorgabe, QMessageBox::Yes);
    const auto& dritte = protokoll.meldungen().at(2);
    QCOMPARE(dritte.titel, QStringLiteral("FEHLER"));
    QCOMPARE(dritte.symbol, QMessageBox::Critical);
    QCOMPARE(dritte.knoepfe, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(protokoll.letzterText(), QStringLiteral("Fehler ist aufgetreten: \r\nx"));
}

void TestMeldung::ohneSkriptGiltDieVorgabe()
{
    test::MeldungsProtokoll protokoll;
    // A deletion question left unanswered must not delete.
    QVERIFY(!core::Meldung::frage(nullptr, QStringLiteral("Löschen?"), true));
    // With Ok | Cancel and nothing queued, the expected answer is Ok.
    QCOMPARE(core::Meldung::zeigen(
                 nullptr, QStringLiteral("Hinweis"), QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel),
        QMessageBox::Ok);
    QCOMPARE(protokoll.meldungen().at(1).symbol, QMessageBox::Warning);
}

void TestMeldung::protokollGibtVorigenAntwortgeberZurueck()
{
    test::MeldungsProtokoll aussen;
    {
        test::MeldungsProtokoll innen;
        core::Meldung::information(nullptr, QStringLiteral("innen"));
        QCOMPARE(innen.anzahl(), 1);
    }
    // Once innen is destroyed, messages reach aussen again, and the message sent earlier to innen
    // never appears in aussen.
    core::Meldung::information(nullptr, QStringLiteral("außen"));
    QCOMPARE(aussen.texte(), QStringList{QStringLiteral("außen")});
}

QTEST_MAIN(TestMeldung)
#include "tst_meldung.moc"
