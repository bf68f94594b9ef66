// Bounded random inputs for the IBAN functions (fixed seed, a few thousand cases, well under a
// second): nothing crashes on any text, and computed IBANs always pass the independent check.

#include "payments/Iban.h"

#include <QTest>

#include <random>

using namespace korvella;

namespace {

// Length is drawn evenly from 0 to maxLaenge, both ends included. About one character in eight is
// any UTF-16 unit from 0 to 0xFFFF, which includes control characters and lone surrogate halves.
// The rest come from the common set, so most strings look like typed input.
QString zufallsText(std::mt19937& zufall, int maxLaenge)
{
    // Mostly what a form field holds, sometimes anything a paste can bring.
    static const QString haeufig = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcz -äÖß/");
    const int laenge = std::uniform_int_distribution<int>(0, maxLaenge)(zufall);
    QString s;
    for (int i = 0; i < laenge; ++i) {
        if (zufall() % 8 == 0)
            s += QChar(static_cast<char16_t>(zufall() % 0x10000));
        else
            s += haeufig[static_cast<qsizetype>(zufall() % haeufig.size())];
    }
    return s;
}

// Returns exactly laenge decimal digits. Leading zeros are allowed, so an account "007" is as
// likely as "700".
QString ziffern(std::mt19937& zufall, int laenge)
{
    QString s;
    for (int i = 0; i < laenge; ++i)
        s += QChar(u'0' + static_cast<char16_t>(zufall() % 10));
    return s;
}

} // namespace

class TestIbanFuzz : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void beliebigeTexte();
    void berechneteIbansSindGueltig();
    void moduloRestWieGanzzahl();
};

void TestIbanFuzz::beliebigeTexte()
{
    // A fixed seed makes every run draw the same inputs, so a failing case comes back on the next
    // run.
    std::mt19937 zufall(20261213);
    for (int i = 0; i < 3000; ++i) {
        const QString iban = zufallsText(zufall, 40);
        const payments::IbanBefund b = payments::IbanPruefen(iban);
        // A valid verdict must match the length that IbanLaenge gives for the first two
        // characters; a mismatch means IbanPruefen accepted an IBAN of the wrong length.
        if (b == payments::IbanBefund::Gueltig)
            QCOMPARE(iban.size(), payments::IbanLaenge(QStringView(iban).left(2)));
        // Checked in both directions: Leer for every empty input and for no other input.
        QCOMPARE(b == payments::IbanBefund::Leer, iban.isEmpty());
        // The lengths range from -2 to 11 and from -2 to 13, so zero and negative lengths reach
        // IBANBerechnen as well. Whatever it returns, even an empty string, may hold only the
        // digits 0 to 9 and the letters A to Z.
        const QString berechnet = payments::IBANBerechnen(zufallsText(zufall, 3), zufallsText(zufall, 12),
            zufallsText(zufall, 14), static_cast<int>(zufall() % 14) - 2, static_cast<int>(zufall() % 16) - 2);
        for (const QChar c : berechnet)
            QVERIFY((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'));
        // Divisors run from -20 to 179, which includes zero and negative ones. For any text, the
        // result must be -1 or lie between 0 and 199.
        const int rest = payments::ModuloRest(zufallsText(zufall, 40), static_cast<int>(zufall() % 200) - 20);
        QVERIFY(rest >= -1 && rest < 200);
    }
}

void TestIbanFuzz::berechneteIbansSindGueltig()
{
    std::mt19937 zufall(7);
    for (int i = 0; i < 3000; ++i) {
        // The bank code has 1 to 8 digits and the account 1 to 10, so most inputs are shorter than
        // the lengths 8 and 10 passed in.
        const QString blz = ziffern(zufall, 1 + static_cast<int>(zufall() % 8));
        const QString konto = ziffern(zufall, 1 + static_cast<int>(zufall() % 10));
        const QString iban = payments::IBANBerechnen(QStringLiteral("DE"), blz, konto, 8, 10);
        // 2 country letters, 2 check digits, 8 bank-code digits and 10 account digits make 22,
        // whatever the lengths of the inputs.
        QCOMPARE(iban.size(), qsizetype(22));
        QVERIFY2(payments::IbanPruefen(iban) == payments::IbanBefund::Gueltig, qPrintable(iban));
        // The check digits catch every single changed digit.
        QString falsch = iban;
        // Only positions 4 to 21 are changed, which are the bank code and account digits after
        // "DE" and the check digits.
        const qsizetype stelle = 4 + static_cast<qsizetype>(zufall() % 18);
        // Adding 1 to 9 modulo 10 always yields a different digit: '3' with a draw of 8 becomes (3
        // + 1 + 8) % 10 = 2.
        falsch[stelle] = QChar(u'0' + static_cast<char16_t>((falsch[stelle].unicode() - u'0' + 1 + zufall() % 9) % 10));
        QVERIFY2(payments::IbanPruefen(falsch) == payments::IbanBefund::FalschePruefziffern, qPrintable(falsch));
    }
}

void TestIbanFuzz::moduloRestWieGanzzahl()
{
    // The 64-bit generator shifted right by 0 to 63 bits yields numbers from one digit up to
    // twenty digits.
    std::mt19937_64 zufall(97);
    for (int i = 0; i < 3000; ++i) {
        const unsigned long long wert = zufall() >> (zufall() % 64);
        // The divisor runs from 1 to 100000 and is never zero.
        const int teiler = 1 + static_cast<int>(zufall() % 100000);
        const bool negativ = zufall() % 4 == 0;
        const QString zahl = (negativ ? QStringLiteral("-") : QString()) + QString::number(wert);
        // For a negative text the expected value is the non-negative remainder of -wert. For
        // example, -7 with divisor 3 gives 7 % 3 = 1, then (3 - 1) % 3 = 2. A multiple of the
        // divisor gives (t - 0) % t = 0, not t.
        const long long erwartet = negativ
            ? static_cast<long long>((teiler - static_cast<long long>(wert % static_cast<unsigned>(teiler))) % teiler)
            : static_cast<long long>(wert % static_cast<unsigned>(teiler));
        QCOMPARE(payments::ModuloRest(zahl, teiler), static_cast<int>(erwartet));
    }
}

QTEST_GUILESS_MAIN(TestIbanFuzz)
#include "tst_ibanfuzz.moc"
