// The calendar window: the Kalender table with its functions and messages, the calendar names
// and the user's appointments.

#include "scheduling/Kalenderoperationen.h"
#include "scheduling/Terminholen.h"
#include "scheduling/ui/frmKalender.h"
#include "support/TestDatenbank.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/ui/Feldstil.h"
#include "core/ui/Pflichtfelder.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

using namespace korvella;

// Every test function builds its own TestDatenbank, so the class needs no init or cleanup.
class TestFrmKalender : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void leereTabelleUndKalendernamen();
    void ohneKalenderordner();
    void hinzufuegenBearbeitenLoeschen();
    void verwendeterKalender();
    void navigieren();
    void nachHinzufuegen();
    void termineVerwalten();

private:
    // The calendar folder comes from the database's folder. The test expects "Erika" in the
    // Anwender column of calendars added through the window.
    static scheduling::KalenderUmgebung umgebung(const test::TestDatenbank& db)
    {
        return {scheduling::KalenderOrdner(db.ordner()), db.quelle(), QStringLiteral("Erika")};
    }
    // txt(1) is the editable combo box for the calendar name, and txt(0) the read-only ID field.
    static QComboBox* name(QWidget* f) { return f->findChild<QComboBox*>(QStringLiteral("txt(1)")); }
    static QLineEdit* id(QWidget* f) { return f->findChild<QLineEdit*>(QStringLiteral("txt(0)")); }
    // Picks the function by its text and emits activated as a user's choice would, because
    // setCurrentIndex alone does not emit it. Then it clicks execute. If the text is not found,
    // the index is -1.
    static void ausfuehren(QWidget* f, const QString& funktion)
    {
        auto* liste = f->findChild<QComboBox*>(QStringLiteral("cmbFunktion"));
        const int i = liste->findText(funktion);
        liste->setCurrentIndex(i);
        Q_EMIT liste->activated(i);
        f->findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    }
    // All calendar rows ordered by ID. Columns 0 to 4 are read by index in the tests.
    static data::Ergebnis kalender(const test::TestDatenbank& db)
    {
        return db.verbindung().Abfragen(
            QStringLiteral("SELECT KalenderID, Kalender, Anwender, DatumAnlage, DatumAenderung FROM Kalender "
                           "ORDER BY KalenderID"));
    }
};

void TestFrmKalender::leereTabelleUndKalendernamen()
{
    test::TestDatenbank db;
    const auto u = umgebung(db);
    // Two empty .ics files. Their names appear without the extension, with "Rechnungen" first,
    // while the empty Kalender table causes the critical message asking for master data.
    QDir().mkpath(u.ordner);
    for (const char* datei : {"Vorstand.ics", "Rechnungen.ics"}) {
        QFile f(u.ordner + u'/' + QString::fromLatin1(datei));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    test::MeldungsProtokoll meldungen;
    scheduling::frmKalender f(u);
    f.Aufruf();
    QCOMPARE(f.windowTitle(), QStringLiteral("Outlook-Kalender"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Bitte pflegen Sie Ihre Stammdaten!")});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Critical);
    QCOMPARE(name(&f)->count(), 2);
    QCOMPARE(name(&f)->itemText(0), QStringLiteral("Rechnungen"));
    auto* funktion = f.findChild<QComboBox*>(QStringLiteral("cmbFunktion"));
    QCOMPARE(funktion->currentText(), QStringLiteral("Bitte wählen ..."));
    QCOMPARE(funktion->itemText(0), QStringLiteral("Hinzufügen"));
    // Four entries with "Hinzufügen" at index 0; "Bitte wählen ..." is the current entry when the
    // window opens.
    QCOMPARE(funktion->count(), 4);
    QVERIFY(id(&f)->isReadOnly());
    for (int i = 0; i < 4; ++i)
        QVERIFY(f.findChild<QPushButton*>(QStringLiteral("cmdNav(%1)").arg(i)));
}

void TestFrmKalender::ohneKalenderordner()
{
    test::TestDatenbank db;
    auto u = umgebung(db);
    // Something that is no folder where the calendars should be.
    u.ordner = db.ordner().pfad(QStringLiteral("korvella.ini"));
    db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO Kalender (KalenderID, Kalender) VALUES (1, 'Vorstand')"));
    test::MeldungsProtokoll meldungen;
    scheduling::frmKalender f(u);
    f.Aufruf();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Konnten keine Outlook-Kalender ermittelt werden!")});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Warning);
    QCOMPARE(meldungen.meldungen()[0].titel, QStringLiteral("Korvella 2015 "));
    QCOMPARE(name(&f)->count(), 0);
    QCOMPARE(name(&f)->currentText(), QStringLiteral("Vorstand"));
    // A name can still be typed.
    name(&f)->setEditText(QStringLiteral("Getippt"));
    // "Bearbeiten" saves the typed name into the only row.
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(kalender(db).zeilen[0][1].alsText(), QStringLiteral("Getippt"));
}

void TestFrmKalender::hinzufuegenBearbeitenLoeschen()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    scheduling::frmKalender f(umgebung(db));
    f.Aufruf();
    // Clears the message caused by the empty table, so each check sees only its own messages.
    meldungen.leeren();

    // Required field.
    ausfuehren(&f, QStringLiteral("Hinzufügen"));
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(1)});
    QCOMPARE(kalender(db).zeilen.size(), size_t(0));

    meldungen.leeren();
    name(&f)->setEditText(QStringLiteral("Vorstand"));
    // The function is still "Hinzufügen" from the previous call, so a plain click adds the row.
    f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Kalender erfolgreich angelegt!")});
    QCOMPARE(name(&f)->currentText(), QString());
    auto zeilen = kalender(db).zeilen;
    QCOMPARE(zeilen.size(), size_t(1));
    const qint64 neueId = zeilen[0][0].alsGanzzahl();
    QCOMPARE(zeilen[0][1].alsText(), QStringLiteral("Vorstand"));
    QCOMPARE(zeilen[0][2].alsText(), QStringLiteral("Erika"));
    QVERIFY(!zeilen[0][3].istNull());
    // After adding, the name field is cleared and the ID field shows the new ID. That ID also
    // equals the 'Kalender' counter in NummernKreise.
    QCOMPARE(id(&f)->text(), QString::number(neueId));
    QCOMPARE(db.verbindung()
                 .Abfragen(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'Kalender'"))
                 .zeilen[0][0]
                 .alsGanzzahl(),
        neueId);
    // Choosing "Hinzufügen" empties both fields.
    id(&f)->setText(QStringLiteral("99"));
    name(&f)->setEditText(QStringLiteral("alt"));
    ausfuehren(&f, QStringLiteral("Bitte wählen ..."));
    auto* funktion = f.findChild<QComboBox*>(QStringLiteral("cmbFunktion"));
    // Activating index 0 ("Hinzufügen") empties both fields even though they hold values.
    funktion->setCurrentIndex(0);
    Q_EMIT funktion->activated(0);
    QCOMPARE(id(&f)->text(), QString());
    QCOMPARE(name(&f)->currentText(), QString());

    meldungen.leeren();
    name(&f)->setEditText(QStringLiteral("Vorstand 2016"));
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten erfolgreich geändert!")});
    zeilen = kalender(db).zeilen;
    QCOMPARE(zeilen[0][1].alsText(), QStringLiteral("Vorstand 2016"));
    // DatumAnlage (column 3) is set on insert, and DatumAenderung (column 4) by the edit.
    QVERIFY(!zeilen[0][4].istNull());

    // No keeps the row, Yes deletes it.
    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::No);
    ausfuehren(&f, QStringLiteral("Löschen"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Datensatz wirklich aus dem System entfernen?")});
    // The deletion question has No as its default button.
    QCOMPARE(meldungen.meldungen()[0].vorgabe, QMessageBox::No);
    QCOMPARE(kalender(db).zeilen.size(), size_t(1));
    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    ausfuehren(&f, QStringLiteral("Löschen"));
    QCOMPARE(meldungen.texte(),
        (QStringList{QStringLiteral("Datensatz wirklich aus dem System entfernen?"),
            QStringLiteral("Datensatz erfolgreich gelöscht!")}));
    QCOMPARE(kalender(db).zeilen.size(), size_t(0));
    QCOMPARE(id(&f)->text(), QString());

    // Nothing left to change or delete.
    meldungen.leeren();
    // With no rows left, "Bearbeiten" only shows the master data message.
    name(&f)->setEditText(QStringLiteral("X"));
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Bitte pflegen Sie Ihre Stammdaten!")});
}

void TestFrmKalender::verwendeterKalender()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    // A FirmenstammExtern row points at calendar 5, so deletion is refused with a critical message
    // even after Yes, and the row stays.
    v.Ausfuehren(QStringLiteral("INSERT INTO Kalender (KalenderID, Kalender) VALUES (5, 'Vorstand')"));
    v.Ausfuehren(
        QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name, KalenderID) VALUES (900, 'Muster', 5)"));
    test::MeldungsProtokoll meldungen;
    scheduling::frmKalender f(umgebung(db));
    f.Aufruf();
    meldungen.antwortenMit(QMessageBox::Yes);
    ausfuehren(&f, QStringLiteral("Löschen"));
    QCOMPARE(meldungen.letzterText(),
        QStringLiteral("Der Datensatz kann nicht gelöscht werden, da dieser Kalender bereits verwendet wird!"));
    QCOMPARE(meldungen.meldungen().last().symbol, QMessageBox::Critical);
    QCOMPARE(kalender(db).zeilen.size(), size_t(1));
}

void TestFrmKalender::navigieren()
{
    test::TestDatenbank db;
    auto v = db.verbindung();
    // Rows K1 to K3 with IDs 1 to 3. The window opens on K1. cmdNav(2) steps forward, cmdNav(3)
    // jumps to the last row and cmdNav(1) steps back, so two steps back from K3 reach K1.
    for (int i = 1; i <= 3; ++i)
        v.Ausfuehren(QStringLiteral("INSERT INTO Kalender (KalenderID, Kalender) VALUES (:i, :n)"),
            {{"i", i}, {"n", QStringLiteral("K%1").arg(i)}});
    test::MeldungsProtokoll meldungen;
    scheduling::frmKalender f(umgebung(db));
    f.Aufruf();
    QCOMPARE(name(&f)->currentText(), QStringLiteral("K1"));
    const auto nav = [&](int i) { f.findChild<QPushButton*>(QStringLiteral("cmdNav(%1)").arg(i))->click(); };
    nav(2);
    QCOMPARE(id(&f)->text(), QStringLiteral("2"));
    nav(3);
    QCOMPARE(name(&f)->currentText(), QStringLiteral("K3"));
    nav(1);
    nav(1);
    QCOMPARE(name(&f)->currentText(), QStringLiteral("K1"));
    // Deleting the middle row shows the one that took its place.
    nav(2);
    meldungen.antwortenMit(QMessageBox::Yes);
    // Deleting K2 shows K3. The two messages are the question and the success notice.
    ausfuehren(&f, QStringLiteral("Löschen"));
    QCOMPARE(name(&f)->currentText(), QStringLiteral("K3"));
    QCOMPARE(meldungen.anzahl(), 2);
}

void TestFrmKalender::nachHinzufuegen()
{
    // The new row is the last: the way back is open at once, the way forward closed.
    test::TestDatenbank db;
    auto v = db.verbindung();
    for (int i = 1; i <= 2; ++i)
        v.Ausfuehren(QStringLiteral("INSERT INTO Kalender (KalenderID, Kalender) VALUES (:i, :n)"),
            {{"i", i}, {"n", QStringLiteral("K%1").arg(i)}});
    // Setting the counter to 2 makes the next ID 3, as checked after adding.
    v.Ausfuehren(QStringLiteral("UPDATE NummernKreise SET Wert = 2 WHERE Schluessel = 'Kalender'"));
    test::MeldungsProtokoll meldungen;
    scheduling::frmKalender f(umgebung(db));
    f.Aufruf();
    const auto knopf = [&](int i) { return f.findChild<QPushButton*>(QStringLiteral("cmdNav(%1)").arg(i)); };
    // On the first row the button cmdNav(0) is disabled.
    QVERIFY(!knopf(0)->isEnabled());

    // The fields and the function row follow each other in tab order.
    const QStringList namen{QStringLiteral("txt(0)"), QStringLiteral("txt(1)"), QStringLiteral("cmbFunktion"),
        QStringLiteral("cmdAusfuehren")};
    // Walks the focus chain once round from txt(0) and keeps the first occurrence of each of the
    // four names. Their order must match namen.
    QStringList folge;
    QWidget* w = id(&f);
    do {
        if (namen.contains(w->objectName()) && !folge.contains(w->objectName()))
            folge << w->objectName();
        w = w->nextInFocusChain();
    } while (w != id(&f));
    QCOMPARE(folge, namen);

    // A required field marked empty loses the mark once it is filled.
    ausfuehren(&f, QStringLiteral("Hinzufügen"));
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(1)});
    // An empty required field gets the FarbePflichtfeldLeer background. Typing a name brings back
    // the window colour without another execute.
    QCOMPARE(core::Hintergrund(name(&f)), core::FarbePflichtfeldLeer);
    name(&f)->setEditText(QStringLiteral("Neu"));
    QCOMPARE(core::Hintergrund(name(&f)), core::Fensterfarbe());

    meldungen.leeren();
    f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Kalender erfolgreich angelegt!")});
    QCOMPARE(id(&f)->text(), QStringLiteral("3"));
    // The new row is the last one, so the first and back buttons (0, 1) are enabled and the
    // forward and last buttons (2, 3) are disabled. One step back shows ID 2.
    QVERIFY(knopf(0)->isEnabled());
    QVERIFY(knopf(1)->isEnabled());
    QVERIFY(!knopf(2)->isEnabled());
    QVERIFY(!knopf(3)->isEnabled());
    knopf(1)->click();
    QCOMPARE(id(&f)->text(), QStringLiteral("2"));
    QCOMPARE(name(&f)->currentText(), QStringLiteral("K2"));
}

void TestFrmKalender::termineVerwalten()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    scheduling::frmKalender f(umgebung(db));
    f.Aufruf();
    meldungen.leeren();
    auto* liste = f.findChild<QTreeWidget*>(QStringLiteral("lvTermine"));
    auto* betreff = f.findChild<QLineEdit*>(QStringLiteral("txtBetreff"));
    auto* beginn = f.findChild<QDateTimeEdit*>(QStringLiteral("dtpBeginn"));
    auto* ende = f.findChild<QDateTimeEdit*>(QStringLiteral("dtpEnde"));
    auto* intervall = f.findChild<QSpinBox*>(QStringLiteral("txtIntervall"));
    const auto klick = [&](const char* knopf) { f.findChild<QPushButton*>(QLatin1String(knopf))->click(); };
    QCOMPARE(liste->topLevelItemCount(), 0);

    // Saving without a subject only shows the message.
    klick("cmdTerminSpeichern");
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Bitte geben Sie einen Betreff ein!")});

    meldungen.leeren();
    const QDate tag(2015, 12, 12);
    betreff->setText(QStringLiteral("Vorstandssitzung"));
    beginn->setDateTime(QDateTime(tag, QTime(16, 15)));
    ende->setDateTime(QDateTime(tag, QTime(17, 0)));
    intervall->setValue(10);
    klick("cmdTerminSpeichern");
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten erfolgreich angelegt!")});
    QCOMPARE(liste->topLevelItemCount(), 1);
    // Column 0 shows the start as day.month.year hours:minutes, and the new entry is selected.
    QCOMPARE(liste->topLevelItem(0)->text(0), QStringLiteral("12.12.2015 16:15"));
    QVERIFY(liste->topLevelItem(0)->isSelected());
    // The reminder finds it for the signed-in user.
    const auto faellig = scheduling::Terminholen(db.quelle(), QStringLiteral("Erika"), tag, QTime(16, 20));
    QVERIFY(faellig.has_value());
    QCOMPARE(faellig->erinnerungsintervall, 10);

    meldungen.leeren();
    betreff->setText(QStringLiteral("Vorstandssitzung (verlegt)"));
    // Saving while the entry is selected changes it instead of adding one, so the list still has
    // one row.
    klick("cmdTerminSpeichern");
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten erfolgreich geändert!")});
    QCOMPARE(liste->topLevelItemCount(), 1);
    QCOMPARE(liste->topLevelItem(0)->text(2), QStringLiteral("Vorstandssitzung (verlegt)"));

    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    klick("cmdTerminLoeschen");
    QCOMPARE(meldungen.texte(),
        (QStringList{QStringLiteral("Datensatz wirklich aus dem System entfernen?"),
            QStringLiteral("Datensatz erfolgreich gelöscht!")}));
    QCOMPARE(liste->topLevelItemCount(), 0);
    // Deleting the selected entry empties both the list and the Termine table.
    QCOMPARE(db.verbindung().Abfragen(QStringLiteral("SELECT COUNT(*) FROM Termine")).zeilen[0][0].alsGanzzahl(), 0);
}

QTEST_MAIN(TestFrmKalender)
#include "tst_frmKalender.moc"
