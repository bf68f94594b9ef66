// The document store window: import of a file or a folder with the window's fields, the list,
// extraction with the offered removal, deletion, the remark dialog, and the window as the ribbon
// opens it inside the main window.

#include "scheduling/Dokumentablage.h"
#include "scheduling/ui/frmDokumentenmanagement.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/ui/Auswahlfeld.h"
#include "core/ui/Pflichtfelder.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace korvella;

namespace {

// Writes inhalt to pfad and replaces any existing file. If the file cannot be opened, or fewer
// than inhalt.size() bytes are written, the run stops through qFatal, so no later assertion runs
// against a partial source file. An empty inhalt gives a 0-byte file, which the empty-file cases
// rely on.
void dateiSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        qFatal("Testdatei kann nicht geschrieben werden");
}

// Finds a child widget by type and exact object name; names such as "optAuswahl(0)" are matched
// literally. Stopping with qFatal instead of returning null spares every caller a null check, and
// a missing control fails with its name instead of crashing.
template <typename T> T* feld(QWidget* f, const char* name)
{
    auto* w = f->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("Steuerelement %s fehlt", name);
    return w;
}

// Returns column s of every top-level row in display order. The tests use column 3, which holds
// the file name.
QStringList spalte(QTreeWidget* liste, int s)
{
    QStringList r;
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        r << liste->topLevelItem(i)->text(s);
    return r;
}

// Ticks the box in column 0 of row zeile, because extraction and deletion act on ticked rows.
// zeile must be an existing row, since topLevelItem gives null otherwise.
void ankreuzen(QTreeWidget* liste, int zeile)
{
    liste->topLevelItem(zeile)->setCheckState(0, Qt::Checked);
}

} // namespace

// init and cleanup give each test function a new test database, with the two document types, and a
// new empty source folder. The settings created in initTestCase last for the whole run.
class TestFrmDokumentenmanagement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void ohneDokumenteGesperrt();
    void dateiImportieren();
    void pflichtfelder();
    void ordnerImportieren();
    void extrahierenUndEntfernen_data();
    void extrahierenUndEntfernen();
    void loeschen();
    void bemerkungBearbeiten_data();
    void bemerkungBearbeiten();
    void imHauptfenster();

private:
    // The database source and the user "Erika" serve both the window and the direct library calls;
    // the test expects that name in column 10 of each imported row.
    scheduling::DokumentUmgebung umgebung() const { return {m_db->quelle(), QStringLiteral("Erika")}; }
    // Builds and opens the window. The folder callback returns ordner for every request, so the
    // default empty string stands in for a cancelled folder choice. eingabe takes the place of the
    // text dialog used for remarks.
    std::unique_ptr<scheduling::frmDokumentenmanagement> fenster(
        const QString& ordner = {}, scheduling::Texteingabe eingabe = scheduling::TextEingeben)
    {
        auto f = std::make_unique<scheduling::frmDokumentenmanagement>(
            umgebung(), [ordner](QWidget*, const QString&) { return ordner; }, std::move(eingabe));
        f->Aufruf();
        return f;
    }
    // Sets the path, selects document type 2 ("Vertrag") by its bound value and clicks import. Key
    // ID and remarks keep whatever the caller set. Path and type are the two fields that
    // pflichtfelder reports as missing when nothing is filled in.
    void importieren(QWidget* f, const QString& pfad)
    {
        feld<QLineEdit>(f, "txtDaten")->setText(pfad);
        auto* typ = feld<core::Auswahlfeld>(f, "cmbKey");
        typ->setCurrentIndex(typ->wertSuchen(QStringLiteral("2")));
        feld<QPushButton>(f, "cmdImport")->click();
    }
    // Creates name under the temporary source folder and returns its full path. A name with a
    // subfolder needs that folder to exist first.
    QString quelldatei(const QString& name, const QByteArray& inhalt)
    {
        dateiSchreiben(m_quelle->filePath(name), inhalt);
        return m_quelle->filePath(name);
    }
    // Counts the rows in the document table directly, so the result does not depend on what the
    // list shows.
    int dokumente() const
    {
        return int(m_db->verbindung()
                       .Abfragen(QStringLiteral("SELECT count(*) FROM MSysDokumentenmanagement"))
                       .zeilen[0][0]
                       .alsGanzzahl());
    }

    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
    // Rebuilt in init for each test function and released in cleanup after the source folder.
    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<QTemporaryDir> m_quelle;
};

void TestFrmDokumentenmanagement::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

void TestFrmDokumentenmanagement::init()
{
    m_db = std::make_unique<test::TestDatenbank>();
    // These two types give cmbKey exactly two rows, and importieren picks ID 2.
    m_db->verbindung().Ausfuehren(QStringLiteral(
        "INSERT INTO Dokumententypen (DokumententypID, Dokumententyp) VALUES (1, 'Satzung'), (2, 'Vertrag')"));
    m_quelle = std::make_unique<QTemporaryDir>();
}

void TestFrmDokumentenmanagement::cleanup()
{
    m_quelle.reset();
    m_db.reset();
}

void TestFrmDokumentenmanagement::ohneDokumenteGesperrt()
{
    test::MeldungsProtokoll meldungen;
    auto f = fenster();
    QCOMPARE(f->windowTitle(), QStringLiteral("Dokumenten-Management"));
    // With an empty table only import is enabled; extraction and deletion need rows.
    QVERIFY(!feld<QPushButton>(f.get(), "cmdExtrahieren")->isEnabled());
    QVERIFY(!feld<QPushButton>(f.get(), "cmdLoeschen")->isEnabled());
    QVERIFY(feld<QPushButton>(f.get(), "cmdImport")->isEnabled());
    QCOMPARE(feld<QTreeWidget>(f.get(), "lvTable")->topLevelItemCount(), 0);
    auto* typ = feld<core::Auswahlfeld>(f.get(), "cmbKey");
    QCOMPARE(typ->count(), 2);
    // Each row text is the ID and the name separated by a tab. The combo box binds column 1 (the
    // ID) and shows column 2 (the name).
    QCOMPARE(typ->zeile(1), QStringLiteral("2\tVertrag"));
    QCOMPARE(typ->gebundeneSpalte(), 1);
    QCOMPARE(typ->anzeigeSpalte(), 2);
    QVERIFY(feld<QRadioButton>(f.get(), "optAuswahl(0)")->isChecked());
    auto* beschriftung = feld<QLabel>(f.get(), "lblFile");
    QCOMPARE(beschriftung->text(), QStringLiteral("Datei"));
    // The label follows the radio buttons in both directions: "Ordner" for a folder and "Datei"
    // for a file.
    feld<QRadioButton>(f.get(), "optAuswahl(1)")->setChecked(true);
    QCOMPARE(beschriftung->text(), QStringLiteral("Ordner"));
    feld<QRadioButton>(f.get(), "optAuswahl(0)")->setChecked(true);
    QCOMPARE(beschriftung->text(), QStringLiteral("Datei"));
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmDokumentenmanagement::dateiImportieren()
{
    test::MeldungsProtokoll meldungen;
    auto f = fenster();
    feld<QLineEdit>(f.get(), "txtKeyID")->setText(QStringLiteral("M-1001"));
    feld<QLineEdit>(f.get(), "txtBemerkungen")->setText(QStringLiteral("unterschrieben"));
    // A 1234-byte file is shown as "1.234" in column 7, with a dot as thousands separator. Column
    // 4 holds the source folder with a trailing slash.
    importieren(f.get(), quelldatei(QStringLiteral("Vertrag.txt"), QByteArray(1234, 'v')));
    QCOMPARE(meldungen.anzahl(), 0);
    auto* liste = feld<QTreeWidget>(f.get(), "lvTable");
    QCOMPARE(liste->topLevelItemCount(), 1);
    const QTreeWidgetItem* z = liste->topLevelItem(0);
    QCOMPARE(z->text(1), QStringLiteral("Vertrag"));
    QCOMPARE(z->text(2), QStringLiteral("M-1001"));
    QCOMPARE(z->text(3), QStringLiteral("Vertrag.txt"));
    QCOMPARE(z->text(4), m_quelle->path() + u'/');
    QCOMPARE(z->text(5), QStringLiteral("0.0.0.0"));
    QCOMPARE(z->text(6), QStringLiteral("Unbekannt"));
    QCOMPARE(z->text(7), QStringLiteral("1.234"));
    QCOMPARE(z->text(8), QStringLiteral("unterschrieben"));
    QCOMPARE(z->text(10), QStringLiteral("Erika"));
    QCOMPARE(liste->headerItem()->text(7), QStringLiteral("Größe (Byte)"));
    QVERIFY(feld<QPushButton>(f.get(), "cmdExtrahieren")->isEnabled());
    QVERIFY(feld<QPushButton>(f.get(), "cmdLoeschen")->isEnabled());
    // The fields keep their contents for the next file.
    QCOMPARE(feld<QLineEdit>(f.get(), "txtKeyID")->text(), QStringLiteral("M-1001"));

    // A file of 0 bytes: a plain box with the failure, nothing added.
    const QString leer = quelldatei(QStringLiteral("leer.txt"), {});
    // The empty file only produces the message, with no icon and only an OK button; the table
    // still holds one row.
    importieren(f.get(), leer);
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Die Datei %1 ist leer (0 Byte) und wird nicht gespeichert.").arg(leer)});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::NoIcon);
    QCOMPARE(meldungen.meldungen()[0].knoepfe, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(dokumente(), 1);
}

void TestFrmDokumentenmanagement::pflichtfelder()
{
    test::MeldungsProtokoll meldungen;
    auto f = fenster();
    // With nothing filled in, the message counts two missing required fields and nothing is
    // stored.
    feld<QPushButton>(f.get(), "cmdImport")->click();
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(2)});
    QCOMPARE(dokumente(), 0);
}

void TestFrmDokumentenmanagement::ordnerImportieren()
{
    test::MeldungsProtokoll meldungen;
    auto f = fenster();
    feld<QRadioButton>(f.get(), "optAuswahl(1)")->setChecked(true);
    QTemporaryDir leer;
    // An empty folder imports nothing and shows no message.
    importieren(f.get(), leer.path());
    QCOMPARE(meldungen.anzahl(), 0);
    QCOMPARE(feld<QTreeWidget>(f.get(), "lvTable")->topLevelItemCount(), 0);

    quelldatei(QStringLiteral("a.txt"), "A");
    quelldatei(QStringLiteral("b.txt"), "BB");
    const QString nichts = quelldatei(QStringLiteral("nichts.txt"), {});
    QDir(m_quelle->path()).mkdir(QStringLiteral("Unterordner"));
    quelldatei(QStringLiteral("Unterordner/c.txt"), "C");
    // Only files directly in the folder are taken: c.txt in Unterordner does not appear. The empty
    // file gives its message while a.txt and b.txt are still stored.
    importieren(f.get(), m_quelle->path() + u'/');
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Die Datei %1 ist leer (0 Byte) und wird nicht gespeichert.").arg(nichts)});
    QStringList namen = spalte(feld<QTreeWidget>(f.get(), "lvTable"), 3);
    // Sorted so the check does not rely on the order in which the folder's files are read.
    namen.sort();
    QCOMPARE(namen, (QStringList{"a.txt", "b.txt"}));
}

void TestFrmDokumentenmanagement::extrahierenUndEntfernen_data()
{
    QTest::addColumn<bool>("entfernen");
    QTest::newRow("entfernen") << true;
    QTest::newRow("behalten") << false;
}

// Two documents of the same name are both written, and only they leave the database.
void TestFrmDokumentenmanagement::extrahierenUndEntfernen()
{
    QFETCH(bool, entfernen);
    test::MeldungsProtokoll meldungen;
    QTemporaryDir ziel;
    // Every folder choice returns the temporary target folder with a trailing slash.
    auto f = fenster(ziel.path() + u'/');
    QDir(m_quelle->path()).mkdir(QStringLiteral("alt"));
    importieren(f.get(), quelldatei(QStringLiteral("Protokoll.txt"), "neu"));
    // Same file name from another folder. On extraction the second copy is written as "Protokoll
    // (2).txt", so neither file overwrites the other.
    importieren(f.get(), quelldatei(QStringLiteral("alt/Protokoll.txt"), "alt"));
    importieren(f.get(), quelldatei(QStringLiteral("Rest.txt"), "bleibt"));
    auto* liste = feld<QTreeWidget>(f.get(), "lvTable");
    QCOMPARE(liste->topLevelItemCount(), 3);
    ankreuzen(liste, 0);
    ankreuzen(liste, 1);
    // Yes removes the two extracted rows, leaving one row in the table and in the list. No keeps
    // all three rows.
    meldungen.antwortenMit(entfernen ? QMessageBox::Yes : QMessageBox::No);
    feld<QPushButton>(f.get(), "cmdExtrahieren")->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Extrahierte Dateien aus der Datenbank entfernen?")});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Question);
    QCOMPARE(meldungen.meldungen()[0].titel, QStringLiteral("Korvella 2015 "));
    QFile eins(ziel.filePath(QStringLiteral("Protokoll.txt")));
    QFile zwei(ziel.filePath(QStringLiteral("Protokoll (2).txt")));
    QVERIFY(eins.open(QIODevice::ReadOnly) && zwei.open(QIODevice::ReadOnly));
    QCOMPARE(eins.readAll(), QByteArray("neu"));
    QCOMPARE(zwei.readAll(), QByteArray("alt"));
    QCOMPARE(dokumente(), entfernen ? 1 : 3);
    QCOMPARE(liste->topLevelItemCount(), entfernen ? 1 : 3);
    if (entfernen)
        QCOMPARE(liste->topLevelItem(0)->text(3), QStringLiteral("Rest.txt"));

    // Cancelling the folder choice does nothing.
    meldungen.leeren();
    // The folder choice of this window returns an empty string. Even with every row ticked through
    // chkAlle, extraction stops without asking anything.
    auto abgebrochen = fenster();
    feld<QCheckBox>(abgebrochen.get(), "chkAlle")->setChecked(true);
    feld<QPushButton>(abgebrochen.get(), "cmdExtrahieren")->click();
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmDokumentenmanagement::loeschen()
{
    test::MeldungsProtokoll meldungen;
    auto f = fenster();
    importieren(f.get(), quelldatei(QStringLiteral("a.txt"), "A"));
    importieren(f.get(), quelldatei(QStringLiteral("b.txt"), "B"));
    auto* liste = feld<QTreeWidget>(f.get(), "lvTable");
    // Only row 1 (b.txt) is ticked. The first click is answered No and leaves both rows; the
    // second, answered Yes, deletes b.txt.
    ankreuzen(liste, 1);
    meldungen.antwortenMit(QMessageBox::No);
    feld<QPushButton>(f.get(), "cmdLoeschen")->click();
    QCOMPARE(dokumente(), 2);
    meldungen.antwortenMit(QMessageBox::Yes);
    feld<QPushButton>(f.get(), "cmdLoeschen")->click();
    QCOMPARE(meldungen.texte(), QStringList(2, QStringLiteral("Ausgewählte Dateien aus der Datenbank löschen?")));
    QCOMPARE(spalte(liste, 3), QStringList{"a.txt"});

    // "Alle auswählen" ticks and selects every row; a row gone meanwhile stops the deletion.
    importieren(f.get(), quelldatei(QStringLiteral("c.txt"), "C"));
    feld<QCheckBox>(f.get(), "chkAlle")->setChecked(true);
    QCOMPARE(liste->selectedItems().size(), 2);
    QCOMPARE(liste->topLevelItem(1)->checkState(0), Qt::Checked);
    // Column 0 holds the document ID as text. Deleting that row behind the window leaves one
    // ticked row that no longer exists in the table.
    const QString erste = liste->topLevelItem(0)->text(0);
    scheduling::DokumentLoeschen(umgebung(), erste.toLongLong());
    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    feld<QPushButton>(f.get(), "cmdLoeschen")->click();
    // After the message about the missing row, nothing more is deleted: c.txt stays in the table.
    // The list is reloaded without the vanished row, and "Alle auswählen" is unticked.
    QCOMPARE(meldungen.texte(),
        (QStringList{QStringLiteral("Ausgewählte Dateien aus der Datenbank löschen?"),
            QStringLiteral("Das Binär-File %1 existiert nicht in der Tabelle 'Dokumentenmanagement!'").arg(erste)}));
    QCOMPARE(dokumente(), 1);
    QCOMPARE(spalte(liste, 3), QStringList{"c.txt"});
    QVERIFY(!feld<QCheckBox>(f.get(), "chkAlle")->isChecked());
}

void TestFrmDokumentenmanagement::bemerkungBearbeiten_data()
{
    QTest::addColumn<bool>("abbrechen");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("gespeichert");
    // An empty input stores an empty remark, 300 characters are cut to 255, and a cancel keeps the
    // remark given at import.
    QTest::newRow("leer") << false << ""
                          << "";
    QTest::newRow("zu lang") << false << QString(300, u'ß') << QString(255, u'ß');
    QTest::newRow("abgebrochen") << true << "egal"
                                 << "erste Fassung";
}

void TestFrmDokumentenmanagement::bemerkungBearbeiten()
{
    QFETCH(bool, abbrechen);
    QFETCH(QString, eingabe);
    QFETCH(QString, gespeichert);
    test::MeldungsProtokoll meldungen;
    QStringList gefragt;
    auto f = fenster({}, [&](QWidget*, const QString& aufforderung, const QString& titel, const QString& vorgabe) {
        gefragt << aufforderung << titel << vorgabe;
        return abbrechen ? std::nullopt : std::optional<QString>(eingabe);
    });
    feld<QLineEdit>(f.get(), "txtBemerkungen")->setText(QStringLiteral("erste Fassung"));
    importieren(f.get(), quelldatei(QStringLiteral("a.txt"), "A"));
    auto* liste = feld<QTreeWidget>(f.get(), "lvTable");
    // A double-click on a row, here in column 3, opens the remark dialog with that row's current
    // remark as the default text.
    Q_EMIT liste->itemDoubleClicked(liste->topLevelItem(0), 3);
    QCOMPARE(gefragt,
        (QStringList{"Bemerkungen zur ausgewählten Datei eintragen", "Bemerkungen editieren", "erste Fassung"}));
    QCOMPARE(liste->topLevelItem(0)->text(8), gespeichert);
    // The stored remark is checked as well as the list text.
    QCOMPARE(scheduling::DokumenteLesen(umgebung()).at(0).Bemerkungen, gespeichert);
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmDokumentenmanagement::imHauptfenster()
{
    test::MeldungsProtokoll meldungen;
    // The document is stored through the library before the main window exists, so the window
    // opened from the ribbon has to load it from the database.
    scheduling::AddBinFile(umgebung(), quelldatei(QStringLiteral("Satzung.pdf"), "%PDF"), {"Satzung", {}, {}});
    shell::Programmumgebung u(m_db->ordner());
    u.anmeldung.Anwender = QStringLiteral("Administrator");
    shell::frmMDI mdi(u);
    mdi.laden(false);
    mdi.resize(1200, 800);
    mdi.show();
    // Runs the ribbon command by name; the window it opens must become the active subwindow of the
    // main window's area.
    mdi.BefehlAusfuehren(QStringLiteral("Dokumentenmanagement"));
    QMdiSubWindow* unter = mdi.bereich()->activeSubWindow();
    QVERIFY(unter);
    auto* f = qobject_cast<scheduling::frmDokumentenmanagement*>(unter->widget());
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QCOMPARE(spalte(feld<QTreeWidget>(f, "lvTable"), 3), QStringList{"Satzung.pdf"});
    QVERIFY(feld<QPushButton>(f, "cmdLoeschen")->isEnabled());
    // Minimum and maximum size are equal, so the window cannot be resized.
    QCOMPARE(f->minimumSize(), f->maximumSize());
    // If KORVELLA_BILD is set, a picture of the window is saved to that path.
    if (!qEnvironmentVariableIsEmpty("KORVELLA_BILD"))
        f->grab().save(qEnvironmentVariable("KORVELLA_BILD"));
    QCOMPARE(meldungen.anzahl(), 0);
}

QTEST_MAIN(TestFrmDokumentenmanagement)
#include "tst_frmDokumentenmanagement.moc"
