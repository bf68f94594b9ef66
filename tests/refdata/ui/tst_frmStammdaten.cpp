// The common-pattern reference windows: one run through add, edit, navigate and delete for every
// window from its own description, then the differences between them.

#include "refdata/ui/frmAnreden.h"
#include "refdata/ui/frmAufwendungen.h"
#include "refdata/ui/frmBeitraege.h"
#include "refdata/ui/frmBerufe.h"
#include "refdata/ui/frmBranchen.h"
#include "refdata/ui/frmDokumententypen.h"
#include "refdata/ui/frmEinzugsermaechtigung.h"
#include "refdata/ui/frmErloeskonten.h"
#include "refdata/ui/frmNummerkreise.h"
#include "refdata/ui/frmPlanungstypen.h"
#include "support/TestDatenbank.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/ui/Pflichtfelder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace korvella;
using core::Feldart;
using refdata::Stammdatenfenster;

namespace {

// The user expected in the Anwender and AenderungsAnwender columns.
const QString Anwender = QStringLiteral("Erika");

// Builds the window registered under a class name; the caller owns it. The table is built on first
// use and kept. An unregistered name gives an empty std::function, and calling that throws
// std::bad_function_call.
std::unique_ptr<Stammdatenfenster> fenster(const QString& name, const test::TestDatenbank& db)
{
    const refdata::StammdatenUmgebung u{db.quelle(), Anwender};
    static const QHash<QString, std::function<Stammdatenfenster*(const refdata::StammdatenUmgebung&)>> fabrik{
        {QStringLiteral("frmAnreden"), [](const auto& u) { return new refdata::frmAnreden(u); }},
        {QStringLiteral("frmBerufe"), [](const auto& u) { return new refdata::frmBerufe(u); }},
        {QStringLiteral("frmBranchen"), [](const auto& u) { return new refdata::frmBranchen(u); }},
        {QStringLiteral("frmBeitraege"), [](const auto& u) { return new refdata::frmBeitraege(u); }},
        {QStringLiteral("frmEinzugsermaechtigung"),
            [](const auto& u) { return new refdata::frmEinzugsermaechtigung(u); }},
        {QStringLiteral("frmErloeskonten"), [](const auto& u) { return new refdata::frmErloeskonten(u); }},
        {QStringLiteral("frmAufwendungen"), [](const auto& u) { return new refdata::frmAufwendungen(u); }},
        {QStringLiteral("frmPlanungstypen"), [](const auto& u) { return new refdata::frmPlanungstypen(u); }},
        {QStringLiteral("frmDokumententypen"), [](const auto& u) { return new refdata::frmDokumententypen(u); }},
        {QStringLiteral("frmNummerkreise"), [](const auto& u) { return new refdata::frmNummerkreise(u); }},
    };
    return std::unique_ptr<Stammdatenfenster>(fabrik.value(name)(u));
}

// Reads txt(i) as either a line edit or a plain-text edit; a missing field or any other widget
// type dereferences null.
QString text(QWidget* f, int i)
{
    QWidget* w = f->findChild<QWidget*>(QStringLiteral("txt(%1)").arg(i));
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    return qobject_cast<QPlainTextEdit*>(w)->toPlainText();
}

// Same lookup as text(): a field that is neither a line edit nor a plain-text edit crashes the
// test.
void setzen(QWidget* f, int i, const QString& t)
{
    QWidget* w = f->findChild<QWidget*>(QStringLiteral("txt(%1)").arg(i));
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else
        qobject_cast<QPlainTextEdit*>(w)->setPlainText(t);
}

// setCurrentIndex alone does not emit activated, so the signal is sent by hand for the window to
// switch function. On a failed lookup QVERIFY2 only leaves this helper.
void waehlen(QWidget* f, const QString& funktion)
{
    auto* liste = f->findChild<QComboBox*>(QStringLiteral("cmbFunktion"));
    const int i = liste->findText(funktion);
    QVERIFY2(i >= 0, qPrintable(funktion));
    liste->setCurrentIndex(i);
    Q_EMIT liste->activated(i);
}

// Chooses the function and then runs it, as a user would with the box and the "Ausführen" button.
void ausfuehren(QWidget* f, const QString& funktion)
{
    waehlen(f, funktion);
    f->findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
}

// As the grundmuster test uses them: 0 is the first row, 1 the previous, 2 the next and 3 the
// last.
void navigieren(QWidget* f, int richtung)
{
    f->findChild<QPushButton*>(QStringLiteral("cmdNav(%1)").arg(richtung))->click();
}

// A value the field's kind accepts, and how the database gives it back.
QString eingabe(Feldart art, int feld, const QString& wort)
{
    // Numbers are built from the field position and the word length. Field 1 with "Neu" gives "13"
    // as an integer or "13,50" as an amount; field 2 with "Geändert" gives "28". Text, date and
    // yes/no fields get "Neu 1" and the like.
    switch (art) {
    case Feldart::Ganzzahl:
        return QString::number(feld * 10 + wort.size());
    case Feldart::Betrag:
        return QStringLiteral("%1,50").arg(feld * 10 + wort.size());
    case Feldart::Text:
    case Feldart::Datum:
    case Feldart::JaNein:
        break;
    }
    // Date and yes/no fields receive text too, and gespeichert() expects that text back unchanged.
    return QStringLiteral("%1 %2").arg(wort).arg(feld);
}

QVariant gespeichert(Feldart art, const QString& text)
{
    switch (art) {
    case Feldart::Ganzzahl:
        return text.toLongLong();
    case Feldart::Betrag:
        // An amount that cannot be read becomes -1, so the comparison fails instead of the test
        // throwing.
        return core::BetragLesen(text).value_or(-1);
    case Feldart::Text:
    case Feldart::Datum:
    case Feldart::JaNein:
        break;
    }
    return text;
}

data::Ergebnis zeilen(const test::TestDatenbank& db, const QString& sql)
{
    return db.verbindung().Abfragen(sql);
}

int anzahl(const test::TestDatenbank& db, const QString& tabelle)
{
    // Reads the single cell of the COUNT(*) row.
    return int(zeilen(db, QStringLiteral("SELECT COUNT(*) FROM ") + tabelle).zeilen[0][0].alsGanzzahl());
}

} // namespace

class TestFrmStammdaten : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void grundmuster_data();
    void grundmuster();
    void anredeInVerwendung();
    void berufeNeinBehaeltZeile();
    void branchenDoppelt();
    void erloeskonten();
    void intervallNurNummerisch();
    void leereTabelle_data();
    void leereTabelle();
    void beitragOhneNeuLesen();
    void speicherfehlerGemeldet();
    void dokumententypDoppelt();
    void nummerkreise();
};

void TestFrmStammdaten::grundmuster_data()
{
    // What the user reads, written out: caption, the message of each save, the delete question,
    // how many required fields an empty add misses, and whether a delete empties the fields.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("angelegt");
    QTest::addColumn<QString>("geaendert");
    QTest::addColumn<QString>("frage");
    QTest::addColumn<QString>("geloescht");
    QTest::addColumn<int>("fehlend");
    QTest::addColumn<bool>("leertNachLoeschen");
    const auto t = [](const char* text) { return QString::fromUtf8(text); };
    const QString gespeichert = QStringLiteral("Daten erfolgreich gespeichert!");
    const QString angelegt = QStringLiteral("Daten erfolgreich angelegt!");
    const QString geaendert = QStringLiteral("Daten erfolgreich geändert!");
    const QString frage = QStringLiteral("Datensatz aus dem System wirklich entfernen?");
    const QString entfernt = QStringLiteral("Daten wurden aus dem System entfernt!");
    QTest::newRow("frmAnreden") << t("frmAnreden") << t("Anreden") << gespeichert << geaendert << QString() << entfernt
                                << 1 << true;
    QTest::newRow("frmBerufe") << t("frmBerufe") << t("Berufe") << t("Daten erfolgreich angehängt!") << geaendert
                               << frage << entfernt << 1 << true;
    QTest::newRow("frmBranchen") << t("frmBranchen") << t("Branchen") << t("Branche erfolgreich angelegt!") << geaendert
                                 << t("Datensatz wirklich aus dem System entfernen?")
                                 << t("Datensatz erfolgreich gelöscht!") << 1 << false;
    QTest::newRow("frmBeitraege") << t("frmBeitraege") << t("Beiträge") << angelegt << geaendert << frage << entfernt
                                  << 2 << true;
    QTest::newRow("frmEinzugsermaechtigung") << t("frmEinzugsermaechtigung") << t("Einzugsermächtigungen") << angelegt
                                             << geaendert << frage << entfernt << 2 << true;
    // The question carries the account in "%1", which grundmuster fills with the first field's
    // edited value.
    QTest::newRow("frmErloeskonten") << t("frmErloeskonten") << t("Erlöskonten") << QString() << geaendert
                                     << t("Erlöskonto: %1 wirklich löschen?") << QString() << 1 << true;
    QTest::newRow("frmAufwendungen") << t("frmAufwendungen") << t("Aufwendungen") << gespeichert << geaendert
                                     << QString() << entfernt << 1 << true;
    QTest::newRow("frmPlanungstypen") << t("frmPlanungstypen") << t("Planungstypen") << angelegt << geaendert << frage
                                      << entfernt << 1 << true;
    QTest::newRow("frmDokumententypen") << t("frmDokumententypen") << t("Dokumententypen") << angelegt << geaendert
                                        << frage << entfernt << 1 << true;
}

void TestFrmStammdaten::grundmuster()
{
    QFETCH(QString, name);
    QFETCH(QString, titel);
    QFETCH(QString, angelegt);
    QFETCH(QString, geaendert);
    QFETCH(QString, frage);
    QFETCH(QString, geloescht);
    QFETCH(int, fehlend);
    QFETCH(bool, leertNachLoeschen);
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    // Each window is also looked up in the fenster() table, so a row here needs an entry there.
    auto f = fenster(name, db);
    // The description gives the table and its fields; the texts checked come from the data table.
    const refdata::Fensterbeschreibung& b = f->beschreibung();
    const QString tabelle = b.tabelle.tabelle;
    const QString schluessel = b.tabelle.schluessel;
    QStringList spalten;
    for (const auto& feld : b.felder)
        spalten << feld.spalte;
    // Sorted by key, so the newest row is expected last; the checks below take back() as the row
    // just added, which holds only while new keys are the largest.
    const QString auswahl
        = QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(schluessel, spalten.join(u','), tabelle);
    // The count before any change; each step below is measured against it.
    const int vorher = anzahl(db, tabelle);

    f->Aufruf();
    QCOMPARE(f->windowTitle(), titel);
    QCOMPARE(
        f->findChild<QComboBox*>(QStringLiteral("cmbFunktion"))->currentText(), QStringLiteral("Bitte wählen ..."));
    // The key field txt(0) can never be typed into.
    QVERIFY(f->findChild<QLineEdit*>(QStringLiteral("txt(0)"))->isReadOnly());
    QVERIFY(!f->findChild<QPushButton*>(QStringLiteral("cmdNav(0)"))->isEnabled());
    meldungen.leeren();

    // Add: the required fields are checked first.
    waehlen(f.get(), QStringLiteral("Hinzufügen"));
    // Choosing "Hinzufügen" puts each field's empty value from the description into it; fields are
    // numbered from 1 because txt(0) is the key.
    for (int i = 1; i <= b.felder.size(); ++i)
        QCOMPARE(text(f.get(), i), b.felder[i - 1].leer);
    ausfuehren(f.get(), QStringLiteral("Hinzufügen"));
    // An empty add is refused with a message naming `fehlend` missing required fields, and the
    // table stays unchanged.
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(fehlend)});
    QCOMPARE(anzahl(db, tabelle), vorher);
    meldungen.leeren();
    for (int i = 1; i <= b.felder.size(); ++i)
        setzen(f.get(), i, eingabe(b.felder[i - 1].art, i, QStringLiteral("Neu")));
    // The box still holds "Hinzufügen", so a plain click saves.
    f->findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(), angelegt.isEmpty() ? QStringList() : QStringList{angelegt});
    QCOMPARE(anzahl(db, tabelle), vorher + 1);
    data::Ergebnis e = zeilen(db, auswahl);
    const auto& neu = e.zeilen.back();
    for (int i = 1; i <= b.felder.size(); ++i)
        QCOMPARE(neu[size_t(i)].alsVariant(),
            gespeichert(b.felder[i - 1].art, eingabe(b.felder[i - 1].art, i, QStringLiteral("Neu"))));
    const QString neuerSchluessel = neu[0].alsText();
    // Unless the description empties every field after an add, the window shows the new key.
    if (b.nachHinzufuegen != refdata::NachHinzufuegen::AlleLeeren)
        QCOMPARE(text(f.get(), 0), neuerSchluessel);
    // The key is put into the SQL without quotes, so this query assumes a numeric key.
    e = zeilen(db,
        QStringLiteral("SELECT Anwender, DatumAnlage FROM %1 WHERE %2 = %3").arg(tabelle, schluessel, neuerSchluessel));
    QCOMPARE(e.zeilen[0][0].alsText(), Anwender);
    QVERIFY(!e.zeilen[0][1].istNull());

    // Navigate: the new row is the last one.
    if (vorher == 0) {
        // The only row: there is nowhere to go.
        for (int i = 0; i < 4; ++i)
            QVERIFY(!f->findChild<QPushButton*>(QStringLiteral("cmdNav(%1)").arg(i))->isEnabled());
    } else {
        navigieren(f.get(), 0);
        QCOMPARE(text(f.get(), 0), zeilen(db, auswahl).zeilen.front()[0].alsText());
        // At the first row, "previous" is disabled and "next" is enabled.
        QVERIFY(!f->findChild<QPushButton*>(QStringLiteral("cmdNav(1)"))->isEnabled());
        QVERIFY(f->findChild<QPushButton*>(QStringLiteral("cmdNav(2)"))->isEnabled());
        navigieren(f.get(), 3);
        QCOMPARE(text(f.get(), 0), neuerSchluessel);
        QVERIFY(!f->findChild<QPushButton*>(QStringLiteral("cmdNav(3)"))->isEnabled());
        navigieren(f.get(), 1);
        QVERIFY(text(f.get(), 0) != neuerSchluessel);
        navigieren(f.get(), 2);
        QCOMPARE(text(f.get(), 0), neuerSchluessel);
    }

    // Edit the shown row.
    meldungen.leeren();
    // Using position i + 1 makes every edited value differ from the added one; an integer field 1
    // goes from "13" to "28".
    for (int i = 1; i <= b.felder.size(); ++i)
        setzen(f.get(), i, eingabe(b.felder[i - 1].art, i + 1, QStringLiteral("Geändert")));
    ausfuehren(f.get(), QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{geaendert});
    QCOMPARE(text(f.get(), 0), neuerSchluessel);
    e = zeilen(db, auswahl);
    // The edit changes the row in place and adds none.
    QCOMPARE(int(e.zeilen.size()), vorher + 1);
    for (int i = 1; i <= b.felder.size(); ++i)
        QCOMPARE(e.zeilen.back()[size_t(i)].alsVariant(),
            gespeichert(b.felder[i - 1].art, eingabe(b.felder[i - 1].art, i + 1, QStringLiteral("Geändert"))));
    e = zeilen(
        db, QStringLiteral("SELECT DatumAenderung FROM %1 WHERE %2 = %3").arg(tabelle, schluessel, neuerSchluessel));
    QVERIFY(!e.zeilen[0][0].istNull());

    // Delete it, with the question where the window asks one.
    meldungen.leeren();
    // Answers Yes to the delete question; without one, the answer is never asked for.
    if (!frage.isEmpty())
        meldungen.antwortenMit(QMessageBox::Yes);
    ausfuehren(f.get(), QStringLiteral("Löschen"));
    QStringList erwartet;
    if (!frage.isEmpty())
        erwartet << (frage.contains(QStringLiteral("%1"))
                ? frage.arg(eingabe(b.felder[0].art, 2, QStringLiteral("Geändert")))
                : frage);
    if (!geloescht.isEmpty())
        erwartet << geloescht;
    QCOMPARE(meldungen.texte(), erwartet);
    if (!frage.isEmpty())
        QCOMPARE(meldungen.meldungen()[0].vorgabe, QMessageBox::No);
    QCOMPARE(anzahl(db, tabelle), vorher);
    // Windows differ in whether the key field is empty after a delete; frmBranchen keeps the
    // deleted row's fields.
    QCOMPARE(text(f.get(), 0).isEmpty(), leertNachLoeschen);
    f->close();
}

void TestFrmStammdaten::anredeInVerwendung()
{
    test::TestDatenbank db;
    // A member that uses AnredeID 2, which is the row "next" shows from the start.
    db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO Mitgliederstamm (MitgliederID, AnredeID) VALUES (1, 2)"));
    test::MeldungsProtokoll meldungen;
    refdata::frmAnreden f({db.quelle(), Anwender});
    f.Aufruf();
    navigieren(&f, 2);
    QCOMPARE(text(&f, 1), QStringLiteral("Frau"));
    // frmAnreden asks nothing before deleting, so the refusal is the only message.
    ausfuehren(&f, QStringLiteral("Löschen"));
    // No question: the refusal is the only message.
    QCOMPARE(meldungen.texte(),
        QStringList{
            QStringLiteral("Der Datensatz kann nicht gelöscht werden, da diese Anredeform bereits verwendet wird!")});
    // The test database holds three forms of address, and all of them remain.
    QCOMPARE(anzahl(db, QStringLiteral("Anreden")), 3);
    QCOMPARE(text(&f, 1), QStringLiteral("Frau"));
    // The unused one goes at once.
    meldungen.leeren();
    // The last form of address is not used by any member.
    navigieren(&f, 3);
    ausfuehren(&f, QStringLiteral("Löschen"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten wurden aus dem System entfernt!")});
    QCOMPARE(anzahl(db, QStringLiteral("Anreden")), 2);
}

void TestFrmStammdaten::berufeNeinBehaeltZeile()
{
    test::TestDatenbank db;
    db.verbindung().Ausfuehren(
        QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (1, 'Tischler')"));
    test::MeldungsProtokoll meldungen;
    refdata::frmBerufe f({db.quelle(), Anwender});
    f.Aufruf();
    // With No as the answer, the question is the only message and the row stays.
    meldungen.antwortenMit(QMessageBox::No);
    ausfuehren(&f, QStringLiteral("Löschen"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Datensatz aus dem System wirklich entfernen?")});
    QCOMPARE(anzahl(db, QStringLiteral("Berufe")), 1);
    QCOMPARE(text(&f, 1), QStringLiteral("Tischler"));

    // Now Beruf 1 is in use, so even a Yes ends in a refusal, shown after the question; hence
    // letzterText.
    db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO Mitgliederstamm (MitgliederID, BerufID) VALUES (1, 1)"));
    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    ausfuehren(&f, QStringLiteral("Löschen"));
    QCOMPARE(meldungen.letzterText(),
        QStringLiteral("Der Datensatz kann nicht gelöscht werden, da dieser Beruf bereits verwendet wird!"));
    QCOMPARE(anzahl(db, QStringLiteral("Berufe")), 1);

    // "Zeige Pflichtfelder" marks the key and the name.
    ausfuehren(&f, QStringLiteral("Zeige Pflichtfelder"));
    // Running "Zeige Pflichtfelder" leaves that entry selected in the box.
    QCOMPARE(
        f.findChild<QComboBox*>(QStringLiteral("cmbFunktion"))->currentText(), QStringLiteral("Zeige Pflichtfelder"));
}

void TestFrmStammdaten::branchenDoppelt()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    refdata::frmBranchen f({db.quelle(), Anwender});
    f.Aufruf();
    // An empty table is reported as a critical message as soon as the window opens.
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Bitte pflegen Sie Ihre Stammdaten!")});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Critical);
    auto* box = f.findChild<QComboBox*>(QStringLiteral("cmbFunktion"));
    // In this window "Hinzufügen" comes before "Bitte wählen ...".
    QCOMPARE(box->itemText(0), QStringLiteral("Hinzufügen"));
    QCOMPARE(box->itemText(1), QStringLiteral("Bitte wählen ..."));
    meldungen.leeren();
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Bitte pflegen Sie Ihre Stammdaten!")});

    meldungen.leeren();
    waehlen(&f, QStringLiteral("Hinzufügen"));
    setzen(&f, 1, QStringLiteral("Handel"));
    f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Branche erfolgreich angelegt!")});
    // After an add the name field is emptied while the new key 1 stays on show.
    QCOMPARE(text(&f, 1), QString());
    QCOMPARE(text(&f, 0), QStringLiteral("1"));

    meldungen.leeren();
    // The duplicate check ignores case: "handel" clashes with "Handel".
    setzen(&f, 1, QStringLiteral("handel"));
    f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Diese Branche wurde schon angelegt!")});
    QCOMPARE(anzahl(db, QStringLiteral("Branchen")), 1);

    // Saving an edit that keeps the name is refused too: the check sees the row itself.
    meldungen.leeren();
    setzen(&f, 1, QStringLiteral("Handel"));
    // The row shown is the one named "Handel", so an unchanged name counts as a duplicate of
    // itself.
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Änderung nicht möglich, da diese Branche schon vorhanden ist!")});
    meldungen.leeren();
    setzen(&f, 1, QStringLiteral("Großhandel"));
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten erfolgreich geändert!")});
    QCOMPARE(zeilen(db, QStringLiteral("SELECT Bezeichnung FROM Branchen")).zeilen[0][0].alsText(),
        QStringLiteral("Großhandel"));

    // After the delete the fields stay, but there is nothing left to change.
    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    ausfuehren(&f, QStringLiteral("Löschen"));
    QCOMPARE(meldungen.texte(),
        (QStringList{QStringLiteral("Datensatz wirklich aus dem System entfernen?"),
            QStringLiteral("Datensatz erfolgreich gelöscht!")}));
    // The deleted row's fields stay visible, but "Bearbeiten" then finds no data.
    QCOMPARE(text(&f, 1), QStringLiteral("Großhandel"));
    meldungen.leeren();
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Bitte pflegen Sie Ihre Stammdaten!")});
    QCOMPARE(anzahl(db, QStringLiteral("Branchen")), 0);
}

void TestFrmStammdaten::erloeskonten()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    {
        refdata::frmErloeskonten f({db.quelle(), Anwender});
        f.Aufruf();
        ausfuehren(&f, QStringLiteral("Löschen"));
        // Deleting from an empty table gives its own message and asks no question.
        QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Kein Erlöskonto zum löschen vorhanden!")});
        meldungen.leeren();
        waehlen(&f, QStringLiteral("Hinzufügen"));
        setzen(&f, 1, QStringLiteral("8400"));
        f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
        // This window saves without any message.
        QCOMPARE(meldungen.anzahl(), 0);
        QCOMPARE(text(&f, 1), QString());
        const data::Ergebnis e = zeilen(db,
            QStringLiteral("SELECT ErloeskontoID, Erloeskonto, Bemerkung, DatumAnlage, Anwender FROM Erloeskonten"));
        QCOMPARE(e.zeilen[0][0].alsGanzzahl(), qint64(1));
        QCOMPARE(e.zeilen[0][1].alsGanzzahl(), qint64(8400));
        // The empty remark is stored as an empty string, not as NULL.
        QCOMPARE(e.zeilen[0][2].alsText(), QString(""));
        QVERIFY(!e.zeilen[0][2].istNull());
        QCOMPARE(e.zeilen[0][3].alsDatum(), QDate::currentDate());
        QCOMPARE(e.zeilen[0][4].alsText(), Anwender);
    }
    db.verbindung().Ausfuehren(QStringLiteral("DELETE FROM Erloeskonten"));
    // Keys 1, 2 and 5 leave a gap, with account numbers 8401, 8402 and 8405.
    for (int id : {1, 2, 5})
        db.verbindung().Ausfuehren(
            QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (:id, :k)"),
            {{QStringLiteral("id"), id}, {QStringLiteral("k"), 8400 + id}});
    meldungen.leeren();
    refdata::frmErloeskonten f({db.quelle(), Anwender});
    f.Aufruf();
    waehlen(&f, QStringLiteral("Hinzufügen"));
    setzen(&f, 1, QStringLiteral("4711"));
    setzen(&f, 2, QStringLiteral("Spenden"));
    f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    // The new key is 6, one above the largest key and not one above the row count, which would
    // give 4 and clash with nothing visible.
    QCOMPARE(zeilen(db, QStringLiteral("SELECT MAX(ErloeskontoID) FROM Erloeskonten")).zeilen[0][0].alsGanzzahl(),
        qint64(6));
    // A word is no account number.
    setzen(&f, 1, QStringLiteral("viele"));
    f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Es sind nur nummerische Werte erlaubt!")});
    // Three inserted rows plus the one added above; the account number that is a word is not
    // saved.
    QCOMPARE(anzahl(db, QStringLiteral("Erloeskonten")), 4);

    meldungen.leeren();
    navigieren(&f, 0);
    meldungen.antwortenMit(QMessageBox::No);
    ausfuehren(&f, QStringLiteral("Löschen"));
    // The first row is ID 1, so the question names its account 8401.
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Erlöskonto: 8401 wirklich löschen?")});
    QCOMPARE(anzahl(db, QStringLiteral("Erloeskonten")), 4);

    // An account that the journal uses stays.
    db.verbindung().Ausfuehren(
        QStringLiteral("INSERT INTO Buchungsjournal (RechnungsNr, RechnungsJahr, ErloeskontoID) VALUES (1, 2026, 1)"));
    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    ausfuehren(&f, QStringLiteral("Löschen"));
    QCOMPARE(meldungen.letzterText(),
        QStringLiteral("Der Datensatz kann nicht gelöscht werden, da dieses Erlöskonto bereits verwendet wird!"));
    QCOMPARE(anzahl(db, QStringLiteral("Erloeskonten")), 4);
}

void TestFrmStammdaten::intervallNurNummerisch()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    refdata::frmEinzugsermaechtigung f({db.quelle(), Anwender});
    f.Aufruf();
    // The interval field starts at 1 when the window opens.
    QCOMPARE(text(&f, 2), QStringLiteral("1"));
    auto* intervall = f.findChild<QLineEdit*>(QStringLiteral("txt(2)"));
    intervall->setText(QStringLiteral("zwei"));
    // Checking happens when editing finishes, and an invalid entry clears the field.
    Q_EMIT intervall->editingFinished();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Es sind nur nummerische Werte erlaubt!")});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Critical);
    QCOMPARE(intervall->text(), QString());
    meldungen.leeren();
    intervall->setText(QStringLiteral("2"));
    Q_EMIT intervall->editingFinished();
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmStammdaten::leereTabelle_data()
{
    QTest::addColumn<QString>("name");
    // These windows open on an empty table without any message, unlike frmBranchen.
    for (const char* n : {"frmBerufe", "frmBeitraege", "frmPlanungstypen", "frmDokumententypen", "frmAufwendungen"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TestFrmStammdaten::leereTabelle()
{
    QFETCH(QString, name);
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    auto f = fenster(name, db);
    f->Aufruf();
    QCOMPARE(meldungen.anzahl(), 0);
    QCOMPARE(text(f.get(), 0), QString());
    for (const QString& funktion : {QStringLiteral("Bearbeiten"), QStringLiteral("Löschen")}) {
        meldungen.leeren();
        ausfuehren(f.get(), funktion);
        QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Bitte pflegen Sie Ihre Stammdaten!")});
    }
    // Nothing chosen: nothing happens.
    meldungen.leeren();
    // Running the placeholder entry does nothing and shows nothing.
    ausfuehren(f.get(), QStringLiteral("Bitte wählen ..."));
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmStammdaten::beitragOhneNeuLesen()
{
    test::TestDatenbank db;
    db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO Beitraege (BeitragsID, Beitragsstufe, Dienstbezeichnung, "
                                              "Monatsbeitrag) VALUES (1, 'A', 'Azubi', 5)"));
    // The Beitraege number range is set to 1 to match the inserted row, so the next key handed out
    // is 2.
    db.verbindung().Ausfuehren(QStringLiteral("UPDATE NummernKreise SET Wert = 1 WHERE Schluessel = 'Beitraege'"));
    test::MeldungsProtokoll meldungen;
    refdata::frmBeitraege f({db.quelle(), Anwender});
    f.Aufruf();
    // Amounts are shown with four decimals and the euro sign.
    QCOMPARE(text(&f, 3), QStringLiteral("5,0000 €"));
    waehlen(&f, QStringLiteral("Hinzufügen"));
    QCOMPARE(text(&f, 3), QStringLiteral("0,0000 €"));
    setzen(&f, 1, QStringLiteral("B"));
    setzen(&f, 2, QStringLiteral("Meister"));
    setzen(&f, 3, QStringLiteral("12,5"));
    f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    // After saving, the window shows the new row, key 2, with its amount reformatted.
    QCOMPARE(text(&f, 0), QStringLiteral("2"));
    QCOMPARE(text(&f, 3), QStringLiteral("12,5000 €"));
    // The edit that follows changes the row shown, not the one shown before the add.
    setzen(&f, 2, QStringLiteral("Meisterin"));
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    const data::Ergebnis e
        = zeilen(db, QStringLiteral("SELECT Dienstbezeichnung, Monatsbeitrag FROM Beitraege ORDER BY BeitragsID"));
    // Row 1 keeps "Azubi": the edit went to the new row only.
    QCOMPARE(e.zeilen[0][0].alsText(), QStringLiteral("Azubi"));
    QCOMPARE(e.zeilen[1][0].alsText(), QStringLiteral("Meisterin"));
    QCOMPARE(e.zeilen[1][1].alsZahl(), 12.5);
}

void TestFrmStammdaten::speicherfehlerGemeldet()
{
    // A number range set back hands out a key that is taken; the refused save is reported, not
    // passed over.
    test::TestDatenbank db;
    db.verbindung().Ausfuehren(
        QStringLiteral("INSERT INTO Dokumententypen (DokumententypID, Dokumententyp) VALUES (1, 'Satzung')"));
    test::MeldungsProtokoll meldungen;
    refdata::frmDokumententypen f({db.quelle(), Anwender});
    f.Aufruf();
    // The inserted row has key 1, and the window's number range hands out that key again.
    QCOMPARE(text(&f, 0), QStringLiteral("1"));
    waehlen(&f, QStringLiteral("Hinzufügen"));
    setzen(&f, 1, QStringLiteral("Vertrag"));
    meldungen.leeren();
    f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(meldungen.anzahl(), 1);
    // The failed save is one message titled "FEHLER", whose text starts with this prefix and CRLF.
    QVERIFY(meldungen.letzterText().startsWith(QStringLiteral("Fehler ist aufgetreten: \r\n")));
    QCOMPARE(meldungen.meldungen()[0].titel, QStringLiteral("FEHLER"));
    QCOMPARE(anzahl(db, QStringLiteral("Dokumententypen")), 1);
}

void TestFrmStammdaten::dokumententypDoppelt()
{
    // A name that is there already is refused in plain words before a number is drawn.
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    refdata::frmDokumententypen f({db.quelle(), Anwender});
    f.Aufruf();
    // Reads the current value of the DokuTyp number range, to show that a refused duplicate draws
    // no number.
    const auto nummer = [&db] {
        return db.verbindung()
            .Abfragen(QStringLiteral("SELECT Wert FROM NummernKreise WHERE Schluessel = 'DokuTyp'"))
            .zeilen[0][0]
            .alsGanzzahl();
    };
    waehlen(&f, QStringLiteral("Hinzufügen"));
    setzen(&f, 1, QStringLiteral("Vertrag"));
    f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(anzahl(db, QStringLiteral("Dokumententypen")), 1);
    const qint64 gezogen = nummer();

    // Exact and lower-case copies are both refused as duplicates, with an information symbol.
    for (const QString& name : {QStringLiteral("Vertrag"), QStringLiteral("vertrag")}) {
        meldungen.leeren();
        setzen(&f, 1, name);
        f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
        QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Dieser Dokumententyp wurde schon angelegt!")});
        QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Information);
        QCOMPARE(nummer(), gezogen);
        QCOMPARE(anzahl(db, QStringLiteral("Dokumententypen")), 1);
    }

    // A second type may not be renamed to the first; keeping its own name is no duplicate.
    setzen(&f, 1, QStringLiteral("Rechnung"));
    // Still in "Hinzufügen", so a second type is added, and the window then shows "Rechnung".
    f.findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    QCOMPARE(anzahl(db, QStringLiteral("Dokumententypen")), 2);
    meldungen.leeren();
    setzen(&f, 1, QStringLiteral("Vertrag"));
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Änderung nicht möglich, da dieser Dokumententyp schon vorhanden ist!")});
    meldungen.leeren();
    // Keeping the row's own name is allowed in this window, unlike in frmBranchen.
    setzen(&f, 1, QStringLiteral("Rechnung"));
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten erfolgreich geändert!")});
    QCOMPARE(zeilen(db, QStringLiteral("SELECT Dokumententyp FROM Dokumententypen ORDER BY DokumententypID"))
                 .zeilen[1][0]
                 .alsText(),
        QStringLiteral("Rechnung"));
}

void TestFrmStammdaten::nummerkreise()
{
    test::TestDatenbank db;
    test::MeldungsProtokoll meldungen;
    refdata::frmNummerkreise f({db.quelle(), Anwender});
    f.Aufruf();
    QCOMPARE(f.windowTitle(), QStringLiteral("Nummerkreise"));
    auto* box = f.findChild<QComboBox*>(QStringLiteral("cmbFunktion"));
    // Only two functions are offered; the second is "Bearbeiten", as ranges can only be changed.
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(1), QStringLiteral("Bearbeiten"));
    // Ranges are keyed by name; "Anrede" is shown first and "Aufwendungen" follows it.
    QCOMPARE(text(&f, 0), QStringLiteral("Anrede"));
    // The name field txt(1) cannot be edited.
    QVERIFY(f.findChild<QLineEdit*>(QStringLiteral("txt(1)"))->isReadOnly());
    navigieren(&f, 2);
    QCOMPARE(text(&f, 0), QStringLiteral("Aufwendungen"));

    auto* wert = f.findChild<QLineEdit*>(QStringLiteral("txt(2)"));
    wert->setText(QStringLiteral("viel"));
    // Letters are refused when editing finishes and the value is cleared.
    Q_EMIT wert->editingFinished();
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Es sind nur nummerische Werte erlaubt!")});
    QCOMPARE(wert->text(), QString());
    meldungen.leeren();
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    // The cleared value counts as one missing required field.
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(1)});

    meldungen.leeren();
    wert->setText(QStringLiteral("40"));
    ausfuehren(&f, QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten erfolgreich geändert!")});
    QCOMPARE(text(&f, 0), QStringLiteral("Aufwendungen"));
    const data::Ergebnis e = zeilen(db,
        QStringLiteral(
            "SELECT Wert, Bezeichnung, AenderungsAnwender FROM NummernKreise WHERE Schluessel = 'Aufwendungen'"));
    // The value is stored as an integer, with the editing user in AenderungsAnwender.
    QCOMPARE(e.zeilen[0][0].alsGanzzahl(), qint64(40));
    QCOMPARE(e.zeilen[0][1].alsText(), QStringLiteral("Aufwendungen"));
    QCOMPARE(e.zeilen[0][2].alsText(), Anwender);
}

QTEST_MAIN(TestFrmStammdaten)
#include "tst_frmStammdaten.moc"
