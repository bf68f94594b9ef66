// The SEPA run window: the collection date each instrument allows, the kind switch and the format
// notice, a new run of the handed-over members, its messages, and a re-creation that hands out
// the archived original.

#include "payments/Beitragslaufdaten.h"
#include "payments/SepaFormat.h"
#include "payments/ui/frmSEPA.h"
#include "support/TestDatenbank.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/ui/Auswahlfeld.h"
#include "core/ui/Pflichtfelder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace korvella;
using namespace korvella::test::beitragslauf;

namespace {

// 8 January 2027 is a Friday.
const QDate Freitag(2027, 1, 8);

// Builds what the form receives through Aufruf: company 1, January 2027, interval 1 and the given
// member numbers. lauf stays 0 for a new run, while originalErneutAusgeben passes the DTA_Archiv
// index of an earlier run to open that run again.
payments::SepaUebergabe uebergabe(const QList<qint64>& mitglieder, qint64 lauf = 0)
{
    payments::SepaUebergabe u;
    u.firmenId = 1;
    u.jahr = QStringLiteral("2027");
    u.monat = QStringLiteral("1");
    u.verband = QStringLiteral("Förderverein Nordstadt e.V.");
    // The padding is on purpose: felderUndTerminvorschlag expects txtSepa(1) to show the holder
    // without the surrounding spaces.
    u.inhaber = QStringLiteral(" Förderverein Nordstadt ");
    u.iban = QStringLiteral("DE89370400440532013000");
    u.bic = QStringLiteral("COBADEFFXXX");
    u.glaeubigerId = GlaeubigerId;
    u.intervall = 1;
    u.bankname = QStringLiteral("Commerzbank");
    u.lauf = lauf;
    // neuerLauf passes 5 before 4; read back by TransaktionsID, member 4 comes first with 0004,
    // followed by 0005.
    u.mitglieder = mitglieder;
    return u;
}

// Looks a child widget up by type and object name. qFatal ends the whole test run when it is
// missing, so a renamed control is reported by name instead of as a null dereference in the next
// line.
template <typename T> T* finden(QWidget* f, const QString& name)
{
    T* w = f->findChild<T*>(name);
    if (!w)
        qFatal("Steuerelement %s fehlt", qPrintable(name));
    return w;
}

// Returns the whole file, or an empty array when it cannot be opened, so a file that was never
// written compares as empty.
QByteArray inhalt(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each slot drives a real frmSEPA against its own test database. Message boxes are captured by a
// MeldungsProtokoll created at the start of the slot, and the forms are shown in the MDI area held
// here.
class TestFrmSEPA : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void felderUndTerminvorschlag();
    void neuerLauf();
    void pflichtfeldUndFehlschlag();
    void originalErneutAusgeben();

private:
    // Creates, shows and fills a form. The caller must not use the pointer after a successful run,
    // because the form then closes itself (neuerLauf watches it through a QPointer).
    payments::frmSEPA* oeffnen(const payments::SepaUebergabe& u);

    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<test::MdiBereich> m_bereich;
};

// Qt calls init before each test function, so every slot starts with a newly created and populated
// database and an empty area.
void TestFrmSEPA::init()
{
    m_db = std::make_unique<test::TestDatenbank>();
    auto v = m_db->verbindung();
    verbandAnlegen(v, reihe(6));
    m_bereich = std::make_unique<test::MdiBereich>();
}

// The area is reset first, so any form still open is destroyed while the database it was opened on
// still exists.
void TestFrmSEPA::cleanup()
{
    m_bereich.reset();
    m_db.reset();
}

payments::frmSEPA* TestFrmSEPA::oeffnen(const payments::SepaUebergabe& u)
{
    // The form gets the database folder, its source and a user name.
    auto* f = new payments::frmSEPA({m_db->ordner(), m_db->quelle(), QStringLiteral("Erika")});
    // Pins today to Friday 8 January 2027, so the suggested collection dates do not depend on the
    // day the tests run.
    f->heuteSetzen(Freitag);
    m_bereich->zeigen(f);
    // Aufruf comes only after the form is shown in the area.
    f->Aufruf(u);
    return f;
}

void TestFrmSEPA::felderUndTerminvorschlag()
{
    // Every message box shown from here on lands in this protocol, and the last check expects none
    // for the whole slot.
    test::MeldungsProtokoll meldungen;
    payments::frmSEPA* f = oeffnen(uebergabe({1}));
    QCOMPARE(f->windowTitle(), QStringLiteral("SEPA-Datei erstellen"));
    QCOMPARE(finden<QLineEdit>(f, "txtSepa(1)")->text(), QStringLiteral("Förderverein Nordstadt"));
    QCOMPARE(finden<QLineEdit>(f, "txtSepa(4)")->text(), QStringLiteral("ID-0001"));
    QCOMPARE(finden<QLineEdit>(f, "txtSepa(7)")->text(), QStringLiteral("Commerzbank"));
    // Fields 0 to 3, 6 and 7 must be read-only. QVERIFY2 passes the field name, so a failure says
    // which one was left editable.
    for (const char* gesperrt : {"txtSepa(0)", "txtSepa(1)", "txtSepa(2)", "txtSepa(3)", "txtSepa(6)", "txtSepa(7)"})
        QVERIFY2(!finden<QLineEdit>(f, QString::fromLatin1(gesperrt))->isEnabled(), gesperrt);
    QVERIFY(finden<QLineEdit>(f, "txtSepa(4)")->isEnabled());

    // CORE on a Friday: the Thursday after; B2B: the Saturday moved to Monday; COR1: the Sunday.
    auto* datum = finden<QLineEdit>(f, "txtSepa(5)");
    // CORE from Friday 8 January gives Thursday 14 January, six days later.
    QCOMPARE(datum->text(), QStringLiteral("14.01.2027"));
    auto* art = finden<core::Auswahlfeld>(f, "cmbLcCode");
    // wertSuchen maps the instrument code to its index in the list.
    art->setCurrentIndex(art->wertSuchen(QStringLiteral("B2B")));
    QCOMPARE(datum->text(), QStringLiteral("11.01.2027"));
    art->setCurrentIndex(art->wertSuchen(QStringLiteral("COR1")));
    // COR1 also lands on Monday 11 January.
    QCOMPARE(datum->text(), QStringLiteral("11.01.2027"));

    // A credit transfer has no instrument nor sequence type.
    finden<QRadioButton>(f, "optDTA(1)")->setChecked(true);
    QVERIFY(!art->isEnabled());
    QVERIFY(!finden<core::Auswahlfeld>(f, "cmbSeqType")->isEnabled());
    finden<QRadioButton>(f, "optDTA(0)")->setChecked(true);
    QVERIFY(art->isEnabled());

    // The retired format says so in one line.
    auto* format = finden<QComboBox>(f, "cmbFormat");
    auto* hinweis = finden<QLabel>(f, "lblFormatHinweis");
    // Formats are chosen by item data rather than by position.
    format->setCurrentIndex(format->findData(QStringLiteral("alt")));
    QVERIFY(hinweis->isVisible());
    QCOMPARE(hinweis->text(), payments::SepaFormatHinweis(payments::SepaFormat::Alt));
    format->setCurrentIndex(format->findData(QStringLiteral("aktuell")));
    QVERIFY(!hinweis->isVisible());
    // A new run (lauf 0) keeps the original checkbox hidden; originalErneutAusgeben shows it for
    // an archived run.
    QVERIFY(!finden<QCheckBox>(f, "chkOriginal")->isVisible());
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmSEPA::neuerLauf()
{
    test::MeldungsProtokoll meldungen;
    QTemporaryDir ordner;
    // The form deletes itself after success. A QPointer turns null then, where a plain pointer
    // would dangle.
    const QPointer<payments::frmSEPA> f = oeffnen(uebergabe({5, 4}));
    // txtLW is the target folder for the XML file.
    finden<QLineEdit>(f, "txtLW")->setText(ordner.path());
    finden<QPushButton>(f, "cmdCreateDTA")->click();
    // The message contains a CRLF line break and the folder path as it was typed.
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Datei wurde erfolgreich erstellt und in\r\ndas Verzeichnis %1 abgelegt!")
                        .arg(ordner.path())});
    // The title keeps its trailing space.
    QCOMPARE(meldungen.meldungen()[0].titel, QStringLiteral("Korvella 2015 "));
    // QTRY_VERIFY keeps the event loop running until the form is gone, and the area must then be
    // empty.
    QTRY_VERIFY(!f);
    QCOMPARE(m_bereich->anzahl(), 0);

    auto v = m_db->verbindung();
    const data::Ergebnis zeilen = v.Abfragen(
        QStringLiteral("SELECT MitgliederID, TransaktionsID, ADatum FROM tblDaten ORDER BY TransaktionsID"));
    // Two members give exactly two rows in tblDaten, each with the collection date shown in the
    // form.
    QCOMPARE(zeilen.zeilen.size(), size_t(2));
    QCOMPARE(zeilen.zeilen[0][0].alsGanzzahl(), 4);
    QCOMPARE(zeilen.zeilen[0][1].alsText(), QStringLiteral("0004"));
    QCOMPARE(zeilen.zeilen[1][1].alsText(), QStringLiteral("0005"));
    QCOMPARE(zeilen.zeilen[0][2].alsText(), QStringLiteral("14.01.2027"));
    // The file is written under the fixed name SEPA-LST.XML in the chosen folder.
    QVERIFY(QFile::exists(QDir(ordner.path()).filePath(QStringLiteral("SEPA-LST.XML"))));
}

void TestFrmSEPA::pflichtfeldUndFehlschlag()
{
    test::MeldungsProtokoll meldungen;
    QTemporaryDir ordner;
    payments::frmSEPA* f = oeffnen(uebergabe({1, 2}));
    // txtLW is still empty here, which counts as one missing required field.
    finden<QPushButton>(f, "cmdCreateDTA")->click();
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(1)});

    meldungen.leeren();
    // A subfolder that does not exist makes the write fail. The form stays open (one window in the
    // area), so the path can be corrected.
    finden<QLineEdit>(f, "txtLW")->setText(QDir(ordner.path()).filePath(QStringLiteral("fehlt")));
    finden<QPushButton>(f, "cmdCreateDTA")->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Datei konnte nicht erstellt werden!")});
    QCOMPARE(m_bereich->anzahl(), 1);

    // A member the bank would refuse is named, and nothing is written.
    meldungen.leeren();
    // Member 2 gets an empty account holder, and the members are checked before anything is
    // stored.
    m_db->verbindung().Ausfuehren(
        QStringLiteral("UPDATE Mitgliederstamm SET Kontoinhaber = '' WHERE MitgliederID = 2"));
    finden<QLineEdit>(f, "txtLW")->setText(ordner.path());
    finden<QPushButton>(f, "cmdCreateDTA")->click();
    // There are two messages: a warning naming member 2, with its empty holder in the parentheses,
    // and then the general failure.
    QCOMPARE(meldungen.anzahl(), 2);
    QVERIFY2(meldungen.texte()[0].contains(QStringLiteral("Mitglied 2 (): Kontoinhaber fehlt")),
        qPrintable(meldungen.texte()[0]));
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Warning);
    QCOMPARE(meldungen.texte()[1], QStringLiteral("Datei konnte nicht erstellt werden!"));
    auto v = m_db->verbindung();
    // Member 1 was valid, yet tblDaten holds no rows, so one refused member stops the whole run.
    QCOMPARE(v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM tblDaten")).zeilen.front().front().alsGanzzahl(), 0);
}

void TestFrmSEPA::originalErneutAusgeben()
{
    test::MeldungsProtokoll meldungen;
    QTemporaryDir ordner;
    payments::frmSEPA* f = oeffnen(uebergabe({1, 2, 3}));
    finden<QLineEdit>(f, "txtLW")->setText(ordner.path());
    finden<QPushButton>(f, "cmdCreateDTA")->click();
    // The first run's file is the reference for the byte comparison at the end.
    const QByteArray original = inhalt(QDir(ordner.path()).filePath(QStringLiteral("SEPA-LST.XML")));
    QVERIFY(!original.isEmpty());
    // Waits until the first form has closed itself before opening the second.
    QTRY_COMPARE(m_bereich->anzahl(), 0);

    // The run overview hands the run number; the archived original comes out byte for byte.
    meldungen.leeren();
    QTemporaryDir neu;
    // The highest archive index is the run just created.
    const qint64 lauf = m_db->verbindung()
                            .Abfragen(QStringLiteral("SELECT MAX(DTAIndex) FROM DTA_Archiv"))
                            .zeilen[0][0]
                            .alsGanzzahl();
    // No members are handed over, because a re-creation takes everything from the archived run.
    payments::frmSEPA* erneut = oeffnen(uebergabe({}, lauf));
    auto* mitOriginal = finden<QCheckBox>(erneut, "chkOriginal");
    QVERIFY(mitOriginal->isVisible() && mitOriginal->isEnabled());
    // chkTemp is disabled when a run is re-created.
    QVERIFY(!finden<QCheckBox>(erneut, "chkTemp")->isEnabled());
    // The date shown is the one stored with the run, 14 January.
    QCOMPARE(finden<QLineEdit>(erneut, "txtSepa(5)")->text(), QStringLiteral("14.01.2027"));
    mitOriginal->setChecked(true);
    finden<QLineEdit>(erneut, "txtLW")->setText(neu.path());
    finden<QPushButton>(erneut, "cmdCreateDTA")->click();
    QCOMPARE(meldungen.texte(),
        QStringList{
            QStringLiteral("Datei wurde erneut erstellt und in das Verzeichnis\r\n%1 geschrieben!").arg(neu.path())});
    // With chkOriginal set, the new file equals the archived original byte for byte.
    QCOMPARE(inhalt(QDir(neu.path()).filePath(QStringLiteral("SEPA-LST.XML"))), original);
}

QTEST_MAIN(TestFrmSEPA)
#include "tst_frmSEPA.moc"
