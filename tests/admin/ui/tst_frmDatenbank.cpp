// The database window: only for administrators; tables with their rows; stored queries created,
// overwritten and deleted through the action button; the syntax check that shows the result and
// changes nothing; SQL run only after the question.

#include "admin/ui/frmDatenbank.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/TestDatenbank.h"
#include "support/ui/MdiBereich.h"
#include "support/ui/MeldungsProtokoll.h"

#include <QAbstractItemModel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace korvella;

namespace {

// User name given to the form in every case that must pass the administrator check; imHauptfenster
// also signs the main window in with it.
const QString Admin = QStringLiteral("Administrator");

// Looks up a child of type T by object name; a missing control ends the run at once through
// qFatal, so no caller goes on with a null pointer.
template <typename T> T* feld(QWidget* f, const char* name)
{
    T* w = f->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("Feld %s fehlt", name);
    return w;
}

// Item texts in list order, used for membership checks; an empty list gives an empty result.
QStringList eintraege(QListWidget* l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// Selects the exact match and then emits itemClicked by hand, because setCurrentItem alone does
// not emit that signal and the form reacts to the click. A failed check here only returns from
// this helper; the failure is still recorded for the running test.
void waehlen(QListWidget* l, const QString& text)
{
    const auto treffer = l->findItems(text, Qt::MatchExactly);
    QVERIFY2(!treffer.isEmpty(), qPrintable(text));
    l->setCurrentItem(treffer.first());
    Q_EMIT l->itemClicked(treffer.first());
}

// Picks the action from the button's menu (its caption changes) and clicks the button.
void aktion(QWidget* f, const QString& text)
{
    auto* knopf = feld<QToolButton>(f, "cmdSpeichern");
    QAction* gefunden = nullptr;
    // Every entry is compared, so with duplicate captions the last match is the one used.
    for (QAction* a : knopf->menu()->actions()) {
        if (a->text() == text)
            gefunden = a;
    }
    QVERIFY2(gefunden, qPrintable(text));
    gefunden->trigger();
    // The caption must follow the chosen action before the click; later direct clicks on the
    // button in these tests repeat whatever action it was left on.
    QCOMPARE(knopf->text(), text);
    knopf->click();
}

// Reads the salutation table straight from the database as "ID=Text" pairs in ID order, joined by
// commas, so any change made by the form shows as a different string. Example: rows (1, Herr), (2,
// Frau), (3, Firma) give "1=Herr,2=Frau,3=Firma", which equals Anreden.
QString anreden(const test::TestDatenbank& db)
{
    QStringList r;
    for (const auto& z :
        db.verbindung().Abfragen(QStringLiteral("SELECT AnredeID, Anrede FROM Anreden ORDER BY AnredeID")).zeilen)
        r << z[0].alsText() + u'=' + z[1].alsText();
    return r.join(u',');
}

// Expected salutation table of a fresh TestDatenbank; compared after every case that must leave
// the data as it was.
const QString Anreden = QStringLiteral("1=Herr,2=Frau,3=Firma");

// Captions of the tree's header columns: the stored-query view shows ID and Beschreibung, a
// checked SELECT shows its own column names.
QStringList kopf(QTreeWidget* liste)
{
    QStringList r;
    for (int i = 0; i < liste->columnCount(); ++i)
        r << liste->headerItem()->text(i);
    return r;
}

} // namespace

class TestFrmDatenbank : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void nurFuerAdministratoren();
    void tabellenUndRaster();
    void abfragenPflegen();
    void syntaxPruefen_data();
    void syntaxPruefen();
    void sqlAusfuehren_data();
    void sqlAusfuehren();
    void imHauptfenster_data();
    void imHauptfenster();

private:
    // Created once in initTestCase and held until the test object goes away, so it spans every
    // test function.
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
};

void TestFrmDatenbank::initTestCase()
{
    m_einstellungen = std::make_unique<test::EigeneEinstellungen>();
}

void TestFrmDatenbank::nurFuerAdministratoren()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    // With a non-administrator name and false as third argument, Aufruf must refuse with exactly
    // one warning and load neither list.
    admin::frmDatenbank f(db.quelle(), QStringLiteral("Erika"), false);
    QVERIFY(!f.Aufruf());
    QCOMPARE(meldungen.texte(), QStringList{admin::DatenbankNurAdministratorMeldung});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Warning);
    QCOMPARE(feld<QListWidget>(&f, "lst")->count(), 0);
    QCOMPARE(feld<QListWidget>(&f, "lstAbfrage")->count(), 0);
    // Even with SQL entered and the fifth menu action triggered and clicked, no second message may
    // appear and the salutations must stay unchanged.
    feld<QPlainTextEdit>(&f, "txtAbfrage")->setPlainText(QStringLiteral("DELETE FROM Anreden"));
    feld<QToolButton>(&f, "cmdSpeichern")->menu()->actions().at(4)->trigger();
    feld<QToolButton>(&f, "cmdSpeichern")->click();
    QCOMPARE(meldungen.anzahl(), 1);
    QCOMPARE(anreden(db), Anreden);
}

void TestFrmDatenbank::tabellenUndRaster()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    test::MdiBereich bereich;
    // With true as third argument Aufruf succeeds; the form is shown inside an MDI area.
    auto* f = new admin::frmDatenbank(db.quelle(), Admin, true);
    bereich.zeigen(f);
    QVERIFY(f->Aufruf());
    QCOMPARE(f->windowTitle(), QStringLiteral("Datenbank"));
    auto* tabellen = feld<QListWidget>(f, "lst");
    QVERIFY(eintraege(tabellen).contains(QStringLiteral("Anreden")));
    QVERIFY(eintraege(feld<QListWidget>(f, "lstAbfrage")).contains(QStringLiteral("qryBLZDeleteForUpdate")));
    QCOMPARE(kopf(feld<QTreeWidget>(f, "lvAbfrage")), (QStringList{"ID", "Beschreibung"}));
    // Before any menu choice the action button reads Auswahl.
    QCOMPARE(feld<QToolButton>(f, "cmdSpeichern")->text(), QStringLiteral("Auswahl"));

    waehlen(tabellen, QStringLiteral("Anreden"));
    const QAbstractItemModel* raster = feld<QTableView>(f, "dgtable")->model();
    // Three rows, one for each salutation in Anreden.
    QCOMPARE(raster->rowCount(), 3);
    // The column is found by its caption, not its position, so the grid's column order does not
    // matter; -1 means not found.
    int spalte = -1;
    for (int s = 0; s < raster->columnCount(); ++s) {
        if (raster->headerData(s, Qt::Horizontal).toString() == u"Anrede")
            spalte = s;
    }
    QVERIFY(spalte >= 0);
    QCOMPARE(raster->index(0, spalte).data().toString(), QStringLiteral("Herr"));

    // "&Ausführen" reads both lists again: a table made meanwhile appears.
    db.verbindung().Ausfuehren(QStringLiteral("CREATE TABLE Notizen (Nr INTEGER)"));
    feld<QPushButton>(f, "cmdAktualisieren")->click();
    QVERIFY(eintraege(tabellen).contains(QStringLiteral("Notizen")));
    // Reloading the lists keeps the table that was selected before.
    QCOMPARE(tabellen->currentItem()->text(), QStringLiteral("Anreden"));
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmDatenbank::abfragenPflegen()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    QStringList gefragt;
    QString antwort = QStringLiteral("qryTestAnreden");
    // Replaces the name prompt: each prompt text is recorded and the current value of antwort is
    // returned; antwort is captured by reference, so later assignments change the next answer.
    admin::frmDatenbank f(db.quelle(), Admin, true, [&](QWidget*, const QString& aufforderung) {
        gefragt << aufforderung;
        return std::optional<QString>(antwort);
    });
    auto* liste = feld<QListWidget>(&f, "lstAbfrage");
    auto* sql = feld<QPlainTextEdit>(&f, "txtAbfrage");

    // Clicking a stored query shows its text.
    waehlen(liste, QStringLiteral("qryBLZDeleteForUpdate"));
    // The editor must show exactly the SQL stored in the database for that query.
    QCOMPARE(sql->toPlainText(), db.verbindung().AbfrageText(QStringLiteral("qryBLZDeleteForUpdate")));

    sql->setPlainText(QStringLiteral("SELECT Anrede FROM Anreden"));
    aktion(&f, QStringLiteral("Neu Erstellen"));
    // Creating asks for the name once, with AbfrageNamenFrage.
    QCOMPARE(gefragt, QStringList{admin::AbfrageNamenFrage});
    QCOMPARE(meldungen.letzterText(), QStringLiteral("Abfrage qryTestAnreden wurde erfolgreich erstellt!"));
    QVERIFY(eintraege(liste).contains(QStringLiteral("qryTestAnreden")));
    // The editor keeps the SQL after saving.
    QCOMPARE(sql->toPlainText(), QStringLiteral("SELECT Anrede FROM Anreden"));

    // The same name in upper case is reported as existing, so the form's name check ignores case.
    antwort = QStringLiteral("QRYTESTANREDEN");
    // A direct click repeats Neu Erstellen, because the caption still names that action.
    f.findChild<QToolButton*>(QStringLiteral("cmdSpeichern"))->click();
    QCOMPARE(meldungen.letzterText(), admin::AbfrageVorhandenMeldung);

    antwort = QStringLiteral("qryFalsch");
    // SELEC is not valid SQL, so the check fails and nothing is stored.
    sql->setPlainText(QStringLiteral("SELEC Anrede FROM Anreden"));
    f.findChild<QToolButton*>(QStringLiteral("cmdSpeichern"))->click();
    QCOMPARE(meldungen.letzterText(), QStringLiteral("Syntax falsch!\r\nDie Abfrage qryFalsch wurde nicht erstellt."));
    QVERIFY(!eintraege(liste).contains(QStringLiteral("qryFalsch")));

    waehlen(liste, QStringLiteral("qryTestAnreden"));
    sql->setPlainText(QStringLiteral("SELECT AnredeID FROM Anreden"));
    // Yes answers the overwrite question; the last two messages must be that question and the
    // success message.
    meldungen.antwortenMit(QMessageBox::Yes);
    aktion(&f, QStringLiteral("Überschreiben"));
    QCOMPARE(meldungen.texte().mid(meldungen.anzahl() - 2),
        (QStringList{"Abfrage qryTestAnreden bearbeiten?", admin::AbfrageUeberarbeitetMeldung}));
    QCOMPARE(
        db.verbindung().AbfrageText(QStringLiteral("qryTestAnreden")), QStringLiteral("SELECT AnredeID FROM Anreden"));

    // Cleared so the delete case can check its own messages from index 0.
    meldungen.leeren();
    aktion(&f, QStringLiteral("Löschen"));
    QCOMPARE(meldungen.texte(), QStringList{"Abfrage qryTestAnreden löschen?"});
    // The delete question has No as its default button, and the query is still listed afterwards.
    QCOMPARE(meldungen.meldungen()[0].vorgabe, QMessageBox::No);
    QVERIFY(eintraege(liste).contains(QStringLiteral("qryTestAnreden")));
    meldungen.leeren();
    // With Yes queued, a direct click repeats Löschen and the query leaves the list.
    meldungen.antwortenMit(QMessageBox::Yes);
    f.findChild<QToolButton*>(QStringLiteral("cmdSpeichern"))->click();
    QCOMPARE(meldungen.texte(), (QStringList{"Abfrage qryTestAnreden löschen?", admin::AbfrageGeloeschtMeldung}));
    QVERIFY(!eintraege(liste).contains(QStringLiteral("qryTestAnreden")));
    // Three name prompts: the creation, the upper-case duplicate and qryFalsch; overwriting and
    // deleting ask for no name.
    QCOMPARE(gefragt.size(), 3);
}

void TestFrmDatenbank::syntaxPruefen_data()
{
    // Each row gives the SQL, the expected header captions and the second result row joined with
    // "|".
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("spalten"); // empty: refused
    QTest::addColumn<QString>("zeile2");
    QTest::newRow("drei Felder") << "SELECT AnredeID, Anrede, Anwender FROM Anreden ORDER BY AnredeID"
                                 << QStringList{"AnredeID", "Anrede", "Anwender"} << "2|Frau|Administrator";
    // A statement other than SELECT is refused.
    QTest::newRow("DELETE") << "DELETE FROM Anreden" << QStringList{} << "";
    // A SELECT that needs the parameter :prmID is refused as well.
    QTest::newRow("Parameter") << "SELECT Anrede FROM Anreden WHERE AnredeID = :prmID" << QStringList{} << "";
}

void TestFrmDatenbank::syntaxPruefen()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, spalten);
    QFETCH(QString, zeile2);
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    admin::frmDatenbank f(db.quelle(), Admin, true);
    feld<QPlainTextEdit>(&f, "txtAbfrage")->setPlainText(sql);
    aktion(&f, QStringLiteral("Syntax prüfen"));
    auto* ergebnis = feld<QTreeWidget>(&f, "lvAbfrage");
    // Refused: one information message, and the tree keeps the stored-query header.
    if (spalten.isEmpty()) {
        QCOMPARE(meldungen.texte(), QStringList{admin::SyntaxFalschMeldung});
        QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Information);
        QCOMPARE(kopf(ergebnis), (QStringList{"ID", "Beschreibung"}));
    } else {
        QCOMPARE(meldungen.anzahl(), 0);
        QCOMPARE(kopf(ergebnis), spalten);
        // Three result rows; index 1 is the second row by ORDER BY AnredeID, so the first data
        // case reads "2|Frau|Administrator".
        QCOMPARE(ergebnis->topLevelItemCount(), 3);
        QStringList texte;
        for (int s = 0; s < ergebnis->columnCount(); ++s)
            texte << ergebnis->topLevelItem(1)->text(s);
        QCOMPARE(texte.join(u'|'), zeile2);
    }
    // In every case, DELETE included, the table is unchanged: the check does not run the
    // statement.
    QCOMPARE(anreden(db), Anreden);
}

void TestFrmDatenbank::sqlAusfuehren_data()
{
    QTest::addColumn<QString>("sql");
    // ja is the answer given to the safety question.
    QTest::addColumn<bool>("ja");
    QTest::addColumn<QString>("meldung"); // after the question; "" for none
    QTest::addColumn<QString>("danach");
    const QString aenderung = QStringLiteral("UPDATE Anreden SET Anrede = 'Damen' WHERE AnredeID = 2");
    // A confirmed UPDATE renames salutation 2, so the table then reads "1=Herr,2=Damen,3=Firma".
    QTest::newRow("ausgeführt") << aenderung << true << admin::SqlAusgefuehrtMeldung
                                << QStringLiteral("1=Herr,2=Damen,3=Firma");
    // Answering No shows no follow-up message and changes nothing.
    QTest::newRow("Nein") << aenderung << false << QString() << Anreden;
    // A SELECT and an UPDATE on a column that does not exist both end with
    // SqlNurAenderungenMeldung and leave the data as it was.
    QTest::newRow("Abfrage statt Änderung")
        << "SELECT * FROM Anreden" << true << admin::SqlNurAenderungenMeldung << Anreden;
    QTest::newRow("Fehler") << "UPDATE Anreden SET Keine = 1" << true << admin::SqlNurAenderungenMeldung << Anreden;
}

void TestFrmDatenbank::sqlAusfuehren()
{
    QFETCH(QString, sql);
    QFETCH(bool, ja);
    QFETCH(QString, meldung);
    QFETCH(QString, danach);
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    admin::frmDatenbank f(db.quelle(), Admin, true);
    feld<QPlainTextEdit>(&f, "txtAbfrage")->setPlainText(sql);
    // The reply is queued before the action, since the question comes up during the click.
    meldungen.antwortenMit(ja ? QMessageBox::Yes : QMessageBox::No);
    aktion(&f, QStringLiteral("SQL ausführen"));
    // The question always comes first; the row's message follows only when one is given.
    QStringList erwartet{admin::SqlAusfuehrenFrage};
    if (!meldung.isEmpty())
        erwartet << meldung;
    QCOMPARE(meldungen.texte(), erwartet);
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Question);
    QCOMPARE(anreden(db), danach);
    // Running SQL must not leave a stored query named tmpSQL behind.
    QVERIFY(!eintraege(feld<QListWidget>(&f, "lstAbfrage")).contains(QStringLiteral("tmpSQL")));
}

void TestFrmDatenbank::imHauptfenster_data()
{
    // The same command is run once with and once without administrator rights.
    QTest::addColumn<bool>("administrator");
    QTest::newRow("Administrator") << true;
    QTest::newRow("eingeschränkt") << false;
}

void TestFrmDatenbank::imHauptfenster()
{
    QFETCH(bool, administrator);
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    shell::Programmumgebung u(db.ordner());
    // Name and rights are set together before the main window is built from them.
    u.anmeldung.Anwender = administrator ? Admin : QStringLiteral("Erika");
    u.anmeldung.AdminRechte = administrator;
    shell::frmMDI mdi(u);
    mdi.laden(false);
    mdi.resize(1200, 800);
    mdi.show();
    mdi.BefehlAusfuehren(QStringLiteral("Datenbank"));
    // qWait(0) lets queued events run, so the sub-window exists or the refusal has been shown.
    QTest::qWait(0);
    if (!administrator) {
        QCOMPARE(meldungen.texte(), QStringList{admin::DatenbankNurAdministratorMeldung});
        // Deferred deletes are delivered so a window closed with deleteLater is gone before the
        // sub-windows are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(mdi.bereich()->subWindowList().size(), 0);
        return;
    }
    QMdiSubWindow* unter = mdi.bereich()->activeSubWindow();
    QVERIFY(unter);
    // The active sub-window must hold the database form.
    auto* f = qobject_cast<admin::frmDatenbank*>(unter->widget());
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QVERIFY(eintraege(feld<QListWidget>(f, "lst")).contains(QStringLiteral("Mitgliederstamm")));
    waehlen(feld<QListWidget>(f, "lst"), QStringLiteral("Anreden"));
    // Only when KORVELLA_BILD is set, two screenshots are saved: the table view as -1.png and,
    // after a syntax check, the second tab as -2.png.
    if (!qEnvironmentVariableIsEmpty("KORVELLA_BILD")) {
        f->grab().save(qEnvironmentVariable("KORVELLA_BILD") + QStringLiteral("-1.png"));
        feld<QPlainTextEdit>(f, "txtAbfrage")->setPlainText(QStringLiteral("SELECT AnredeID, Anrede FROM Anreden"));
        aktion(f, QStringLiteral("Syntax prüfen"));
        f->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
        f->grab().save(qEnvironmentVariable("KORVELLA_BILD") + QStringLiteral("-2.png"));
    }
    // The administrator path shows no message at all.
    QCOMPARE(meldungen.anzahl(), 0);
}

QTEST_MAIN(TestFrmDatenbank)
#include "tst_frmDatenbank.moc"
