// The booking journal window as the office uses it: the debit/credit rule on the amount field,
// the booking date filling value date, month and opening balance, adding and changing entries,
// reversing, the year-end closing, the donation receipt and the journal list, and the window
// opened from the ribbon inside the main window.

#include "invoicing/ui/frmBuchungsjournal.h"
#include "shell/Testhilfen.h"
#include "shell/ui/frmMDI.h"
#include "support/KopierendesOffice.h"
#include "support/TestDatenbank.h"
#include "support/ui/Ausgabeprotokolle.h"
#include "support/ui/Hauptfenster.h"
#include "support/ui/MeldungsProtokoll.h"

#include "core/ui/Feldstil.h"
#include "core/ui/Pflichtfelder.h"
#include "data/Verbindung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace korvella;

namespace {

// A fresh database with an office, two accounts and a member, and the window on it.
struct Aufbau {
    // Tests the booking journal window through the widgets it finds by object name. Each test
    // builds an Aufbau, which seeds a fresh database, and then calls oeffnen. Letters and reports
    // go to protocols instead of real output, and MeldungsProtokoll records every message box and
    // answers it. The helpers set a field or combo box and then emit the signal a user would
    // cause, so the window reacts as in use. The stored result is checked through the zeilen()
    // query.
    test::TestDatenbank db;
    // This folder holds the copy of the office files and the receipt PDF.
    QTemporaryDir ordner;
    // The protocols are shared with the output environments that the window's callback returns, so
    // a test can read what was printed or shown.
    std::shared_ptr<test::Briefprotokoll> briefe = std::make_shared<test::Briefprotokoll>();
    std::shared_ptr<test::Berichtsprotokoll> berichte = std::make_shared<test::Berichtsprotokoll>();
    // The window is built only in oeffnen. Tests that need journal entries beforehand insert them
    // between the constructor and oeffnen.
    std::unique_ptr<invoicing::frmBuchungsjournal> fenster;

    // The seed data is account 1 = 8400, account 2 = 8200, office 7 "Verband Nord", and member
    // 1001.
    Aufbau()
    {
        data::Verbindung v = db.verbindung();
        v.Ausfuehren(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (1, 8400)"));
        v.Ausfuehren(QStringLiteral("INSERT INTO Erloeskonten (ErloeskontoID, Erloeskonto) VALUES (2, 8200)"));
        v.Ausfuehren(
            QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name, Ort) VALUES (7, 'Verband Nord', 'Kiel')"));
        v.Ausfuehren(QStringLiteral("INSERT INTO Mitgliederstamm (MitgliederID, Name, Vorname, Strasse, plz, Ort) "
                                    "VALUES (1001, 'Brandt', 'Ilse', 'Hafenstr. 3', '24103', 'Kiel')"));
    }

    void oeffnen()
    {
        auto brief = output::StandardBriefUmgebung(db.ordner(), db.quelle(), briefe);
        brief.office = platform::Officebruecke(test::kopierendesOffice(ordner));
        // The receipt is written to quittung(), so the receipt test can check that the file
        // exists.
        brief.pdfDatei = quittung();
        output::BerichtUmgebung bericht{db.quelle(), QStringLiteral("Kassierer"), {}, berichte};
        // Whatever parent widget is passed, the callback returns the same letter and report
        // environments, captured by value.
        fenster = std::make_unique<invoicing::frmBuchungsjournal>(
            invoicing::JournalUmgebung{db.ordner(), db.quelle(), QStringLiteral("Kassierer")},
            [brief, bericht](QWidget*) {
                return invoicing::JournalAusgaben{brief, bericht};
            });
        fenster->Aufruf();
    }

    QString quittung() const { return ordner.filePath(QStringLiteral("quittung.pdf")); }
    QLineEdit* text(const QString& name) const { return fenster->findChild<QLineEdit*>(name); }
    QComboBox* liste(const QString& name) const { return fenster->findChild<QComboBox*>(name); }
    // From the tests: field 0 shows the member name, 1 the voucher number, 2 the purpose, 5 the
    // amount, 6 the opening balance and 7 the TAN.
    QLineEdit* journal(int i) const { return text(QStringLiteral("txtJournal(%1)").arg(i)); }

    // setCurrentIndex alone does not emit activated, which is emitted only for user choices, so
    // the signal is emitted by hand. A missing entry fails the test and returns from this helper.
    void waehlen(const QString& name, const QString& eintrag) const
    {
        QComboBox* l = liste(name);
        const int i = l->findText(eintrag);
        QVERIFY2(i >= 0, qPrintable(eintrag));
        l->setCurrentIndex(i);
        Q_EMIT l->activated(i);
    }
    // The window formats or derives values when a field is left. Emitting editingFinished stands
    // for leaving the field.
    void verlassen(QLineEdit* feld) const { Q_EMIT feld->editingFinished(); }
    // The window acts on the function chosen in cmbFunktion only when cmdAusfuehren is clicked.
    void ausfuehren(const QString& funktion) const
    {
        waehlen(QStringLiteral("cmbFunktion"), funktion);
        fenster->findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    }

    // The fields of a donation of 250,00 by member 1001, booked on 02.03. of this year.
    void spendeEingeben() const
    {
        waehlen(QStringLiteral("cmbFirma"), QStringLiteral("Verband Nord"));
        waehlen(QStringLiteral("cmbMitgliederID"), QStringLiteral("1001"));
        fenster->findChild<QCheckBox*>(QStringLiteral("chkSpendeJN"))->setChecked(true);
        journal(1)->setText(QStringLiteral("B-17"));
        text(QStringLiteral("txtDatumVon"))->setText(buchungsdatum().toString(QStringLiteral("dd.MM.yyyy")));
        verlassen(text(QStringLiteral("txtDatumVon")));
        waehlen(QStringLiteral("cmbErloeskonto"), QStringLiteral("8200"));
        journal(2)->setText(QStringLiteral("Spende Jugendarbeit"));
        journal(5)->setText(QStringLiteral("250"));
        verlassen(journal(5));
        waehlen(QStringLiteral("cmbSollHaben"), QStringLiteral("H"));
        journal(7)->setText(QStringLiteral("TAN-9"));
    }

    // 2 March of the current year, so the window derives month 3.
    static QDate buchungsdatum() { return QDate(QDate::currentDate().year(), 3, 2); }

    // Column 18 is the number of the booking that a row reverses, taken through the join on
    // StornoNr, and NULL for a normal booking. Rows are ordered by year, then number.
    data::Ergebnis zeilen() const
    {
        return db.verbindung().Abfragen(QStringLiteral(
            "SELECT B.RechnungsNr, B.RechnungsJahr, FirmenID, ErloeskontoID, MitgliederID, BelegNr, BelegDatum, "
            "Wertzustelldatum, Monat, Verwendungszweck1, Betrag, Monatsanfangsbestand, MwSt, SollHaben, SpendeJN, "
            "Tannr, JahresabschlussJN, Anwender, S.RechnungsNr FROM Buchungsjournal B LEFT JOIN Buchungsstorno S "
            "ON S.StornoNr = B.RechnungsNr AND S.StornoJahr = B.RechnungsJahr "
            "ORDER BY B.RechnungsJahr, B.RechnungsNr"));
    }
};

} // namespace

class TestFrmBuchungsjournal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The settings object lives for the whole run.
    void initTestCase() { m_einstellungen = std::make_unique<test::EigeneEinstellungen>(); }
    void aufbau();
    void sollHabenUndBetrag();
    void buchungsdatumFuelltMonatUndBestand();
    void hinzufuegenUndBearbeiten();
    void stornierenUndLoeschen();
    void jahresabschluss_data();
    void jahresabschluss();
    void spendenquittungUndJournalliste();
    void ausDemMenueband();

private:
    std::unique_ptr<test::EigeneEinstellungen> m_einstellungen;
};

void TestFrmBuchungsjournal::aufbau()
{
    Aufbau a;
    test::MeldungsProtokoll meldungen;
    a.oeffnen();
    // No message box may appear while the window opens.
    QCOMPARE(a.fenster->windowTitle(), QStringLiteral("Eingangsrechnung / Spendenbuchungungen"));
    QCOMPARE(meldungen.anzahl(), 0);
    QComboBox* funktion = a.liste(QStringLiteral("cmbFunktion"));
    QStringList eintraege;
    for (int i = 0; i < funktion->count(); ++i)
        eintraege << funktion->itemText(i);
    QCOMPARE(eintraege,
        (QStringList{"Bitte wählen ...", "Hinzufügen", "Bearbeiten", "Löschen", "Stornieren", "Spendenquittung Drucken",
            "Spendenquittung (Geldzuwendung) Drucken", "Vorschau", "Drucken", "Jahresabschluss"}));
    QCOMPARE(funktion->currentText(), QStringLiteral("Bitte wählen ..."));
    // An empty journal: year and date of today, VAT 0.
    QCOMPARE(a.text(QStringLiteral("txtRechnungsJahr"))->text(), QString::number(QDate::currentDate().year()));
    QCOMPARE(a.text(QStringLiteral("txtRechnungsDatum"))->text(),
        QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    QCOMPARE(a.liste(QStringLiteral("cmbMwSt"))->currentText(), QStringLiteral("0"));
    QCOMPARE(a.liste(QStringLiteral("cmbSollHaben"))->count(), 2);
    QVERIFY(a.text(QStringLiteral("txtRechnungsNr"))->isReadOnly());
    // The four buttons cmdNav(0) to cmdNav(3) must exist; cmdNav(0) is used later to go back to
    // the first entry.
    for (int i = 0; i < 4; ++i)
        QVERIFY(a.fenster->findChild<QPushButton*>(QStringLiteral("cmdNav(%1)").arg(i)));
    // Choosing a member shows the name.
    a.waehlen(QStringLiteral("cmbMitgliederID"), QStringLiteral("1001"));
    QCOMPARE(a.journal(0)->text(), QStringLiteral("Brandt, Ilse"));

    // Only when KORVELLA_BILD is set does the test fill the donation and save a picture of the
    // window to that path.
    if (qEnvironmentVariableIsSet("KORVELLA_BILD")) {
        a.spendeEingeben();
        a.fenster->grab().save(qEnvironmentVariable("KORVELLA_BILD"));
    }
}

void TestFrmBuchungsjournal::sollHabenUndBetrag()
{
    Aufbau a;
    test::MeldungsProtokoll meldungen;
    a.oeffnen();
    QLineEdit* betrag = a.journal(5);
    betrag->setText(QStringLiteral("100"));
    a.verlassen(betrag);
    // Leaving the field formats 100 as 100,00.
    QCOMPARE(betrag->text(), QStringLiteral("100,00"));
    a.waehlen(QStringLiteral("cmbSollHaben"), QStringLiteral("S"));
    QCOMPARE(betrag->text(), QStringLiteral("-100,00"));
    // A debit is negated and gets a red background.
    QCOMPARE(core::Hintergrund(betrag), QColor(255, 0, 0));
    // Choosing "S" again keeps the debit negative.
    a.waehlen(QStringLiteral("cmbSollHaben"), QStringLiteral("S"));
    QCOMPARE(betrag->text(), QStringLiteral("-100,00"));
    // "H" makes the amount positive again and the background white.
    a.waehlen(QStringLiteral("cmbSollHaben"), QStringLiteral("H"));
    QCOMPARE(betrag->text(), QStringLiteral("100,00"));
    QCOMPARE(core::Hintergrund(betrag), QColor(255, 255, 255));
    // An amount typed after the mark takes its sign on leaving the field.
    a.waehlen(QStringLiteral("cmbSollHaben"), QStringLiteral("S"));
    betrag->setText(QStringLiteral("1234,5"));
    a.verlassen(betrag);
    // The value takes the debit sign and German grouping: 1234,5 becomes -1.234,50.
    QCOMPARE(betrag->text(), QStringLiteral("-1.234,50"));
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmBuchungsjournal::buchungsdatumFuelltMonatUndBestand()
{
    Aufbau a;
    const int jahr = QDate::currentDate().year();
    // February closes at 1.000,00 - 80,00.
    a.db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO Buchungsjournal (RechnungsNr, RechnungsJahr, Monat, "
                                                "Betrag, Monatsanfangsbestand, JahresabschlussJN) "
                                                "VALUES (1, :j, 2, -80, 1000, 0)"),
        {{"j", jahr}});
    test::MeldungsProtokoll meldungen;
    a.oeffnen();
    a.journal(6)->clear();
    QLineEdit* von = a.text(QStringLiteral("txtDatumVon"));
    von->setText(Aufbau::buchungsdatum().toString(QStringLiteral("dd.MM.yyyy")));
    a.verlassen(von);
    // Leaving the from-date copies it to the to-date and sets the month to March.
    QCOMPARE(a.text(QStringLiteral("txtDatumBis"))->text(), von->text());
    QCOMPARE(a.liste(QStringLiteral("cmbMonat"))->currentText(), QStringLiteral("März"));
    QCOMPARE(a.journal(6)->text(), QStringLiteral("920,00"));
    // A balance typed by the user stays.
    a.journal(6)->setText(QStringLiteral("5,00"));
    a.verlassen(von);
    QCOMPARE(a.journal(6)->text(), QStringLiteral("5,00"));
    // Typing in the date field completes the date.
    von->clear();
    von->setFocus();
    // The date field completes the typed digits 01042 into a full date of the current year.
    QTest::keyClicks(von, QStringLiteral("01042"));
    QCOMPARE(von->text(), QStringLiteral("01.04.%1").arg(jahr));
    QCOMPARE(meldungen.anzahl(), 0);
}

void TestFrmBuchungsjournal::hinzufuegenUndBearbeiten()
{
    Aufbau a;
    test::MeldungsProtokoll meldungen;
    a.oeffnen();
    // Required: account, voucher number, purpose, opening balance (VAT is preset).
    a.ausfuehren(QStringLiteral("Hinzufügen"));
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(4)});
    QCOMPARE(a.zeilen().zeilen.size(), size_t(0));

    meldungen.leeren();
    a.spendeEingeben();
    a.journal(6)->setText(QStringLiteral("1.500,00"));
    a.ausfuehren(QStringLiteral("Hinzufügen"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten erfolgreich angelegt!")});
    data::Ergebnis e = a.zeilen();
    QCOMPARE(e.zeilen.size(), size_t(1));
    const auto& z = e.zeilen[0];
    const int jahr = QDate::currentDate().year();
    // Column order follows zeilen(). Account 8200 is stored as its ID 2, month 3 comes from
    // 02.03., and VAT is the preset 0.
    QCOMPARE(z[0].alsGanzzahl(), 1);
    QCOMPARE(z[1].alsGanzzahl(), jahr);
    QCOMPARE(z[2].alsGanzzahl(), 7);
    QCOMPARE(z[3].alsGanzzahl(), 2);
    QCOMPARE(z[4].alsGanzzahl(), 1001);
    QCOMPARE(z[5].alsText(), QStringLiteral("B-17"));
    QCOMPARE(z[6].alsDatum(), Aufbau::buchungsdatum());
    QCOMPARE(z[7].alsDatum(), Aufbau::buchungsdatum());
    QCOMPARE(z[8].alsGanzzahl(), 3);
    QCOMPARE(z[9].alsText(), QStringLiteral("Spende Jugendarbeit"));
    QCOMPARE(z[10].alsZahl(), 250.0);
    QCOMPARE(z[11].alsZahl(), 1500.0);
    QCOMPARE(z[12].alsZahl(), 0.0);
    QCOMPARE(z[13].alsText(), QStringLiteral("H"));
    QCOMPARE(z[14].alsGanzzahl(), 1);
    QCOMPARE(z[15].alsText(), QStringLiteral("TAN-9"));
    QCOMPARE(z[17].alsText(), QStringLiteral("Kassierer"));
    // The number is shown, the entry fields emptied for the next voucher.
    QCOMPARE(a.text(QStringLiteral("txtRechnungsNr"))->text(), QStringLiteral("1"));
    // After adding, fields 0 to 5 are cleared but the opening balance in field 6 stays for the
    // next voucher.
    for (int i = 0; i <= 5; ++i)
        QVERIFY(a.journal(i)->text().isEmpty());
    QCOMPARE(a.journal(6)->text(), QStringLiteral("1.500,00"));

    // A second voucher; then back to the first to change it to a debit of 40,00 in April.
    a.spendeEingeben();
    a.journal(1)->setText(QStringLiteral("B-18"));
    a.ausfuehren(QStringLiteral("Hinzufügen"));
    QCOMPARE(a.text(QStringLiteral("txtRechnungsNr"))->text(), QStringLiteral("2"));
    meldungen.leeren();
    // cmdNav(0) loads entry 1 into the fields, so Bearbeiten acts on it.
    a.fenster->findChild<QPushButton*>(QStringLiteral("cmdNav(0)"))->click();
    QCOMPARE(a.journal(1)->text(), QStringLiteral("B-17"));
    QCOMPARE(a.journal(0)->text(), QStringLiteral("Brandt, Ilse"));
    QCOMPARE(a.journal(5)->text(), QStringLiteral("250,00"));
    QCOMPARE(a.liste(QStringLiteral("cmbErloeskonto"))->currentText(), QStringLiteral("8200"));
    a.text(QStringLiteral("txtDatumVon"))->setText(QStringLiteral("15.04.%1").arg(jahr));
    a.verlassen(a.text(QStringLiteral("txtDatumVon")));
    a.journal(5)->setText(QStringLiteral("40"));
    a.waehlen(QStringLiteral("cmbSollHaben"), QStringLiteral("S"));
    a.ausfuehren(QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Daten erfolgreich geändert!")});
    e = a.zeilen();
    // The amount 40 with "S" is stored as -40. The new date 15.04. moves the entry to month 4.
    QCOMPARE(e.zeilen[0][10].alsZahl(), -40.0);
    QCOMPARE(e.zeilen[0][13].alsText(), QStringLiteral("S"));
    QCOMPARE(e.zeilen[0][8].alsGanzzahl(), 4);
    QCOMPARE(a.journal(5)->text(), QStringLiteral("-40,00"));

    // "Alle Anzeigen" is no month to book in.
    meldungen.leeren();
    // "Alle Anzeigen" is in the month list but cannot be stored as a month.
    a.waehlen(QStringLiteral("cmbMonat"), QStringLiteral("Alle Anzeigen"));
    a.ausfuehren(QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{invoicing::UngueltigerMonat});
}

void TestFrmBuchungsjournal::stornierenUndLoeschen()
{
    Aufbau a;
    test::MeldungsProtokoll meldungen;
    a.oeffnen();
    a.spendeEingeben();
    // A balance of 0 fills the last required field so that the add succeeds.
    a.journal(6)->setText(QStringLiteral("0"));
    a.ausfuehren(QStringLiteral("Hinzufügen"));
    meldungen.leeren();

    meldungen.antwortenMit(QMessageBox::Yes);
    a.ausfuehren(QStringLiteral("Stornieren"));
    const int jahr = QDate::currentDate().year();
    QCOMPARE(meldungen.texte(),
        (QStringList{QStringLiteral("Möchten Sie die Buchung 1 - %1 stornieren?").arg(jahr),
            QStringLiteral("Die Buchung wurde mit der Buchung 2 - %1 storniert.").arg(jahr)}));
    // The confirmation question defaults to No.
    QCOMPARE(meldungen.meldungen()[0].vorgabe, QMessageBox::No);
    data::Ergebnis e = a.zeilen();
    QCOMPARE(e.zeilen.size(), size_t(2));
    // The reversal is stored as booking 2 with the negated amount, so the two amounts cancel out.
    // Column 18 of row 2 points to booking 1.
    QCOMPARE(e.zeilen[0][10].alsZahl() + e.zeilen[1][10].alsZahl(), 0.0);
    QCOMPARE(e.zeilen[1][18].alsGanzzahl(), 1);
    // The reversal is shown.
    QCOMPARE(a.text(QStringLiteral("txtRechnungsNr"))->text(), QStringLiteral("2"));
    QCOMPARE(a.journal(5)->text(), QStringLiteral("-250,00"));
    QCOMPARE(a.liste(QStringLiteral("cmbSollHaben"))->currentText(), QStringLiteral("S"));

    // Neither the reversal nor the original can be deleted.
    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::Yes);
    // The window shows reversal 2 at this point, so the delete targets it. After the Yes answer it
    // is refused with StorniertGesperrt and both rows remain.
    a.ausfuehren(QStringLiteral("Löschen"));
    QCOMPARE(meldungen.texte(),
        (QStringList{QStringLiteral("Diese Buchung wirklich löschen?"), invoicing::StorniertGesperrt}));
    QCOMPARE(meldungen.meldungen()[0].vorgabe, QMessageBox::No);
    QCOMPARE(a.zeilen().zeilen.size(), size_t(2));

    // An entry of its own is deleted on Yes, kept on No.
    a.spendeEingeben();
    a.journal(6)->setText(QStringLiteral("0"));
    // Booking 3 is now shown, so the following deletes act on it.
    a.ausfuehren(QStringLiteral("Hinzufügen"));
    QCOMPARE(a.zeilen().zeilen.size(), size_t(3));
    meldungen.leeren();
    meldungen.antwortenMit(QMessageBox::No);
    a.ausfuehren(QStringLiteral("Löschen"));
    QCOMPARE(a.zeilen().zeilen.size(), size_t(3));
    meldungen.antwortenMit(QMessageBox::Yes);
    a.ausfuehren(QStringLiteral("Löschen"));
    e = a.zeilen();
    QCOMPARE(e.zeilen.size(), size_t(2));
    // The remaining rows are 1 and 2.
    QCOMPARE(e.zeilen[1][0].alsGanzzahl(), 2);
}

void TestFrmBuchungsjournal::jahresabschluss_data()
{
    QTest::addColumn<bool>("mitBuchungen");
    // With two open January entries both are closed. Without any entries the closing still reports
    // success and closes nothing.
    QTest::newRow("mit offenen Buchungen") << true;
    QTest::newRow("ohne offene Buchungen") << false;
}

void TestFrmBuchungsjournal::jahresabschluss()
{
    QFETCH(bool, mitBuchungen);
    Aufbau a;
    const int jahr = QDate::currentDate().year();
    if (mitBuchungen) {
        for (int nr : {1, 2})
            a.db.verbindung().Ausfuehren(QStringLiteral("INSERT INTO Buchungsjournal (RechnungsNr, RechnungsJahr, "
                                                        "Monat, Betrag, BelegNr, JahresabschlussJN) "
                                                        "VALUES (:n, :j, 1, 10, 'B', 0)"),
                {{"n", nr}, {"j", jahr}});
    }
    test::MeldungsProtokoll meldungen;
    a.oeffnen();
    meldungen.antwortenMit(QMessageBox::Yes);
    a.ausfuehren(QStringLiteral("Jahresabschluss"));
    QCOMPARE(meldungen.texte(),
        (QStringList{QStringLiteral("Möchten Sie das Rechnungsjahr: %1 abschließen?").arg(jahr),
            QStringLiteral("Rechnungsjahr erfolgreich abgeschlossen!")}));
    QCOMPARE(meldungen.meldungen()[0].symbol, QMessageBox::Question);
    // The question uses the Question icon and the success note uses Warning.
    QCOMPARE(meldungen.meldungen()[1].symbol, QMessageBox::Warning);
    const data::Ergebnis e = a.db.verbindung().Abfragen(
        QStringLiteral("SELECT COUNT(*) FROM Buchungsjournal WHERE JahresabschlussJN = 1"));
    QCOMPARE(e.zeilen[0][0].alsGanzzahl(), mitBuchungen ? 2 : 0);
    // Closed entries are gone from the window at once.
    QVERIFY(a.journal(1)->text().isEmpty());
    meldungen.leeren();
    // Once closed entries are gone from the window, no booking is selected, so Bearbeiten asks for
    // one.
    a.ausfuehren(QStringLiteral("Bearbeiten"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Bitte wählen Sie zuerst eine Buchung aus!")});
}

void TestFrmBuchungsjournal::spendenquittungUndJournalliste()
{
    Aufbau a;
    test::MeldungsProtokoll meldungen;
    a.oeffnen();
    a.spendeEingeben();
    a.journal(6)->setText(QStringLiteral("100"));
    a.ausfuehren(QStringLiteral("Hinzufügen"));
    // Going back to entry 1 fills the fields that the receipt and the list are built from.
    a.fenster->findChild<QPushButton*>(QStringLiteral("cmdNav(0)"))->click();
    meldungen.leeren();

    // The receipt goes through the letters with office and member of the fields.
    a.ausfuehren(QStringLiteral("Spendenquittung (Geldzuwendung) Drucken"));
    // No letter messages and no message box appear, and the PDF exists at quittung().
    QCOMPARE(a.briefe->meldungen, QStringList());
    QCOMPARE(meldungen.anzahl(), 0);
    QVERIFY(QFile::exists(a.quittung()));

    // The journal list of the month shown.
    a.ausfuehren(QStringLiteral("Vorschau"));
    // The preview goes to the report protocol, with no report messages.
    QCOMPARE(a.berichte->vorschauen.size(), 1);
    QCOMPARE(a.berichte->meldungen, QStringList());

    // Without a member there is nothing to thank for.
    a.liste(QStringLiteral("cmbMitgliederID"))->setEditText(QString());
    a.ausfuehren(QStringLiteral("Spendenquittung Drucken"));
    QCOMPARE(meldungen.texte(), QStringList{QStringLiteral("Bitte wählen Sie eine Mitglieds-Nr aus!")});
}

void TestFrmBuchungsjournal::ausDemMenueband()
{
    test::TestDatenbank db;
    test::Hauptfenster hauptfenster(db.ordner(), QStringLiteral("Administrator"), {1100, 760});
    shell::frmMDI& mdi = hauptfenster.mdi();
    test::MeldungsProtokoll meldungen;
    // "Spende" opens the journal as the active MDI subwindow.
    mdi.BefehlAusfuehren(QStringLiteral("Spende"));
    QMdiSubWindow* unter = mdi.bereich()->activeSubWindow();
    QVERIFY(unter);
    auto* fenster = qobject_cast<invoicing::frmBuchungsjournal*>(unter->widget());
    QVERIFY(fenster);
    QVERIFY(fenster->isVisible());
    QCOMPARE(meldungen.anzahl(), 0);
    // The window works in the main window: a required-field check answers in German.
    auto* funktion = fenster->findChild<QComboBox*>(QStringLiteral("cmbFunktion"));
    const int i = funktion->findText(QStringLiteral("Hinzufügen"));
    funktion->setCurrentIndex(i);
    fenster->findChild<QPushButton*>(QStringLiteral("cmdAusfuehren"))->click();
    // The required-field check reports the same four missing fields as in the standalone window.
    QCOMPARE(meldungen.texte(), QStringList{core::PflichtfelderMeldung(4)});
    // A second "Spende" brings the same window to the front.
    mdi.BefehlAusfuehren(QStringLiteral("Spende"));
    // The repeated command opens no second subwindow.
    QCOMPARE(mdi.bereich()->subWindowList().size(), 1);
}

QTEST_MAIN(TestFrmBuchungsjournal)
#include "tst_frmBuchungsjournal.moc"
