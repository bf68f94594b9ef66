// The XML tree of the template engine on shapes no word processor writes but a hostile file can
// hold: nesting far deeper than the stack allows recursion.

#include "platform/XmlBaum.h"

#include <QTest>

using namespace korvella;

class TestXmlBaum : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tiefeBaeumeOhneRekursion();
    void zuTiefesXmlWirdAbgewiesen();
};

void TestXmlBaum::tiefeBaeumeOhneRekursion()
{
    // Built by hand, past the reader's limit: walking, copying, writing and freeing it must not
    // need a stack frame per level.
    constexpr int Tiefe = 300000;
    platform::XmlDokument d;
    d.wurzel = std::make_unique<platform::XmlKnoten>();
    platform::XmlKnoten* k = d.wurzel->anhaengen(platform::XmlKnoten::element(QStringLiteral("w:document")));
    for (int i = 0; i < Tiefe; ++i)
        k = k->anhaengen(platform::XmlKnoten::element(QStringLiteral("w:p")));
    k->anhaengen(platform::XmlKnoten::textKnoten(QStringLiteral("innen")));

    std::vector<platform::XmlKnoten*> alle;
    platform::ElementeSammeln(d.dokumentElement(), alle);
    QCOMPARE(alle.size(), size_t(Tiefe + 1));
    QCOMPARE(alle.front(), d.dokumentElement());
    QCOMPARE(alle.back(), k);

    std::unique_ptr<platform::XmlKnoten> kopie = d.dokumentElement()->kopie();
    size_t ebenen = 0;
    const platform::XmlKnoten* unten = kopie.get();
    while (!unten->kinder.empty() && unten->kinder.front()->art == platform::XmlKnoten::Art::Element) {
        unten = unten->kinder.front().get();
        ++ebenen;
    }
    QCOMPARE(ebenen, size_t(Tiefe));
    QCOMPARE(unten->kinder.front()->text, QStringLiteral("innen"));
    QCOMPARE(unten->eltern->eltern->name, QStringLiteral("w:p"));

    const QByteArray xml = d.schreiben();
    QVERIFY(xml.contains("<w:p><w:p>innen</w:p></w:p>"));
    QCOMPARE(xml.count("<w:p>"), qsizetype(Tiefe));
    QCOMPARE(xml.count("</w:p>"), qsizetype(Tiefe));
    kopie.reset();
    d.wurzel.reset();
}

void TestXmlBaum::zuTiefesXmlWirdAbgewiesen()
{
    const auto verschachtelt
        = [](int tiefe) { return QByteArray("<a>").repeated(tiefe) + "x" + QByteArray("</a>").repeated(tiefe); };
    // The deepest a real document goes is far below the limit; one level more is refused.
    const platform::XmlDokument gut = platform::XmlDokument::lesen(verschachtelt(platform::XmlMaximaleTiefe));
    QVERIFY(gut.schreiben().contains(verschachtelt(platform::XmlMaximaleTiefe)));
    QVERIFY_THROWS_EXCEPTION(
        platform::XmlZuTief, platform::XmlDokument::lesen(verschachtelt(platform::XmlMaximaleTiefe + 1)));
    QVERIFY_THROWS_EXCEPTION(platform::XmlZuTief, platform::XmlDokument::lesen(verschachtelt(120000)));
}

QTEST_GUILESS_MAIN(TestXmlBaum)
#include "tst_xmlbaum.moc"
