// The headless parts of the web window: the map address, the web-address check and the stored
// addresses per user.

#include "scheduling/Kartenadresse.h"
#include "scheduling/Webverlauf.h"
#include "support/TestDatenbank.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace korvella;

// Qt Test slots for code that runs without a window.
class TestWebverlauf : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kartenText_data();
    void kartenText();
    void kartenAdresse_data();
    void kartenAdresse();
    void kartenHost();
    void webadresse_data();
    void webadresse();
    void verlaufRegeln();
};

// KartenText joins PLZ, Ort and street with single spaces. A blank street is dropped. A missing
// PLZ or a blank Ort gives empty text, even with a street.
void TestWebverlauf::kartenText_data()
{
    QTest::addColumn<QString>("plz");
    QTest::addColumn<QString>("ort");
    QTest::addColumn<QString>("strasse");
    QTest::addColumn<QString>("text");

    QTest::newRow("vollständig") << "12345"
                                 << "Musterstadt"
                                 << "Hauptstraße 1"
                                 << "12345 Musterstadt Hauptstraße 1";
    QTest::newRow("ohne Straße") << "12345"
                                 << "Musterstadt"
                                 << ""
                                 << "12345 Musterstadt";
    QTest::newRow("Straße nur Leerzeichen") << "12345"
                                            << "Musterstadt"
                                            << "  "
                                            << "12345 Musterstadt";
    QTest::newRow("ohne PLZ") << ""
                              << "Musterstadt"
                              << "Hauptstraße 1"
                              << "";
    QTest::newRow("ohne Ort") << "12345"
                              << " "
                              << "Hauptstraße 1"
                              << "";
}

void TestWebverlauf::kartenText()
{
    QFETCH(QString, plz);
    QFETCH(QString, ort);
    QFETCH(QString, strasse);
    QFETCH(QString, text);
    QCOMPARE(scheduling::KartenText(plz, ort, strasse), text);
}

// The address is the host plus /maps with the keys f=d, source=s_d and saddr. The text is
// percent-encoded, including & # + =, so it cannot add keys or a fragment. A host without a scheme
// gets https, and a host path ending in a slash is kept.
void TestWebverlauf::kartenAdresse_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("adresse");

    // Default host constant. The UTF-8 ß appears as %C3%9F.
    QTest::newRow("Standard") << core::StandardKartenHost << "12345 Musterstadt Hauptstraße 1"
                              << "https://www.google.com/maps?f=d&source=s_d&saddr=12345%20Musterstadt%20Hauptstra%C3%"
                                 "9Fe%201";
    QTest::newRow("Sonderzeichen")
        << "https://karten.example.org"
        << "12345 A&B Weg 1#2+3=4"
        << "https://karten.example.org/maps?f=d&source=s_d&saddr=12345%20A%26B%20Weg%201%232%"
           "2B3%3D4";
    QTest::newRow("versuchter Parameter") << "https://karten.example.org"
                                          << "Musterstadt&saddr=Woanders"
                                          << "https://karten.example.org/maps?f=d&source=s_d&saddr=Musterstadt%26saddr%"
                                             "3DWoanders";
    QTest::newRow("Host ohne Schema") << "karten.example.org"
                                      << "12345 Musterstadt"
                                      << "https://karten.example.org/maps?f=d&source=s_d&saddr=12345%20Musterstadt";
    QTest::newRow("Host mit Pfad") << "http://127.0.0.1:8080/dienst/"
                                   << "12345 Musterstadt"
                                   << "http://127.0.0.1:8080/dienst/maps?f=d&source=s_d&saddr=12345%20Musterstadt";
}

void TestWebverlauf::kartenAdresse()
{
    QFETCH(QString, host);
    QFETCH(QString, text);
    QFETCH(QString, adresse);
    const QUrl url = scheduling::KartenAdresse(host, text);
    // FullyEncoded compares the exact encoded form, character for character.
    QCOMPARE(url.toString(QUrl::FullyEncoded), adresse);
    // What the server reads back: exactly three keys and the text unchanged.
    const QUrlQuery abfrage(url);
    // Parsing the query back yields exactly three keys. The saddr value decodes to the original
    // text, even where it contained &saddr=.
    QCOMPARE(abfrage.queryItems().size(), 3);
    QCOMPARE(abfrage.queryItemValue(QStringLiteral("f")), QStringLiteral("d"));
    QCOMPARE(abfrage.queryItemValue(QStringLiteral("source")), QStringLiteral("s_d"));
    QCOMPARE(abfrage.queryItemValue(QStringLiteral("saddr"), QUrl::FullyDecoded), text);
    QVERIFY(!url.hasFragment());
}

void TestWebverlauf::kartenHost()
{
    // A fresh temporary folder holds no settings, so the default Google host applies.
    QTemporaryDir temp;
    const core::Programmordner ordner(temp.path());
    const data::Datenquelle quelle = data::Datenquelle::eingebettet(ordner.datenbankPfad(), QStringLiteral("x"));
    QCOMPARE(core::Installationseinstellungen(ordner).kartenHost(), QStringLiteral("https://www.google.com"));
    // KartenUmgebung::aus takes the host from the installation settings and keeps the given user
    // name.
    QCOMPARE(scheduling::KartenUmgebung::aus(ordner, quelle, QStringLiteral("Erika")).kartenHost,
        QStringLiteral("https://www.google.com"));
    // The value is written through one settings object and read back through new ones, so it is
    // stored and not only held in memory.
    core::Installationseinstellungen(ordner).setzeWert(
        QStringLiteral("Karte/Host"), QStringLiteral("https://osm.example"));
    const auto u = scheduling::KartenUmgebung::aus(ordner, quelle, QStringLiteral("Erika"));
    QCOMPARE(u.kartenHost, QStringLiteral("https://osm.example"));
    QCOMPARE(u.anwender, QStringLiteral("Erika"));
}

// Only http and https are accepted. The scheme and host come back in lowercase, and https is added
// when no scheme is given, port included. Other schemes, a bare scheme and blank text are refused.
void TestWebverlauf::webadresse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("adresse"); // "" = refused

    QTest::newRow("https") << "https://beispiel.de/seite?a=1"
                           << "https://beispiel.de/seite?a=1";
    QTest::newRow("http") << "http://beispiel.de"
                          << "http://beispiel.de";
    QTest::newRow("groß geschrieben") << "HTTPS://Beispiel.de"
                                      << "https://beispiel.de";
    QTest::newRow("ohne Schema") << "www.beispiel.de"
                                 << "https://www.beispiel.de";
    QTest::newRow("ohne Schema mit Port") << "beispiel.de:8080/x"
                                          << "https://beispiel.de:8080/x";
    QTest::newRow("Datei") << "file:///etc/passwd"
                           << "";
    QTest::newRow("Skript") << "javascript:alert(1)"
                            << "";
    QTest::newRow("data") << "data:text/html,<b>x</b>"
                          << "";
    QTest::newRow("ftp") << "ftp://beispiel.de"
                         << "";
    QTest::newRow("nur Schema") << "https://"
                                << "";
    QTest::newRow("leer") << "  "
                          << "";
}

void TestWebverlauf::webadresse()
{
    QFETCH(QString, text);
    QFETCH(QString, adresse);
    const auto url = scheduling::Webadresse(text);
    // A refused text gives an empty optional, which is compared here as an empty string.
    QCOMPARE(url ? url->toString() : QString(), adresse);
    QVERIFY(scheduling::KeineWebadresseMeldung(text).contains(QLatin1String("https://")));
}

// At most one stored address per user until it is deleted; users compared without regard to
// letter case; deleting touches only the user's own rows.
void TestWebverlauf::verlaufRegeln()
{
    test::TestDatenbank db;
    data::Verbindung v = db.verbindung();
    const QString erika = QStringLiteral("Erika");
    // A user name holding quotes and SQL text must be stored and found like any other name. The
    // final row count of 2 shows the table was not emptied.
    const QString fremd = QStringLiteral("O'Brien\"; DELETE FROM Webverlauf; --");

    QVERIFY(scheduling::WebverlaufLesen(v, erika).isEmpty());
    QVERIFY(scheduling::WebverlaufSpeichern(v, erika, QStringLiteral("https://erste.example")));
    // A second address for the same user, written in other letter case, is refused, and the first
    // address stays.
    QVERIFY(!scheduling::WebverlaufSpeichern(v, QStringLiteral("ERIKA"), QStringLiteral("https://zweite.example")));
    QVERIFY(scheduling::WebverlaufSpeichern(v, fremd, QStringLiteral("https://fremd.example")));
    QCOMPARE(scheduling::WebverlaufLesen(v, erika), QStringList{QStringLiteral("https://erste.example")});
    QCOMPARE(scheduling::WebverlaufLesen(v, fremd), QStringList{QStringLiteral("https://fremd.example")});

    // Deleting with the lowercase name removes Erika's row only.
    scheduling::WebverlaufLoeschen(v, QStringLiteral("erika"));
    QVERIFY(scheduling::WebverlaufLesen(v, erika).isEmpty());
    QCOMPARE(scheduling::WebverlaufLesen(v, fremd), QStringList{QStringLiteral("https://fremd.example")});

    // After deletion the user can store a new address.
    QVERIFY(scheduling::WebverlaufSpeichern(v, erika, QStringLiteral("https://zweite.example")));
    QCOMPARE(scheduling::WebverlaufLesen(v, erika), QStringList{QStringLiteral("https://zweite.example")});
    // Two rows remain: Erika's new address and the other user's.
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM Webverlauf")).zeilen.at(0).at(0).alsGanzzahl(), 2);
}

QTEST_GUILESS_MAIN(TestWebverlauf)
#include "tst_webverlauf.moc"
