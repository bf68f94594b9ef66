// The .docx template engine on small packages built here: where bookmarks may sit, what their
// text becomes, and that nothing else of the document changes.

#include "platform/Dokumentvorlage.h"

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

// The visible text of a part, paragraphs separated by '|'; the runs' bold marks as '*'.
QString sichtbarerText(const QByteArray& xml)
{
    QXmlStreamReader r(xml);
    QString s;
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
};

void TestDokumentvorlage::textmarkeFuellen_data()
{
    QTest::addColumn<QByteArray>("rumpf");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("ein Lauf") << QByteArray(
        R"(<w:p><w:r><w:t xml:space="preserve">Name: </w:t></w:r>)"
        R"(<w:bookmarkStart w:id="1" w:name="Tm_Name"/><w:r><w:rPr><w:b/></w:rPr><w:t>XXX</w:t></w:r>)"
        R"(<w:bookmarkEnd w:id="1"/><w:r><w:t>.</w:t></w:r></w:p>)")
                              << QStringLiteral("Musterfrau, Erika") << QStringLiteral("Name: *Musterfrau, Erika.|");
    QTest::newRow("mehrere Läufe") << QByteArray(
        R"(<w:p><w:bookmarkStart w:id="7" w:name="Tm_Name"/>)"
        R"(<w:r><w:rPr><w:b/></w:rPr><w:t>Vor</w:t></w:r><w:r><w:t>name</w:t></w:r>)"
        R"(<w:r><w:tab/><w:t>X</w:t></w:r><w:bookmarkEnd w:id="7"/></w:p>)")
                                   << QStringLiteral("Meier") << QStringLiteral("*Meier|");
    QTest::newRow("über Absätze") << QByteArray(
        R"(<w:p><w:r><w:t>A</w:t></w:r><w:bookmarkStart w:id="2" w:name="tm_name"/>)"
        R"(<w:r><w:t>B</w:t></w:r></w:p><w:p><w:r><w:t>C</w:t></w:r></w:p>)"
        R"(<w:p><w:r><w:t>D</w:t></w:r><w:bookmarkEnd w:id="2"/><w:r><w:t>E</w:t></w:r></w:p>)")
                                  << QStringLiteral("X") << QStringLiteral("AX|E|");
    QTest::newRow("Tabellenzelle") << QByteArray(
        R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>links</w:t></w:r></w:p></w:tc>)"
        R"(<w:tc><w:p><w:bookmarkStart w:id="3" w:name="Tm_Name"/><w:r><w:t>rechts</w:t></w:r>)"
        R"(<w:bookmarkEnd w:id="3"/></w:p></w:tc></w:tr></w:tbl>)")
                                   << QStringLiteral("Zelle") << QStringLiteral("links|Zelle|");
    QTest::newRow("Textfeld") << QByteArray(
        R"(<w:p><w:r><w:pict><v:shape><v:textbox><w:txbxContent><w:p>)"
        R"(<w:bookmarkStart w:id="4" w:name="Tm_Name"/><w:r><w:t>alt</w:t></w:r><w:bookmarkEnd w:id="4"/>)"
        R"(</w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>)")
                              << QStringLiteral("neu") << QStringLiteral("neu||");
    QTest::newRow("leere Textmarke") << QByteArray(
        R"(<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space="preserve">Datum: </w:t></w:r>)"
        R"(<w:bookmarkStart w:id="5" w:name="Tm_Name"/><w:bookmarkEnd w:id="5"/></w:p>)")
                                     << QStringLiteral("13.12.2026") << QStringLiteral("*Datum: *13.12.2026|");
    QTest::newRow("zwischen Absätzen") << QByteArray(
        R"(<w:bookmarkStart w:id="6" w:name="Tm_Name"/><w:bookmarkEnd w:id="6"/>)"
        R"(<w:p><w:r><w:t>danach</w:t></w:r></w:p>)")
                                       << QStringLiteral("vorn") << QStringLiteral("vorndanach|");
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
    QVERIFY(v.TextmarkeVorhanden(QStringLiteral("Tm_Name")));
    QVERIFY(v.TextmarkeVorhanden(QStringLiteral("TM_NAME")));
    QVERIFY(v.TextmarkeSetzen(QStringLiteral("Tm_Name"), wert));
    const QString ziel = dir.filePath(QStringLiteral("brief.docx"));
    v.Speichern(ziel);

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
    QVERIFY(!v.TextmarkeSetzen(QStringLiteral("Tm_Name"), QStringLiteral("x")));
    QCOMPARE(v.TextmarkeText(QStringLiteral("Tm_Name")), QString());
    v.Speichern(dir.filePath(QStringLiteral("b.docx")));
    QCOMPARE(paketLesen(dir.filePath(QStringLiteral("b.docx"))), teile);
}

void TestDokumentvorlage::werteWerdenMaskiertUndLeerzeichenBleiben()
{
    QTemporaryDir dir;
    const QByteArray rumpf
        = R"(<w:p><w:r><w:t xml:space="preserve"> </w:t></w:r><w:bookmarkStart w:id="1" w:name="Tm_Name"/>)"
          R"(<w:r><w:t>x</w:t></w:r><w:bookmarkEnd w:id="1"/><!-- Hinweis --></w:p>)";
    platform::Dokumentvorlage v(paketSchreiben(dir.filePath(QStringLiteral("v.docx")), paketTeile(rumpf)));
    const QString wert = QStringLiteral("<Müller & Söhne> \"GmbH\"\x01");
    QVERIFY(v.TextmarkeSetzen(QStringLiteral("Tm_Name"), wert));
    v.Speichern(dir.filePath(QStringLiteral("b.docx")));
    const QByteArray xml
        = paketLesen(dir.filePath(QStringLiteral("b.docx"))).value(QStringLiteral("word/document.xml"));
    QVERIFY(xml.contains("&lt;Müller &amp; Söhne&gt;"));
    QVERIFY(xml.contains(R"(xmlns:v="urn:schemas-microsoft-com:vml")"));
    QVERIFY(xml.contains("<!-- Hinweis -->"));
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
    QVERIFY_THROWS_EXCEPTION(platform::VorlagenFehler, platform::Dokumentvorlage(text.fileName()));
    QVERIFY_THROWS_EXCEPTION(
        platform::VorlagenFehler, platform::Dokumentvorlage(dir.filePath(QStringLiteral("fehlt.docx"))));
    auto ohneDokument = paketTeile("<w:p/>");
    ohneDokument.remove(QStringLiteral("word/document.xml"));
    QVERIFY_THROWS_EXCEPTION(platform::VorlagenFehler,
        platform::Dokumentvorlage(paketSchreiben(dir.filePath(QStringLiteral("leer.docx")), ohneDokument)));
    auto kaputt = paketTeile("<w:p>");
    QVERIFY_THROWS_EXCEPTION(platform::VorlagenFehler,
        platform::Dokumentvorlage(paketSchreiben(dir.filePath(QStringLiteral("kaputt.docx")), kaputt)));
}

QTEST_GUILESS_MAIN(TestDokumentvorlage)
#include "tst_dokumentvorlage.moc"
