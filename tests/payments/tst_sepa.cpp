// The SEPA payment file: content, layout, refusals, schema validity in every message version,
// re-creation of an archived run and the command line.

#include "core/Programmordner.h"
#include "data/Recordset.h"
#include "payments/Iban.h"
#include "payments/SepaDateiSchreiben.h"
#include "payments/SepaErneutErstellen.h"
#include "support/TestDatenbank.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>

using namespace korvella;
using payments::SepaArt;
using payments::SepaAuftrag;
using payments::SepaErgebnis;
using payments::SepaFormat;
using payments::SepaMitglied;

// Registering these types lets them serve as columns of the QTest data tables and be read back
// with QFETCH.
Q_DECLARE_METATYPE(QList<SepaMitglied>)
Q_DECLARE_METATYPE(SepaArt)
Q_DECLARE_METATYPE(SepaFormat)
Q_DECLARE_METATYPE(SepaErgebnis::Status)

namespace {

// A fixed moment handed to the writer. The message id ID-260314-1430 and the creation time checked
// in kopfUndLayout are derived from it. In transaktionen, a missing mandate signature date is also
// expected to become its date, 2026-03-14.
const QDateTime Jetzt(QDate(2026, 3, 14), QTime(14, 30, 5));
const QString Anwender = QStringLiteral("Erika");
// Tests that loop over this list write one file per message version into a fresh folder.
const QList<SepaFormat> AlleFormate = {SepaFormat::Alt, SepaFormat::Aktuell};
// The same creditor id goes into the order and into the archived run, so the command-line run is
// expected to carry it as well.
const QString GlaeubigerId = QStringLiteral("DE98ZZZ09999999999");

// A German IBAN for a fixed bank code and the given account number. The same number always yields
// the same IBAN, so tests can compare a read-back IBAN with iban(id).
QString iban(qint64 konto)
{
    return payments::IBANBerechnen(QStringLiteral("DE"), QStringLiteral("37040044"), QString::number(konto), 8, 10);
}

// A complete order that passes every check. Tests change single fields of it. The payer name holds
// "&" and umlauts, so the header shows the conversion: FOERDERVEREIN MUELLER & SOEHNE E.V.
SepaAuftrag auftragFuer(SepaArt art, SepaFormat format, const QString& ordner)
{
    SepaAuftrag a;
    a.art = art;
    a.ordner = ordner;
    a.zahlungsanweisender = QStringLiteral("Förderverein Müller & Söhne e.V.");
    a.kontoinhaber = QStringLiteral("Förderverein Müller");
    a.iban = QStringLiteral("DE89370400440532013000");
    a.bic = QStringLiteral("COBADEFFXXX");
    a.sammlerReferenz = QStringLiteral("ID-0001");
    a.ausfuehrungstermin = QDate(2026, 3, 20);
    a.glaeubigerId = GlaeubigerId;
    a.lastschriftArt = QStringLiteral("CORE");
    a.sequenzTyp = QStringLiteral("FRST");
    a.einstellungen.format = format;
    a.einstellungen.webadresse = QStringLiteral("https://verein.example/sepa");
    return a;
}

// A member that passes every check. It has interval 1, amount 10 and erstAbbuchung true, which
// adds no processing fee, so each transaction is expected as 10.00. Only members with ausgewaehlt
// set become transactions.
SepaMitglied mitglied(qint64 id, bool ausgewaehlt = true)
{
    SepaMitglied m;
    m.mitgliederId = id;
    m.kontoinhaber = QStringLiteral("Mitglied %1").arg(id);
    m.iban = iban(id);
    m.bic = QStringLiteral("GENODEF1S04");
    m.erstAbbuchung = true;
    m.mitgliedsbetrag = 10;
    m.intervall = 1;
    m.mandatsId = QStringLiteral("M-%1").arg(id);
    m.ausgestelltAm = QDate(2014, 1, 15);
    m.sepaZweck = QStringLiteral("Beitrag");
    m.ausgewaehlt = ausgewaehlt;
    return m;
}

// Returns an empty array when the file cannot be opened, so a comparison with the old content
// fails instead of aborting the test.
QByteArray inhalt(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// xmllint's verdict on a file against the message's schema; "" when valid.
QString schemaFehler(const QString& datei, const QString& nachricht)
{
    // The schema file is the message name plus ".xsd" in the folder named by KORVELLA_SEPA_XSD.
    QProcess p;
    p.start(QStringLiteral("xmllint"),
        {QStringLiteral("--noout"), QStringLiteral("--schema"),
            QDir(qEnvironmentVariable("KORVELLA_SEPA_XSD")).filePath(nachricht + QStringLiteral(".xsd")), datei});
    // Far beyond the second it takes, but short of the test's own timeout, so a hang is named.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("xmllint antwortet nicht: %1").arg(datei);
    }
    // A crash of xmllint is reported on its own, separate from a file that does not validate. For
    // an invalid file, the first 2000 characters of its error output are returned.
    if (p.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("xmllint lief nicht");
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError()).left(2000);
}

// Inside a test function of TestSepa: the file must be valid against the message's schema.
#define SCHEMA_GUELTIG(datei, nachricht)                                                                               \
    do {                                                                                                               \
        if (m_schema) {                                                                                                \
            const QString fehler_ = schemaFehler(datei, nachricht);                                                    \
            QVERIFY2(fehler_.isEmpty(), qPrintable(fehler_));                                                          \
        }                                                                                                              \
    } while (false)

// Schema checks run only when xmllint is on the path and the schema for pain.008.003.02 exists in
// the KORVELLA_SEPA_XSD folder; the other schema files are not looked for here.
bool schemaPruefbar()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()
        && QFileInfo(QDir(qEnvironmentVariable("KORVELLA_SEPA_XSD")).filePath(QStringLiteral("pain.008.003.02.xsd")))
               .isFile();
}

// Gives the message name, such as "pain.008.003.02" for a debit in the old format, as the
// kopfUndLayout rows expect.
QString nachrichtFuer(SepaArt art, SepaFormat format)
{
    return payments::SepaSchemaFuer(art, format).nachricht;
}

// The file read back with Qt's XML reader: leaves outside the transactions by their path below
// the root's child ("GrpHdr/NbOfTxs"), leaves of each transaction by their path below it
// ("DbtrAcct/Id/IBAN"), and the names of all elements.
struct Gelesen {
    // The first two path elements, Document and the message root, are left out of these keys.
    QHash<QString, QString> kopf;
    // One hash per transaction, in document order.
    QList<QHash<QString, QString>> tx;
    // Lets a test prove that an element occurs nowhere in the file.
    QSet<QString> elemente;
    // Empty unless the file could not be opened or the reader reported an XML error.
    QString fehler;
};

Gelesen lesen(const QString& datei)
{
    Gelesen g;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        g.fehler = QStringLiteral("nicht lesbar");
        return g;
    }
    QXmlStreamReader r(&f);
    QStringList pfad;
    // The path depth of the open transaction element, or -1 outside any transaction.
    qsizetype txTiefe = -1;
    // Stays true only from a start tag to the next tag, so only elements without child elements
    // are recorded.
    bool blatt = false;
    QString text;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString name = r.name().toString();
            pfad << name;
            g.elemente.insert(name);
            // The two element names start a debit transaction and a transfer transaction
            // respectively.
            if (name == u"DrctDbtTxInf" || name == u"CdtTrfTxInf") {
                g.tx.append(QHash<QString, QString>());
                txTiefe = pfad.size();
            }
            blatt = true;
            // Text is collected afresh for each element. It is appended piece by piece because the
            // reader may deliver one text in several parts.
            text.clear();
        } else if (r.isCharacters()) {
            text += r.text();
        } else if (r.isEndElement()) {
            if (blatt) {
                // Inside a transaction, the key is the path below the transaction element. For
                // Document/…/PmtInf/DrctDbtTxInf/Dbtr/Nm with txTiefe 4, this gives "Dbtr/Nm".
                // Attributes are not recorded, so the currency of InstdAmt can only be checked in
                // the raw bytes.
                if (txTiefe > 0 && pfad.size() > txTiefe)
                    g.tx.last().insert(pfad.mid(txTiefe).join(u'/'), text);
                else if (pfad.size() > 2)
                    g.kopf.insert(pfad.mid(2).join(u'/'), text);
            }
            blatt = false;
            // Leaving the transaction element resets txTiefe, so later leaves go to kopf again.
            if (pfad.size() == txTiefe)
                txTiefe = -1;
            pfad.removeLast();
        }
    }
    if (r.hasError())
        g.fehler = r.errorString();
    return g;
}

// The member's side of a transaction: debtor of a debit, creditor of a transfer.
QString seite(SepaArt art)
{
    return art == SepaArt::Lastschrift ? QStringLiteral("Dbtr") : QStringLiteral("Cdtr");
}

// In a debit, InstdAmt stands directly below the transaction; in a transfer, it stands below Amt.
QString betragVon(const QHash<QString, QString>& tx, SepaArt art)
{
    return tx.value(art == SepaArt::Lastschrift ? QStringLiteral("InstdAmt") : QStringLiteral("Amt/InstdAmt"));
}

// BIC or BICFI of the member's agent, "NOTPROVIDED" for the placeholder, "" when there is no agent.
QString bicVon(const QHash<QString, QString>& tx, SepaArt art)
{
    const QString agent = seite(art) + QStringLiteral("Agt/FinInstnId/");
    // Tries BIC (old versions), BICFI (current versions) and Othr/Id (the placeholder) in this
    // order and returns the first one present.
    for (const QString& blatt : {QStringLiteral("BIC"), QStringLiteral("BICFI"), QStringLiteral("Othr/Id")}) {
        if (tx.contains(agent + blatt))
            return tx.value(agent + blatt);
    }
    return {};
}

QByteArray maskiert(const QString& text)
{
    // "&" must be replaced first; otherwise the "&" of the entities added afterwards would be
    // escaped again. Quotes are left as they are, so expected texts with quotes must stand
    // literally in the file.
    return QString(text)
        .replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .toUtf8();
}

// Turns "123.45" into 12345 cents. Any text without exactly one dot and two decimals gives -1,
// which never equals a sum of selected members here.
qint64 cent(const QString& betrag)
{
    const QStringList teile = betrag.split(u'.');
    if (teile.size() != 2 || teile[1].size() != 2)
        return -1;
    return teile[0].toLongLong() * 100 + teile[1].toLongLong();
}

// A database with an association, one staff member and three members on a quarterly interval,
// and an archived run 7 of two of them (rows in the order 0004, 0005).
void laufAnlegen(data::Verbindung& v)
{
    // Company 1 carries the payer name that the command-line run is expected to put into the
    // header.
    v.Ausfuehren(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name) VALUES (1, :name)"),
        {{QStringLiteral("name"), QStringLiteral("Förderverein Müller & Söhne e.V.")}});
    v.Ausfuehren(
        QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name) VALUES (1, 1, 'Berater')"));
    // Verarbeitungsstatus 10 falls within the status range of 10 to 30 that
    // ausDerMitgliederAbfrage queries. The due date is 1 March plus the id in days.
    const auto neu = [&v](qint64 id, const data::Wert& mandat, bool erst, const data::Wert& zweck,
                         const data::Wert& bic) {
        v.Ausfuehren(
            QStringLiteral("INSERT INTO Mitgliederstamm (MitgliederID, PersonalID, Name, Mitgliedsbetrag, "
                           "Bearbeitungsbetrag, EinzugsID, ErstAbbuchungJN, Verarbeitungsstatus, NaechsteFaelligkeit, "
                           "Kontoinhaber, IBAN, BIC, MandatsID, AusgestelltAm, SepaZweck) VALUES (:id, 1, :name, 10, "
                           "5, 2, :erst, 10, :faellig, :inhaber, :iban, :bic, :mandat, :am, :zweck)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("name"), QStringLiteral("Mitglied %1").arg(id)},
                {QStringLiteral("erst"), erst}, {QStringLiteral("faellig"), QDate(2026, 3, 1).addDays(id)},
                {QStringLiteral("inhaber"), QStringLiteral("Müller & Söhne %1").arg(id)},
                {QStringLiteral("iban"), iban(id)}, {QStringLiteral("bic"), bic}, {QStringLiteral("mandat"), mandat},
                {QStringLiteral("am"), QDate(2013, 11, 2)}, {QStringLiteral("zweck"), zweck}});
    };
    // Member 21 has a numeric mandate "42", expected as 00042, and ErstAbbuchungJN false, which
    // adds the fee of 5 to the amount: 3 x 10 + 5 = 35.00. Member 22 has no mandate, purpose or
    // BIC. Member 23 is ordinary.
    neu(21, QStringLiteral("42"), false, QStringLiteral("Beitrag 2026"), QStringLiteral("GENODEF1S04"));
    neu(22, data::Wert(), true, data::Wert(), data::Wert());
    neu(23, QStringLiteral("M-23"), true, QStringLiteral("Beitrag"), QStringLiteral("GENODEF1S04"));

    // The archived control sum of 25,00 and the row amounts of 10 and 15 differ from the 35.00 and
    // 30.00 that the re-created file is expected to hold.
    v.Ausfuehren(
        QStringLiteral("INSERT INTO DTA_Archiv (DTAIndex, FirmenID, FirmenIDExtern, Art, Kontoinhaber, IBAN, BIC, "
                       "SepaID, Kontrollsumme, SEPAJN) VALUES (7, 1, 1, 'L', 'FOERDERVEREIN MUELLER', "
                       "'DE89370400440532013000', 'COBADEFFXXX', :sepaId, '25,00', 1)"),
        {{QStringLiteral("sepaId"), GlaeubigerId}});
    const auto lauf = [&v](
                          qint64 id, double betrag, const QString& tx, const data::Wert& bic, const data::Wert& zweck) {
        v.Ausfuehren(
            QStringLiteral("INSERT INTO tblDaten (DTAIndex, Art, MitgliederID, Empfaenger, IBAN, BIC, Betrag, "
                           "SepaZweck, TransaktionsID) VALUES (7, 'L', :id, :empf, :iban, :bic, :betrag, :zweck, :tx)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("empf"), QStringLiteral("MUELLER & SOEHNE %1").arg(id)},
                {QStringLiteral("iban"), iban(id)}, {QStringLiteral("bic"), bic}, {QStringLiteral("betrag"), betrag},
                {QStringLiteral("zweck"), zweck}, {QStringLiteral("tx"), tx}});
    };
    // Rows are inserted with 0005 first, so the expected order 0004 before 0005 cannot come from
    // insertion order alone.
    lauf(22, 10.0, QStringLiteral("0005"), data::Wert(), data::Wert());
    lauf(21, 15.0, QStringLiteral("0004"), QStringLiteral("GENODEF1S04"), QStringLiteral("BEITRAG 2026"));
}

data::Ergebnis alleDaten(data::Verbindung& v)
{
    // Rows of three tables are joined into one list. A before/after comparison then covers the run
    // rows, the archive header and the member master at once.
    data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT * FROM tblDaten ORDER BY MitgliederID"));
    for (const QString& sql : {QStringLiteral("SELECT * FROM DTA_Archiv ORDER BY DTAIndex"),
             QStringLiteral("SELECT * FROM Mitgliederstamm ORDER BY MitgliederID")}) {
        const data::Ergebnis t = v.Abfragen(sql);
        e.zeilen.insert(e.zeilen.end(), t.zeilen.begin(), t.zeilen.end());
    }
    return e;
}

} // namespace

class TestSepa : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Drops the shared database after the last test.
    void cleanupTestCase() { m_db.reset(); }
    void transaktionen_data();
    void transaktionen();
    void zeichensatz_data();
    void zeichensatz();
    void kopfUndLayout_data();
    void kopfUndLayout();
    void einstellungen();
    void ungueltigeDatenStoppen_data();
    void ungueltigeDatenStoppen();
    void pruefzifferRueckfrage();
    void spaeteAbweisungHinterlaesstNichts_data();
    void spaeteAbweisungHinterlaesstNichts();
    void ohneAuswahlKeineDatei();
    void schreibfehlerWirdProtokolliert();
    void rundreise_data();
    void rundreise();
    void ausDerMitgliederAbfrage();
    void erneutErstellen();
    void erneutOhneZeilen();
    void erneutAbgewiesen();
    void kommandozeile();

private:
    // The writers need a connection only to log a failure; tests that expect none share this one.
    data::Verbindung protokoll() { return m_db->verbindung(); }

    // Set once in initTestCase; while it is false, SCHEMA_GUELTIG checks nothing.
    bool m_schema = false;
    // Shared by the tests that only need a connection. Tests that read the log or compare data
    // create their own TestDatenbank, so rows left by other tests cannot count.
    std::unique_ptr<test::TestDatenbank> m_db;
};

void TestSepa::initTestCase()
{
    m_db = std::make_unique<test::TestDatenbank>();
    m_schema = schemaPruefbar();
    if (!m_schema)
        qWarning("xmllint oder die SEPA-Schemas fehlen: Schemaprüfung wird übersprungen");
}

void TestSepa::transaktionen_data()
{
    QTest::addColumn<SepaArt>("art");
    QTest::addColumn<QList<SepaMitglied>>("zeilen");
    QTest::addColumn<QStringList>("endToEnd");
    QTest::addColumn<QStringList>("betraege");
    QTest::addColumn<QStringList>("mandate");
    QTest::addColumn<QStringList>("unterschriften");
    QTest::addColumn<QStringList>("namen");
    QTest::addColumn<QStringList>("bics");
    QTest::addColumn<QStringList>("zwecke");
    QTest::addColumn<QString>("ctrlSum");

    const auto l = SepaArt::Lastschrift;
    {
        QList<SepaMitglied> z;
        // Members 101 to 106, of which only 4 to 6 are selected. Their end-to-end ids keep their
        // list positions 0004 to 0006, and the control sum counts only these three.
        for (int i = 1; i <= 6; ++i)
            z << mitglied(100 + i, i >= 4);
        QTest::newRow("Positionen 4 bis 6")
            << l << z << QStringList{"0004", "0005", "0006"} << QStringList{"10.00", "10.00", "10.00"}
            << QStringList{"M-104", "M-105", "M-106"} << QStringList{"2014-01-15", "2014-01-15", "2014-01-15"}
            << QStringList{"MITGLIED 104", "MITGLIED 105", "MITGLIED 106"}
            << QStringList{"GENODEF1S04", "GENODEF1S04", "GENODEF1S04"} << QStringList{"BEITRAG", "BEITRAG", "BEITRAG"}
            << QStringLiteral("30.00");
    }
    {
        // erst has interval 3, a fee of 5 and erstAbbuchung false: 3 x 10 + 5 = 35.00. folge,
        // copied from it with erstAbbuchung true, gives 30.00, for a sum of 65.00. The copy keeps
        // the name, hence "MITGLIED 1" twice.
        SepaMitglied erst = mitglied(1);
        erst.intervall = 3;
        erst.bearbeitungsbetrag = 5;
        erst.erstAbbuchung = false;
        SepaMitglied folge = erst;
        folge.mitgliederId = 2;
        folge.erstAbbuchung = true;
        folge.mandatsId = QStringLiteral("M-2");
        QTest::newRow("Intervall und Gebühr der Erstbuchung")
            << l << QList<SepaMitglied>{erst, folge} << QStringList{"0001", "0002"} << QStringList{"35.00", "30.00"}
            << QStringList{"M-1", "M-2"} << QStringList{"2014-01-15", "2014-01-15"}
            << QStringList{"MITGLIED 1", "MITGLIED 1"} << QStringList{"GENODEF1S04", "GENODEF1S04"}
            << QStringList{"BEITRAG", "BEITRAG"} << QStringLiteral("65.00");
    }
    {
        SepaMitglied m = mitglied(3);
        // The names carry all three reserved characters and quotes. They are expected upper-cased
        // with umlauts and ß spelt out; the raw check further down covers the escaping.
        m.kontoinhaber = QStringLiteral("Müller & Söhne <GbR>");
        m.sepaZweck = QStringLiteral("Beitrag für Jörg \"Straße\"");
        QTest::newRow("Ampersand und Umlaute")
            << l << QList<SepaMitglied>{m} << QStringList{"0001"} << QStringList{"10.00"} << QStringList{"M-3"}
            << QStringList{"2014-01-15"} << QStringList{"MUELLER & SOEHNE <GBR>"} << QStringList{"GENODEF1S04"}
            << QStringList{"BEITRAG FUER JOERG \"STRASSE\""} << QStringLiteral("10.00");
    }
    {
        QList<SepaMitglied> z;
        for (int i = 1; i <= 7; ++i)
            z << mitglied(i, i == 1 || i == 7);
        // A numeric mandate is padded to five digits: 42 becomes 00042. An empty mandate becomes
        // the transaction's end-to-end number, here 00007.
        z[0].mandatsId = QStringLiteral("42");
        z[6].mandatsId.clear();
        QTest::newRow("Mandatsreferenz") << l << z << QStringList{"0001", "0007"} << QStringList{"10.00", "10.00"}
                                         << QStringList{"00042", "00007"} << QStringList{"2014-01-15", "2014-01-15"}
                                         << QStringList{"MITGLIED 1", "MITGLIED 7"}
                                         << QStringList{"GENODEF1S04", "GENODEF1S04"}
                                         << QStringList{"BEITRAG", "BEITRAG"} << QStringLiteral("20.00");
    }
    {
        // Without a BIC the agent is expected as NOTPROVIDED. An empty purpose becomes
        // "Mitglieder-Nr: 17", not upper-cased. A missing signature date becomes the date of
        // Jetzt. 100 times "ä" becomes "AE" cut to 70 characters.
        SepaMitglied m = mitglied(17);
        m.bic.clear();
        m.sepaZweck.clear();
        m.ausgestelltAm = QDate();
        m.kontoinhaber = QString(100, QChar(u'ä'));
        SepaMitglied lang = mitglied(18);
        // The 150 x's and the trailing "&" are cut to 140 characters, so the "&" is lost.
        lang.sepaZweck = QString(150, QChar(u'x')) + QStringLiteral("&");
        // A character outside the banks' set (here a pair of UTF-16 units) is one blank, and the
        // cut counts characters: the 70th is that blank.
        SepaMitglied emoji = mitglied(19);
        emoji.kontoinhaber = QString(69, QChar(u'a')) + QStringLiteral("\U0001F600b");
        QTest::newRow("fehlende BIC, leerer Zweck, lange Texte")
            << l << QList<SepaMitglied>{m, lang, emoji} << QStringList{"0001", "0002", "0003"}
            << QStringList{"10.00", "10.00", "10.00"} << QStringList{"M-17", "M-18", "M-19"}
            << QStringList{"2026-03-14", "2014-01-15", "2014-01-15"}
            << QStringList{QStringLiteral("AE").repeated(35), "MITGLIED 18",
                   QString(69, QChar(u'A')) + QStringLiteral(" ")}
            << QStringList{"NOTPROVIDED", "GENODEF1S04", "GENODEF1S04"}
            << QStringList{"Mitglieder-Nr: 17", QStringLiteral("X").repeated(140), "BEITRAG"}
            << QStringLiteral("30.00");
    }
    {
        // In a transfer, a member without a BIC gets no agent element at all (""), and no mandate
        // or signature is expected.
        SepaMitglied ohneBic = mitglied(5);
        ohneBic.bic.clear();
        SepaMitglied zweiter = mitglied(6);
        zweiter.kontoinhaber = QStringLiteral("Groß & Klein");
        QTest::newRow("Überweisung") << SepaArt::Ueberweisung << QList<SepaMitglied>{ohneBic, zweiter}
                                     << QStringList{"0001", "0002"} << QStringList{"10.00", "10.00"} << QStringList{}
                                     << QStringList{} << QStringList{"MITGLIED 5", "GROSS & KLEIN"}
                                     << QStringList{"", "GENODEF1S04"} << QStringList{"BEITRAG", "BEITRAG"}
                                     << QStringLiteral("20.00");
    }
}

void TestSepa::transaktionen()
{
    QFETCH(SepaArt, art);
    QFETCH(QList<SepaMitglied>, zeilen);
    QFETCH(QStringList, endToEnd);
    QFETCH(QStringList, betraege);
    QFETCH(QStringList, mandate);
    QFETCH(QStringList, unterschriften);
    QFETCH(QStringList, namen);
    QFETCH(QStringList, bics);
    QFETCH(QStringList, zwecke);
    QFETCH(QString, ctrlSum);

    auto v = protokoll();
    for (const SepaFormat format : AlleFormate) {
        // A fresh folder per version, so each file is written and read on its own.
        QTemporaryDir ordner;
        const SepaErgebnis e
            = payments::SEPADateiSchreiben(v, Anwender, auftragFuer(art, format, ordner.path()), zeilen, Jetzt);
        QVERIFY2(e.geschrieben(), qPrintable(e.meldung));
        // anzahl must equal the number of transactions, without the unselected rows.
        QCOMPARE(qsizetype(e.anzahl), endToEnd.size());

        const Gelesen g = lesen(e.datei);
        QVERIFY2(g.fehler.isEmpty(), qPrintable(g.fehler));
        // Count and control sum stand in both the group header and the payment block, and both
        // copies must agree.
        QCOMPARE(g.kopf.value(QStringLiteral("GrpHdr/NbOfTxs")), QString::number(endToEnd.size()));
        QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/NbOfTxs")), QString::number(endToEnd.size()));
        QCOMPARE(g.kopf.value(QStringLiteral("GrpHdr/CtrlSum")), ctrlSum);
        QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/CtrlSum")), ctrlSum);
        QCOMPARE(g.tx.size(), endToEnd.size());
        const QString s = seite(art);
        for (qsizetype i = 0; i < g.tx.size(); ++i) {
            const auto& tx = g.tx[i];
            QCOMPARE(tx.value(QStringLiteral("PmtId/EndToEndId")), endToEnd[i]);
            QCOMPARE(betragVon(tx, art), betraege[i]);
            QCOMPARE(tx.value(s + QStringLiteral("/Nm")), namen[i]);
            QCOMPARE(bicVon(tx, art), bics[i]);
            QCOMPARE(tx.value(QStringLiteral("RmtInf/Ustrd")), zwecke[i]);
            // Only debits carry mandate data, and the amendment indicator is always false.
            if (art == SepaArt::Lastschrift) {
                QCOMPARE(tx.value(QStringLiteral("DrctDbtTx/MndtRltdInf/MndtId")), mandate[i]);
                QCOMPARE(tx.value(QStringLiteral("DrctDbtTx/MndtRltdInf/DtOfSgntr")), unterschriften[i]);
                QCOMPARE(tx.value(QStringLiteral("DrctDbtTx/MndtRltdInf/AmdmntInd")), QStringLiteral("false"));
            }
        }
        if (art == SepaArt::Ueberweisung) {
            // The lists of the window still hold CORE and FRST.
            for (const char* fremd : {"CdtrSchmeId", "LclInstrm", "SeqTp", "DrctDbtTx", "MndtId"})
                QVERIFY2(!g.elemente.contains(QString::fromLatin1(fremd)), fremd);
        }
        // The reserved characters stand as entities in the file itself.
        const QByteArray roh = inhalt(e.datei);
        // The reader turns entities back into characters, so escaping can only be seen in the raw
        // bytes.
        for (qsizetype i = 0; i < namen.size(); ++i) {
            QVERIFY(roh.contains("<Nm>" + maskiert(namen[i]) + "</Nm>"));
            QVERIFY(roh.contains("<Ustrd>" + maskiert(zwecke[i]) + "</Ustrd>"));
        }
        SCHEMA_GUELTIG(e.datei, nachrichtFuer(art, format));
    }
}

void TestSepa::zeichensatz_data()
{
    QTest::addColumn<QString>("inhaber");
    QTest::addColumn<QString>("name");
    // Accented letters lose their accents; Ł, Ø and Æ have no decomposition and map to L, O and
    // AE.
    QTest::newRow("Akzente") << QStringLiteral("Élodie Françoise Núñez") << QStringLiteral("ELODIE FRANCOISE NUNEZ");
    QTest::newRow("ohne Zerlegung") << QStringLiteral("Łukasz Ørsted Æbelø") << QStringLiteral("LUKASZ ORSTED AEBELO");
    // Each Cyrillic letter becomes one blank: four letters plus the space give five blanks before
    // PETROV.
    QTest::newRow("Kyrillisch") << QStringLiteral("Иван Petrov") << QStringLiteral("     PETROV");
    // §, # and € each become a blank: "KURZ" + space + blank + space gives three blanks before
    // SOEHNE.
    QTest::newRow("Zeichen außerhalb") << QStringLiteral("Kurz § Söhne #1 €") << QStringLiteral("KURZ   SOEHNE  1  ");
    QTest::newRow("erlaubt") << QStringLiteral("A&B (GbR) 12/3 + Co.: ja? 'x' *$%")
                             << QStringLiteral("A&B (GBR) 12/3 + CO.: JA? 'X' *$%");
}

void TestSepa::zeichensatz()
{
    QFETCH(QString, inhaber);
    QFETCH(QString, name);
    auto v = protokoll();
    SepaMitglied m = mitglied(1);
    m.kontoinhaber = inhaber;
    // Member name, purpose and payer get the same text, so all three conversions are checked
    // against one expected string.
    m.sepaZweck = inhaber;
    for (const SepaFormat format : AlleFormate) {
        QTemporaryDir ordner;
        SepaAuftrag a = auftragFuer(SepaArt::Lastschrift, format, ordner.path());
        a.zahlungsanweisender = inhaber;
        const SepaErgebnis e = payments::SEPADateiSchreiben(v, Anwender, a, {m}, Jetzt);
        QVERIFY2(e.geschrieben(), qPrintable(e.meldung));
        const Gelesen g = lesen(e.datei);
        QCOMPARE(g.tx.value(0).value(QStringLiteral("Dbtr/Nm")), name);
        QCOMPARE(g.tx.value(0).value(QStringLiteral("RmtInf/Ustrd")), name);
        QCOMPARE(g.kopf.value(QStringLiteral("GrpHdr/InitgPty/Nm")), name);
        SCHEMA_GUELTIG(e.datei, nachrichtFuer(SepaArt::Lastschrift, format));
    }
}

void TestSepa::kopfUndLayout_data()
{
    QTest::addColumn<SepaArt>("art");
    QTest::addColumn<SepaFormat>("format");
    QTest::addColumn<QString>("dateiname");
    QTest::addColumn<QString>("datumPfad");
    QTest::addColumn<QString>("bicPfad");

    // The old versions name the agent BIC and the current ones BICFI. Only the current transfer
    // wraps its execution date in Dt.
    QTest::newRow("Lastschrift pain.008.003.02") << SepaArt::Lastschrift << SepaFormat::Alt << "SEPA-LST.XML"
                                                 << "PmtInf/ReqdColltnDt"
                                                 << "PmtInf/CdtrAgt/FinInstnId/BIC";
    QTest::newRow("Lastschrift pain.008.001.08") << SepaArt::Lastschrift << SepaFormat::Aktuell << "SEPA-LST.XML"
                                                 << "PmtInf/ReqdColltnDt"
                                                 << "PmtInf/CdtrAgt/FinInstnId/BICFI";
    QTest::newRow("Überweisung pain.001.003.03") << SepaArt::Ueberweisung << SepaFormat::Alt << "SEPA-UEB.XML"
                                                 << "PmtInf/ReqdExctnDt"
                                                 << "PmtInf/DbtrAgt/FinInstnId/BIC";
    QTest::newRow("Überweisung pain.001.001.09") << SepaArt::Ueberweisung << SepaFormat::Aktuell << "SEPA-UEB.XML"
                                                 << "PmtInf/ReqdExctnDt/Dt"
                                                 << "PmtInf/DbtrAgt/FinInstnId/BICFI";
}

void TestSepa::kopfUndLayout()
{
    QFETCH(SepaArt, art);
    QFETCH(SepaFormat, format);
    QFETCH(QString, dateiname);
    QFETCH(QString, datumPfad);
    QFETCH(QString, bicPfad);

    auto v = protokoll();
    QTemporaryDir ordner;
    // A file of an earlier run is replaced.
    const QString ziel = QDir(ordner.path()).filePath(dateiname);
    {
        // An old file at the target path shows that writing replaces it rather than refusing or
        // appending.
        QFile alt(ziel);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alte Datei");
    }
    SepaAuftrag a = auftragFuer(art, format, ordner.path());
    // The "--" in the address must reach the comment as a single "-".
    a.einstellungen.webadresse = QStringLiteral("https://verein.example/a--b");
    // Line breaks of a multi-line remittance text must not break the one-element-per-line layout;
    // outside the banks' character set they become blanks.
    SepaMitglied zweiter = mitglied(2);
    // CR and LF each become a blank, as does the tab, giving "ZEILE 1  ZEILE 2 ENDE".
    zweiter.sepaZweck = QStringLiteral("Zeile 1\r\nZeile 2\tEnde");
    const SepaErgebnis e = payments::SEPADateiSchreiben(v, Anwender, a, {mitglied(1), zweiter}, Jetzt);
    QVERIFY2(e.geschrieben(), qPrintable(e.meldung));
    QCOMPARE(e.datei, ziel);

    const QByteArray roh = inhalt(ziel);
    const QString nachricht = nachrichtFuer(art, format);
    const QString ns = QStringLiteral("urn:iso:std:iso:20022:tech:xsd:") + nachricht;
    // Splitting on LF alone leaves the CR at the end of each line, which the comparisons below
    // expect.
    const QList<QByteArray> zeilen = roh.split('\n');
    QCOMPARE(zeilen[0], QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r"));
    // "--" may not stand in a comment.
    QCOMPARE(zeilen[1], QByteArray("<!-- Mit Korvella erstellt. Info unter: https://verein.example/a-b -->\r"));
    QCOMPARE(QString::fromUtf8(zeilen[2]),
        QStringLiteral("<Document xmlns=\"%1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xsi:schemaLocation=\"%1 %2.xsd\">\r")
            .arg(ns, nachricht));
    // CR LF everywhere, one element per tab-indented line, one CR LF after the document.
    QCOMPARE(roh.count("\r\n"), roh.count('\n'));
    QVERIFY(roh.endsWith("\t</" + payments::SepaSchemaFuer(art, format).wurzel.toUtf8() + ">\r\n</Document>\r\n"));
    // The last two pieces, the closing Document line and the empty piece after the final CR LF,
    // are left out. Every other line from the fourth on holds at most one start tag and one end
    // tag.
    for (qsizetype i = 3; i + 2 < zeilen.size(); ++i) {
        QVERIFY2(
            zeilen[i].startsWith('\t') && zeilen[i].count('<') <= 2 && zeilen[i].endsWith('\r'), zeilen[i].constData());
    }

    const Gelesen g = lesen(ziel);
    QVERIFY2(g.fehler.isEmpty(), qPrintable(g.fehler));
    // "ID-" plus the date and time of Jetzt as yyMMdd-hhmm.
    QCOMPARE(g.kopf.value(QStringLiteral("GrpHdr/MsgId")), QStringLiteral("ID-260314-1430"));
    // Z means UTC: 14:30:05 in Berlin (UTC+1 in March) is 13:30:05Z.
    QCOMPARE(g.kopf.value(QStringLiteral("GrpHdr/CreDtTm")), QStringLiteral("2026-03-14T13:30:05.000Z"));
    QCOMPARE(g.kopf.value(QStringLiteral("GrpHdr/InitgPty/Nm")), QStringLiteral("FOERDERVEREIN MUELLER & SOEHNE E.V."));
    QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/PmtInfId")), QStringLiteral("ID-0001"));
    QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/BtchBookg")), QStringLiteral("true"));
    QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/ChrgBr")), QStringLiteral("SLEV"));
    QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/PmtTpInf/SvcLvl/Cd")), QStringLiteral("SEPA"));
    QCOMPARE(g.kopf.value(datumPfad), QStringLiteral("2026-03-20"));
    QCOMPARE(g.kopf.value(bicPfad), QStringLiteral("COBADEFFXXX"));
    // The currency attribute is not kept by lesen, so it is checked in the raw bytes.
    QVERIFY(roh.contains("<InstdAmt Ccy=\"EUR\">10.00</InstdAmt>"));
    QCOMPARE(g.tx.size(), qsizetype(2));
    QCOMPARE(g.tx[1].value(QStringLiteral("RmtInf/Ustrd")), QStringLiteral("ZEILE 1  ZEILE 2 ENDE"));
    if (art == SepaArt::Lastschrift) {
        QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/PmtMtd")), QStringLiteral("DD"));
        QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/PmtTpInf/LclInstrm/Cd")), QStringLiteral("CORE"));
        QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/PmtTpInf/SeqTp")), QStringLiteral("FRST"));
        QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/Cdtr/Nm")), QStringLiteral("FOERDERVEREIN MUELLER"));
        QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/CdtrAcct/Id/IBAN")), QStringLiteral("DE89370400440532013000"));
        QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/CdtrSchmeId/Id/PrvtId/Othr/Id")), GlaeubigerId);
        QCOMPARE(
            g.kopf.value(QStringLiteral("PmtInf/CdtrSchmeId/Id/PrvtId/Othr/SchmeNm/Prtry")), QStringLiteral("SEPA"));
    } else {
        QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/PmtMtd")), QStringLiteral("TRF"));
        QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/Dbtr/Nm")), QStringLiteral("FOERDERVEREIN MUELLER"));
        QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/DbtrAcct/Id/IBAN")), QStringLiteral("DE89370400440532013000"));
    }
    SCHEMA_GUELTIG(ziel, nachricht);
}

void TestSepa::einstellungen()
{
    QTemporaryDir wurzel;
    const core::Programmordner ordner(wurzel.path());
    payments::SepaEinstellungen e = payments::SepaEinstellungen::lesen(ordner);
    // With an empty program folder the old format and the standard web address apply, and only the
    // old format carries a hint.
    QCOMPARE(e.format, SepaFormat::Alt);
    QCOMPARE(e.webadresse, payments::SepaStandardWebadresse);
    QVERIFY(payments::SepaFormatHinweis(SepaFormat::Alt).contains(QStringLiteral("November 2026")));
    QVERIFY(payments::SepaFormatHinweis(SepaFormat::Aktuell).isEmpty());

    core::Installationseinstellungen ini(ordner);
    // Upper or lower case does not matter, a message name of the current version also selects it,
    // and an unknown value falls back to the old format.
    const QList<std::pair<QString, SepaFormat>> werte
        = {{QStringLiteral("aktuell"), SepaFormat::Aktuell}, {QStringLiteral("pain.001.001.09"), SepaFormat::Aktuell},
            {QStringLiteral("ALT"), SepaFormat::Alt}, {QStringLiteral("unbekannt"), SepaFormat::Alt}};
    for (const auto& [wert, format] : werte) {
        ini.setzeWert(payments::SepaFormatSchluessel, wert);
        QCOMPARE(payments::SepaEinstellungen::lesen(ordner).format, format);
    }
    ini.setzeWert(payments::SepaWebadresseSchluessel, QStringLiteral("https://verein.example"));
    QCOMPARE(payments::SepaEinstellungen::lesen(ordner).webadresse, QStringLiteral("https://verein.example"));
}

void TestSepa::ungueltigeDatenStoppen_data()
{
    QTest::addColumn<QList<SepaMitglied>>("zeilen");
    QTest::addColumn<QString>("glaeubigerId");
    QTest::addColumn<QString>("erwartet");

    // A valid member 4 comes before the altered member 5, so only the second may be named in the
    // refusal.
    const auto mit = [](auto aendern) {
        SepaMitglied m = mitglied(5);
        aendern(m);
        return QList<SepaMitglied>{mitglied(4), m};
    };
    QTest::newRow("IBAN fehlt") << mit([](SepaMitglied& m) { m.iban.clear(); }) << GlaeubigerId
                                << "Mitglied 5 (MITGLIED 5): IBAN fehlt";
    // A lower-case IBAN is refused outright as invalid, not sent to the check-digit question.
    QTest::newRow("IBAN klein geschrieben") << mit([](SepaMitglied& m) { m.iban = m.iban.toLower(); }) << GlaeubigerId
                                            << "Mitglied 5 (MITGLIED 5): IBAN ist ungültig";
    QTest::newRow("Mandatsreferenz mit Leerzeichen")
        << mit([](SepaMitglied& m) { m.mandatsId = QStringLiteral("M 5"); }) << GlaeubigerId
        << "Mitglied 5 (MITGLIED 5): Mandatsreferenz ist ungültig";
    // 36 characters is one more than the test accepts for a mandate reference.
    QTest::newRow("Mandatsreferenz zu lang") << mit([](SepaMitglied& m) { m.mandatsId = QString(36, QChar(u'A')); })
                                             << GlaeubigerId << "Mitglied 5 (MITGLIED 5): Mandatsreferenz ist ungültig";
    QTest::newRow("BIC verstümmelt") << mit([](SepaMitglied& m) { m.bic = QStringLiteral("GENODEF"); }) << GlaeubigerId
                                     << "Mitglied 5 (MITGLIED 5): BIC ist ungültig";
    // Interval 0 makes the amount 0, and both faults are named in one entry.
    QTest::newRow("kein Intervall") << mit([](SepaMitglied& m) { m.intervall = 0; }) << GlaeubigerId
                                    << "Mitglied 5 (MITGLIED 5): Einzugsintervall fehlt, Betrag ist nicht größer als 0";
    QTest::newRow("Kontoinhaber leer") << mit([](SepaMitglied& m) { m.kontoinhaber.clear(); }) << GlaeubigerId
                                       << "Mitglied 5 (): Kontoinhaber fehlt";
    // Cyrillic converts to blanks only, so the holder counts as missing. The message still shows
    // the upper-cased original name.
    QTest::newRow("Kontoinhaber ohne Zeichen des Bankzeichensatzes")
        << mit([](SepaMitglied& m) { m.kontoinhaber = QStringLiteral("Иван"); }) << GlaeubigerId
        << "Mitglied 5 (ИВАН): Kontoinhaber fehlt";
    // A missing creditor id refuses the whole order and is reported as "Auftraggeber", not as a
    // member.
    QTest::newRow("Gläubiger-ID fehlt") << QList<SepaMitglied>{mitglied(4)} << QString()
                                        << "Auftraggeber: SEPA-Gläubiger Ident.-Nr fehlt oder ist ungültig";
}

void TestSepa::ungueltigeDatenStoppen()
{
    QFETCH(QList<SepaMitglied>, zeilen);
    QFETCH(QString, glaeubigerId);
    QFETCH(QString, erwartet);

    auto v = protokoll();
    QTemporaryDir ordner;
    SepaAuftrag a = auftragFuer(SepaArt::Lastschrift, SepaFormat::Alt, ordner.path());
    a.glaeubigerId = glaeubigerId;
    // Nothing is written: an earlier file stays as it was.
    const QString ziel = payments::SepaDateiPfad(ordner.path(), SepaArt::Lastschrift);
    {
        QFile alt(ziel);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alte Datei");
    }
    const SepaErgebnis e = payments::SEPADateiSchreiben(v, Anwender, a, zeilen, Jetzt);
    // Exactly one entry, so member 4 was not refused.
    QCOMPARE(e.status, SepaErgebnis::Status::Unvollstaendig);
    QCOMPARE(e.betroffene, QStringList{erwartet});
    QVERIFY(e.meldung.startsWith(QStringLiteral("Die SEPA-Datei wurde nicht erstellt")));
    QVERIFY(e.meldung.contains(erwartet));
    QCOMPARE(inhalt(ziel), QByteArray("alte Datei"));
}

void TestSepa::pruefzifferRueckfrage()
{
    auto v = protokoll();
    QTemporaryDir ordner;
    SepaAuftrag a = auftragFuer(SepaArt::Lastschrift, SepaFormat::Aktuell, ordner.path());
    SepaMitglied falsch = mitglied(8);
    // The same bank code and account as the order's DE89… IBAN, but with check digits 00, so only
    // the check-digit test fails.
    falsch.iban = QStringLiteral("DE00370400440532013000");
    const QList<SepaMitglied> zeilen{mitglied(7), falsch};

    SepaErgebnis e = payments::SEPADateiSchreiben(v, Anwender, a, zeilen, Jetzt);
    QCOMPARE(e.status, SepaErgebnis::Status::Rueckfrage);
    QCOMPARE(e.betroffene, QStringList{QStringLiteral("Mitglied 8 (MITGLIED 8): DE00370400440532013000")});
    QVERIFY(e.meldung.endsWith(QStringLiteral("Soll die SEPA-Datei trotzdem erstellt werden?")));
    QVERIFY(!QFileInfo::exists(e.datei));

    // After confirmation the file is written with the doubtful IBAN unchanged.
    a.pruefzifferFehlerBestaetigt = true;
    e = payments::SEPADateiSchreiben(v, Anwender, a, zeilen, Jetzt);
    QVERIFY2(e.geschrieben(), qPrintable(e.meldung));
    const Gelesen g = lesen(e.datei);
    QCOMPARE(g.tx.size(), qsizetype(2));
    QCOMPARE(g.tx[1].value(QStringLiteral("DbtrAcct/Id/IBAN")), falsch.iban);
    SCHEMA_GUELTIG(e.datei, QStringLiteral("pain.008.001.08"));
}

void TestSepa::spaeteAbweisungHinterlaesstNichts_data()
{
    QTest::addColumn<QString>("mangel");
    QTest::addColumn<SepaErgebnis::Status>("status");
    QTest::addColumn<QStringList>("betroffene");
    QTest::newRow("IBAN fehlt") << "iban" << SepaErgebnis::Status::Unvollstaendig
                                << QStringList{QStringLiteral("Mitglied 2999 (MITGLIED 2999): IBAN fehlt"),
                                       QStringLiteral("Mitglied 3000 (MITGLIED 3000): IBAN fehlt")};
    QTest::newRow("Prüfziffer") << "pruefziffer" << SepaErgebnis::Status::Rueckfrage
                                << QStringList{QStringLiteral("Mitglied 2999 (MITGLIED 2999): DE00370400440532013000"),
                                       QStringLiteral("Mitglied 3000 (MITGLIED 3000): DE00370400440532013000")};
}

// Transactions are written while they are checked: refused near the end of a large file, when
// much has been written already, nothing is left in the folder but the earlier file, and every
// refused member is named.
void TestSepa::spaeteAbweisungHinterlaesstNichts()
{
    QFETCH(QString, mangel);
    QFETCH(SepaErgebnis::Status, status);
    QFETCH(QStringList, betroffene);

    QList<SepaMitglied> zeilen;
    // 3000 members, of which only the last two are broken, so the refusal comes after almost every
    // transaction has been handled.
    for (int i = 1; i <= 3000; ++i) {
        SepaMitglied m = mitglied(i);
        if (i >= 2999)
            m.iban = mangel == u"iban" ? QString() : QStringLiteral("DE00370400440532013000");
        zeilen << m;
    }
    auto v = protokoll();
    QTemporaryDir ordner;
    const SepaAuftrag a = auftragFuer(SepaArt::Lastschrift, SepaFormat::Aktuell, ordner.path());
    const QString ziel = payments::SepaDateiPfad(ordner.path(), SepaArt::Lastschrift);
    {
        QFile alt(ziel);
        QVERIFY(alt.open(QIODevice::WriteOnly));
        alt.write("alte Datei");
    }
    const SepaErgebnis e = payments::SEPADateiSchreiben(v, Anwender, a, zeilen, Jetzt);
    QCOMPARE(e.status, status);
    QCOMPARE(e.betroffene, betroffene);
    // The count covers all 3000 rows, even though the file was refused.
    QCOMPARE(e.anzahl, 3000);
    // Hidden files are listed too, so no leftover of the refused write can go unseen.
    QCOMPARE(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("SEPA-LST.XML")});
    QCOMPARE(inhalt(ziel), QByteArray("alte Datei"));

    // Written after all: the earlier file is replaced, nothing else stays beside it.
    if (status == SepaErgebnis::Status::Rueckfrage) {
        SepaAuftrag ja = a;
        ja.pruefzifferFehlerBestaetigt = true;
        const SepaErgebnis g = payments::SEPADateiSchreiben(v, Anwender, ja, zeilen, Jetzt);
        QVERIFY2(g.geschrieben(), qPrintable(g.meldung));
        QCOMPARE(
            QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("SEPA-LST.XML")});
        const Gelesen gelesen = lesen(ziel);
        QVERIFY2(gelesen.fehler.isEmpty(), qPrintable(gelesen.fehler));
        QCOMPARE(gelesen.tx.size(), qsizetype(3000));
        QCOMPARE(gelesen.kopf.value(QStringLiteral("GrpHdr/NbOfTxs")), QStringLiteral("3000"));
        // 3000 times 10.00.
        QCOMPARE(gelesen.kopf.value(QStringLiteral("GrpHdr/CtrlSum")), QStringLiteral("30000.00"));
        SCHEMA_GUELTIG(ziel, QStringLiteral("pain.008.001.08"));
    }
}

void TestSepa::ohneAuswahlKeineDatei()
{
    auto v = protokoll();
    QTemporaryDir ordner;
    const SepaErgebnis e = payments::SEPADateiSchreiben(
        v, Anwender, auftragFuer(SepaArt::Lastschrift, SepaFormat::Alt, ordner.path()), {mitglied(1, false)}, Jetzt);
    QCOMPARE(e.status, SepaErgebnis::Status::KeineTransaktionen);
    QVERIFY(!QFileInfo::exists(e.datei));
}

void TestSepa::schreibfehlerWirdProtokolliert()
{
    // Its own database, so the log holds exactly the one row of this failure.
    test::TestDatenbank db;
    auto v = db.verbindung();
    QTemporaryDir ordner;
    // The folder does not exist, so the file cannot be created.
    const QString fehlt = QDir(ordner.path()).filePath(QStringLiteral("gibt-es-nicht"));
    const SepaErgebnis e = payments::SEPADateiSchreiben(
        v, Anwender, auftragFuer(SepaArt::Lastschrift, SepaFormat::Alt, fehlt), {mitglied(1)}, Jetzt);
    QCOMPARE(e.status, SepaErgebnis::Status::Fehler);
    QVERIFY(!e.geschrieben());
    const data::Ergebnis log
        = v.Abfragen(QStringLiteral("SELECT Beschreibung, Funktionsname, Anwender FROM Logbuch ORDER BY LogbuchID"));
    QCOMPARE(log.zeilen.size(), size_t(1));
    QCOMPARE(log.zeilen[0][0].alsText(), QStringLiteral("Fehler bei Erstellen der Fibu (SEPA-Datei)"));
    QCOMPARE(log.zeilen[0][1].alsText(), QStringLiteral("FibuUebergabeSEPA"));
    QCOMPARE(log.zeilen[0][2].alsText(), Anwender);
}

void TestSepa::rundreise_data()
{
    QTest::addColumn<SepaArt>("art");
    QTest::addColumn<SepaFormat>("format");
    QTest::newRow("Lastschrift alt") << SepaArt::Lastschrift << SepaFormat::Alt;
    QTest::newRow("Lastschrift aktuell") << SepaArt::Lastschrift << SepaFormat::Aktuell;
    QTest::newRow("Überweisung alt") << SepaArt::Ueberweisung << SepaFormat::Alt;
    QTest::newRow("Überweisung aktuell") << SepaArt::Ueberweisung << SepaFormat::Aktuell;
}

void TestSepa::rundreise()
{
    QFETCH(SepaArt, art);
    QFETCH(SepaFormat, format);

    // Many rows with amounts whose doubles do not add up exactly, a few without BIC, names that
    // need conversion and escaping.
    QList<SepaMitglied> zeilen;
    qint64 summe = 0;
    QStringList ibans;
    for (int i = 1; i <= 2500; ++i) {
        // Every 7th member is left unselected, every 5th gets the fee, and every 11th has no BIC.
        // The amount is 1 to 99999 cents. For i = 2 it is 15839 cents with interval 3 and no fee,
        // which adds 47517 cents.
        SepaMitglied m = mitglied(i, i % 7 != 0);
        const qint64 beitrag = 1 + (i * 7919) % 99999;
        const qint64 gebuehr = (i % 3) * 333;
        m.mitgliedsbetrag = static_cast<double>(beitrag) / 100.0;
        m.bearbeitungsbetrag = static_cast<double>(gebuehr) / 100.0;
        m.intervall = 1 + i % 12;
        m.erstAbbuchung = i % 5 != 0;
        if (i % 11 == 0)
            m.bic.clear();
        m.kontoinhaber = QStringLiteral("Jürgen & Söhne Nr. %1").arg(i);
        if (m.ausgewaehlt) {
            // Summed in whole cents, so the expected total does not suffer the rounding of the
            // double amounts.
            summe += m.intervall * beitrag + (m.erstAbbuchung ? 0 : gebuehr);
            ibans << m.iban;
        }
        zeilen << m;
    }

    auto v = protokoll();
    QTemporaryDir ordner;
    const SepaErgebnis e
        = payments::SEPADateiSchreiben(v, Anwender, auftragFuer(art, format, ordner.path()), zeilen, Jetzt);
    QVERIFY2(e.geschrieben(), qPrintable(e.meldung));
    QCOMPARE(e.summe.cent(), summe);

    const Gelesen g = lesen(e.datei);
    QVERIFY2(g.fehler.isEmpty(), qPrintable(g.fehler));
    QCOMPARE(g.tx.size(), ibans.size());
    QCOMPARE(qsizetype(g.kopf.value(QStringLiteral("GrpHdr/NbOfTxs")).toInt()), ibans.size());
    QCOMPARE(cent(g.kopf.value(QStringLiteral("GrpHdr/CtrlSum"))), summe);
    QCOMPARE(cent(g.kopf.value(QStringLiteral("PmtInf/CtrlSum"))), summe);
    qint64 gelesen = 0;
    QStringList gelieseneIbans;
    for (const auto& tx : g.tx) {
        gelesen += cent(betragVon(tx, art));
        gelieseneIbans << tx.value(seite(art) + QStringLiteral("Acct/Id/IBAN"));
    }
    QCOMPARE(gelesen, summe);
    // IBANs in input order show that no transaction is dropped, duplicated or moved.
    QCOMPARE(gelieseneIbans, ibans);
    SCHEMA_GUELTIG(e.datei, nachrichtFuer(art, format));
}

void TestSepa::ausDerMitgliederAbfrage()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    laufAnlegen(v);
    data::Recordset rs = data::Recordset::Abfrage(v, QStringLiteral("qryprmMitgliederStatistik_AP"),
        {{QStringLiteral("prmFirmenID"), 1}, {QStringLiteral("prmStatusVon"), 10}, {QStringLiteral("prmStatusBis"), 30},
            {QStringLiteral("prmAbbuchungJN"), false}, {QStringLiteral("prmJahr"), QStringLiteral("*")},
            {QStringLiteral("prmMonat"), QStringLiteral("*")}, {QStringLiteral("prmIntervall"), 2}});
    // All three members pass the query's filters.
    QCOMPARE(rs.RecordCount(), 3);
    QList<SepaMitglied> zeilen;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        SepaMitglied m = payments::SepaMitgliedAusZeile(rs);
        // The second row is deselected, so the output positions are 1 and 3.
        m.ausgewaehlt = zeilen.size() != 1; // positions 1 and 3
        zeilen << m;
    }
    QTemporaryDir ordner;
    const SepaErgebnis e = payments::SEPADateiSchreiben(
        v, Anwender, auftragFuer(SepaArt::Lastschrift, SepaFormat::Alt, ordner.path()), zeilen, Jetzt);
    QVERIFY2(e.geschrieben(), qPrintable(e.meldung));
    const Gelesen g = lesen(e.datei);
    QCOMPARE(g.tx.size(), qsizetype(2));
    // Member 21: first collection, 3 x 10,00 + 5,00; member 23: 3 x 10,00.
    QCOMPARE(g.tx[0].value(QStringLiteral("PmtId/EndToEndId")), QStringLiteral("0001"));
    QCOMPARE(g.tx[0].value(QStringLiteral("InstdAmt")), QStringLiteral("35.00"));
    QCOMPARE(g.tx[0].value(QStringLiteral("DrctDbtTx/MndtRltdInf/MndtId")), QStringLiteral("00042"));
    QCOMPARE(g.tx[0].value(QStringLiteral("DrctDbtTx/MndtRltdInf/DtOfSgntr")), QStringLiteral("2013-11-02"));
    QCOMPARE(g.tx[0].value(QStringLiteral("Dbtr/Nm")), QStringLiteral("MUELLER & SOEHNE 21"));
    QCOMPARE(g.tx[0].value(QStringLiteral("RmtInf/Ustrd")), QStringLiteral("BEITRAG 2026"));
    // The skipped second row keeps the third one at position 0003.
    QCOMPARE(g.tx[1].value(QStringLiteral("PmtId/EndToEndId")), QStringLiteral("0003"));
    QCOMPARE(g.tx[1].value(QStringLiteral("InstdAmt")), QStringLiteral("30.00"));
    QCOMPARE(g.kopf.value(QStringLiteral("GrpHdr/CtrlSum")), QStringLiteral("65.00"));
}

void TestSepa::erneutErstellen()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    laufAnlegen(v);
    // A snapshot before re-creation: writing the file must not change any of the three tables.
    const data::Ergebnis vorher = alleDaten(v);
    const QDateTime spaeter(QDate(2026, 5, 4), QTime(9, 15));

    for (const SepaFormat format : AlleFormate) {
        QTemporaryDir ordner;
        SepaAuftrag a = auftragFuer(SepaArt::Lastschrift, format, ordner.path());
        // Without a date the earliest CORE allows from Monday 4 May: Sunday 10 May, moved to Monday.
        a.ausfuehrungstermin = QDate();
        // Re-creates archived run 7 at a later moment, so its message id is expected to follow
        // that moment, not the original run.
        const SepaErgebnis e = payments::SEPAErneutErstellen(v, Anwender, a, 7, spaeter);
        QVERIFY2(e.geschrieben(), qPrintable(e.meldung));
        const Gelesen g = lesen(e.datei);
        QVERIFY2(g.fehler.isEmpty(), qPrintable(g.fehler));
        QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/ReqdColltnDt")), QStringLiteral("2026-05-11"));
        QCOMPARE(g.kopf.value(QStringLiteral("GrpHdr/MsgId")), QStringLiteral("ID-260504-0915"));
        QCOMPARE(g.kopf.value(QStringLiteral("GrpHdr/CtrlSum")), QStringLiteral("65.00"));
        QCOMPARE(g.tx.size(), qsizetype(2));
        // In the order of the original file (0004 before 0005), numbered anew.
        const auto& erster = g.tx[0];
        QCOMPARE(erster.value(QStringLiteral("PmtId/EndToEndId")), QStringLiteral("0001"));
        QCOMPARE(erster.value(QStringLiteral("InstdAmt")), QStringLiteral("35.00"));
        QCOMPARE(erster.value(QStringLiteral("DrctDbtTx/MndtRltdInf/MndtId")), QStringLiteral("00042"));
        QCOMPARE(erster.value(QStringLiteral("Dbtr/Nm")), QStringLiteral("MUELLER & SOEHNE 21"));
        QCOMPARE(erster.value(QStringLiteral("RmtInf/Ustrd")), QStringLiteral("BEITRAG 2026"));
        QCOMPARE(erster.value(QStringLiteral("DbtrAcct/Id/IBAN")), iban(21));
        const auto& zweiter = g.tx[1];
        QCOMPARE(zweiter.value(QStringLiteral("PmtId/EndToEndId")), QStringLiteral("0002"));
        QCOMPARE(zweiter.value(QStringLiteral("InstdAmt")), QStringLiteral("30.00"));
        QCOMPARE(zweiter.value(QStringLiteral("DrctDbtTx/MndtRltdInf/MndtId")), QStringLiteral("00002"));
        QCOMPARE(zweiter.value(QStringLiteral("DrctDbtTx/MndtRltdInf/DtOfSgntr")), QStringLiteral("2013-11-02"));
        // In a re-created run an empty purpose becomes "SEPAVerwendung", unlike a fresh file.
        QCOMPARE(zweiter.value(QStringLiteral("RmtInf/Ustrd")), QStringLiteral("SEPAVerwendung"));
        // The run row has no BIC, so the placeholder is expected.
        QCOMPARE(bicVon(zweiter, SepaArt::Lastschrift), QStringLiteral("NOTPROVIDED"));
        SCHEMA_GUELTIG(e.datei, nachrichtFuer(SepaArt::Lastschrift, format));
    }
    const data::Ergebnis nachher = alleDaten(v);
    QVERIFY(vorher.zeilen == nachher.zeilen);
}

void TestSepa::erneutOhneZeilen()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    laufAnlegen(v);
    QTemporaryDir ordner;
    const SepaErgebnis e = payments::SEPAErneutErstellen(
        v, Anwender, auftragFuer(SepaArt::Lastschrift, SepaFormat::Alt, ordner.path()), 99, Jetzt);
    QCOMPARE(e.status, SepaErgebnis::Status::KeineTransaktionen);
    QVERIFY(!e.geschrieben());
    QVERIFY(!QFileInfo::exists(e.datei));
}

// A re-created run with a row the writer refuses (its account was cleared by hand): no file,
// the member named, the data unchanged.
void TestSepa::erneutAbgewiesen()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    laufAnlegen(v);
    // Only the archived row loses its IBAN, yet the refusal says "IBAN fehlt", so the IBAN is
    // expected to be taken from the run row.
    v.Ausfuehren(QStringLiteral("UPDATE tblDaten SET IBAN = NULL WHERE DTAIndex = 7 AND MitgliederID = 22"));
    const data::Ergebnis vorher = alleDaten(v);
    QTemporaryDir ordner;
    const SepaErgebnis e = payments::SEPAErneutErstellen(
        v, Anwender, auftragFuer(SepaArt::Lastschrift, SepaFormat::Aktuell, ordner.path()), 7, Jetzt);
    QCOMPARE(e.status, SepaErgebnis::Status::Unvollstaendig);
    QCOMPARE(e.betroffene, QStringList{QStringLiteral("Mitglied 22 (MUELLER & SOEHNE 22): IBAN fehlt")});
    // No old file was placed here, so the folder must be empty.
    QVERIFY(QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(alleDaten(v).zeilen == vorher.zeilen);
}

void TestSepa::kommandozeile()
{
    const QString programm = qEnvironmentVariable("KORVELLA_ADMIN");
    if (programm.isEmpty())
        QSKIP("KORVELLA_ADMIN ist nicht gesetzt");
    test::TestDatenbank db;
    {
        auto v = db.verbindung();
        laufAnlegen(v);
    }
    data::Verbindung::PoolLeeren();
    QTemporaryDir ordner;
    // Runs sepa-erneut on the test database with extra arguments. Standard output and error go to
    // ausgabe, and the exit code is returned, or -1 when the program did not end normally within
    // 60 seconds.
    const auto aufruf = [&](const QStringList& argumente, QString* ausgabe) {
        QProcess p;
        p.start(programm,
            QStringList{QStringLiteral("sepa-erneut"), QStringLiteral("--datadir"), db.ordner().wurzel()} + argumente);
        const bool fertig = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit;
        if (!fertig) {
            p.kill();
            p.waitForFinished();
        }
        *ausgabe = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return fertig ? p.exitCode() : -1;
    };
    QString ausgabe;
    const int rc = aufruf({QStringLiteral("--run"), QStringLiteral("7"), QStringLiteral("--ordner"), ordner.path(),
                              QStringLiteral("--format"), QStringLiteral("aktuell")},
        &ausgabe);
    QVERIFY2(rc == 0, qPrintable(ausgabe));
    // The program's summary shows the amount in German notation.
    QVERIFY2(ausgabe.contains(QStringLiteral("2 Buchungen, Summe 65,00 €")), qPrintable(ausgabe));
    const QString datei = payments::SepaDateiPfad(ordner.path(), SepaArt::Lastschrift);
    const Gelesen g = lesen(datei);
    QCOMPARE(g.kopf.value(QStringLiteral("GrpHdr/InitgPty/Nm")), QStringLiteral("FOERDERVEREIN MUELLER & SOEHNE E.V."));
    QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/CdtrSchmeId/Id/PrvtId/Othr/Id")), GlaeubigerId);
    // No date is passed, so the expected date is the CORE suggestion from today, computed when the
    // test runs.
    QCOMPARE(g.kopf.value(QStringLiteral("PmtInf/ReqdColltnDt")),
        payments::SepaTerminVorschlag(QStringLiteral("CORE"), QDate::currentDate()).toString(Qt::ISODate));
    SCHEMA_GUELTIG(datei, QStringLiteral("pain.008.001.08"));

    // An unknown run ends with exit code 1 and names the run.
    QCOMPARE(
        aufruf({QStringLiteral("--run"), QStringLiteral("99"), QStringLiteral("--ordner"), ordner.path()}, &ausgabe),
        1);
    QVERIFY2(ausgabe.contains(QStringLiteral("Den Lauf 99 gibt es nicht im Archiv.")), qPrintable(ausgabe));
    // The settings fall back to the old format for an unknown value, but the command line refuses
    // "neu" with exit code 1.
    QCOMPARE(aufruf({QStringLiteral("--run"), QStringLiteral("7"), QStringLiteral("--ordner"), ordner.path(),
                        QStringLiteral("--format"), QStringLiteral("neu")},
                 &ausgabe),
        1);
}

QTEST_GUILESS_MAIN(TestSepa)
#include "tst_sepa.moc"
