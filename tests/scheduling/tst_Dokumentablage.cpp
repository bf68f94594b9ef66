// The document store's operations on both engines: storing files (kind and version, refusals,
// folders), writing them back (exact length, names reduced to the folder, same names kept apart,
// verification) and the row maintenance.

#include "scheduling/DokumentPeAbbild.h"
#include "scheduling/Dokumentablage.h"
#include "support/TestDatenbank.h"

#include "data/Blobstrom.h"
#include "data/DbFehler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace korvella;
using scheduling::Dokumentzeile;

namespace {

// Document type stored as row 1 of Dokumententypen by init; AddBinFile stores this text as the
// row's Key.
const QString Typ = QStringLiteral("Vertrag");

void dateiSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        qFatal("Testdatei kann nicht geschrieben werden");
}

QByteArray dateiLesen(const QString& pfad)
{
    QFile f(pfad);
    // A file that cannot be opened reads as "<fehlt>", so comparing it with any expected content,
    // including empty content, fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

QByteArray zufall(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, so a failure can be reproduced.
    QRandomGenerator gen(4711);
    for (char& c : b)
        c = static_cast<char>(gen.generate() & 0xff);
    return b;
}

} // namespace

class TestDokumentablage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void dateiOhneVersion();
    void programmMitVersion();
    void abgewiesen_data();
    void abgewiesen();
    void ordnerNurDirekteDateien();
    void grosseDateiInTeilen();
    void ueberLaengereDatei();
    void gespeicherterNameBleibtImOrdner_data();
    void gespeicherterNameBleibtImOrdner();
    void gleichnamigeGetrennt();
    void verknuepfungWirdNichtVerfolgt();
    void zurueckschreibenFehler();
    void loeschenUndBemerkung();

private:
    // Every call reads through the current test database, and the user "Erika" is what the stored
    // rows carry in their Anwender column.
    scheduling::DokumentUmgebung umgebung() const { return {m_db->quelle(), QStringLiteral("Erika")}; }
    // Type, key and remark used by most tests; the type must match the row that init puts into
    // Dokumententypen.
    scheduling::Dokumentangaben angaben() const { return {Typ, QStringLiteral("M-1001"), QStringLiteral("Kopie")}; }
    QString quelldatei(const QString& name, const QByteArray& inhalt)
    {
        const QString pfad = m_quelle->filePath(name);
        dateiSchreiben(pfad, inhalt);
        return pfad;
    }
    // Searches the full list from DokumenteLesen for the ID and returns a default-constructed row
    // when none matches, so the comparisons that follow fail instead of crashing.
    Dokumentzeile zeile(qint64 id) const
    {
        for (const Dokumentzeile& d : scheduling::DokumenteLesen(umgebung()))
            if (d.ID == id)
                return d;
        return {};
    }

    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<QTemporaryDir> m_quelle;
    std::unique_ptr<QTemporaryDir> m_ziel;
};

// Runs before each test: a new database, a new source folder and a new target folder, so no test
// sees rows or files from another.
void TestDokumentablage::init()
{
    m_db = std::make_unique<test::TestDatenbank>();
    m_db->verbindung().Ausfuehren(
        QStringLiteral("INSERT INTO Dokumententypen (DokumententypID, Dokumententyp) VALUES (1, :t)"), {{"t", Typ}});
    m_quelle = std::make_unique<QTemporaryDir>();
    m_ziel = std::make_unique<QTemporaryDir>();
}

// The folders are removed first and the database last, which is the reverse of the order in which
// init creates them.
void TestDokumentablage::cleanup()
{
    m_ziel.reset();
    m_quelle.reset();
    m_db.reset();
}

void TestDokumentablage::dateiOhneVersion()
{
    const QByteArray inhalt("Satzung des Vereins, Fassung vom 01.03.2024\n");
    const QString pfad = quelldatei(QStringLiteral("Satzung.txt"), inhalt);
    // One second earlier, so that a creation time cut to whole seconds still falls inside the
    // checked range.
    const QDateTime vorher = QDateTime::currentDateTime().addSecs(-1);
    // Empty key and remark: the key is then stored as NULL and the remark as an empty text, as
    // checked below.
    const qint64 id = scheduling::AddBinFile(umgebung(), pfad, {Typ, QString(), QString()});

    const data::Ergebnis e = m_db->verbindung().Abfragen(
        QStringLiteral("SELECT FileName, FilePath, Key, keyID, FileType, FileVersion, FileSize, Bemerkungen, "
                       "DatumAnlage, SystemJN, Anwender FROM MSysDokumentenmanagement WHERE ID = :id"),
        {{"id", id}});
    QCOMPARE(e.zeilen.size(), size_t(1));
    const auto& z = e.zeilen[0];
    QCOMPARE(z[0].alsText(), QStringLiteral("Satzung.txt"));
    // The folder is stored separately from the name and ends in a slash.
    QCOMPARE(z[1].alsText(), m_quelle->path() + u'/');
    QCOMPARE(z[2].alsText(), Typ);
    QVERIFY(z[3].istNull());
    QCOMPARE(z[4].alsText(), QStringLiteral("Unbekannt"));
    QCOMPARE(z[5].alsText(), QStringLiteral("0.0.0.0"));
    QCOMPARE(z[6].alsGanzzahl(), qint64(inhalt.size()));
    QCOMPARE(z[7].alsText(), QString());
    QVERIFY(z[8].alsDatumZeit() >= vorher && z[8].alsDatumZeit() <= QDateTime::currentDateTime());
    QCOMPARE(z[9].alsGanzzahl(), qint64(0));
    QCOMPARE(z[10].alsText(), QStringLiteral("Erika"));
    data::Verbindung v = m_db->verbindung();
    data::BlobLeser leser(
        v, QStringLiteral("MSysDokumentenmanagement"), QStringLiteral("blob"), QStringLiteral("ID"), id);
    QCOMPARE(leser.lesen(), inhalt);
    // A single read returns the whole small file and leaves the reader at the end.
    QVERIFY(leser.amEnde());
}

void TestDokumentablage::programmMitVersion()
{
    const QString pfad = quelldatei(QStringLiteral("Kasse.exe"), test::PeAbbild(false, 1, 5, 1, 2600, 0));
    const qint64 id = scheduling::AddBinFile(umgebung(), pfad, angaben());
    const Dokumentzeile d = zeile(id);
    QCOMPARE(d.FileType, QStringLiteral("Anwendung"));
    QCOMPARE(d.FileVersion, QStringLiteral("5.1.2600.0"));
    QCOMPARE(d.keyID, QStringLiteral("M-1001"));
    QCOMPARE(d.Bemerkungen, QStringLiteral("Kopie"));
    // 0x400 is the full length of the buffer built by PeAbbild, so the size counts the whole file
    // and not only its headers.
    QCOMPARE(d.FileSize, qint64(0x400));
}

void TestDokumentablage::abgewiesen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("leer") << "leer.txt"
                          << "Die Datei %1 ist leer (0 Byte) und wird nicht gespeichert.";
    QTest::newRow("fehlt") << "fehlt.txt"
                           << "Datei %1existiert nicht!";
    QTest::newRow("Ordner") << "Unterordner"
                            << "Datei %1existiert nicht!";
}

void TestDokumentablage::abgewiesen()
{
    QFETCH(QString, name);
    QFETCH(QString, meldung);
    // Every row creates both the empty file and the subfolder, so each refusal is tested while the
    // other entries exist; a folder is refused with the same text as a missing file.
    dateiSchreiben(m_quelle->filePath(QStringLiteral("leer.txt")), {});
    QDir(m_quelle->path()).mkdir(QStringLiteral("Unterordner"));
    const QString pfad = m_quelle->filePath(name);
    try {
        scheduling::AddBinFile(umgebung(), pfad, angaben());
        QFAIL("gespeichert");
    } catch (const scheduling::DokumentFehler& e) {
        QCOMPARE(QString::fromStdString(e.what()), meldung.arg(pfad));
    }
    // A refused file leaves no row behind.
    QVERIFY(scheduling::DokumenteLesen(umgebung()).empty());
}

void TestDokumentablage::ordnerNurDirekteDateien()
{
    quelldatei(QStringLiteral("a.txt"), "A");
    quelldatei(QStringLiteral("leer.txt"), {});
    quelldatei(QStringLiteral("b.pdf"), "%PDF-1.4 B");
    QDir(m_quelle->path()).mkdir(QStringLiteral("Archiv"));
    // A file one level down in Archiv, which the folder import must skip.
    quelldatei(QStringLiteral("Archiv/c.txt"), "C");
    QStringList fehler;
    const auto melden = [&fehler](const QString& t) { fehler << t; };
    // Four files exist, but only two are stored: the empty one is refused and reported through the
    // callback, and the file in Archiv is not reached.
    QCOMPARE(scheduling::AddAllFiles(umgebung(), m_quelle->path(), angaben(), melden), 2);
    QCOMPARE(fehler,
        QStringList{QStringLiteral("Die Datei %1 ist leer (0 Byte) und wird nicht gespeichert.")
                        .arg(m_quelle->filePath(QStringLiteral("leer.txt")))});
    QStringList namen;
    for (const Dokumentzeile& d : scheduling::DokumenteLesen(umgebung()))
        namen << d.FileName;
    namen.sort();
    QCOMPARE(namen, (QStringList{"a.txt", "b.pdf"}));

    fehler.clear();
    QTemporaryDir leer;
    // An empty folder stores nothing and reports nothing, while a missing folder stores nothing
    // and reports one message. The stored total stays at the two rows from the first import.
    QCOMPARE(scheduling::AddAllFiles(umgebung(), leer.path(), angaben(), melden), 0);
    QVERIFY(fehler.isEmpty());
    const QString fehlt = leer.filePath(QStringLiteral("gibt-es-nicht"));
    QCOMPARE(scheduling::AddAllFiles(umgebung(), fehlt, angaben(), melden), 0);
    QCOMPARE(fehler, QStringList{QStringLiteral("Verzeichnis %1 existiert nicht!").arg(fehlt)});
    QCOMPARE(scheduling::DokumenteLesen(umgebung()).size(), size_t(2));
}

// Several pieces and a last one that is not full: the bytes come back unchanged.
void TestDokumentablage::grosseDateiInTeilen()
{
    // Three full pieces plus 12345 bytes, so the last piece is partly filled.
    const QByteArray inhalt = zufall(3 * data::BlobTeilgroesse + 12345);
    const qint64 id = scheduling::AddBinFile(umgebung(), quelldatei(QStringLiteral("Scan.tif"), inhalt), angaben());
    const Dokumentzeile d = zeile(id);
    QCOMPARE(d.FileSize, qint64(inhalt.size()));
    // With false the target must not exist yet; the empty target folder guarantees that.
    const scheduling::Extraktion e = scheduling::RestoreBinFile(umgebung(), d, m_ziel->path(), false);
    QVERIFY(e.geprueft);
    QCOMPARE(e.groesse, qint64(inhalt.size()));
    // The returned hash is the raw 32-byte SHA-256 of the bytes written, compared with the hash of
    // the source bytes.
    QCOMPARE(e.sha256, QCryptographicHash::hash(inhalt, QCryptographicHash::Sha256));
    QCOMPARE(dateiLesen(m_ziel->filePath(QStringLiteral("Scan.tif"))), inhalt);
}

void TestDokumentablage::ueberLaengereDatei()
{
    const qint64 id = scheduling::AddBinFile(umgebung(), quelldatei(QStringLiteral("Brief.txt"), "kurz"), angaben());
    const QString ziel = m_ziel->filePath(QStringLiteral("Brief.txt"));
    // The target already holds 5000 bytes. Reading back exactly "kurz" shows that the file was cut
    // to the new length and not just overwritten at its start.
    dateiSchreiben(ziel, QByteArray(5000, 'x'));
    const scheduling::Extraktion e = scheduling::RestoreBinFile(umgebung(), zeile(id), m_ziel->path(), true);
    QVERIFY(e.geprueft);
    QCOMPARE(e.pfad, ziel);
    QCOMPARE(dateiLesen(ziel), QByteArray("kurz"));
}

void TestDokumentablage::gespeicherterNameBleibtImOrdner_data()
{
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QString>("erwartet");
    // Each stored name is reduced to its last part, with both slash and backslash taken as
    // separators; ".." and a name ending in a slash have no part left and become "Dokument_" plus
    // the row ID, and a control character becomes an underscore.
    QTest::newRow("../../x") << "../../x"
                             << "x";
    QTest::newRow("Windows-Pfad") << "..\\..\\Windows\\win.ini"
                                  << "win.ini";
    QTest::newRow("absolut") << "/etc/passwd"
                             << "passwd";
    QTest::newRow("..") << ".."
                        << "Dokument_%1";
    QTest::newRow("nur Ordner") << "archiv/"
                                << "Dokument_%1";
    QTest::newRow("Steuerzeichen") << "a\nb.txt"
                                   << "a_b.txt";
}

void TestDokumentablage::gespeicherterNameBleibtImOrdner()
{
    QFETCH(QString, gespeichert);
    QFETCH(QString, erwartet);
    const qint64 id = scheduling::AddBinFile(umgebung(), quelldatei(QStringLiteral("x"), "Inhalt"), angaben());
    // The name is changed directly in the table, bypassing AddBinFile, to reproduce a row whose
    // stored name contains a path.
    m_db->verbindung().Ausfuehren(QStringLiteral("UPDATE MSysDokumentenmanagement SET FileName = :n WHERE ID = :id"),
        {{"n", gespeichert}, {"id", id}});
    // The folder written into lies two levels below the temporary folder, so that "../.." would
    // still be inside it and can be checked.
    const QString ordner = m_ziel->filePath(QStringLiteral("a/b"));
    QVERIFY(QDir().mkpath(ordner));
    QStringList fehler;
    const auto geschrieben = scheduling::DokumenteExtrahieren(
        umgebung(), {zeile(id)}, ordner, [&fehler](const QString& t) { fehler << t; });
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(u'|')));
    QCOMPARE(geschrieben.size(), size_t(1));
    // Rows whose expected name contains %1 have that placeholder replaced by the ID of the row.
    const QString name = erwartet.contains(u'%') ? erwartet.arg(id) : erwartet;
    QCOMPARE(geschrieben[0].pfad, ordner + u'/' + name);
    QCOMPARE(QDir(ordner).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    // Neither of the two folders above holds a file, so nothing was written outside the target
    // folder.
    QCOMPARE(QDir(m_ziel->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(QDir(m_ziel->filePath(QStringLiteral("a"))).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestDokumentablage::gleichnamigeGetrennt()
{
    QDir(m_quelle->path()).mkdir(QStringLiteral("2023"));
    const qint64 eins
        = scheduling::AddBinFile(umgebung(), quelldatei(QStringLiteral("Bericht.pdf"), "eins"), angaben());
    const qint64 zwei
        = scheduling::AddBinFile(umgebung(), quelldatei(QStringLiteral("2023/Bericht.pdf"), "zwei!"), angaben());
    const qint64 drei
        = scheduling::AddBinFile(umgebung(), quelldatei(QStringLiteral("2023/Bericht (2).pdf"), "drei"), angaben());
    // A file of that name from an earlier run is replaced, as the first document's name.
    dateiSchreiben(m_ziel->filePath(QStringLiteral("Bericht.pdf")), "alt und lang");
    QStringList fehler;
    const auto geschrieben = scheduling::DokumenteExtrahieren(umgebung(), {zeile(eins), zeile(zwei), zeile(drei)},
        m_ziel->path(), [&fehler](const QString& t) { fehler << t; });
    QVERIFY(fehler.isEmpty());
    // Results come back in the order of the rows passed in.
    QCOMPARE(geschrieben.size(), size_t(3));
    QCOMPARE(geschrieben[0].ID, eins);
    QCOMPARE(geschrieben[1].ID, zwei);
    QCOMPARE(geschrieben[2].ID, drei);
    QCOMPARE(dateiLesen(m_ziel->filePath(QStringLiteral("Bericht.pdf"))), QByteArray("eins"));
    // The second "Bericht.pdf" gets " (2)" before the extension. The third document's own name is
    // then taken, so it gets a further " (2)": "Bericht (2) (2).pdf".
    QCOMPARE(dateiLesen(m_ziel->filePath(QStringLiteral("Bericht (2).pdf"))), QByteArray("zwei!"));
    QCOMPARE(dateiLesen(m_ziel->filePath(QStringLiteral("Bericht (2) (2).pdf"))), QByteArray("drei"));
    // Exactly three files are written, so the older "Bericht.pdf" was replaced and not kept beside
    // the new ones.
    QCOMPARE(QDir(m_ziel->path()).entryList(QDir::Files).size(), 3);
}

void TestDokumentablage::verknuepfungWirdNichtVerfolgt()
{
    const qint64 id = scheduling::AddBinFile(umgebung(), quelldatei(QStringLiteral("Liste.csv"), "neu"), angaben());
    QTemporaryDir draussen;
    const QString fremd = draussen.filePath(QStringLiteral("fremd.csv"));
    dateiSchreiben(fremd, "unberührt");
    // A link with the document's name points at a file outside the target folder.
    QVERIFY(QFile::link(fremd, m_ziel->filePath(QStringLiteral("Liste.csv"))));
    QStringList fehler;
    const auto geschrieben = scheduling::DokumenteExtrahieren(
        umgebung(), {zeile(id)}, m_ziel->path(), [&fehler](const QString& t) { fehler << t; });
    QVERIFY(fehler.isEmpty());
    QCOMPARE(geschrieben.size(), size_t(1));
    // The link counts as a taken name, so the document is written under the next free name, and
    // the file behind the link keeps its content.
    QCOMPARE(geschrieben[0].pfad, m_ziel->filePath(QStringLiteral("Liste (2).csv")));
    QCOMPARE(dateiLesen(fremd), QByteArray("unberührt"));
    QCOMPARE(dateiLesen(geschrieben[0].pfad), QByteArray("neu"));
}

void TestDokumentablage::zurueckschreibenFehler()
{
    const qint64 id = scheduling::AddBinFile(umgebung(), quelldatei(QStringLiteral("Plan.txt"), "Plan"), angaben());
    const Dokumentzeile d = zeile(id);
    // Returns the message of the DokumentFehler thrown by RestoreBinFile, or an empty string when
    // it succeeds.
    const auto meldung = [this](const Dokumentzeile& dok, const QString& ordner, bool ueberschreiben) {
        try {
            scheduling::RestoreBinFile(umgebung(), dok, ordner, ueberschreiben);
        } catch (const scheduling::DokumentFehler& e) {
            return QString::fromStdString(e.what());
        }
        return QString();
    };
    const QString fehlt = m_ziel->filePath(QStringLiteral("fehlt"));
    // The message shows the folder with a slash appended.
    QCOMPARE(meldung(d, fehlt, true), QStringLiteral("Verzeichnis %1/ existiert nicht!").arg(fehlt));
    dateiSchreiben(m_ziel->filePath(QStringLiteral("Plan.txt")), "vorher");
    // Without overwriting, an existing target stops the restore and leaves the old content in
    // place.
    QCOMPARE(meldung(d, m_ziel->path(), false), QStringLiteral("Datei Plan.txt existiert bereits!"));
    QCOMPARE(dateiLesen(m_ziel->filePath(QStringLiteral("Plan.txt"))), QByteArray("vorher"));
    scheduling::DokumentLoeschen(umgebung(), id);
    // The row d is still held after its database row is gone; restoring from it fails because the
    // stored data no longer exists.
    QCOMPARE(meldung(d, m_ziel->path(), true),
        QStringLiteral("Das Binär-File Plan.txt existiert nicht in der Tabelle 'tblBinary!'"));
    QCOMPARE(dateiLesen(m_ziel->filePath(QStringLiteral("Plan.txt"))), QByteArray("vorher"));
    // Extraction passes the failure on and reports nothing as written.
    QStringList fehler;
    QVERIFY(scheduling::DokumenteExtrahieren(umgebung(), {d}, m_ziel->path(), [&fehler](const QString& t) {
        fehler << t;
    }).empty());
    // Each document that fails is reported once through the callback.
    QCOMPARE(fehler.size(), 1);
}

void TestDokumentablage::loeschenUndBemerkung()
{
    const qint64 id = scheduling::AddBinFile(umgebung(), quelldatei(QStringLiteral("Foto.jpg"), "JPEG"), angaben());
    // 300 characters are cut to 255; non-ASCII characters are used so that the limit is checked in
    // characters.
    QVERIFY(scheduling::BemerkungSetzen(umgebung(), id, QString(300, u'ä')));
    QCOMPARE(zeile(id).Bemerkungen, QString(255, u'ä'));
    QVERIFY(scheduling::BemerkungSetzen(umgebung(), id, QString()));
    QCOMPARE(zeile(id).Bemerkungen, QString());
    // An ID with no row returns false instead of throwing.
    QVERIFY(!scheduling::BemerkungSetzen(umgebung(), id + 1, QStringLiteral("x")));

    scheduling::DokumentLoeschen(umgebung(), id);
    QVERIFY(scheduling::DokumenteLesen(umgebung()).empty());
    try {
        // Deleting an ID that no longer exists throws, with the ID in the message.
        scheduling::DokumentLoeschen(umgebung(), id);
        QFAIL("gelöscht");
    } catch (const scheduling::DokumentFehler& e) {
        QCOMPARE(QString::fromStdString(e.what()),
            QStringLiteral("Das Binär-File %1 existiert nicht in der Tabelle 'Dokumentenmanagement!'").arg(id));
    }
}

QTEST_GUILESS_MAIN(TestDokumentablage)
#include "tst_Dokumentablage.moc"
