// The .docx template engine on small packages built here: where bookmarks may sit, what their
// text becomes, and that nothing else of the document changes.

#include "platform/Dokumentvorlage.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

using namespace korvella;

namespace {

const char* Kopf = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                   R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
                   R"(xmlns:v="urn:schemas-microsoft-com:vml"><w:body>)";
const char* Fuss = "<w:sectPr/></w:body></w:document>";

// Builds the package as a map from part name to bytes: a minimal content-types part, and
// word/document.xml made of Kopf, rumpf and Fuss. word/header1.xml is added only when kopfzeile is
// non-empty, so the default gives a package of two parts. QMap keeps the names sorted, so
// paketSchreiben writes the entries in key order.
QMap<QString, QByteArray> paketTeile(const QByteArray& rumpf, const QByteArray& kopfzeile = {})
{
    QMap<QString, QByteArray> teile;
    teile[QStringLiteral("[Content_Types].xml")]
        = R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
          R"(<Default Extension="xml" ContentType="application/xml"/></Types>)";
    teile[QStringLiteral("word/document.xml")] = QByteArray(Kopf) + rumpf + Fuss;
    if (!kopfzeile.isEmpty())
        teile[QStringLiteral("word/header1.xml")]
            = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:hdr xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
            + kopfzeile + "</w:hdr>";
    return teile;
}

// Writes each map entry as a zip entry with QuaZip and returns the path, so that a call can sit
// inside a Dokumentvorlage constructor. It returns an empty string when the archive cannot be
// created.
QString paketSchreiben(const QString& pfad, const QMap<QString, QByteArray>& teile)
{
    QuaZip zip(pfad);
    if (!zip.open(QuaZip::mdCreate))
        return {};
    for (auto it = teile.begin(); it != teile.end(); ++it) {
        QuaZipFile f(&zip);
        f.open(QIODevice::WriteOnly, QuaZipNewInfo(it.key()));
        f.write(it.value());
        f.close();
    }
    zip.close();
    return pfad;
}

// Reads every entry back into the same name-to-bytes shape that paketTeile builds. A test can then
// QCOMPARE a written package with its input part by part.
QMap<QString, QByteArray> paketLesen(const QString& pfad)
{
    QMap<QString, QByteArray> teile;
    QuaZip zip(pfad);
    zip.open(QuaZip::mdUnzip);
    for (bool weiter = zip.goToFirstFile(); weiter; weiter = zip.goToNextFile()) {
        QuaZipFile f(&zip);
        f.open(QIODevice::ReadOnly);
        teile[zip.getCurrentFileName()] = f.readAll();
    }
    return teile;
}

// Changes a field of a part's entries in the package's local header and central directory (the
// reader may take it from either): the CRC (offsets 14 / 16) or the unpacked size (22 / 24).
void eintragAendern(const QString& pfad, const QByteArray& teil, int lokal, int zentral, quint32 wert)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray z = f.readAll();
    // Writes wert into four bytes at stelle, low byte first, which is the byte order of ZIP header
    // fields. For example, 1000 = 0x3E8 becomes E8 03 00 00.
    const auto setzen = [&](qsizetype stelle) {
        for (int i = 0; i < 4; ++i)
            z[stelle + i] = static_cast<char>((wert >> (8 * i)) & 0xff);
    };
    int gefunden = 0;
    // Visits each local file header signature. Its fixed part is 30 bytes long and the file name
    // follows it, so an entry matches when the bytes there start with teil. The search resumes 4
    // bytes past each hit.
    for (qsizetype i = z.indexOf("PK\x03\x04"); i >= 0; i = z.indexOf("PK\x03\x04", i + 4))
        if (z.mid(i + 30, teil.size()) == teil) {
            setzen(i + lokal);
            ++gefunden;
        }
    // Central directory headers have a fixed part of 46 bytes before the file name.
    for (qsizetype i = z.indexOf("PK\x01\x02"); i >= 0; i = z.indexOf("PK\x01\x02", i + 4))
        if (z.mid(i + 46, teil.size()) == teil) {
            setzen(i + zentral);
            ++gefunden;
        }
    // Exactly one local and one central entry must have been patched. Otherwise the test fails
    // instead of going on with an untouched or wrongly patched package.
    QCOMPARE(gefunden, 2);
    // The patched bytes have the same length as the file, so overwriting from offset 0 needs no
    // truncation.
    f.seek(0);
    f.write(z);
}

// Returns the VorlagenFehler message decoded as UTF-8, or an empty string when the constructor
// accepts the file. A QCOMPARE against the expected message therefore also fails on acceptance.
// Exceptions of any other type propagate.
QString fehlerText(const QString& pfad)
{
    try {
        platform::Dokumentvorlage v(pfad);
    } catch (const platform::VorlagenFehler& f) {
        return QString::fromUtf8(f.what());
    }
    return {};
}

// The visible text of a part, paragraphs separated by '|'; the runs' bold marks as '*'.
QString sichtbarerText(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    QString s;
    // fett is reset at each w:r start and set by a w:b inside it. A run's bold mark therefore
    // covers only that run's w:t texts. Elements other than w:t, w:br and the end of w:p, such as
    // w:tab, add nothing to the string.
    bool fett = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.qualifiedName() == u"w:r")
            fett = false;
        if (r.isStartElement() && r.qualifiedName() == u"w:b")
            fett = true;
        if (r.isStartElement() && r.qualifiedName() == u"w:t")
            s += (fett ? QStringLiteral("*") : QString()) + r.readElementText();
        if (r.isStartElement() && r.qualifiedName() == u"w:br")
            s += u'/';
        if (r.isEndElement() && r.qualifiedName() == u"w:p")
            s += u'|';
    }
    return s;
}

} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data supplies the rows for
// the slot of the same name.
class TestDokumentvorlage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textmarkeFuellen_data();
    void textmarkeFuellen();
    void kopfzeileUndMehrfacheNamen();
    void fehlendeTextmarkeLaesstDokumentUnveraendert();
    void werteWerdenMaskiertUndLeerzeichenBleiben();
    void vorlageBleibtUnberuehrt();
    void keinDocx();
    void tiefVerschachtelt();
    void zuGrosseTeile_data();
    void zuGrosseTeile();
    void falschePruefsumme();
    void vieleLaeufeInEinerTextmarke();
};

void TestDokumentvorlage::textmarkeFuellen_data()
{
    QTest::addColumn<QByteArray>("rumpf");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("erwartet");

    // The bookmark covers one bold run between plain runs. The expected "*Musterfrau, Erika" shows
    // that the value takes the bold of the replaced run, and that "Name: " and "." stay unchanged.
    QTest::newRow("ein Lauf") << QByteArray(
        R"(<w:p><w:r><w:t xml:space="preserve">Name: </w:t></w:r>)"
        R"(<w:bookmarkStart w:id="1" w:name="Tm_Name"/><w:r><w:rPr><w:b/></w:rPr><w:t>XXX</w:t></w:r>)"
        R"(<w:bookmarkEnd w:id="1"/><w:r><w:t>.</w:t></w:r></w:p>)")
                              << QStringLiteral("Musterfrau, Erika") << QStringLiteral("Name: *Musterfrau, Erika.|");
    // Three runs inside the bookmark, one of them holding a w:tab, collapse into a single run. It
    // carries the bold of the first run: "*Meier".
    QTest::newRow("mehrere Läufe") << QByteArray(
        R"(<w:p><w:bookmarkStart w:id="7" w:name="Tm_Name"/>)"
        R"(<w:r><w:rPr><w:b/></w:rPr><w:t>Vor</w:t></w:r><w:r><w:t>name</w:t></w:r>)"
        R"(<w:r><w:tab/><w:t>X</w:t></w:r><w:bookmarkEnd w:id="7"/></w:p>)")
                                   << QStringLiteral("Meier") << QStringLiteral("*Meier|");
    // The bookmark opens in the first paragraph and closes in the third. B, the whole middle
    // paragraph and D vanish: the first paragraph becomes "AX", and the third keeps only "E".
    QTest::newRow("über Absätze") << QByteArray(
        R"(<w:p><w:r><w:t>A</w:t></w:r><w:bookmarkStart w:id="2" w:name="tm_name"/>)"
        R"(<w:r><w:t>B</w:t></w:r></w:p><w:p><w:r><w:t>C</w:t></w:r></w:p>)"
        R"(<w:p><w:r><w:t>D</w:t></w:r><w:bookmarkEnd w:id="2"/><w:r><w:t>E</w:t></w:r></w:p>)")
                                  << QStringLiteral("X") << QStringLiteral("AX|E|");
    // Only the text of the right cell changes; the left cell's "links" and the table structure
    // remain.
    QTest::newRow("Tabellenzelle") << QByteArray(
        R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>links</w:t></w:r></w:p></w:tc>)"
        R"(<w:tc><w:p><w:bookmarkStart w:id="3" w:name="Tm_Name"/><w:r><w:t>rechts</w:t></w:r>)"
        R"(<w:bookmarkEnd w:id="3"/></w:p></w:tc></w:tr></w:tbl>)")
                                   << QStringLiteral("Zelle") << QStringLiteral("links|Zelle|");
    // The bookmark sits inside a text box in a run of an outer paragraph. The inner paragraph ends
    // first, which is why the expected string is "neu||".
    QTest::newRow("Textfeld") << QByteArray(
        R"(<w:p><w:r><w:pict><v:shape><v:textbox><w:txbxContent><w:p>)"
        R"(<w:bookmarkStart w:id="4" w:name="Tm_Name"/><w:r><w:t>alt</w:t></w:r><w:bookmarkEnd w:id="4"/>)"
        R"(</w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>)")
                              << QStringLiteral("neu") << QStringLiteral("neu||");
    // An empty bookmark after a bold run gets a new run. The expected "*13.12.2026" shows that
    // this run is bold like the preceding run.
    QTest::newRow("leere Textmarke") << QByteArray(
        R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">Datum: </w:t></w:r>)"
        R"(<w:bookmarkStart w:id="5" w:name="Tm_Name"/><w:bookmarkEnd w:id="5"/></w:p>)")
                                     << QStringLiteral("13.12.2026") << QStringLiteral("*Datum: *13.12.2026|");
    // The bookmark stands at body level, outside any paragraph. The value lands at the front of
    // the following paragraph: "vorndanach".
    QTest::newRow("zwischen Absätzen") << QByteArray(
        R"(<w:bookmarkStart w:id="6" w:name="Tm_Name"/><w:bookmarkEnd w:id="6"/>)"
        R"(<w:p><w:r><w:t>danach</w:t></w:r></w:p>)")
                                       << QStringLiteral("vorn") << QStringLiteral("vorndanach|");
    // A '\n' in the value becomes a line break, which sichtbarerText shows as '/'.
    QTest::newRow("Zeilenumbruch") << QByteArray(
        R"(<w:p><w:bookmarkStart w:id="8" w:name="Tm_Name"/><w:r><w:t>x</w:t></w:r>)"
        R"(<w:bookmarkEnd w:id="8"/></w:p>)")
                                   << QStringLiteral("Zeile 1\nZeile 2") << QStringLiteral("Zeile 1/Zeile 2|");
}

void TestDokumentvorlage::textmarkeFuellen()
{
    QFETCH(QByteArray, rumpf);
    QFETCH(QString, wert);
    QFETCH(QString, erwartet);
    QTemporaryDir dir;
    platform::Dokumentvorlage v(paketSchreiben(dir.filePath(QStringLiteral("v.docx")), paketTeile(rumpf)));
    // The lookup ignores case: TM_NAME finds Tm_Name, and the "über Absätze" row spells it
    // tm_name.
    QVERIFY(v.TextmarkeVorhanden(QStringLiteral("Tm_Name")));
    QVERIFY(v.TextmarkeVorhanden(QStringLiteral("TM_NAME")));
    QVERIFY(v.TextmarkeSetzen(QStringLiteral("Tm_Name"), wert));
    const QString ziel = dir.filePath(QStringLiteral("brief.docx"));
    v.Speichern(ziel);

    // A fresh instance on the written file checks that the engine accepts its own output again.
    const platform::Dokumentvorlage gelesen(ziel);
    QCOMPARE(sichtbarerText(paketLesen(ziel).value(QStringLiteral("word/document.xml"))), erwartet);
    // The bookmark survives around the new text, so it can be read and filled again.
    QCOMPARE(gelesen.TextmarkeText(QStringLiteral("Tm_Name")), wert);
}

void TestDokumentvorlage::kopfzeileUndMehrfacheNamen()
{
    QTemporaryDir dir;
    const QByteArray kopf = R"(<w:p><w:bookmarkStart w:id="9" w:name="Tm_Datum"/><w:r><w:t>TT.MM.JJJJ</w:t></w:r>)"
                            R"(<w:bookmarkEnd w:id="9"/></w:p>)";
    const QByteArray rumpf = R"(<w:p><w:bookmarkStart w:id="1" w:name="Tm_Name"/><w:r><w:t>N</w:t></w:r>)"
                             R"(<w:bookmarkEnd w:id="1"/><w:bookmarkStart w:id="2" w:name="Tm_Name3"/>)"
                             R"(<w:r><w:t>N3</w:t></w:r><w:bookmarkEnd w:id="2"/></w:p>)";
    platform::Dokumentvorlage v(paketSchreiben(dir.filePath(QStringLiteral("v.docx")), paketTeile(rumpf, kopf)));
    // The expected order lists the body's bookmarks in document order before the header's. Setting
    // Tm_Name3 must leave Tm_Name, whose name is a prefix of it, untouched, so the body reads "N"
    // then "Dritte".
    QCOMPARE(v.Textmarken(),
        (QStringList{QStringLiteral("Tm_Name"), QStringLiteral("Tm_Name3"), QStringLiteral("Tm_Datum")}));
    QVERIFY(v.TextmarkeSetzen(QStringLiteral("Tm_Datum"), QStringLiteral("13.12.2026")));
    QVERIFY(v.TextmarkeSetzen(QStringLiteral("Tm_Name3"), QStringLiteral("Dritte")));
    v.Speichern(dir.filePath(QStringLiteral("b.docx")));
    const auto teile = paketLesen(dir.filePath(QStringLiteral("b.docx")));
    QCOMPARE(sichtbarerText(teile.value(QStringLiteral("word/header1.xml"))), QStringLiteral("13.12.2026|"));
    QCOMPARE(sichtbarerText(teile.value(QStringLiteral("word/document.xml"))), QStringLiteral("NDritte|"));
}

void TestDokumentvorlage::fehlendeTextmarkeLaesstDokumentUnveraendert()
{
    QTemporaryDir dir;
    const auto teile = paketTeile(R"(<w:p><w:r><w:t>Ohne Textmarken</w:t></w:r></w:p>)", R"(<w:p/>)");
    platform::Dokumentvorlage v(paketSchreiben(dir.filePath(QStringLiteral("v.docx")), teile));
    QVERIFY(v.Textmarken().isEmpty());
    // Setting an absent bookmark reports false, and reading it gives an empty string.
    QVERIFY(!v.TextmarkeSetzen(QStringLiteral("Tm_Name"), QStringLiteral("x")));
    QCOMPARE(v.TextmarkeText(QStringLiteral("Tm_Name")), QString());
    v.Speichern(dir.filePath(QStringLiteral("b.docx")));
    // With nothing changed, every part of the output, including the header and the content types,
    // equals the input byte for byte.
    QCOMPARE(paketLesen(dir.filePath(QStringLiteral("b.docx"))), teile);
}

void TestDokumentvorlage::werteWerdenMaskiertUndLeerzeichenBleiben()
{
    QTemporaryDir dir;
    const QByteArray rumpf
        = R"(<w:p><w:r><w:t xml:space="preserve"> </w:t></w:r><w:bookmarkStart w:id="1" w:name="Tm_Name"/>)"
          R"(<w:r><w:t>x</w:t></w:r><w:bookmarkEnd w:id="1"/><!-- Hinweis --></w:p>)";
    platform::Dokumentvorlage v(paketSchreiben(dir.filePath(QStringLiteral("v.docx")), paketTeile(rumpf)));
    // The value holds XML's special characters, double quotes and the control character \x01.
    const QString wert = QStringLiteral("<Müller & Söhne> \"GmbH\"\x01");
    QVERIFY(v.TextmarkeSetzen(QStringLiteral("Tm_Name"), wert));
    v.Speichern(dir.filePath(QStringLiteral("b.docx")));
    const QByteArray xml
        = paketLesen(dir.filePath(QStringLiteral("b.docx"))).value(QStringLiteral("word/document.xml"));
    // The raw XML must escape <, & and >, keep the v namespace declaration that no element uses,
    // and keep the comment that follows the bookmark.
    QVERIFY(xml.contains("&lt;Müller &amp; Söhne&gt;"));
    QVERIFY(xml.contains(R"(xmlns:v="urn:schemas-microsoft-com:vml")"));
    QVERIFY(xml.contains("<!-- Hinweis -->"));
    // The leading preserved space survives, and \x01 does not reach the visible text.
    QCOMPARE(sichtbarerText(xml), QStringLiteral(" <Müller & Söhne> \"GmbH\"|"));
}

void TestDokumentvorlage::vorlageBleibtUnberuehrt()
{
    QTemporaryDir dir;
    const QString pfad = paketSchreiben(dir.filePath(QStringLiteral("v.docx")),
        paketTeile(R"(<w:p><w:bookmarkStart w:id="1" w:name="Tm_Name"/><w:bookmarkEnd w:id="1"/></w:p>)"));
    const auto vorher = paketLesen(pfad);
    platform::Dokumentvorlage v(pfad);
    v.TextmarkeSetzen(QStringLiteral("Tm_Name"), QStringLiteral("x"));
    // Saving onto the template throws VorlagenFehler, even when the path is spelled with "/./", so
    // the check is not a plain string comparison. The parts read afterwards must match those read
    // before.
    QVERIFY_THROWS_EXCEPTION(platform::VorlagenFehler, v.Speichern(pfad));
    QVERIFY_THROWS_EXCEPTION(platform::VorlagenFehler, v.Speichern(dir.path() + QStringLiteral("/./v.docx")));
    QCOMPARE(paketLesen(pfad), vorher);
}

void TestDokumentvorlage::keinDocx()
{
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("text.docx")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("kein Paket");
    text.close();
    // A file that is not a zip archive is refused.
    QVERIFY_THROWS_EXCEPTION(platform::VorlagenFehler, platform::Dokumentvorlage(text.fileName()));
    QVERIFY_THROWS_EXCEPTION(
        platform::VorlagenFehler, platform::Dokumentvorlage(dir.filePath(QStringLiteral("fehlt.docx"))));
    // A package without word/document.xml is refused.
    auto ohneDokument = paketTeile("<w:p/>");
    ohneDokument.remove(QStringLiteral("word/document.xml"));
    QVERIFY_THROWS_EXCEPTION(platform::VorlagenFehler,
        platform::Dokumentvorlage(paketSchreiben(dir.filePath(QStringLiteral("leer.docx")), ohneDokument)));
    // "<w:p>" is never closed, so document.xml is not well-formed.
    auto kaputt = paketTeile("<w:p>");
    QVERIFY_THROWS_EXCEPTION(platform::VorlagenFehler,
        platform::Dokumentvorlage(paketSchreiben(dir.filePath(QStringLiteral("kaputt.docx")), kaputt)));
}

void TestDokumentvorlage::tiefVerschachtelt()
{
    // A small file whose body nests 120 000 elements: refused with a message, no stack overflow.
    QTemporaryDir dir;
    // 120 000 openings and closings make some 1.3 MB of XML, which packs to a small file.
    const QByteArray tief = QByteArray("<w:p>").repeated(120000) + QByteArray("</w:p>").repeated(120000);
    const QString pfad = paketSchreiben(dir.filePath(QStringLiteral("tief.docx")), paketTeile(tief));
    // The message names the file by its base name, tief.docx, not by the temporary path.
    QCOMPARE(fehlerText(pfad),
        QStringLiteral("Die Datei tief.docx ist beschädigt: der Teil word/document.xml ist tiefer "
                       "verschachtelt, als ein Textprogramm schreibt."));

    // Nesting as deep as a document with tables in tables in text boxes still works end to end.
    const QByteArray tabellen = QByteArray("<w:tbl><w:tr><w:tc>").repeated(100)
        + R"(<w:p><w:bookmarkStart w:id="1" w:name="Tm_Name"/><w:r><w:t>x</w:t></w:r><w:bookmarkEnd w:id="1"/></w:p>)"
        + QByteArray("</w:tc></w:tr></w:tbl>").repeated(100);
    // 100 levels of table, row and cell make 300 nested elements before the paragraph.
    platform::Dokumentvorlage v(paketSchreiben(dir.filePath(QStringLiteral("tabellen.docx")), paketTeile(tabellen)));
    QVERIFY(v.TextmarkeSetzen(QStringLiteral("Tm_Name"), QStringLiteral("Erika")));
    v.Speichern(dir.filePath(QStringLiteral("b.docx")));
    QCOMPARE(platform::Dokumentvorlage(dir.filePath(QStringLiteral("b.docx"))).TextmarkeText(QStringLiteral("Tm_Name")),
        QStringLiteral("Erika"));
}

void TestDokumentvorlage::zuGrosseTeile_data()
{
    QTest::addColumn<QString>("teil");
    // qint64 column: the rows' LL suffix makes each size a 64-bit value of the column's type.
    QTest::addColumn<qint64>("groesse");
    QTest::addColumn<bool>("gefaelscht"); // the directory claims a small size
    QTest::addColumn<QString>("erwartet");
    const QString text
        = QStringLiteral("Die Datei v.docx ist zu groß: der Teil word/document.xml ist entpackt größer als 16 MB.");
    // 17 MB, that is 17 825 792 bytes, is just over the 16 MB limit on the text part that the
    // message names. The image row uses 65 MB against 64 MB.
    QTest::newRow("Textteil") << "word/document.xml" << 17LL * 1024 * 1024 << false << text;
    QTest::newRow("Bild")
        << "word/media/bild.png" << 65LL * 1024 * 1024 << false
        << "Die Datei v.docx ist zu groß: der Teil word/media/bild.png ist entpackt größer als 64 MB.";
    // A directory entry that understates the size stops the unpacking at the stated size; the
    // part is then refused as damaged.
    QTest::newRow("Zip-Bombe mit falscher Größe")
        << "word/media/bild.png" << 65LL * 1024 * 1024 << true
        << "Die Datei v.docx ist beschädigt: die Prüfsumme des Teils word/media/bild.png stimmt nicht.";
}

void TestDokumentvorlage::zuGrosseTeile()
{
    QFETCH(QString, teil);
    QFETCH(qint64, groesse);
    QFETCH(bool, gefaelscht);
    QFETCH(QString, erwartet);
    QTemporaryDir dir;
    // Starts from a valid package. A text part is wrapped in Kopf and Fuss so that it stays
    // well-formed, and any other name is added as an extra part.
    auto teile = paketTeile("<w:p/>");
    // Blanks pack to almost nothing: a few kilobytes on disk.
    const QByteArray fuellung(groesse, ' ');
    if (teil == u"word/document.xml")
        teile[teil] = QByteArray(Kopf) + fuellung + Fuss;
    else
        teile[teil] = fuellung;
    const QString pfad = paketSchreiben(dir.filePath(QStringLiteral("v.docx")), teile);
    // The packed file stays under 1 MB, so the refusal must come from the unpacked size and not
    // from the file size.
    QVERIFY(QFileInfo(pfad).size() < 1024 * 1024);
    if (gefaelscht)
        eintragAendern(pfad, teil.toUtf8(), 22, 24, 1000);
    QCOMPARE(fehlerText(pfad), erwartet);
}

void TestDokumentvorlage::falschePruefsumme()
{
    // A part damaged on disk is refused, never packed into a letter with a fresh checksum.
    QTemporaryDir dir;
    const QString pfad = paketSchreiben(dir.filePath(QStringLiteral("v.docx")), paketTeile("<w:p/>"));
    // Overwrites the CRC in both headers with a fixed value while the packed data stays intact.
    eintragAendern(pfad, "word/document.xml", 14, 16, 0x12345678);
    QCOMPARE(fehlerText(pfad),
        QStringLiteral("Die Datei v.docx ist beschädigt: die Prüfsumme des Teils word/document.xml stimmt nicht."));
}

void TestDokumentvorlage::vieleLaeufeInEinerTextmarke()
{
    // Filling a bookmark over many runs costs time in proportion to the runs, not their square.
    QTemporaryDir dir;
    // Builds a bookmark over laeufe runs of "x", each count in its own files. Only the opening,
    // filling and saving are timed, not the writing of the template or the check.
    const auto fuellen = [&](int laeufe) {
        const QByteArray rumpf = R"(<w:p><w:bookmarkStart w:id="1" w:name="Tm_Name"/>)"
            + QByteArray("<w:r><w:t>x</w:t></w:r>").repeated(laeufe) + R"(<w:bookmarkEnd w:id="1"/></w:p>)";
        const QString pfad = paketSchreiben(dir.filePath(QStringLiteral("v%1.docx").arg(laeufe)), paketTeile(rumpf));
        QElapsedTimer uhr;
        uhr.start();
        platform::Dokumentvorlage v(pfad);
        v.TextmarkeSetzen(QStringLiteral("Tm_Name"), QStringLiteral("Erika"));
        v.Speichern(dir.filePath(QStringLiteral("b%1.docx").arg(laeufe)));
        const qint64 ms = uhr.elapsed();
        const auto teile = paketLesen(dir.filePath(QStringLiteral("b%1.docx").arg(laeufe)));
        // QCOMPARE expands to a return statement on failure, which a lambda returning qint64
        // cannot contain. The immediately called void lambda takes the check.
        [&] { QCOMPARE(sichtbarerText(teile.value(QStringLiteral("word/document.xml"))), QStringLiteral("Erika|")); }();
        return ms;
    };
    fuellen(2000); // warms up allocator and caches
    // A floor of 20 ms keeps a very fast small run from making the bound too tight. If 10 000 runs
    // took 5 ms, 100 000 runs would get 600 ms instead of 150 ms.
    const qint64 klein = std::max<qint64>(fuellen(10000), 20);
    const qint64 gross = fuellen(100000);
    // Linear: about ten times; the square of it would be a hundred.
    QVERIFY2(gross < 30 * klein,
        qPrintable(QStringLiteral("10 000 Läufe %1 ms, 100 000 Läufe %2 ms").arg(klein).arg(gross)));
}

// Generates main() with a QCoreApplication, since these tests need no GUI.
QTEST_GUILESS_MAIN(TestDokumentvorlage)
#include "tst_dokumentvorlage.moc"
