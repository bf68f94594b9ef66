// Bounded random damage to letter templates (fixed seed, 1 200 packages, seconds): every package
// is either refused with VorlagenFehler or read, filled and written as a
// package that reads again. Nothing else may escape and nothing may crash.

#include "platform/Dokumentvorlage.h"

#include <QTemporaryDir>
#include <QTest>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <random>

using namespace korvella;

namespace {

// Tm_Name spans one bold run in a paragraph. Tm_Ort opens in a table cell and closes in a later
// paragraph outside the table.
const QByteArray Dokument
    = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)"
      R"(<w:p><w:r><w:t xml:space="preserve">Name: </w:t></w:r><w:bookmarkStart w:id="1" w:name="Tm_Name"/>)"
      R"(<w:r><w:rPr><w:b/></w:rPr><w:t>Platzhalter</w:t></w:r><w:bookmarkEnd w:id="1"/></w:p>)"
      R"(<w:tbl><w:tr><w:tc><w:p><w:bookmarkStart w:id="2" w:name="Tm_Ort"/><w:r><w:t>O</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
      R"(<w:p><w:r><w:t>Y</w:t></w:r><w:bookmarkEnd w:id="2"/></w:p><w:sectPr/></w:body></w:document>)";

// Pieces a mutation splices in: the engine's own element names and XML's special forms.
const QList<QByteArray> Stuecke = {"<w:p>", "</w:p>", "<w:r>", "</w:r>", "<w:t>", "</w:t>", "<w:tab/>", "<w:br/>",
    R"(<w:bookmarkStart w:id="1" w:name="Tm_Name"/>)", R"(<w:bookmarkEnd w:id="1"/>)", R"(<w:bookmarkEnd w:id="2"/>)",
    "<!-- x -->", "<?pi x?>", "&amp;", "&#0;", "<![CDATA[", "]]>", "\xc3", "\xff", QByteArray("\0", 1),
    "<w:tbl><w:tr><w:tc>", "</w:tc></w:tr></w:tbl>"};

// Applies one or two edits at random positions in [0, size). A removal takes up to 39 bytes. A
// repeat inserts up to 59 bytes copied 1 to 20 times, at most 1 180 bytes per step. A cut may
// leave the text empty: stelle is then 0 and a byte change is skipped.
QByteArray verunstalten(QByteArray xml, std::mt19937& zufall)
{
    // Every choice comes from zufall, so a fixed seed and the same order of calls reproduce each
    // case.
    const int schritte = 1 + static_cast<int>(zufall() % 2);
    for (int i = 0; i < schritte; ++i) {
        const qsizetype stelle
            = xml.isEmpty() ? 0 : static_cast<qsizetype>(zufall() % static_cast<unsigned>(xml.size()));
        switch (zufall() % 5) {
        case 0: // a byte changed
            if (!xml.isEmpty())
                xml[stelle] = static_cast<char>(zufall());
            break;
        case 1: // a piece inserted
            xml.insert(stelle, Stuecke[static_cast<qsizetype>(zufall() % Stuecke.size())]);
            break;
        case 2: // a stretch removed
            xml.remove(stelle, static_cast<qsizetype>(zufall() % 40));
            break;
        case 3: // a stretch repeated
            xml.insert(stelle, xml.mid(stelle, static_cast<qsizetype>(zufall() % 60)).repeated(1 + zufall() % 20));
            break;
        default: // cut off
            xml.truncate(stelle);
            break;
        }
    }
    return xml;
}

void paketSchreiben(const QString& pfad, const QByteArray& dokument)
{
    QuaZip zip(pfad);
    // A failing QVERIFY returns from this helper only.
    QVERIFY(zip.open(QuaZip::mdCreate));
    const QList<QPair<QString, QByteArray>> teile = {
        {QStringLiteral("[Content_Types].xml"), "<Types/>"},
        {QStringLiteral("word/document.xml"), dokument},
    };
    for (const auto& [name, inhalt] : teile) {
        QuaZipFile f(&zip);
        QVERIFY(f.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
        f.write(inhalt);
        f.close();
    }
    zip.close();
}

// Reads, fills and writes; true when the package was accepted.
bool durchlaufen(const QString& pfad, const QString& ziel, std::mt19937& zufall)
{
    // Every step may be refused. The result of TextmarkeSetzen is ignored because a damaged
    // document may lack the bookmark. The value holds a tab, a newline and XML's special
    // characters.
    try {
        platform::Dokumentvorlage v(pfad);
        for (const QString& name : v.Textmarken())
            v.TextmarkeText(name);
        v.TextmarkeSetzen(QStringLiteral("Tm_Name"), QStringLiteral("Müller\tZeile\n<&>"));
        // This draw also advances zufall, so it shifts the mutations of later cases.
        if (zufall() % 2)
            v.TextmarkeSetzen(QStringLiteral("Tm_Ort"), QString());
        v.Speichern(ziel);
    } catch (const platform::VorlagenFehler&) {
        return false;
    }
    // What was written must read again.
    const platform::Dokumentvorlage wieder(ziel);
    wieder.Textmarken();
    return true;
}

} // namespace

class TestVorlagenFuzz : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void verunstalteteTextteile();
    void verunstaltetePakete();
};

void TestVorlagenFuzz::verunstalteteTextteile()
{
    QTemporaryDir dir;
    // The same two file names are overwritten in each of the 600 cases.
    std::mt19937 zufall(1312);
    int angenommen = 0;
    for (int i = 0; i < 600; ++i) {
        const QString pfad = dir.filePath(QStringLiteral("v.docx"));
        paketSchreiben(pfad, verunstalten(Dokument, zufall));
        try {
            angenommen += durchlaufen(pfad, dir.filePath(QStringLiteral("b.docx")), zufall) ? 1 : 0;
        } catch (const std::exception& e) {
            // An exception other than VorlagenFehler fails the test and names the case number,
            // which the fixed seed reproduces.
            QFAIL(qPrintable(QStringLiteral("Fall %1: %2").arg(i).arg(QString::fromUtf8(e.what()))));
        }
    }
    // The mutations leave many documents well-formed: the filling itself was exercised.
    QVERIFY2(angenommen > 30, qPrintable(QString::number(angenommen)));
}

void TestVorlagenFuzz::verunstaltetePakete()
{
    QTemporaryDir dir;
    const QString vorlage = dir.filePath(QStringLiteral("gut.docx"));
    paketSchreiben(vorlage, Dokument);
    QFile gut(vorlage);
    QVERIFY(gut.open(QIODevice::ReadOnly));
    const QByteArray paket = gut.readAll();
    std::mt19937 zufall(4711);
    for (int i = 0; i < 600; ++i) {
        QByteArray kaputt = paket;
        const int schritte = 1 + static_cast<int>(zufall() % 3);
        // Damages the packed bytes rather than the XML, hitting headers and compressed data alike.
        // Each step either truncates, with a chance of one in four, or replaces one byte.
        for (int s = 0; s < schritte && !kaputt.isEmpty(); ++s) {
            const qsizetype stelle = static_cast<qsizetype>(zufall() % static_cast<unsigned>(kaputt.size()));
            if (zufall() % 4 == 0)
                kaputt.truncate(stelle);
            else
                kaputt[stelle] = static_cast<char>(zufall());
        }
        const QString pfad = dir.filePath(QStringLiteral("k.docx"));
        QFile f(pfad);
        // Truncate keeps the tail of a longer earlier package from surviving behind a shorter one.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(kaputt);
        f.close();
        try {
            durchlaufen(pfad, dir.filePath(QStringLiteral("b.docx")), zufall);
        } catch (const std::exception& e) {
            QFAIL(qPrintable(QStringLiteral("Fall %1: %2").arg(i).arg(QString::fromUtf8(e.what()))));
        }
    }
}

QTEST_GUILESS_MAIN(TestVorlagenFuzz)
#include "tst_vorlagenfuzz.moc"
