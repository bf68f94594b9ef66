// The contribution run from the due members to the bank file: selection by member number, the
// staged rows, archive and booking in one transaction, test runs, failures that leave nothing
// behind (a killed process too), the archived original, re-creation after master data changed,
// the cover sheet's figures and the headless command.

#include "data/DbFehler.h"
#include "data/Recordset.h"
#include "payments/Beitragslaufdaten.h"
#include "payments/FibuUebergabeSEPA.h"
#include "payments/Iban.h"
#include "payments/SepaArchiv.h"
#include "payments/SepaErneutErstellen.h"
#include "support/TestDatenbank.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace korvella;
using namespace korvella::test::beitragslauf;
using payments::BeitragslaufAuftrag;
using payments::BeitragslaufErgebnis;
using payments::SepaArt;
using payments::SepaFormat;

// Registers SepaFormat with Qt's meta-type system so its values can be held in a QVariant, as
// QTest data columns require.
Q_DECLARE_METATYPE(SepaFormat)

namespace {

// Fixed clock handed to every run and to the re-creation, so results that depend on today's date
// repeat from one test run to the next.
const QDateTime Jetzt(QDate(2027, 1, 8), QTime(10, 30));
// Acting user passed to each run and to the archive calls.
const QString Anwender = QStringLiteral("Erika");

// Builds a complete direct-debit order for company 1, January 2027 and interval "*". With
// mitglieder unset the tests expect every due member to be drawn; with a set, only the members
// whose numbers it holds. The collection date 14 January equals the CORE proposal from Jetzt, so a
// re-creation with an empty date arrives at the same value.
BeitragslaufAuftrag auftragFuer(const QString& ordner, const std::optional<QSet<qint64>>& mitglieder)
{
    BeitragslaufAuftrag a;
    a.sepa.art = SepaArt::Lastschrift;
    a.sepa.ordner = ordner;
    a.sepa.zahlungsanweisender = QStringLiteral("Förderverein Nordstadt e.V.");
    a.sepa.kontoinhaber = QStringLiteral("Förderverein Nordstadt");
    a.sepa.iban = QStringLiteral("DE89370400440532013000");
    a.sepa.bic = QStringLiteral("COBADEFFXXX");
    a.sepa.sammlerReferenz = QStringLiteral("ID-0001");
    a.sepa.ausfuehrungstermin = QDate(2027, 1, 14);
    a.sepa.glaeubigerId = GlaeubigerId;
    a.sepa.lastschriftArt = QStringLiteral("CORE");
    a.sepa.sequenzTyp = QStringLiteral("RCUR");
    // The tests expect pain.008.001.08 files from this format, as the archive's nachricht
    // confirms.
    a.sepa.einstellungen.format = SepaFormat::Aktuell;
    a.auswahl.firmenId = 1;
    a.auswahl.jahr = QStringLiteral("2027");
    a.auswahl.monat = QStringLiteral("1");
    a.auswahl.intervall = QStringLiteral("*");
    a.auswahl.mitglieder = mitglieder;
    a.bankname = QStringLiteral("Commerzbank");
    a.anwender = Anwender;
    a.jetzt = Jetzt;
    return a;
}

// Returns the file's raw bytes, or an empty array if it cannot be opened, so a missing file shows
// up as a failed comparison instead of an error here.
QByteArray inhalt(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Leaves of the file: outside the transactions by their path below the root's child, and per
// transaction by their path below it.
struct Datei {
    // Leaf text outside the transactions, keyed by the element path without the root and its
    // child: root/child/GrpHdr/CtrlSum is stored as "GrpHdr/CtrlSum".
    QHash<QString, QString> kopf;
    // One hash per DrctDbtTxInf in file order, keyed by the path below it, so tx[0] is the first
    // position of the file.
    QList<QHash<QString, QString>> tx;
};

// Streams the XML once, keeping a stack of open element names. Each end tag files the text
// gathered since the last start or end tag under its path: into the current transaction when
// inside one, otherwise into kopf. For a parent element that text is only the whitespace after its
// last child, so only leaf keys carry values.
Datei lesen(const QString& pfad)
{
    Datei d;
    QFile f(pfad);
    // An unreadable file yields an empty Datei: lookups give empty strings and tx.size() is 0.
    if (!f.open(QIODevice::ReadOnly))
        return d;
    QXmlStreamReader r(&f);
    QStringList weg;
    // Depth of the open DrctDbtTxInf on the stack, or -1 outside any transaction.
    qsizetype txTiefe = -1;
    QString text;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            weg << r.name().toString();
            if (weg.last() == u"DrctDbtTxInf") {
                d.tx.append(QHash<QString, QString>());
                // Taken after the push, so paths below it start with the child's name.
                txTiefe = weg.size();
            }
            // Text before a child element is dropped, so a leaf keeps only its own content.
            text.clear();
        } else if (r.isCharacters()) {
            // Character data may arrive in several pieces, so it is appended rather than assigned.
            text += r.text();
        } else if (r.isEndElement()) {
            // Example: DrctDbtTxInf at depth 4 sets txTiefe to 4, and EndToEndId closing at depth
            // 6 is stored as weg.mid(4) = "PmtId/EndToEndId". GrpHdr/CtrlSum at depth 4 outside
            // goes to kopf as weg.mid(2). DrctDbtTxInf itself is not deeper than txTiefe and lands
            // in kopf, while the root and its child (depth 2 or less) are never stored.
            if (txTiefe > 0 && weg.size() > txTiefe)
                d.tx.last().insert(weg.mid(txTiefe).join(u'/'), text);
            else if (weg.size() > 2)
                d.kopf.insert(weg.mid(2).join(u'/'), text);
            // Leaves transaction mode when DrctDbtTxInf itself closes, before the stack shrinks
            // below it.
            if (weg.size() == txTiefe)
                txTiefe = -1;
            weg.removeLast();
            text.clear();
        }
    }
    return d;
}

// Validates a file with xmllint against <nachricht>.xsd from the folder named in
// KORVELLA_SEPA_XSD. If xmllint is not on the PATH or the schema file is absent, it returns an
// empty string, which callers read as no error. Otherwise it returns xmllint's error output cut to
// 2000 characters, or a timeout message.
QString schemaFehler(const QString& datei, const QString& nachricht)
{
    const QString xsd = QDir(qEnvironmentVariable("KORVELLA_SEPA_XSD")).filePath(nachricht + QStringLiteral(".xsd"));
    if (QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty() || !QFileInfo(xsd).isFile())
        return {};
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), xsd, datei});
    // A hung xmllint is killed after 60 seconds and reaped before the message is returned.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("xmllint antwortet nicht");
    }
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError()).left(2000);
}

// Row count of a table. The name is concatenated into the SQL, so it must be a plain table name.
// COUNT(*) always yields exactly one row, which front().front() reads.
qint64 anzahl(data::Verbindung& v, const QString& tabelle)
{
    return v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle).zeilen.front().front().alsGanzzahl();
}

// Current value of the DTA entry in NummernKreise. The tests expect a created run, test runs
// included, to take this value plus one and leave the counter there. A rejected run or one with
// nothing due leaves it unchanged.
int dtaNummer(data::Verbindung& v)
{
    return static_cast<int>(v.Abfragen(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'DTA'"))
                                .zeilen.front()
                                .front()
                                .alsGanzzahl());
}

// Everything a run may change.
data::Ergebnis laufdaten(data::Verbindung& v)
{
    // Appends the rows of the four tables one after another. Each query is ordered by its keys, so
    // two snapshots are equal only if every row and its position match. Only zeilen is filled and
    // compared, and the archive file table contributes its hash, not its bytes.
    data::Ergebnis e;
    for (const QString& sql : {QStringLiteral("SELECT * FROM tblDaten ORDER BY DTAIndex, MitgliederID"),
             QStringLiteral("SELECT * FROM DTA_Archiv ORDER BY DTAIndex"),
             QStringLiteral("SELECT DTAIndex, SHA256 FROM DTA_ArchivDatei ORDER BY DTAIndex"),
             QStringLiteral("SELECT * FROM Mitgliederstamm ORDER BY MitgliederID")}) {
        const data::Ergebnis t = v.Abfragen(sql);
        e.zeilen.insert(e.zeilen.end(), t.zeilen.begin(), t.zeilen.end());
    }
    return e;
}

// Columns by position, as the tests index them: 0 next due date, 1 ErstAbbuchungJN, 2 SepaType, 3
// Verarbeitungsstatus, 4 Bemerkungen.
data::Ergebnis mitglied(data::Verbindung& v, qint64 id)
{
    return v.Abfragen(QStringLiteral("SELECT NaechsteFaelligkeit, ErstAbbuchungJN, SepaType, Verarbeitungsstatus, "
                                     "Bemerkungen FROM Mitgliederstamm WHERE MitgliederID = :id"),
        {{QStringLiteral("id"), id}});
}

// Number of log entries under the given function name. The tests expect exactly one after a failed
// or rejected run.
qint64 logbuchZeilen(data::Verbindung& v, const QString& funktion)
{
    return v
        .Abfragen(
            QStringLiteral("SELECT COUNT(*) FROM Logbuch WHERE Funktionsname = :f"), {{QStringLiteral("f"), funktion}})
        .zeilen.front()
        .front()
        .alsGanzzahl();
}

} // namespace

// Each slot that needs data builds its own TestDatenbank and temporary folders.
class TestBeitragslauf : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void terminVorschlag_data();
    void terminVorschlag();
    void angekreuzteMitgliederNachNummer();
    void gebuehrEinmalUndFaelligkeit();
    void austrittKuendigt();
    void testlaufAendertNichts();
    void allesOderNichts_data();
    void allesOderNichts();
    void abgewiesenesMitgliedKostetKeineNummer();
    void neuerstellungBleibtNachBeitragsaenderung();
    void begleitzettelZeigtDateiSumme();
    void begleitzettelDesBeispiellaufs();
    void abgebrochenerProzessHinterlaesstNichts();
};

void TestBeitragslauf::terminVorschlag_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QDate>("heute");
    QTest::addColumn<QDate>("vorschlag");
    // 8 January 2027 is a Friday.
    QTest::newRow("CORE am Freitag: Donnerstag") << "CORE" << QDate(2027, 1, 8) << QDate(2027, 1, 14);
    // CORE from Tuesday 5 January also lands six days later, on Monday 11 January.
    QTest::newRow("CORE am Dienstag: Montag") << "CORE" << QDate(2027, 1, 5) << QDate(2027, 1, 11);
    // COR1 from Thursday 7 January and B2B from Friday 8 January both land on Monday 11 January.
    QTest::newRow("COR1 am Donnerstag: Montag") << "COR1" << QDate(2027, 1, 7) << QDate(2027, 1, 11);
    QTest::newRow("B2B am Freitag: Montag") << "B2B" << QDate(2027, 1, 8) << QDate(2027, 1, 11);
    // From Saturday the B2B proposal is still the coming Monday, two days on.
    QTest::newRow("B2B am Samstag: Montag") << "B2B" << QDate(2027, 1, 9) << QDate(2027, 1, 11);
}

void TestBeitragslauf::terminVorschlag()
{
    QFETCH(QString, art);
    QFETCH(QDate, heute);
    QFETCH(QDate, vorschlag);
    QCOMPARE(payments::SepaTerminVorschlag(art, heute), vorschlag);
}

// Ticks members 4 and 5 out of six and checks the staged rows, the file, the archive and the
// member records. Each position carries 10,00, so two positions give 2000 cents.
void TestBeitragslauf::angekreuzteMitgliederNachNummer()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    verbandAnlegen(v, reihe(6));
    // Counter before the run: the new run must take the next number.
    const int vorher = dtaNummer(v);
    QTemporaryDir ordner;
    // The window sends the ticked members of a list sorted some other way: 5 before 4.
    const BeitragslaufErgebnis e
        = payments::FibuUebergabeSEPA(db.quelle(), auftragFuer(ordner.path(), QSet<qint64>{5, 4}));
    QVERIFY2(e.erstellt(), qPrintable(e.meldung));
    QCOMPARE(e.dtaIndex, vorher + 1);
    QCOMPARE(e.anzahl, 2);
    QCOMPARE(e.summe.cent(), 2000);
    // The message breaks its line with CR LF.
    QCOMPARE(e.meldung,
        QStringLiteral("Datei wurde erfolgreich erstellt und in\r\ndas Verzeichnis %1 abgelegt!").arg(ordner.path()));

    // Positions in the query's order, not in the order handed over.
    const data::Ergebnis zeilen
        = v.Abfragen(QStringLiteral("SELECT MitgliederID, TransaktionsID, Betrag, EinzugsBetrag, "
                                    "Aktiv, erledigt, Art, Verw2 FROM tblDaten WHERE "
                                    "DTAIndex = :lauf ORDER BY TransaktionsID"),
            {{QStringLiteral("lauf"), e.dtaIndex}});
    QCOMPARE(zeilen.zeilen.size(), size_t(2));
    QCOMPARE(zeilen.zeilen[0][0].alsGanzzahl(), 4);
    // Transaction IDs are the member numbers padded to four digits.
    QCOMPARE(zeilen.zeilen[0][1].alsText(), QStringLiteral("0004"));
    QCOMPARE(zeilen.zeilen[1][1].alsText(), QStringLiteral("0005"));
    QCOMPARE(zeilen.zeilen[0][3].alsZahl(), 10.0);
    QVERIFY(!zeilen.zeilen[0][4].alsBool()); // booked
    QVERIFY(zeilen.zeilen[0][5].alsBool());
    QCOMPARE(zeilen.zeilen[0][6].alsText(), QStringLiteral("L"));
    // The remittance text carries the member's new due date, the same 28 February checked on the
    // member record below.
    QCOMPARE(zeilen.zeilen[0][7].alsText(), QStringLiteral("Beitrag bis: 28.02.2027"));

    const Datei d = lesen(e.datei);
    QCOMPARE(d.tx.size(), qsizetype(2));
    QCOMPARE(d.tx[0].value(QStringLiteral("PmtId/EndToEndId")), QStringLiteral("0004"));
    QCOMPARE(d.tx[1].value(QStringLiteral("PmtId/EndToEndId")), QStringLiteral("0005"));
    // The file writes the control sum with a decimal point, while the archive below stores it with
    // a comma.
    QCOMPARE(d.kopf.value(QStringLiteral("GrpHdr/CtrlSum")), QStringLiteral("20.00"));
    QCOMPARE(d.kopf.value(QStringLiteral("PmtInf/ReqdColltnDt")), QStringLiteral("2027-01-14"));
    // This also passes when xmllint or the schema folder is not available, because schemaFehler
    // then returns an empty string.
    const QString fehler = schemaFehler(e.datei, QStringLiteral("pain.008.001.08"));
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler));

    // The archive holds the file's figures and its exact bytes.
    const data::Ergebnis archiv
        = v.Abfragen(QStringLiteral("SELECT AnzahlDatensaetze, SummeBetraege, Kontrollsumme, "
                                    "Ausfuehrungsdatum, Art FROM DTA_Archiv WHERE DTAIndex = :l"),
            {{QStringLiteral("l"), e.dtaIndex}});
    QCOMPARE(archiv.zeilen.front()[0].alsGanzzahl(), 2);
    // SummeBetraege holds the total in cents, zero-padded to 13 digits. Kontrollsumme holds the
    // same total with a decimal comma, and Ausfuehrungsdatum holds the collection date as
    // ddMMyyyy.
    QCOMPARE(archiv.zeilen.front()[1].alsText(), QStringLiteral("0000000002000"));
    QCOMPARE(archiv.zeilen.front()[2].alsText(), QStringLiteral("20,00"));
    QCOMPARE(archiv.zeilen.front()[3].alsText(), QStringLiteral("14012027"));
    // The archived original is read back from the database. It must equal the written file byte
    // for byte, with its SHA-256 as lowercase hex.
    const std::optional<payments::SepaArchivDatei> original = payments::SepaArchivLesen(v, e.dtaIndex);
    QVERIFY(original);
    QCOMPARE(original->inhalt, inhalt(e.datei));
    QCOMPARE(original->sha256,
        QString::fromLatin1(QCryptographicHash::hash(inhalt(e.datei), QCryptographicHash::Sha256).toHex()));
    QCOMPARE(e.sha256, original->sha256);
    QCOMPARE(original->nachricht, QStringLiteral("pain.008.001.08"));

    // Only the ticked members are booked.
    QCOMPARE(mitglied(v, 4).zeilen.front()[0].alsDatum(), QDate(2027, 2, 28));
    QCOMPARE(mitglied(v, 4).zeilen.front()[2].alsText(), QStringLiteral("RCUR"));
    QCOMPARE(mitglied(v, 3).zeilen.front()[0].alsDatum(), QDate(2027, 1, 31));
    QCOMPARE(mitglied(v, 3).zeilen.front()[2].alsText(), QStringLiteral("FRST"));
}

// Two runs in a row for one member show the fee drawn once, and the due date moving from the
// month's end to the 28th.
void TestBeitragslauf::gebuehrEinmalUndFaelligkeit()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    Neu neu{1};
    neu.gebuehr = 5;
    neu.erst = false;
    verbandAnlegen(v, {neu});
    QTemporaryDir ordner;
    BeitragslaufAuftrag a = auftragFuer(ordner.path(), QSet<qint64>{1});

    BeitragslaufErgebnis e = payments::FibuUebergabeSEPA(db.quelle(), a);
    QVERIFY2(e.erstellt(), qPrintable(e.meldung));
    // First run: contribution 10,00 plus the fee of 5,00. Afterwards ErstAbbuchungJN (column 1)
    // reads true.
    QCOMPARE(lesen(e.datei).tx.value(0).value(QStringLiteral("InstdAmt")), QStringLiteral("15.00"));
    // 31 January + 1 month is the last day of February; the fee is done.
    QCOMPARE(mitglied(v, 1).zeilen.front()[0].alsDatum(), QDate(2027, 2, 28));
    QVERIFY(mitglied(v, 1).zeilen.front()[1].alsBool());

    // A second run for February with its own collection date. The rest of the order stays the
    // same.
    a.auswahl.monat = QStringLiteral("2");
    a.sepa.ausfuehrungstermin = QDate(2027, 2, 24);
    e = payments::FibuUebergabeSEPA(db.quelle(), a);
    QVERIFY2(e.erstellt(), qPrintable(e.meldung));
    // Only the contribution this time: the fee is not drawn again.
    QCOMPARE(lesen(e.datei).tx.value(0).value(QStringLiteral("InstdAmt")), QStringLiteral("10.00"));
    // The next advance starts from 28 February.
    QCOMPARE(mitglied(v, 1).zeilen.front()[0].alsDatum(), QDate(2027, 3, 28));
}

// Members with exit dates on either side of the next due date. After the January run the next due
// date is 28 February. That is past member 1's exit on 15 February, so member 1 gets
// Verarbeitungsstatus 200 and the system remark. Member 2 leaves on 1 March and gets status 10.
void TestBeitragslauf::austrittKuendigt()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    Neu geht{1};
    geht.austritt = QDate(2027, 2, 15);
    Neu bleibt{2};
    bleibt.austritt = QDate(2027, 3, 1);
    verbandAnlegen(v, {geht, bleibt});
    QTemporaryDir ordner;
    // No member set, so every due member is drawn.
    const BeitragslaufErgebnis e = payments::FibuUebergabeSEPA(db.quelle(), auftragFuer(ordner.path(), std::nullopt));
    QVERIFY2(e.erstellt(), qPrintable(e.meldung));
    QCOMPARE(mitglied(v, 1).zeilen.front()[3].alsGanzzahl(), 200);
    QCOMPARE(mitglied(v, 1).zeilen.front()[4].alsText(),
        QStringLiteral("Mitglied wurde das durch System gekündigt, weil das nächste Fälligkeitsdatum das "
                       "Austrittsdatum überschreitet."));
    QCOMPARE(mitglied(v, 2).zeilen.front()[3].alsGanzzahl(), 10);
}

void TestBeitragslauf::testlaufAendertNichts()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    verbandAnlegen(v, reihe(3));
    // Snapshot, taken before the run, of every table a run may write.
    const data::Ergebnis vorher = laufdaten(v);
    const int nummer = dtaNummer(v);
    QTemporaryDir ordner;
    BeitragslaufAuftrag a = auftragFuer(ordner.path(), QSet<qint64>{1, 2, 3});
    a.testlauf = true;
    const BeitragslaufErgebnis e = payments::FibuUebergabeSEPA(db.quelle(), a);
    QVERIFY2(e.erstellt(), qPrintable(e.meldung));
    QCOMPARE(e.anzahl, 3);
    // The file stays; the data do not change; the number is used up.
    QVERIFY(QFileInfo::exists(e.datei));
    QCOMPARE(lesen(e.datei).tx.size(), qsizetype(3));
    // Snapshot equality covers staged rows, archive, archive file and member records together.
    QVERIFY(laufdaten(v).zeilen == vorher.zeilen);
    QCOMPARE(dtaNummer(v), nummer + 1);
    QCOMPARE(e.dtaIndex, nummer + 1);
}

// Three points of failure: before anything is written, after the file is written, and in the
// database after staging.
void TestBeitragslauf::allesOderNichts_data()
{
    QTest::addColumn<QString>("fall");
    QTest::newRow("Verzeichnis fehlt") << "ordner";
    QTest::newRow("Fehler nach dem Schreiben der Datei") << "spaet";
    QTest::newRow("Datenbank nimmt den Lauf nicht") << "datenbank";
}

// Each failure must leave no file, no change to the run tables, and exactly one log entry with the
// generic failure text.
void TestBeitragslauf::allesOderNichts()
{
    QFETCH(QString, fall);
    test::TestDatenbank db;
    auto v = db.verbindung();
    verbandAnlegen(v, reihe(3));
    const data::Ergebnis vorher = laufdaten(v);
    QTemporaryDir ordner;
    // A file of an earlier run under the same name must not pass for this run's.
    BeitragslaufAuftrag a = auftragFuer(ordner.path(), QSet<qint64>{1, 2});
    if (fall == u"ordner") {
        // A target folder that does not exist, inside the temporary one.
        a.sepa.ordner = QDir(ordner.path()).filePath(QStringLiteral("gibt-es-nicht"));
    } else if (fall == u"spaet") {
        // The hook runs before the commit. Throwing there fails the run after the file exists, and
        // the file check below then requires it to be gone.
        a.vorDemFestschreiben = [] { throw std::runtime_error("Der Datenträger ist voll."); };
    } else {
        // A run number taken by another row: the archive insert fails after the staging.
        const int naechste = dtaNummer(v) + 1;
        v.Ausfuehren(QStringLiteral("INSERT INTO DTA_Archiv (DTAIndex, SEPAJN) VALUES (:n, 1)"),
            {{QStringLiteral("n"), naechste}});
    }
    // Baseline taken after the setup, so the row inserted for the database case counts as given.
    const data::Ergebnis ausgang = laufdaten(v);
    const BeitragslaufErgebnis e = payments::FibuUebergabeSEPA(db.quelle(), a);
    QCOMPARE(e.status, BeitragslaufErgebnis::Status::Fehler);
    QCOMPARE(e.meldung, QStringLiteral("Datei konnte nicht erstellt werden!"));
    QVERIFY(!QFileInfo::exists(e.datei));
    QVERIFY(laufdaten(v).zeilen == ausgang.zeilen);
    // Without the extra archive row, the baseline must also equal the untouched state.
    if (fall != u"datenbank")
        QVERIFY(ausgang.zeilen == vorher.zeilen);
    // The run writes exactly one log entry with the generic description. For the late failure, the
    // exception's text must appear in Description.
    const data::Ergebnis log = v.Abfragen(QStringLiteral("SELECT Beschreibung, Description FROM Logbuch WHERE "
                                                         "Funktionsname = 'FibuUebergabeSEPA'"));
    QCOMPARE(log.zeilen.size(), size_t(1));
    QCOMPARE(log.zeilen.front()[0].alsText(), QStringLiteral("Fehler bei Übergabe der Fibu (SEPA)"));
    if (fall == u"spaet")
        QVERIFY2(log.zeilen.front()[1].alsText().contains(QStringLiteral("Datenträger ist voll")),
            qPrintable(log.zeilen.front()[1].alsText()));
}

// One member without an account holder makes the whole run incomplete. Member 1 is valid, yet no
// file, no row and no number come of it.
void TestBeitragslauf::abgewiesenesMitgliedKostetKeineNummer()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    Neu ohneName{2};
    ohneName.inhaber = QStringLiteral("");
    verbandAnlegen(v, {Neu{1}, ohneName});
    const data::Ergebnis vorher = laufdaten(v);
    const int nummer = dtaNummer(v);
    QTemporaryDir ordner;
    const BeitragslaufErgebnis e
        = payments::FibuUebergabeSEPA(db.quelle(), auftragFuer(ordner.path(), QSet<qint64>{1, 2}));
    QCOMPARE(e.status, BeitragslaufErgebnis::Status::Unvollstaendig);
    // The rejection list names member 2 with its reason.
    QCOMPARE(e.betroffene, QStringList{QStringLiteral("Mitglied 2 (): Kontoinhaber fehlt")});
    QVERIFY(!QFileInfo::exists(e.datei));
    QVERIFY(laufdaten(v).zeilen == vorher.zeilen);
    QCOMPARE(dtaNummer(v), nummer);
    QCOMPARE(logbuchZeilen(v, QStringLiteral("FibuUebergabeSEPA")), 1);

    // Nothing due at all: the defined message, nothing drawn.
    BeitragslaufAuftrag leer = auftragFuer(ordner.path(), QSet<qint64>{1});
    // Month 7 selects no due member.
    leer.auswahl.monat = QStringLiteral("7");
    const BeitragslaufErgebnis k = payments::FibuUebergabeSEPA(db.quelle(), leer);
    QCOMPARE(k.status, BeitragslaufErgebnis::Status::KeineDaten);
    QCOMPARE(k.meldung, QStringLiteral("Bitte Datenbank überprüfen, es wurde ein Fehler festgestellt!"));
    QCOMPARE(dtaNummer(v), nummer);
}

// Re-creating a run after master data changed must reproduce the run's file. The original must
// stay readable byte for byte, and the archive must refuse any change.
void TestBeitragslauf::neuerstellungBleibtNachBeitragsaenderung()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    QList<Neu> l;
    for (int i = 1; i <= 3; ++i) {
        Neu n{i};
        n.beitrag = 12;
        n.einzugsId = 2; // quarterly: 36,00
        // Due dates of 11, 12 and 13 January, all inside the January run.
        n.faellig = QDate(2027, 1, 10 + i);
        l << n;
    }
    // Member 2 without mandate reference: the file names its list position.
    verbandAnlegen(v, l);
    v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET MandatsID = NULL WHERE MitgliederID = 2"));
    QTemporaryDir ordner;
    const BeitragslaufErgebnis e
        = payments::FibuUebergabeSEPA(db.quelle(), auftragFuer(ordner.path(), QSet<qint64>{2, 3}));
    QVERIFY2(e.erstellt(), qPrintable(e.meldung));
    const Datei original = lesen(e.datei);
    // Two quarterly contributions of 36,00.
    QCOMPARE(original.kopf.value(QStringLiteral("GrpHdr/CtrlSum")), QStringLiteral("72.00"));
    const QByteArray originalBytes = inhalt(e.datei);

    // Contribution, interval and mandate change after the run.
    v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET Mitgliedsbetrag = 15, EinzugsID = 4, MandatsID = 'NEU-1', "
                                "AusgestelltAm = :d"),
        {{QStringLiteral("d"), QDate(2026, 12, 1)}});
    // Snapshot after the change: neither the re-creation nor the original output may touch it.
    const data::Ergebnis vorher = laufdaten(v);

    QTemporaryDir neu;
    // Only the SEPA part of a fresh order, pointed at a new folder.
    payments::SepaAuftrag a = auftragFuer(neu.path(), std::nullopt).sepa;
    // An empty collection date makes the re-creation propose one from Jetzt.
    a.ausfuehrungstermin = QDate();
    const payments::SepaErgebnis r = payments::SEPAErneutErstellen(v, Anwender, a, e.dtaIndex, Jetzt);
    QVERIFY2(r.geschrieben(), qPrintable(r.meldung));
    const Datei wieder = lesen(r.datei);
    QCOMPARE(wieder.kopf.value(QStringLiteral("GrpHdr/CtrlSum")), QStringLiteral("72.00"));
    QCOMPARE(wieder.tx.size(), original.tx.size());
    // Every listed leaf of every position must match the original, although contribution, interval
    // and mandate now differ for all members.
    for (qsizetype i = 0; i < wieder.tx.size(); ++i) {
        for (const QString& blatt : {QStringLiteral("InstdAmt"), QStringLiteral("DrctDbtTx/MndtRltdInf/MndtId"),
                 QStringLiteral("DrctDbtTx/MndtRltdInf/DtOfSgntr"), QStringLiteral("Dbtr/Nm"),
                 QStringLiteral("DbtrAcct/Id/IBAN"), QStringLiteral("RmtInf/Ustrd")})
            QCOMPARE(wieder.tx[i].value(blatt), original.tx[i].value(blatt));
    }
    // Member 2's position comes first and carries the substitute mandate reference, not the later
    // NEU-1.
    QCOMPARE(original.tx[0].value(QStringLiteral("DrctDbtTx/MndtRltdInf/MndtId")), QStringLiteral("00002"));
    // Proposed collection date: CORE from Friday 8 January is Thursday 14 January.
    QCOMPARE(wieder.kopf.value(QStringLiteral("PmtInf/ReqdColltnDt")), QStringLiteral("2027-01-14"));
    QVERIFY(laufdaten(v).zeilen == vorher.zeilen);
    // Schema check of the re-created file. It is also empty when the schema tools are missing.
    QVERIFY(schemaFehler(r.datei, QStringLiteral("pain.008.001.08")).isEmpty());

    // The archived original, byte for byte.
    QTemporaryDir ablage;
    // Writes the archived original into a third folder.
    const payments::SepaErgebnis o = payments::SepaOriginalAusgeben(v, Anwender, e.dtaIndex, ablage.path());
    QVERIFY2(o.geschrieben(), qPrintable(o.meldung));
    QCOMPARE(inhalt(o.datei), originalBytes);
    QCOMPARE(QFileInfo(o.datei).fileName(), QStringLiteral("SEPA-LST.XML"));
    QVERIFY(laufdaten(v).zeilen == vorher.zeilen);

    // The archive cannot be altered or dropped.
    for (const QString& sql : {QStringLiteral("UPDATE DTA_ArchivDatei SET SHA256 = 'x' WHERE DTAIndex = :l"),
             QStringLiteral("DELETE FROM DTA_ArchivDatei WHERE DTAIndex = :l"),
             QStringLiteral("DELETE FROM DTA_Archiv WHERE DTAIndex = :l")}) {
        // Each statement must throw DbFehler. Reaching QFAIL means the database accepted it.
        try {
            v.Ausfuehren(sql, {{QStringLiteral("l"), e.dtaIndex}});
            QFAIL(qPrintable(sql));
        } catch (const data::DbFehler& f) {
            // Either engine error number counts. The engine text is shown if neither appears.
            QVERIFY2(f.nummer() == 3200 || f.nummer() == 3201, qPrintable(f.engineText()));
        }
    }
    // After the three attempts the archived bytes are still the original.
    QCOMPARE(payments::SepaArchivLesen(v, e.dtaIndex)->inhalt, originalBytes);
}

// Four members pay 12,50 per quarter, that is 37,50 each, plus a fee of 5. The cover sheet's count
// and sum must match the file's header.
void TestBeitragslauf::begleitzettelZeigtDateiSumme()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    QList<Neu> l;
    for (int i = 1; i <= 4; ++i) {
        Neu n{i};
        n.beitrag = 12.5;
        n.einzugsId = 2;
        n.gebuehr = 5;
        // i % 2 == 0 sets erst for members 2 and 4 only, so the four are split into two pairs.
        n.erst = i % 2 == 0;
        l << n;
    }
    verbandAnlegen(v, l);
    QTemporaryDir ordner;
    const BeitragslaufErgebnis e = payments::FibuUebergabeSEPA(db.quelle(), auftragFuer(ordner.path(), std::nullopt));
    QVERIFY2(e.erstellt(), qPrintable(e.meldung));
    const Datei d = lesen(e.datei);
    // 4 x 37,50 + 2 fees of 5,00.
    QCOMPARE(d.kopf.value(QStringLiteral("GrpHdr/CtrlSum")), QStringLiteral("160.00"));
    // Reads the stored cover-sheet query for this run: column 2 is the count and column 3 the sum.
    const data::Ergebnis blatt
        = v.AbfrageLesen(QStringLiteral("qryrptSEPABegleitzettel"), {{QStringLiteral("prmDTAIndex"), e.dtaIndex}});
    QCOMPARE(blatt.zeilen.size(), size_t(1));
    // The sheet's amount is turned into dot-decimal text, for example 160.00, so it compares with
    // CtrlSum.
    QCOMPARE(
        core::Betrag::ausWert(blatt.zeilen.front()[3]).punktText(), d.kopf.value(QStringLiteral("GrpHdr/CtrlSum")));
    QCOMPARE(blatt.zeilen.front()[2].alsText(), d.kopf.value(QStringLiteral("GrpHdr/NbOfTxs")));
}

// For every run archived in the demo database, raises the contributions and then re-creates the
// run with its own account data. The cover sheet, the re-created file and the stored cents must
// all agree.
void TestBeitragslauf::begleitzettelDesBeispiellaufs()
{
    admin::InitOptionen o;
    o.demo = true;
    test::TestDatenbank db(o);
    auto v = db.verbindung();
    const data::Ergebnis archiv = v.Abfragen(QStringLiteral("SELECT DTAIndex, IBAN, BIC, SepaID, Kontoinhaber FROM "
                                                            "DTA_Archiv ORDER BY DTAIndex"));
    QVERIFY(!archiv.zeilen.empty());
    for (const auto& lauf : archiv.zeilen) {
        QTemporaryDir ordner;
        payments::SepaAuftrag a = auftragFuer(ordner.path(), std::nullopt).sepa;
        a.iban = lauf[1].alsText();
        a.bic = lauf[2].alsText();
        a.glaeubigerId = lauf[3].alsText();
        a.kontoinhaber = lauf[4].alsText();
        a.pruefzifferFehlerBestaetigt = true;
        // A later contribution change must not show in either.
        v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET Mitgliedsbetrag = Mitgliedsbetrag + 3"));
        const payments::SepaErgebnis r = payments::SEPAErneutErstellen(v, Anwender, a, lauf[0].alsGanzzahl(), Jetzt);
        QVERIFY2(r.geschrieben(), qPrintable(r.meldung));
        const Datei d = lesen(r.datei);
        const data::Ergebnis blatt
            = v.AbfrageLesen(QStringLiteral("qryrptSEPABegleitzettel"), {{QStringLiteral("prmDTAIndex"), lauf[0]}});
        QCOMPARE(
            core::Betrag::ausWert(blatt.zeilen.front()[3]).punktText(), d.kopf.value(QStringLiteral("GrpHdr/CtrlSum")));
        QCOMPARE(blatt.zeilen.front()[2].alsText(), d.kopf.value(QStringLiteral("GrpHdr/NbOfTxs")));
        const data::Ergebnis gespeichert
            = v.Abfragen(QStringLiteral("SELECT SummeBetraege FROM DTA_Archiv WHERE DTAIndex = :l"),
                {{QStringLiteral("l"), lauf[0]}});
        // SummeBetraege holds whole cents as text, so "0000000002000" reads as 2000.
        QCOMPARE(gespeichert.zeilen.front()[0].alsText().toLongLong(),
            core::Betrag::ausWert(blatt.zeilen.front()[3]).cent());
    }
}

// Runs the headless command in a separate process and kills it after everything but the commit,
// then checks that nothing is left. Finally it runs the same command through to the end.
void TestBeitragslauf::abgebrochenerProzessHinterlaesstNichts()
{
    const QString programm = qEnvironmentVariable("KORVELLA_ADMIN");
    if (programm.isEmpty())
        QSKIP("KORVELLA_ADMIN ist nicht gesetzt");
    test::TestDatenbank db;
    {
        auto v = db.verbindung();
        verbandAnlegen(v, reihe(5));
    }
    data::Verbindung::PoolLeeren();
    QTemporaryDir ordner;
    // The same arguments serve the killed run and the complete run.
    const QStringList argumente{QStringLiteral("beitragslauf"), QStringLiteral("--datadir"), db.ordner().wurzel(),
        QStringLiteral("--firma"), QStringLiteral("1"), QStringLiteral("--jahr"), QStringLiteral("2027"),
        QStringLiteral("--monat"), QStringLiteral("1"), QStringLiteral("--ordner"), ordner.path(),
        QStringLiteral("--format"), QStringLiteral("aktuell"), QStringLiteral("--termin"),
        QStringLiteral("14.01.2027")};
    data::Ergebnis vorher;
    {
        auto v = db.verbindung();
        vorher = laufdaten(v);
    }
    data::Verbindung::PoolLeeren();

    // Stopped after staging, archive and booking, before the commit, and killed there.
    {
        QProcess p;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        // With this variable set, the test expects the program to reach the marker line and wait
        // there.
        umgebung.insert(QStringLiteral("KORVELLA_TEST_HALT_VOR_COMMIT"), QStringLiteral("1"));
        p.setProcessEnvironment(umgebung);
        p.start(programm, argumente);
        QVERIFY(p.waitForStarted());
        QByteArray ausgabe;
        QElapsedTimer uhr;
        uhr.start();
        // Polls standard output in one-second steps until the marker appears, 60 seconds pass or
        // the process ends.
        while (!ausgabe.contains("Lauf bereit zum Festschreiben") && uhr.elapsed() < 60000
            && p.state() == QProcess::Running) {
            p.waitForReadyRead(1000);
            ausgabe += p.readAllStandardOutput();
        }
        QVERIFY2(ausgabe.contains("Lauf bereit zum Festschreiben"),
            qPrintable(QString::fromUtf8(ausgabe + p.readAllStandardError())));
        // A hard kill gives the program no chance to roll back or clean up. CrashExit confirms it
        // did not end by itself.
        p.kill(); // SIGKILL
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
    }
    {
        auto v = db.verbindung();
        QVERIFY(laufdaten(v).zeilen == vorher.zeilen);
        // The fresh database has no staged, archived or archive-file rows, so zero means the
        // killed run left none.
        QCOMPARE(anzahl(v, QStringLiteral("tblDaten")), 0);
        QCOMPARE(anzahl(v, QStringLiteral("DTA_Archiv")), 0);
        QCOMPARE(anzahl(v, QStringLiteral("DTA_ArchivDatei")), 0);
    }
    // No bank file at the path the run would use.
    QVERIFY(!QFileInfo::exists(payments::SepaDateiPfad(ordner.path(), SepaArt::Lastschrift)));
    data::Verbindung::PoolLeeren();

    // The same command run through: number, count, sum and file.
    QProcess p;
    p.start(programm, argumente);
    QVERIFY(p.waitForFinished(60000));
    const QString ausgabe = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    QVERIFY2(p.exitCode() == 0, qPrintable(ausgabe));
    const QString datei = payments::SepaDateiPfad(ordner.path(), SepaArt::Lastschrift);
    // Five members at 10,00 give 50,00.
    QVERIFY2(ausgabe.contains(QStringLiteral("Lauf 2: 5 Buchungen, Summe 50,00 €, Datei %1").arg(datei)),
        qPrintable(ausgabe));
    QVERIFY(schemaFehler(datei, QStringLiteral("pain.008.001.08")).isEmpty());
    auto v = db.verbindung();
    QCOMPARE(anzahl(v, QStringLiteral("tblDaten")), 5);
    QCOMPARE(anzahl(v, QStringLiteral("DTA_ArchivDatei")), 1);
    // Member 5 has moved on to 28 February.
    QCOMPARE(mitglied(v, 5).zeilen.front()[0].alsDatum(), QDate(2027, 2, 28));
}

// Creates a QCoreApplication without GUI and runs every private slot.
QTEST_GUILESS_MAIN(TestBeitragslauf)
#include "tst_beitragslauf.moc"
