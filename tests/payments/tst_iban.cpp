/*
 * Tests the IBAN service: building an IBAN from country, bank code and account, the remainder of a
 * decimal digit string that the check digits rest on, and validation with its German hints. Fixed
 * tables cover the edge cases. Seeded random German accounts play construction against validation,
 * and one changed BBAN digit must always fail. The admin command and, where installed, ibanchk run
 * as separate processes whose answers are compared, and their slots skip when the program is
 * absent. ibanMitLaenge builds IBANs with ModuloRest alone, so registry lengths are tested apart
 * from IBANBerechnen.
 */
#include "payments/Iban.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

using korvella::payments::IbanBefund;
using korvella::payments::IBANBerechnen;
using korvella::payments::IbanLaenge;
using korvella::payments::IbanPruefen;
using korvella::payments::ModuloRest;

namespace {

// 41 countries whose registry lengths are checked against ibanchk.
const QStringList SepaLaender = {QStringLiteral("AD"), QStringLiteral("AL"), QStringLiteral("AT"), QStringLiteral("BE"),
    QStringLiteral("BG"), QStringLiteral("CH"), QStringLiteral("CY"), QStringLiteral("CZ"), QStringLiteral("DE"),
    QStringLiteral("DK"), QStringLiteral("EE"), QStringLiteral("ES"), QStringLiteral("FI"), QStringLiteral("FR"),
    QStringLiteral("GB"), QStringLiteral("GI"), QStringLiteral("GR"), QStringLiteral("HR"), QStringLiteral("HU"),
    QStringLiteral("IE"), QStringLiteral("IS"), QStringLiteral("IT"), QStringLiteral("LI"), QStringLiteral("LT"),
    QStringLiteral("LU"), QStringLiteral("LV"), QStringLiteral("MC"), QStringLiteral("MD"), QStringLiteral("ME"),
    QStringLiteral("MK"), QStringLiteral("MT"), QStringLiteral("NL"), QStringLiteral("NO"), QStringLiteral("PL"),
    QStringLiteral("PT"), QStringLiteral("RO"), QStringLiteral("SE"), QStringLiteral("SI"), QStringLiteral("SK"),
    QStringLiteral("SM"), QStringLiteral("VA")};

// Random decimal digits, as many as anzahl asks for; leading zeros are allowed.
QString zufallsZiffern(QRandomGenerator& z, int anzahl)
{
    QString s;
    for (int i = 0; i < anzahl; ++i)
        s += QChar(u'0' + z.bounded(10));
    return s;
}

// An all-digit IBAN of the given length, built with ModuloRest only (no length limit), so that
// the registry lengths can be held against another implementation.
QString ibanMitLaenge(const QString& land, int laenge, QRandomGenerator& z)
{
    // Country and check digits take four characters, so the BBAN gets the rest.
    const QString bban = zufallsZiffern(z, laenge - 4);
    QString pruef = bban;
    // Country and "00" go behind the BBAN, with each letter as two digits (code point minus 55, so
    // A = 10). DE00 therefore appends 131400.
    for (const QChar c : land + QStringLiteral("00"))
        pruef += c.isDigit() ? QString(c) : QString::number(c.unicode() - 55);
    const int rest = ModuloRest(pruef, 97);
    // Check digits are 98 minus the remainder, zero-padded: a remainder of 96 gives 02, and a
    // remainder of 0 gives 98.
    return land + QStringLiteral("%1").arg(98 - rest, 2, 10, QChar(u'0')) + bban;
}

// One digit of the BBAN replaced by another: MOD 97-10 catches every such error.
QString verfaelscht(const QString& iban, QRandomGenerator& z)
{
    QString falsch = iban;
    // Only positions from 4 on are changed, so country and check digits stay intact.
    const int stelle = 4 + z.bounded(static_cast<int>(iban.size()) - 4);
    const QChar alt = falsch[stelle];
    QChar neu = alt;
    // Draws again until the new digit really differs from the old one.
    while (neu == alt)
        neu = QChar(u'0' + z.bounded(10));
    falsch[stelle] = neu;
    return falsch;
}

} // namespace

class TestIban : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows for IBANBerechnen with a bank-code length of 8. The account is zero-padded to
    // laengeKonto, and every refused input must give an empty string.
    void iban_data()
    {
        QTest::addColumn<QString>("land");
        QTest::addColumn<QString>("blz");
        QTest::addColumn<QString>("konto");
        QTest::addColumn<int>("laengeKonto");
        QTest::addColumn<QString>("iban");

        QTest::newRow("Beispiel") << "DE"
                                  << "37040044"
                                  << "532013000" << 10 << "DE89370400440532013000";
        QTest::newRow("Konto 1") << "DE"
                                 << "10000000"
                                 << "1" << 10 << "DE50100000000000000001";
        QTest::newRow("Konto mit 10 Stellen") << "DE"
                                              << "10000000"
                                              << "1234567890" << 10 << "DE23100000001234567890";
        // An empty country is taken as DE.
        QTest::newRow("Land leer gibt DE") << ""
                                           << "37040044"
                                           << "532013000" << 10 << "DE89370400440532013000";
        QTest::newRow("Rest 0 gibt 98") << "DE"
                                        << "37040044"
                                        << "42" << 10 << "DE98370400440000000042";
        QTest::newRow("Rest 96 gibt 02") << "DE"
                                         << "37040044"
                                         << "24" << 10 << "DE02370400440000000024";
        // The two-letter bank code is left-padded with zeros to 8 characters, and its letters are
        // kept.
        QTest::newRow("Buchstaben im BBAN") << "NL"
                                            << "AB"
                                            << "12" << 10 << "NL66000000AB0000000012";
        // 22 BBAN characters with DE00 make 26. D and E become two digits each, so the check
        // string is 28 digits long and still accepted.
        QTest::newRow("genau 28 Ziffern") << "DE"
                                          << "37040044"
                                          << "1" << 14 << "DE063704004400000000000001";
        // From here on every row is refused. No input is trimmed or upper-cased.
        QTest::newRow("Konto mit 11 Stellen") << "DE"
                                              << "10000000"
                                              << "12345678901" << 10 << "";
        QTest::newRow("BLZ mit 9 Stellen") << "DE"
                                           << "370400440"
                                           << "1" << 10 << "";
        QTest::newRow("Leerzeichen") << "DE"
                                     << "3704 044"
                                     << "1" << 10 << "";
        QTest::newRow("Leerzeichen am Ende") << "DE"
                                             << "37040044"
                                             << "532013 " << 10 << "";
        QTest::newRow("Bindestrich") << "DE"
                                     << "37040044"
                                     << "532-013" << 10 << "";
        QTest::newRow("Kleinbuchstaben im Land") << "de"
                                                 << "37040044"
                                                 << "532013000" << 10 << "";
        QTest::newRow("Kleinbuchstabe im Konto") << "DE"
                                                 << "37040044"
                                                 << "53201300a" << 10 << "";
        QTest::newRow("Umlaut") << "DE"
                                << "37040044"
                                << "5320130Ä" << 10 << "";
        // 8 + 20 BBAN digits plus DE00 as six digits give 34, past the 28 of the row above.
        QTest::newRow("mehr als 28 Ziffern") << "DE"
                                             << "37040044"
                                             << "1" << 20 << "";
        // 26 characters, but each letter becomes two digits: 30 digits.
        QTest::newRow("Buchstaben über 28 Ziffern") << "DE"
                                                    << "ABCD"
                                                    << "12" << 14 << "";
        QTest::newRow("negative Länge") << "DE"
                                        << "37040044"
                                        << "" << -1 << "";
    }

    void iban()
    {
        QFETCH(QString, land);
        QFETCH(QString, blz);
        QFETCH(QString, konto);
        QFETCH(int, laengeKonto);
        QFETCH(QString, iban);
        // The bank-code length of 8 is the same for every row.
        QCOMPARE(IBANBerechnen(land, blz, konto, 8, laengeKonto), iban);
    }

    // ModuloRest works on a decimal string. It returns -1 for a zero divisor or for anything that
    // is not a number.
    void moduloRest_data()
    {
        QTest::addColumn<QString>("zahl");
        QTest::addColumn<int>("teiler");
        QTest::addColumn<int>("rest");

        QTest::newRow("0") << "0" << 97 << 0;
        QTest::newRow("96") << "96" << 97 << 96;
        QTest::newRow("97") << "97" << 97 << 0;
        // 29 digits exceed the range of a 64-bit integer.
        QTest::newRow("29 Stellen") << "12345678901234567890123456789" << 97 << 44;
        // A check string as IBAN computation builds it: the BBAN followed by 131400 for DE00.
        QTest::newRow("Prüfzeichenkette") << "3704004412345678901234131400" << 97 << 16;
        // The largest int divisor.
        QTest::newRow("größter Teiler") << "99999999999999999999" << 2147483647 << 983481455;
        // A negative number gives a remainder in the range 0 to divisor-1, so -1 mod 97 is 96.
        QTest::newRow("negativ") << "-1" << 97 << 96;
        QTest::newRow("Teiler 0") << "5" << 0 << -1;
        QTest::newRow("keine Zahl") << "12a" << 97 << -1;
        QTest::newRow("nur Minus") << "-" << 97 << -1;
        QTest::newRow("leer") << "" << 97 << -1;
    }

    void moduloRest()
    {
        QFETCH(QString, zahl);
        QFETCH(int, teiler);
        QFETCH(int, rest);
        QCOMPARE(ModuloRest(zahl, teiler), rest);
    }

    // Unlike GlaeubigerIdPruefen, spaces and lower case are refused. A string too short for the
    // structure counts as bad characters, not as a wrong length.
    void pruefen_data()
    {
        QTest::addColumn<QString>("iban");
        QTest::addColumn<IbanBefund>("befund");

        QTest::newRow("DE gültig") << "DE89370400440532013000" << IbanBefund::Gueltig;
        // 15 characters, the shortest length in this table.
        QTest::newRow("NO kürzeste") << "NO9386011117947" << IbanBefund::Gueltig;
        QTest::newRow("MT mit Buchstaben") << "MT84MALT011000012345MTLCAST001S" << IbanBefund::Gueltig;
        QTest::newRow("FR Buchstabe im BBAN") << "FR1420041010050500013M02606" << IbanBefund::Gueltig;
        QTest::newRow("leer") << "" << IbanBefund::Leer;
        QTest::newRow("Leerzeichen") << "DE89 3704 0044 0532 0130 00" << IbanBefund::UngueltigeZeichen;
        QTest::newRow("klein") << "de89370400440532013000" << IbanBefund::UngueltigeZeichen;
        QTest::newRow("ohne Land") << "8937040044053201300000" << IbanBefund::UngueltigeZeichen;
        QTest::newRow("Buchstabe als Prüfziffer") << "DEX9370400440532013000" << IbanBefund::UngueltigeZeichen;
        QTest::newRow("zu kurz") << "DE8" << IbanBefund::UngueltigeZeichen;
        QTest::newRow("unbekanntes Land") << "XX89370400440532013000" << IbanBefund::UnbekanntesLand;
        QTest::newRow("eine Stelle zu wenig") << "DE8937040044053201300" << IbanBefund::FalscheLaenge;
        QTest::newRow("eine Stelle zu viel") << "DE893704004405320130000" << IbanBefund::FalscheLaenge;
        QTest::newRow("Prüfziffer falsch") << "DE88370400440532013000" << IbanBefund::FalschePruefziffern;
        QTest::newRow("Zahlendreher") << "DE89370400440532031000" << IbanBefund::FalschePruefziffern;
        // 98 minus a remainder between 0 and 96 gives 02 to 98, so 00 can never be correct.
        QTest::newRow("Prüfziffern 00") << "DE00370400440532013000" << IbanBefund::FalschePruefziffern;
    }

    void pruefen()
    {
        QFETCH(QString, iban);
        QFETCH(IbanBefund, befund);
        QCOMPARE(IbanPruefen(iban), befund);
        // The hint is empty exactly for a valid IBAN. An empty input therefore gets one, unlike an
        // empty creditor ID.
        QCOMPARE(korvella::payments::IbanHinweis(IbanPruefen(iban)).isEmpty(), befund == IbanBefund::Gueltig);
    }

    // The computation against the independent check on random German accounts; a changed digit
    // must then be caught by the check.
    void zufallsKontenGegenPruefung()
    {
        // Fixed seed, so the 10000 accounts are the same on every run.
        QRandomGenerator z(20261213);
        for (int i = 0; i < 10000; ++i) {
            // 8-digit bank codes without a leading zero, and accounts of 1 to 10 digits.
            const QString blz = QString::number(z.bounded(10000000, 100000000));
            const QString konto = zufallsZiffern(z, 1 + z.bounded(10));
            const QString iban = IBANBerechnen(QStringLiteral("DE"), blz, konto, 8, 10);
            QCOMPARE(iban.size(), 22);
            // The BBAN is the bank code followed by the account padded to 10 digits.
            QCOMPARE(iban.mid(4), blz + konto.rightJustified(10, u'0'));
            QVERIFY2(IbanPruefen(iban) == IbanBefund::Gueltig, qPrintable(iban));
            const QString falsch = verfaelscht(iban, z);
            // One changed BBAN digit must always be reported as wrong check digits.
            QVERIFY2(IbanPruefen(falsch) == IbanBefund::FalschePruefziffern, qPrintable(falsch));
        }
    }

    // korvella-admin iban goes through the same service: the IBAN, or an empty line and exit code 1.
    void kommandozeile_data()
    {
        // Arguments after the iban subcommand, and the exact standard output including its
        // newline.
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<QString>("ausgabe");
        QTest::addColumn<int>("rueckgabe");

        QTest::newRow("Beispiel") << QStringList{"DE", "37040044", "532013000"} << "DE89370400440532013000\n" << 0;
        QTest::newRow("Land leer") << QStringList{"", "10000000", "1"} << "DE50100000000000000001\n" << 0;
        QTest::newRow("Konto zu lang") << QStringList{"DE", "10000000", "12345678901"} << "\n" << 1;
        QTest::newRow("Leerzeichen") << QStringList{"DE", "1000 000", "1"} << "\n" << 1;
    }

    void kommandozeile()
    {
        QFETCH(QStringList, argumente);
        QFETCH(QString, ausgabe);
        QFETCH(int, rueckgabe);
        const QString programm = qEnvironmentVariable("KORVELLA_ADMIN");
        if (programm.isEmpty())
            QSKIP("KORVELLA_ADMIN ist nicht gesetzt (Aufruf außerhalb von CTest).");
        QProcess p;
        p.start(programm, QStringList{QStringLiteral("iban")} + argumente);
        // The process gets 30 seconds.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), ausgabe);
        QCOMPARE(p.exitCode(), rueckgabe);
    }

    // The installed bank-code tool as a second opinion: computed IBANs, falsified ones, and one
    // IBAN per registry length of every SEPA country the tool knows (its registry is older).
    void gegenIbanchk()
    {
        // Skips when ibanchk is not on the PATH.
        const QString programm = QStandardPaths::findExecutable(QStringLiteral("ibanchk"));
        if (programm.isEmpty())
            QSKIP("ibanchk (Paket ktoblzcheck) ist nicht installiert.");

        QRandomGenerator z(4711);
        QStringList probe;
        // 40 computed IBANs and 40 falsified copies.
        for (int i = 0; i < 40; ++i) {
            const QString iban = IBANBerechnen(QStringLiteral("DE"), QString::number(z.bounded(10000000, 100000000)),
                zufallsZiffern(z, 1 + z.bounded(10)), 8, 10);
            probe << iban << verfaelscht(iban, z);
        }
        // Every registry length must lie between 15 and 34 before it is used.
        for (const QString& land : SepaLaender) {
            const int laenge = IbanLaenge(land);
            QVERIFY2(laenge >= 15 && laenge <= 34, qPrintable(land));
            // Per country, one IBAN of the registry length, which IbanPruefen should accept, and
            // one a digit longer, which it should refuse. With the 80 above that makes 162 probes.
            probe << ibanMitLaenge(land, laenge, z) << ibanMitLaenge(land, laenge + 1, z);
        }

        int verglichen = 0;
        for (const QString& iban : std::as_const(probe)) {
            QProcess p;
            p.start(programm, {iban});
            QVERIFY(p.waitForFinished(10000));
            const QString ausgabe = QString::fromUtf8(p.readAllStandardOutput());
            // Probes for countries ibanchk does not know are left out of the comparison.
            if (ausgabe.contains(QLatin1String("unknown IBAN country")))
                continue;
            ++verglichen;
            const bool gueltig = IbanPruefen(iban) == IbanBefund::Gueltig;
            // Exit code 0 from ibanchk counts as valid, and the two verdicts must agree.
            QVERIFY2(gueltig == (p.exitCode() == 0), qPrintable(iban + QStringLiteral(": ") + ausgabe.trimmed()));
        }
        // At least 140 of the 162 probes must be compared, so ibanchk may skip at most 22.
        QVERIFY2(verglichen >= 140, qPrintable(QString::number(verglichen)));
    }
};

// Runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestIban)
#include "tst_iban.moc"
