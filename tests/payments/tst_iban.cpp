#include "payments/Iban.h"

#include <QTest>

using korvella::payments::IBANBerechnen;
using korvella::payments::ModuloRest;

class TestIban : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        QTest::newRow("Land leer gibt DE") << ""
                                           << "37040044"
                                           << "532013000" << 10 << "DE89370400440532013000";
        QTest::newRow("Rest 0 gibt 98") << "DE"
                                        << "37040044"
                                        << "42" << 10 << "DE98370400440000000042";
        QTest::newRow("Rest 96 gibt 02") << "DE"
                                         << "37040044"
                                         << "24" << 10 << "DE02370400440000000024";
        QTest::newRow("Buchstaben im BBAN") << "NL"
                                            << "AB"
                                            << "12" << 10 << "NL66000000AB0000000012";
        QTest::newRow("genau 28 Ziffern") << "DE"
                                          << "37040044"
                                          << "1" << 14 << "DE063704004400000000000001";
        QTest::newRow("Konto mit 11 Stellen") << "DE"
                                              << "10000000"
                                              << "12345678901" << 10 << "";
        QTest::newRow("BLZ mit 9 Stellen") << "DE"
                                           << "370400440"
                                           << "1" << 10 << "";
        QTest::newRow("Leerzeichen") << "DE"
                                     << "3704 044"
                                     << "1" << 10 << "";
        QTest::newRow("Bindestrich") << "DE"
                                     << "37040044"
                                     << "532-013" << 10 << "";
        QTest::newRow("Kleinbuchstaben") << "de"
                                         << "37040044"
                                         << "532013000" << 10 << "";
        QTest::newRow("mehr als 28 Ziffern") << "DE"
                                             << "37040044"
                                             << "1" << 20 << "";
    }

    void iban()
    {
        QFETCH(QString, land);
        QFETCH(QString, blz);
        QFETCH(QString, konto);
        QFETCH(int, laengeKonto);
        QFETCH(QString, iban);
        QCOMPARE(IBANBerechnen(land, blz, konto, 8, laengeKonto), iban);
    }

    void moduloRest_data()
    {
        QTest::addColumn<QString>("zahl");
        QTest::addColumn<int>("teiler");
        QTest::addColumn<int>("rest");

        QTest::newRow("0") << "0" << 97 << 0;
        QTest::newRow("96") << "96" << 97 << 96;
        QTest::newRow("97") << "97" << 97 << 0;
        QTest::newRow("29 Stellen") << "12345678901234567890123456789" << 97 << 44;
        QTest::newRow("Prüfzeichenkette") << "3704004412345678901234131400" << 97 << 16;
        QTest::newRow("negativ") << "-1" << 97 << 96;
        QTest::newRow("Teiler 0") << "5" << 0 << -1;
        QTest::newRow("keine Zahl") << "12a" << 97 << -1;
        QTest::newRow("leer") << "" << 97 << -1;
    }

    void moduloRest()
    {
        QFETCH(QString, zahl);
        QFETCH(int, teiler);
        QFETCH(int, rest);
        QCOMPARE(ModuloRest(zahl, teiler), rest);
    }
};

QTEST_APPLESS_MAIN(TestIban)
#include "tst_iban.moc"
