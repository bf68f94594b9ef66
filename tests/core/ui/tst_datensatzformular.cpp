// Record windows built from a description: the controls with their names, the aligned grids, tabs
// and an inner tab strip, tab order, a row shown and read back, and the required fields.

#include "ui/MeldungsProtokoll.h"

#include "core/ui/Auswahlfeld.h"
#include "core/ui/Datensatzformular.h"
#include "core/ui/Feldstil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

using namespace korvella;

namespace {

// Builds one field from the four settings every field here needs: control name, label, control
// kind and bound table column. All other members keep their default-constructed values, and
// callers change them on the returned copy.
core::Formularfeld feld(const char* name, const char* beschriftung, core::Steuerart art, const char* spalte)
{
    core::Formularfeld f;
    f.name = QString::fromUtf8(name);
    f.beschriftung = QString::fromUtf8(beschriftung);
    f.art = art;
    f.spalte = QString::fromUtf8(spalte);
    return f;
}

// A small member record: key and names above the tabs with the function row, a general page with
// two grid columns, and a bank page with an inner tab strip.
core::Formularbeschreibung mitglied()
{
    using core::Steuerart;
    core::Formularbeschreibung b;
    // The key is read-only. zeigen() still fills it, but spalten() and lesen() leave it out, as
    // zeigenUndZuruecklesen checks.
    auto id = feld("txt(0)", "Mitglieds-Nr.:", Steuerart::Ganzzahl, "MitgliederID");
    id.nurLesen = true;
    auto name = feld("txt(1)", "Name:", Steuerart::Text, "Name");
    // Name is required and limited to 50 characters. pflichtfelder() later counts it as one of the
    // two required fields, together with IBAN on the inner Konto tab.
    name.pflicht = true;
    name.maxLaenge = 50;
    b.kopf = {id, name, feld("txt(2)", "Vorname:", Steuerart::Text, "Vorname")};
    // With the function row in the header, the tab order expects cmbFunktion and cmdAusfuehren
    // right after the three header fields and before the first page field.
    b.funktionsleisteImKopf = true;

    auto anrede = feld("cmbAnrede", "Anrede:", Steuerart::Auswahl, "AnredeID");
    // zahl makes the chosen entry read back as an integer. After the first row is picked, AnredeID
    // comes back as 1.
    anrede.zahl = true;
    // The list is bound to column 1 and shows column 2, both taken from the tab-separated rows.
    // For example, value 2 matches row "2\tFrau", so the combo shows "Frau".
    anrede.liste = [] {
        core::Auswahlliste l;
        l.spalten = {{QStringLiteral("ID"), 0}, {QStringLiteral("Anrede"), 1200}};
        l.gebundeneSpalte = 1;
        l.anzeigeSpalte = 2;
        l.zeilen = QStringList{QStringLiteral("1\tHerr"), QStringLiteral("2\tFrau")};
        return l;
    };
    auto beitrag = feld("txt(4)", "Beitrag:", Steuerart::Betrag, "Beitrag");
    // rasterspalte 1 places Beitrag and Eintritt in the second grid column. Fields without it stay
    // in the first column, so txt(4) lines up with txt(5) to the right of txt(3).
    beitrag.rasterspalte = 1;
    auto eintritt = feld("txt(5)", "Eintritt:", Steuerart::Datum, "Eintritt");
    eintritt.rasterspalte = 1;
    core::Formularseite allgemein;
    allgemein.titel = QStringLiteral("Allgemein");
    allgemein.name = QStringLiteral("pgAllgemein");
    allgemein.felder = {anrede, feld("txt(3)", "Geburtsdatum:", Steuerart::Geburtsdatum, "Geburtsdatum"),
        feld("chkAktiv", "Aktives Mitglied", Steuerart::Kontrollkaestchen, "Aktiv"), beitrag, eintritt,
        feld("txt(6)", "Bemerkung:", Steuerart::Mehrzeilig, "Bemerkung")};

    auto iban = feld("txt(7)", "IBAN:", Steuerart::Text, "IBAN");
    iban.pflicht = true;
    // Aggregate initialisation: title, name and fields first, then the remaining members given as
    // empty, empty and false in declaration order.
    core::Formularseite konto{QStringLiteral("Konto"), QStringLiteral("pgKonto"), {iban}, {}, {}, false};
    core::Formularseite mandat{QStringLiteral("Mandat"), QStringLiteral("pgMandat"),
        {feld("txt(8)", "Mandat vom:", Steuerart::Datum, "MandatDatum")}, {}, {}, false};
    core::Formularseite bank;
    bank.titel = QStringLiteral("Bank");
    bank.name = QStringLiteral("pgBank");
    // unterName is the object name of the inner QTabWidget on the Bank page. Its two sub-pages
    // hold the IBAN and mandate fields.
    bank.unterName = QStringLiteral("tabBank");
    bank.unterseiten = {konto, mandat};
    b.seitenName = QStringLiteral("tabMitglied");
    b.seiten = {allgemein, bank};
    return b;
}

// The expected tab order: header fields, then the function row, then the page fields in
// description order, with the sub-page fields last. Each test also uses it as the list of control
// names the form must create.
const QStringList Reihenfolge{QStringLiteral("txt(0)"), QStringLiteral("txt(1)"), QStringLiteral("txt(2)"),
    QStringLiteral("cmbFunktion"), QStringLiteral("cmdAusfuehren"), QStringLiteral("cmbAnrede"),
    QStringLiteral("txt(3)"), QStringLiteral("chkAktiv"), QStringLiteral("txt(4)"), QStringLiteral("txt(5)"),
    QStringLiteral("txt(6)"), QStringLiteral("txt(7)"), QStringLiteral("txt(8)")};

// w is declared before formular, so the host exists when the form is built on &w. Members are
// destroyed in reverse order, so the form goes before its host.
struct Fenster {
    QWidget w;
    core::Datensatzformular formular{&w, mitglied()};
    Fenster()
    {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(formular.flaeche());
        // Fills the choice lists from their liste functions. The check that cmbAnrede holds 2
        // entries relies on this call.
        formular.listenFuellen();
        // Shown so that layouts run and the focus chain is live before positions and tab order are
        // read.
        w.show();
    }
    // Searches the whole tree under w by object name and type. It returns nullptr if no child
    // matches.
    template <typename T = QWidget> T* finden(const QString& name) const { return w.findChild<T*>(name); }
};

// One row of the member table.
data::Wert zeile(const QString& spalte)
{
    // One fixed row. Vorname and MandatDatum are null, so the empty case is covered for a text
    // field and a date field.
    static const QHash<QString, data::Wert> werte{{QStringLiteral("MitgliederID"), data::Wert(qint64(17))},
        {QStringLiteral("Name"), data::Wert(QStringLiteral("Köhler"))}, {QStringLiteral("Vorname"), data::Wert()},
        {QStringLiteral("AnredeID"), data::Wert(qint64(2))},
        {QStringLiteral("Geburtsdatum"), data::Wert(QDate(1970, 2, 1))}, {QStringLiteral("Aktiv"), data::Wert(true)},
        {QStringLiteral("Beitrag"), data::Wert(12.5)}, {QStringLiteral("Eintritt"), data::Wert(QDate(2015, 12, 12))},
        {QStringLiteral("Bemerkung"), data::Wert(QStringLiteral("zwei\nZeilen"))},
        {QStringLiteral("IBAN"), data::Wert(QStringLiteral("DE02120300000000202051"))},
        {QStringLiteral("MandatDatum"), data::Wert()}};
    // QHash::value gives a default-constructed Wert for a column the table does not hold.
    return werte.value(spalte);
}

QString text(const Fenster& f, const QString& name)
{
    return f.formular.text(name);
}

} // namespace

class TestDatensatzformular : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void steuerelementeSeitenUndReihenfolge();
    void zeigenUndZuruecklesen();
    void ungueltigeWerteAbgewiesen_data();
    void ungueltigeWerteAbgewiesen();
    void pflichtfelder();
};

void TestDatensatzformular::steuerelementeSeitenUndReihenfolge()
{
    Fenster f;
    // Read-only and maximum length come from the description, not from the control kind.
    QVERIFY(f.finden<QLineEdit>(QStringLiteral("txt(0)"))->isReadOnly());
    QCOMPARE(f.finden<QLineEdit>(QStringLiteral("txt(1)"))->maxLength(), 50);
    QVERIFY(f.finden<core::Auswahlfeld>(QStringLiteral("cmbAnrede")));
    QCOMPARE(f.finden<QComboBox>(QStringLiteral("cmbAnrede"))->count(), 2);
    QCOMPARE(f.finden<QCheckBox>(QStringLiteral("chkAktiv"))->text(), QStringLiteral("Aktives Mitglied"));
    QVERIFY(f.finden<QPlainTextEdit>(QStringLiteral("txt(6)")));
    QVERIFY(f.finden<QComboBox>(QStringLiteral("cmbFunktion")));
    QVERIFY(f.finden<QPushButton>(QStringLiteral("cmdNav(3)")));
    for (const QString& name : Reihenfolge)
        QVERIFY2(f.finden(name), qPrintable(name));

    // Tabs, and the inner tab strip on the bank page.
    auto* seiten = f.finden<QTabWidget>(QStringLiteral("tabMitglied"));
    QCOMPARE(seiten->count(), 2);
    QCOMPARE(seiten->tabText(1), QStringLiteral("Bank"));
    auto* bank = f.finden<QTabWidget>(QStringLiteral("tabBank"));
    QCOMPARE(bank->count(), 2);
    QCOMPARE(bank->tabText(1), QStringLiteral("Mandat"));
    QVERIFY(seiten->widget(1)->isAncestorOf(bank));
    QVERIFY(bank->widget(0)->isAncestorOf(f.formular.feld(QStringLiteral("txt(7)"))));

    // The fields of one grid column line up, the second grid column stands to their right.
    f.w.resize(900, 600);
    // Page 0 must be current so its fields are laid out. processEvents then lets the resize and
    // layout take effect before positions are mapped.
    seiten->setCurrentIndex(0);
    QCoreApplication::processEvents();
    // Maps each field's top-left corner into window coordinates. Fields in different nested
    // layouts become comparable that way.
    const auto x = [&](const char* name) {
        QWidget* w = f.formular.feld(QString::fromUtf8(name));
        return w->mapTo(&f.w, QPoint()).x();
    };
    QCOMPARE(x("txt(1)"), x("txt(2)"));
    QCOMPARE(x("cmbAnrede"), x("txt(3)"));
    QCOMPARE(x("txt(4)"), x("txt(5)"));
    QVERIFY(x("txt(4)") > x("txt(3)"));

    // Tab order is the description's order, the function row after the header fields.
    QStringList folge;
    // Walks the focus chain once around from txt(0). Only names in Reihenfolge are kept, each at
    // its first appearance, because the chain also holds other widgets.
    QWidget* w = f.formular.feld(QStringLiteral("txt(0)"));
    QWidget* start = w;
    do {
        if (Reihenfolge.contains(w->objectName()) && !folge.contains(w->objectName()))
            folge << w->objectName();
        w = w->nextInFocusChain();
    } while (w != start);
    QCOMPARE(folge, Reihenfolge);
}

void TestDatensatzformular::zeigenUndZuruecklesen()
{
    Fenster f;
    // zeigen calls zeile with each field's column and puts the returned value into its control.
    f.formular.zeigen(zeile);
    // The integer 17 shows as "17". Below, the date shows as 01.02.1970, 12.5 as "12,50" with a
    // decimal comma, and null values as empty text.
    QCOMPARE(text(f, QStringLiteral("txt(0)")), QStringLiteral("17"));
    QCOMPARE(text(f, QStringLiteral("txt(1)")), QStringLiteral("Köhler"));
    QCOMPARE(text(f, QStringLiteral("txt(2)")), QString());
    QCOMPARE(text(f, QStringLiteral("cmbAnrede")), QStringLiteral("Frau"));
    QCOMPARE(text(f, QStringLiteral("txt(3)")), QStringLiteral("01.02.1970"));
    QVERIFY(f.finden<QCheckBox>(QStringLiteral("chkAktiv"))->isChecked());
    QCOMPARE(text(f, QStringLiteral("txt(4)")), QStringLiteral("12,50"));
    QCOMPARE(text(f, QStringLiteral("txt(6)")), QStringLiteral("zwei\nZeilen"));
    QCOMPARE(text(f, QStringLiteral("txt(8)")), QString());

    // The read-only key is shown, never written.
    QStringList spalten;
    // Written columns in description order: header, pages, then sub-pages, without the read-only
    // key.
    for (const core::Spalte& s : f.formular.spalten())
        spalten << s.name;
    QCOMPARE(spalten,
        (QStringList{QStringLiteral("Name"), QStringLiteral("Vorname"), QStringLiteral("AnredeID"),
            QStringLiteral("Geburtsdatum"), QStringLiteral("Aktiv"), QStringLiteral("Beitrag"),
            QStringLiteral("Eintritt"), QStringLiteral("Bemerkung"), QStringLiteral("IBAN"),
            QStringLiteral("MandatDatum")}));

    // Read back as shown, then after the user changed some fields.
    auto werte = f.formular.lesen();
    QVERIFY(werte);
    QCOMPARE(werte->size(), spalten.size());
    for (int i = 0; i < spalten.size(); ++i) {
        const data::Wert erwartet = zeile(spalten[i]);
        QCOMPARE((*werte)[i].istNull(), erwartet.istNull() && spalten[i] != u"Vorname");
        if (!erwartet.istNull())
            QCOMPARE((*werte)[i].alsText(), erwartet.alsText());
    }
    QCOMPARE((*werte)[1].alsText(), QString()); // an empty text stays a text

    auto* geburt = f.finden<QLineEdit>(QStringLiteral("txt(3)"));
    geburt->clear();
    geburt->setFocus();
    // Typing 240565 into the birth-date field inserts the dots and completes the two-digit year to
    // 1965.
    QTest::keyClicks(geburt, QStringLiteral("240565"));
    QCOMPARE(geburt->text(), QStringLiteral("24.05.1965"));
    f.finden<QComboBox>(QStringLiteral("cmbAnrede"))->setCurrentIndex(0);
    f.finden<QCheckBox>(QStringLiteral("chkAktiv"))->setChecked(false);
    // The thousands separator and the trailing currency sign are accepted, so this amount reads
    // back as 1234.5.
    f.formular.textSetzen(QStringLiteral("txt(4)"), QStringLiteral("1.234,50 €"));
    werte = f.formular.lesen();
    QVERIFY(werte);
    QCOMPARE((*werte)[spalten.indexOf(QStringLiteral("Geburtsdatum"))].alsDatum(), QDate(1965, 5, 24));
    QCOMPARE((*werte)[spalten.indexOf(QStringLiteral("AnredeID"))].alsGanzzahl(), qint64(1));
    QCOMPARE((*werte)[spalten.indexOf(QStringLiteral("Aktiv"))].alsBool(), false);
    QCOMPARE((*werte)[spalten.indexOf(QStringLiteral("Beitrag"))].alsZahl(), 1234.5);

    // Emptied, every field shows its empty value.
    f.formular.leeren();
    // feld(name) skips names the form does not hand out as fields. Every remaining field must read
    // back empty after leeren.
    for (const QString& name : Reihenfolge)
        if (f.formular.feld(name) && name != u"chkAktiv")
            QCOMPARE(text(f, name), QString());
    QVERIFY(!f.finden<QCheckBox>(QStringLiteral("chkAktiv"))->isChecked());
}

void TestDatensatzformular::ungueltigeWerteAbgewiesen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("meldung");
    const QString datum = QStringLiteral("Bitte geben Sie ein gültiges Datum (TT.MM.JJJJ) ein!");
    const QString zahl = QStringLiteral("Es sind nur nummerische Werte erlaubt!");
    // Set through textSetzen, no completion runs. The non-existent 31 February and a two-digit
    // year are both refused with the date message.
    QTest::newRow("kein Tag") << QStringLiteral("txt(5)") << QStringLiteral("31.02.2020") << datum;
    QTest::newRow("halbes Datum") << QStringLiteral("txt(3)") << QStringLiteral("12.05.19") << datum;
    QTest::newRow("Wort als Betrag") << QStringLiteral("txt(4)") << QStringLiteral("zwölf") << zahl;
}

void TestDatensatzformular::ungueltigeWerteAbgewiesen()
{
    QFETCH(QString, name);
    QFETCH(QString, eingabe);
    QFETCH(QString, meldung);
    // Created before the window so it records the message boxes that lesen shows.
    test::MeldungsProtokoll meldungen;
    Fenster f;
    f.formular.zeigen(zeile);
    f.formular.textSetzen(name, eingabe);
    // On a bad value, lesen returns nothing, shows exactly one critical message and puts focus on
    // the faulty field.
    QVERIFY(!f.formular.lesen());
    QCOMPARE(meldungen.texte(), QStringList{meldung});
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Critical);
    QCOMPARE(f.w.focusWidget(), f.formular.feld(name));
}

void TestDatensatzformular::pflichtfelder()
{
    test::MeldungsProtokoll meldungen;
    Fenster f;
    f.formular.leeren();
    // Both required fields are empty after leeren, so the message counts 2. That includes IBAN on
    // the inner tab, and only required fields get the empty-field colour.
    QVERIFY(f.formular.pflichtfelderFehlen());
    QCOMPARE(meldungen.texte(),
        QStringList{QStringLiteral("Sie haben 2 Feld(er) nicht mit Daten gefüllt.\r\nBitte tragen Sie dort Wert(e) "
                                   "ein, damit die Verarbeitung fortgeführt werden kann.")});
    QWidget* name = f.formular.feld(QStringLiteral("txt(1)"));
    QWidget* iban = f.formular.feld(QStringLiteral("txt(7)"));
    QCOMPARE(core::Hintergrund(name), core::FarbePflichtfeldLeer);
    QCOMPARE(core::Hintergrund(iban), core::FarbePflichtfeldLeer);
    QVERIFY(core::Hintergrund(f.formular.feld(QStringLiteral("txt(2)"))) != core::FarbePflichtfeldLeer);

    // Filling a marked field takes the mark away at once.
    f.formular.textSetzen(QStringLiteral("txt(1)"), QStringLiteral("Köhler"));
    QCOMPARE(core::Hintergrund(name), core::Fensterfarbe());
    QCOMPARE(core::Hintergrund(iban), core::FarbePflichtfeldLeer);

    meldungen.leeren();
    // zeigen fills Name and IBAN, so the check passes without any message and IBAN loses its mark.
    f.formular.zeigen(zeile);
    QVERIFY(!f.formular.pflichtfelderFehlen());
    QCOMPARE(meldungen.anzahl(), 0);
    QCOMPARE(core::Hintergrund(iban), core::Fensterfarbe());

    // pflichtfelderZeigen marks every required field with its own colour, even when filled.
    // pflichtfelder() lists them in description order.
    f.formular.pflichtfelderZeigen();
    QCOMPARE(f.formular.pflichtfelder(), (QList<QWidget*>{name, iban}));
    QCOMPARE(core::Hintergrund(iban), core::FarbePflichtfeldZeigen);
}

QTEST_MAIN(TestDatensatzformular)
#include "tst_datensatzformular.moc"
