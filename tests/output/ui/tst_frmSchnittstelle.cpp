// The window "Schnittstelle" as the user meets it: opened from the ribbon inside the main window,
// table choice, ticked rows exported, the filter frame, an import with its messages and the rows
// shown again.

#include "output/ui/frmSchnittstelle.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/MeldungsProtokoll.h"

#include "output/CsvFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace korvella;

namespace {

// Looks up a child widget of the form by its object name and type; findChild gives nullptr when no
// child of that type has the name.
template <typename T> T* control(QWidget* f, const char* name)
{
    return f->findChild<T*>(QString::fromLatin1(name));
}

// Texts of column 0 for every top-level row, in the order the list shows them now; the tests use
// it to compare the row numbers after a table choice, a sort, a filter or an import.
QStringList ersteSpalte(QTreeWidget* liste)
{
    QStringList texte;
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        texte << liste->topLevelItem(i)->text(0);
    return texte;
}

// Picks an entry by its visible text, the way a user would. If the text is missing, QVERIFY2
// records a failure with that text and returns only from this helper. setCurrentIndex does not
// emit activated, so the signal is emitted here as well, and code connected to activated runs as
// it would for a user's pick.
void waehlen(QComboBox* box, const QString& text)
{
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
}

} // namespace

// Each private slot is one scenario. init builds a fresh database and main window before every
// slot, and cleanup takes them down again, so no slot sees rows or windows left by another.
class TestFrmSchnittstelle : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void imHauptfensterExportieren();
    void filter();
    void importieren();

private:
    output::frmSchnittstelle* oeffnen();

    // Created once in initTestCase and kept for every test function.
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
    std::unique_ptr<test::TestDatenbank> m_db;
    std::unique_ptr<shell::Programmumgebung> m_umgebung;
    std::unique_ptr<shell::frmMDI> m_mdi;
    std::unique_ptr<QTemporaryDir> m_temp;
    // One entry for each call of the injected file chooser: whether it was a save dialog, and the
    // folder it would start in.
    QList<QPair<bool, QString>> m_dialoge; // (save dialog?, start folder)
    // The path the injected chooser returns. It is read at the moment the dialog is asked for, so
    // each test sets it just before clicking Export or Import.
    QString m_gewaehlt;
};

void TestFrmSchnittstelle::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

void TestFrmSchnittstelle::init()
{
    // Berufe is emptied and refilled with three known rows. One of them holds the CSV separator
    // ';', so export and import have to quote it.
    m_db = std::make_unique<test::TestDatenbank>();
    m_temp = std::make_unique<QTemporaryDir>();
    data::Verbindung v = m_db->verbindung();
    v.Ausfuehren(QStringLiteral("DELETE FROM Berufe"));
    v.Ausfuehren(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (1, 'Imker'), "
                                "(2, 'Bäcker; Konditor'), (3, 'Maler')"));
    m_umgebung = std::make_unique<shell::Programmumgebung>(m_db->ordner());
    m_umgebung->anmeldung.Anwender = QStringLiteral("Administrator");
    m_mdi = std::make_unique<shell::frmMDI>(*m_umgebung);
    // The window is shown because the filter test checks isVisible, which is false for every child
    // of a hidden window.
    m_mdi->laden(false);
    m_mdi->resize(1100, 800);
    m_mdi->show();
    m_dialoge.clear();
}

void TestFrmSchnittstelle::cleanup()
{
    // The main window goes first because it was built on *m_umgebung. The temporary folder goes
    // last, and its exported and imported files go with it.
    m_mdi.reset();
    m_umgebung.reset();
    m_db.reset();
    m_temp.reset();
}

// Opened by its ribbon key; the file dialog answers from the test.
output::frmSchnittstelle* TestFrmSchnittstelle::oeffnen()
{
    // Runs the same command key the ribbon uses. The new form is expected to be the active MDI
    // subwindow.
    m_mdi->BefehlAusfuehren(QStringLiteral("Schnittstelle"));
    QMdiSubWindow* unter = m_mdi->bereich()->activeSubWindow();
    // nullptr if no subwindow is active or it holds another widget; each test then stops at
    // QVERIFY(f).
    auto* f = unter ? qobject_cast<output::frmSchnittstelle*>(unter->widget()) : nullptr;
    if (f)
        f->setzeDateiwahl([this](QWidget*, bool speichern, const QString& ordner) {
            m_dialoge << qMakePair(speichern, ordner);
            return m_gewaehlt;
        });
    return f;
}

void TestFrmSchnittstelle::imHauptfensterExportieren()
{
    // Collects every message box shown while it lives; antwortenMit sets the button the next
    // question is answered with.
    test::MeldungsProtokoll meldungen;
    output::frmSchnittstelle* f = oeffnen();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("Schnittstelle"));
    auto* tabellen = control<QComboBox>(f, "cmbTabellen");
    QCOMPARE(tabellen->currentText(), QStringLiteral("Mitglieder"));
    QVERIFY(tabellen->findText(QStringLiteral("Bankleitzahlen")) < 0); // AnzeigenJN false
    auto* liste = control<QTreeWidget>(f, "lvTable");
    waehlen(tabellen, QStringLiteral("Berufe"));
    QCOMPARE(ersteSpalte(liste), (QStringList{"1", "2", "3"}));
    QCOMPARE(liste->headerItem()->text(1), QStringLiteral("Berufsbezeichnung"));
    QCOMPARE(liste->topLevelItem(1)->text(1), QStringLiteral("Bäcker; Konditor"));

    if (!qEnvironmentVariableIsEmpty("KORVELLA_BILD"))
        m_mdi->grab().save(qEnvironmentVariable("KORVELLA_BILD"));

    // No ticked row: the header alone; the dialog starts in Datenaustausch.
    m_gewaehlt = m_temp->filePath(QStringLiteral("berufe.csv"));
    // Yes to "Berufe exportieren?", so the export goes on to the file dialog.
    meldungen.antwortenMit(QMessageBox::Yes);
    control<QPushButton>(f, "cmdExport")->click();
    QCOMPARE(meldungen.texte(), (QStringList{"Berufe exportieren?", "Datei erfolgreich exportiert!"}));
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Question);
    // Exactly one save dialog, starting in the test database's data exchange folder.
    QCOMPARE(m_dialoge, (QList<QPair<bool, QString>>{{true, m_db->ordner().datenaustauschOrdner()}}));
    QFile datei(m_gewaehlt);
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QCOMPARE(datei.readAll(),
        QByteArray("BerufID;Berufsbezeichnung;DatumAnlage;Anwender;DatumAenderung;AenderungsAnwender\r\n"));
    datei.close();

    // Two ticked rows in list order, after sorting by the name column (descending on 2nd click).
    liste->sortByColumn(1, Qt::AscendingOrder);
    liste->topLevelItem(0)->setCheckState(0, Qt::Checked); // Bäcker
    liste->topLevelItem(2)->setCheckState(0, Qt::Checked); // Maler
    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    control<QPushButton>(f, "cmdExport")->click();
    QCOMPARE(meldungen.letzterText(), QStringLiteral("Datei erfolgreich exportiert!"));
    // After the export, row 0 is selected and row 1 is not.
    QVERIFY(liste->topLevelItem(0)->isSelected() && !liste->topLevelItem(1)->isSelected());
    QVERIFY(datei.open(QIODevice::ReadOnly));
    // The field with ';' is quoted, and ä is the single byte 0xE4, not UTF-8. The literal is split
    // after \xe4 because a hex escape would otherwise swallow the hex digit 'c'. The empty fields
    // are the four columns the inserted rows leave unset.
    QCOMPARE(datei.readAll(),
        QByteArray("BerufID;Berufsbezeichnung;DatumAnlage;Anwender;DatumAenderung;AenderungsAnwender\r\n"
                   "2;\"B\xe4"
                   "cker; Konditor\";;;;\r\n3;Maler;;;;\r\n"));
    datei.close();

    // "Alle auswählen" ticks every row; No at the question writes nothing.
    control<QCheckBox>(f, "chkAlle")->setChecked(true);
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        QCOMPARE(liste->topLevelItem(i)->checkState(0), Qt::Checked);
    meldungen.leeren();
    m_dialoge.clear();
    // With No, the success message does not appear and m_dialoge stays empty, so no file dialog
    // was asked for.
    meldungen.antwortenMit(QMessageBox::No);
    control<QPushButton>(f, "cmdExport")->click();
    QCOMPARE(meldungen.texte(), QStringList{"Berufe exportieren?"});
    QVERIFY(m_dialoge.isEmpty());
    control<QCheckBox>(f, "chkAlle")->setChecked(false);
    QCOMPARE(liste->topLevelItem(0)->checkState(0), Qt::Unchecked);
}

void TestFrmSchnittstelle::filter()
{
    test::MeldungsProtokoll meldungen;
    output::frmSchnittstelle* f = oeffnen();
    QVERIFY(f);
    waehlen(control<QComboBox>(f, "cmbTabellen"), QStringLiteral("Berufe"));
    auto* liste = control<QTreeWidget>(f, "lvTable");
    auto* rahmen = control<QGroupBox>(f, "fraBedingung");
    auto* spalte = control<QComboBox>(f, "cmbSpalte");
    auto* operant = control<QComboBox>(f, "cmbOperanten");
    auto* wert = control<QLineEdit>(f, "txtBedingung");
    // The condition frame stays hidden until chkBedingung is ticked.
    QVERIFY(!rahmen->isVisible());
    QCOMPARE(rahmen->title(), QStringLiteral("Bedingungen erstellen"));

    control<QCheckBox>(f, "chkBedingung")->setChecked(true);
    QVERIFY(rahmen->isVisible());
    // The same six columns as the export header, in table order.
    QCOMPARE(spalte->count(), 6);
    QCOMPARE(spalte->itemText(1), QStringLiteral("Berufsbezeichnung"));
    QStringList operanten;
    for (int i = 0; i < operant->count(); ++i)
        operanten << operant->itemText(i);
    // The operators in this order, with ">" preselected.
    QCOMPARE(operanten, (QStringList{">", "<", "<>", "=", ">=", "<=", "like"}));
    QCOMPARE(operant->currentText(), QStringLiteral(">"));
    if (!qEnvironmentVariableIsEmpty("KORVELLA_BILD"))
        m_mdi->grab().save(qEnvironmentVariable("KORVELLA_BILD") + QStringLiteral("-filter.png"));

    // A number compares as a number.
    spalte->setCurrentIndex(0);
    wert->setText(QStringLiteral("1"));
    control<QPushButton>(f, "cmdFilter")->click();
    QCOMPARE(ersteSpalte(liste), (QStringList{"2", "3"}));

    // "like" with its note; the value is compared, an apostrophe is no SQL.
    spalte->setCurrentIndex(1);
    operant->setCurrentIndex(operant->findText(QStringLiteral("like")));
    QCOMPARE(
        wert->toolTip(), QStringLiteral("Bei der Verwendung vom Like-Operanten, * + Wert + * Anweisung verwenden"));
    // '*' acts as a wildcard. "*er*" matches Imker, Bäcker; Konditor and Maler, while "B*" keeps
    // only Bäcker; Konditor (row 2).
    wert->setText(QStringLiteral("*er*"));
    control<QPushButton>(f, "cmdFilter")->click();
    QCOMPARE(ersteSpalte(liste), (QStringList{"1", "2", "3"}));
    wert->setText(QStringLiteral("B*"));
    control<QPushButton>(f, "cmdFilter")->click();
    QCOMPARE(ersteSpalte(liste), QStringList{"2"});
    wert->setText(QStringLiteral("x' OR '1'='1"));
    control<QPushButton>(f, "cmdFilter")->click();
    // The quoted text matches no row: it is used as a value, not as part of the query.
    QCOMPARE(liste->topLevelItemCount(), 0);
    operant->setCurrentIndex(operant->findText(QStringLiteral("=")));
    // Choosing another operator removes the like note again.
    QVERIFY(wert->toolTip().isEmpty());

    // Clearing the filter: fields emptied, frame hidden, every row again.
    control<QCheckBox>(f, "chkBedingung")->setChecked(false);
    QVERIFY(!rahmen->isVisible());
    QCOMPARE(spalte->currentIndex(), -1);
    QCOMPARE(operant->currentIndex(), -1);
    QVERIFY(wert->text().isEmpty());
    QCOMPARE(ersteSpalte(liste), (QStringList{"1", "2", "3"}));
    // No message box was shown during the whole filter test.
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmSchnittstelle::importieren()
{
    test::MeldungsProtokoll meldungen;
    output::frmSchnittstelle* f = oeffnen();
    QVERIFY(f);
    waehlen(control<QComboBox>(f, "cmbTabellen"), QStringLiteral("Berufe"));
    auto* liste = control<QTreeWidget>(f, "lvTable");

    // A file with only two of the six columns, a blank line between the rows, and a quoted field
    // containing ';'. It is encoded with output::CsvKodieren.
    m_gewaehlt = m_temp->filePath(QStringLiteral("neu.csv"));
    QFile datei(m_gewaehlt);
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.write(
        output::CsvKodieren(QStringLiteral("BerufID;Berufsbezeichnung\r\n4;Gärtner\r\n\r\n5;\"Dach; Wand\"\r\n")));
    datei.close();
    meldungen.antwortenMit(QMessageBox::Yes);
    control<QPushButton>(f, "cmdImport")->click();
    QCOMPARE(meldungen.texte(), (QStringList{"Berufe importieren?", "Datei erfolgreich importiert!"}));
    // Import asks for an open dialog (false) in the same data exchange folder.
    QCOMPARE(m_dialoge, (QList<QPair<bool, QString>>{{false, m_db->ordner().datenaustauschOrdner()}}));
    // Rows 4 and 5 are added, so the blank line produced no row. Row 5 keeps "Dach; Wand" as one
    // value.
    QCOMPARE(ersteSpalte(liste), (QStringList{"1", "2", "3", "4", "5"}));
    QCOMPARE(liste->topLevelItem(4)->text(1), QStringLiteral("Dach; Wand"));

    // The same file again: its rows are present.
    meldungen.leeren();
    // Both rows of the file already exist, so the message counts 2 and uses the Information icon,
    // not an error.
    meldungen.antwortenMit(QMessageBox::Yes);
    control<QPushButton>(f, "cmdImport")->click();
    QCOMPARE(meldungen.letzterText(),
        QStringLiteral("Einige Daten waren bereits im System vorhanden\r\nund konnten daher nicht importiert "
                       "werden!\r\nAnzahl der nicht importieren Daten: 2"));
    QCOMPARE(meldungen.meldungen().last().symbol, QMessageBox::Information);

    // A malformed file changes nothing.
    QVERIFY(datei.open(QIODevice::WriteOnly));
    // Written as raw bytes. The row "7" has only one field, and the list still ends at 5, so row 6
    // was not added either.
    datei.write("BerufID;Berufsbezeichnung\r\n6;Schmied\r\n7\r\n");
    datei.close();
    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    control<QPushButton>(f, "cmdImport")->click();
    QCOMPARE(meldungen.letzterText(), QStringLiteral("Ein Fehler beim Import ist aufgetreten!"));
    QCOMPARE(meldungen.meldungen().last().symbol, QMessageBox::Critical);
    QCOMPARE(ersteSpalte(liste), (QStringList{"1", "2", "3", "4", "5"}));
}

QTEST_MAIN(TestFrmSchnittstelle)
#include "tst_frmSchnittstelle.moc"
