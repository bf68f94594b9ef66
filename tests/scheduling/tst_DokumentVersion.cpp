// Kind and version of a file from its version resource: Windows images of both widths, every
// file-type code, and files that have none or are damaged.

#include "scheduling/DokumentPeAbbild.h"
#include "scheduling/DokumentVersion.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace korvella;

class TestDokumentVersion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void versionsressource_data();
    void versionsressource();
    void ohneVersionsressource_data();
    void ohneVersionsressource();

private:
    // Each call writes a new name, "datei1", "datei2" and so on, so rows never share a file; a
    // failed or short write stops the whole run with qFatal rather than testing a half-written
    // file.
    QString schreiben(const QByteArray& inhalt)
    {
        const QString pfad = m_ordner.filePath(QStringLiteral("datei%1").arg(++m_nummer));
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
            qFatal("Testdatei kann nicht geschrieben werden");
        return pfad;
    }

    QTemporaryDir m_ordner;
    int m_nummer = 0;
};

void TestDokumentVersion::versionsressource_data()
{
    QTest::addColumn<bool>("pe64");
    QTest::addColumn<quint32>("code");
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("version");

    // Each row gives the image width, the file-type code, the kind text expected for that code and
    // the version put into the fixed record.
    QTest::newRow("Anwendung 32 Bit") << false << 1u << "Anwendung"
                                      << "5.1.2600.0";
    QTest::newRow("DLL 64 Bit") << true << 2u << "Dynamic Link Library (DLL)"
                                << "10.0.19041.1288";
    QTest::newRow("Gerätetreiber") << false << 3u << "Geräte Trieber"
                                   << "6.3.9600.17415";
    QTest::newRow("Schriftart") << true << 4u << "Schriftart"
                                << "2.0.0.1";
    QTest::newRow("virtueller Treiber") << false << 5u << "Virtueller Geräte Treiber"
                                        << "4.10.0.2222";
    QTest::newRow("statische Bibliothek") << false << 7u << "Static Library"
                                          << "1.2.3.4";
    // Code 0 gives "Unbekannt", the same text as a file with no resource. The value 65535 in every
    // part checks that the largest 16-bit numbers survive being packed two to a 32-bit word.
    QTest::newRow("Code 0") << false << 0u << "Unbekannt"
                            << "65535.65535.65535.65535";
    // Code 6 has no kind text, so the expected kind is empty and not "Unbekannt".
    QTest::newRow("Code ohne Art") << true << 6u << ""
                                   << "3.0.0.0";
}

void TestDokumentVersion::versionsressource()
{
    QFETCH(bool, pe64);
    QFETCH(quint32, code);
    QFETCH(QString, art);
    QFETCH(QString, version);
    // The expected string is also the input. Split at the dots, its four parts become major,
    // minor, build and revision, so every row must hold exactly four numbers.
    const QStringList teile = version.split(u'.');
    const QByteArray abbild = test::PeAbbild(
        pe64, code, teile[0].toUShort(), teile[1].toUShort(), teile[2].toUShort(), teile[3].toUShort());
    const scheduling::Dateiversion v = scheduling::DateiversionLesen(schreiben(abbild));
    QCOMPARE(v.FileType, art);
    QCOMPARE(v.FileVersion, version);
}

void TestDokumentVersion::ohneVersionsressource_data()
{
    QTest::addColumn<QByteArray>("inhalt");

    // A valid 32-bit image; the damaged rows below each change or cut a copy of it.
    const QByteArray pe = test::PeAbbild(false, 1, 1, 2, 3, 4);
    QTest::newRow("Text") << QByteArray("Protokoll der Mitgliederversammlung\n");
    QTest::newRow("ELF") << QByteArray("\x7f"
                                       "ELF\x02\x01\x01",
                                7)
            + QByteArray(200, '\0');
    QTest::newRow("nur MZ") << QByteArray("MZ");
    // "MZ" and 0x3A zero bytes bring the next four bytes to offset 0x3C, where the image keeps the
    // offset of its PE header; 0x7fffffff points far past the end of this 64-byte file.
    QTest::newRow("PE-Kopf jenseits des Endes")
        << QByteArray("MZ") + QByteArray(0x3A, '\0') + QByteArray("\xff\xff\xff\x7f", 4);
    // The version data starts at 0x258 and is declared as 92 bytes, so it ends at 0x2B4. Cutting
    // at 0x2A0 drops the end of the fixed record, including the file-type code at 0x2A4.
    QTest::newRow("abgeschnitten") << pe.left(0x2A0);
    QByteArray ohneRessourcen = pe;
    // The 32-bit optional header starts at 0x98 (0x84 + 20), and its directories begin 96 bytes
    // after that. The resource entry's RVA lies 16 bytes further on and is zeroed here.
    ohneRessourcen.replace(0x98 + 96 + 16, 4, QByteArray(4, '\0'));
    QTest::newRow("ohne Ressourcen") << ohneRessourcen;
    QByteArray andererTyp = pe;
    andererTyp[0x200 + 16] = 3; // RT_ICON instead of RT_VERSION
    QTest::newRow("nur andere Ressourcen") << andererTyp;
    QByteArray schleife = pe;
    schleife.replace(0x200 + 0x48, 4, QByteArray("\0\x10\0\0", 4)); // data points at the directory itself
    QTest::newRow("Daten ohne Signatur") << schleife;
}

void TestDokumentVersion::ohneVersionsressource()
{
    QFETCH(QByteArray, inhalt);
    const scheduling::Dateiversion v = scheduling::DateiversionLesen(schreiben(inhalt));
    QCOMPARE(v.FileType, QStringLiteral("Unbekannt"));
    QCOMPARE(v.FileVersion, QStringLiteral("0.0.0.0"));
    // "fehlt" is never written, because schreiben only creates "datei<n>" names, so this reads a
    // file that does not exist.
    const scheduling::Dateiversion fehlt = scheduling::DateiversionLesen(m_ordner.filePath(QStringLiteral("fehlt")));
    QCOMPARE(fehlt.FileType, QStringLiteral("Unbekannt"));
}

QTEST_GUILESS_MAIN(TestDokumentVersion)
#include "tst_DokumentVersion.moc"
