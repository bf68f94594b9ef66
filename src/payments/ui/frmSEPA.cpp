/*
 * Collects the originator's data, execution date, instrument, sequence type and message format for
 * a SEPA file and writes it, either as a new contribution run or again for an archived run. Aufruf
 * takes the hand-over, fills and locks the account fields, preselects the stored format and
 * proposes an execution date. For a re-creation (run not 0) it shows the original-file option,
 * enabled only when an archived file exists, and disables the test run. erstellen checks the
 * required fields and the date, builds the order with auftrag() and branches on the run number.
 * Both paths repeat the write after the user confirms a check-digit question; a finished write
 * emits erstellt and closes the window.
 */
#include "frmSEPA.h"

#include "payments/FibuUebergabeSEPA.h"
#include "payments/SepaArchiv.h"
#include "payments/SepaErneutErstellen.h"

#include "core/Listenfueller.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Datumsfelder.h"
#include "core/ui/Formular.h"
#include "core/ui/Meldung.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Textfeld.h"
#include "core/ui/Warten.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvella::payments {
namespace {

// The single date form of the execution date field, used both when proposing the date and when
// reading it back.
const QString DatumFormat = QStringLiteral("dd.MM.yyyy");

} // namespace

frmSEPA::frmSEPA(const SepaFensterUmgebung& umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(umgebung)
{
    setObjectName(QStringLiteral("frmSEPA"));
    setWindowTitle(QStringLiteral("SEPA-Datei erstellen"));

    auto* felder = new QGroupBox(QStringLiteral("Auftraggeber und Ausführung"), this);
    auto* raster = new QGridLayout(felder);
    int zeile = 0;
    const auto feld = [&](const QString& beschriftung, QWidget* steuerelement) {
        auto* label = new QLabel(beschriftung, felder);
        label->setBuddy(steuerelement);
        raster->addWidget(label, zeile, 0);
        raster->addWidget(steuerelement, zeile, 1);
        ++zeile;
    };
    m_ordner = new core::Textfeld(felder, core::Textfeld::Art::Ordner);
    m_ordner->setObjectName(QStringLiteral("txtLW"));
    m_ordner->setToolTip(QStringLiteral("Verzeichnis, in das die SEPA-Datei geschrieben wird"));
    feld(QStringLiteral("Erstellungslaufwerk"), m_ordner);
    // Eight fields, indexed as in their object names; index 5, the execution date, is a date field
    // and the rest are plain line edits. The grid shows them in a different order from their
    // indexes.
    for (int i = 0; i < 8; ++i) {
        m_sepa[i] = i == 5 ? new core::Textfeld(felder, core::Textfeld::Art::Datum) : new QLineEdit(felder);
        m_sepa[i]->setObjectName(QStringLiteral("txtSepa(%1)").arg(i));
    }
    // DD.MM.YYYY takes exactly ten characters.
    m_sepa[5]->setMaxLength(10);
    core::DatumfeldEinrichten(m_sepa[5]);
    feld(QStringLiteral("Zahlungsanweisender"), m_sepa[0]);
    feld(QStringLiteral("Kontohinhaber"), m_sepa[1]);
    feld(QStringLiteral("Bankname"), m_sepa[7]);
    feld(QStringLiteral("IBAN"), m_sepa[2]);
    feld(QStringLiteral("BIC"), m_sepa[3]);
    feld(QStringLiteral("SEPA-Gläubiger Ident.-Nr"), m_sepa[6]);
    feld(QStringLiteral("Sammler-Referenz"), m_sepa[4]);
    feld(QStringLiteral("Ausführungstermin"), m_sepa[5]);

    auto* artRahmen = new QGroupBox(QStringLiteral("Art der Datei"), this);
    auto* artRaster = new QGridLayout(artRahmen);
    m_lastschrift = new QRadioButton(QStringLiteral("SEPA Lastschrift"), artRahmen);
    m_lastschrift->setObjectName(QStringLiteral("optDTA(0)"));
    m_ueberweisung = new QRadioButton(QStringLiteral("SEPA Überweisung"), artRahmen);
    m_ueberweisung->setObjectName(QStringLiteral("optDTA(1)"));
    auto* arten = new QButtonGroup(this);
    arten->addButton(m_lastschrift);
    arten->addButton(m_ueberweisung);
    // Direct debit is the default; artGewaehlt locks the instrument and sequence lists while
    // transfer is chosen.
    m_lastschrift->setChecked(true);
    m_lcCode = new core::Auswahlfeld(artRahmen);
    m_lcCode->setObjectName(QStringLiteral("cmbLcCode"));
    m_lcCode->anzeigen(core::LastschriftArtenAnzeigen());
    m_seqType = new core::Auswahlfeld(artRahmen);
    m_seqType->setObjectName(QStringLiteral("cmbSeqType"));
    m_seqType->anzeigen(core::SequenzTypenAnzeigen());
    m_format = new QComboBox(artRahmen);
    m_format->setObjectName(QStringLiteral("cmbFormat"));
    // Each format entry carries its SepaFormatText as data. Aufruf finds the stored setting by it,
    // and formatGewaehlt and auftrag convert it back, falling back to Aktuell for a text that does
    // not parse.
    m_format->addItem(
        QStringLiteral("aktuell (pain.008.001.08 / pain.001.001.09)"), SepaFormatText(SepaFormat::Aktuell));
    m_format->addItem(QStringLiteral("alt (pain.008.003.02 / pain.001.003.03)"), SepaFormatText(SepaFormat::Alt));
    m_format->setToolTip(QStringLiteral("Nachrichtenversion der SEPA-Datei"));
    // Holds the chosen format's hint and is hidden when the hint is empty.
    m_formatHinweis = new QLabel(artRahmen);
    m_formatHinweis->setObjectName(QStringLiteral("lblFormatHinweis"));
    m_formatHinweis->setWordWrap(true);
    m_formatHinweis->setStyleSheet(QStringLiteral("color: #9c5700;"));
    artRaster->addWidget(m_lastschrift, 0, 0);
    artRaster->addWidget(m_ueberweisung, 0, 1);
    const auto listenFeld = [&](int z, const QString& text, QWidget* w) {
        auto* label = new QLabel(text, artRahmen);
        label->setBuddy(w);
        artRaster->addWidget(label, z, 0);
        artRaster->addWidget(w, z, 1);
    };
    listenFeld(1, QStringLiteral("Lastschriftenart"), m_lcCode);
    listenFeld(2, QStringLiteral("Type"), m_seqType);
    listenFeld(3, QStringLiteral("Format"), m_format);
    artRaster->addWidget(m_formatHinweis, 4, 0, 1, 2);

    m_test = new QCheckBox(QStringLiteral("Testlauf durchführen"), this);
    m_test->setObjectName(QStringLiteral("chkTemp"));
    m_test->setToolTip(QStringLiteral("Schreiben der Datei, ohne Änderungen an den Daten"));
    m_original = new QCheckBox(QStringLiteral("Archivierte Originaldatei ausgeben"), this);
    m_original->setObjectName(QStringLiteral("chkOriginal"));
    m_original->setToolTip(
        QStringLiteral("Schreibt die Datei des Laufs Byte für Byte so, wie sie damals an die Bank ging"));
    // Only Aufruf shows this box, and only for a re-creation.
    m_original->setVisible(false);
    m_erstellen = new QPushButton(QStringLiteral("SEPA Datei erstellen"), this);
    m_erstellen->setObjectName(QStringLiteral("cmdCreateDTA"));
    m_erstellen->setDefault(true);
    // Room for the caption in the program's button style.
    m_erstellen->setMinimumWidth(180);

    auto* unten = new QHBoxLayout;
    auto* schalter = new QVBoxLayout;
    schalter->addWidget(m_test);
    schalter->addWidget(m_original);
    unten->addLayout(schalter);
    unten->addStretch();
    unten->addWidget(m_erstellen);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(felder);
    spalte->addWidget(artRahmen);
    spalte->addLayout(unten);
    setMinimumWidth(560);

    // The chain runs from the folder straight to the collector reference and date, the text fields
    // Aufruf leaves editable.
    setTabOrder(m_ordner, m_sepa[4]);
    setTabOrder(m_sepa[4], m_sepa[5]);
    setTabOrder(m_sepa[5], m_lastschrift);
    setTabOrder(m_lastschrift, m_ueberweisung);
    setTabOrder(m_ueberweisung, m_lcCode);
    setTabOrder(m_lcCode, m_seqType);
    setTabOrder(m_seqType, m_format);
    setTabOrder(m_format, m_test);
    setTabOrder(m_test, m_original);
    setTabOrder(m_original, m_erstellen);

    connect(m_lcCode, &QComboBox::currentIndexChanged, this, &frmSEPA::lastschriftartGewaehlt);
    connect(m_lastschrift, &QRadioButton::toggled, this, &frmSEPA::artGewaehlt);
    connect(m_format, &QComboBox::currentIndexChanged, this, &frmSEPA::formatGewaehlt);
    connect(m_erstellen, &QPushButton::clicked, this, &frmSEPA::erstellen);
}

void frmSEPA::Aufruf(const SepaUebergabe& uebergabe)
{
    m_uebergabe = uebergabe;
    m_sepa[0]->setText(uebergabe.verband.trimmed());
    m_sepa[1]->setText(uebergabe.inhaber.trimmed());
    m_sepa[2]->setText(uebergabe.iban.trimmed());
    m_sepa[3]->setText(uebergabe.bic.trimmed());
    m_sepa[6]->setText(uebergabe.glaeubigerId.trimmed());
    m_sepa[7]->setText(uebergabe.bankname);
    // A collector reference the user may overwrite.
    m_sepa[4]->setText(QStringLiteral("ID-0001"));
    // The account data come from the hand-over and are locked; the folder, reference, date and the
    // choices stay editable.
    core::SteuerelementeSperren(true, {m_sepa[0], m_sepa[1], m_sepa[2], m_sepa[3], m_sepa[6], m_sepa[7]});

    // Preselects the stored format. formatGewaehlt is also called directly, because the index
    // signal only fires when the index actually changes.
    const SepaEinstellungen einstellungen = SepaEinstellungen::lesen(m_umgebung.ordner);
    m_format->setCurrentIndex(m_format->findData(SepaFormatText(einstellungen.format)));
    formatGewaehlt();
    // The date the chosen instrument allows at the earliest, for a new run and a re-creation
    // alike: today is refused by the banks' rules.
    lastschriftartGewaehlt();
    // A non-zero run means re-creating an archived run.
    const bool erneut = uebergabe.lauf != 0;
    if (erneut) {
        // The connection only serves to test whether an archived file of the run exists.
        data::Verbindung v(m_umgebung.quelle);
        const bool archiviert = SepaArchivLesen(v, uebergabe.lauf).has_value();
        m_original->setVisible(true);
        m_original->setEnabled(archiviert);
        m_test->setEnabled(false);
    }
    core::FormularEinrichten(this);
    core::StatusTextSetzen(QStringLiteral("SEPA-Datei erstellen geladen..."));
    show();
}

// Proposes the earliest allowed execution date from m_heute for the chosen instrument; a transfer
// passes an empty instrument.
void frmSEPA::lastschriftartGewaehlt()
{
    const QString art = m_lastschrift->isChecked() ? m_lcCode->wert() : QString();
    m_sepa[5]->setText(SepaTerminVorschlag(art, m_heute).toString(DatumFormat));
}

// Instrument and sequence type only apply to direct debits and are locked otherwise.
void frmSEPA::artGewaehlt()
{
    core::SteuerelementeSperren(!m_lastschrift->isChecked(), {m_lcCode, m_seqType});
}

void frmSEPA::formatGewaehlt()
{
    const QString hinweis
        = SepaFormatHinweis(SepaFormatAusText(m_format->currentData().toString()).value_or(SepaFormat::Aktuell));
    m_formatHinweis->setText(hinweis);
    m_formatHinweis->setVisible(!hinweis.isEmpty());
}

// Reads the form into an order. Text fields are trimmed, except the two names. The date is parsed
// in DatumFormat and yields an invalid QDate when it does not match. The settings are read afresh,
// with the format replaced by the chosen one.
SepaAuftrag frmSEPA::auftrag() const
{
    SepaAuftrag a;
    a.art = m_lastschrift->isChecked() ? SepaArt::Lastschrift : SepaArt::Ueberweisung;
    a.ordner = m_ordner->text().trimmed();
    a.zahlungsanweisender = m_sepa[0]->text();
    a.kontoinhaber = m_sepa[1]->text();
    a.iban = m_sepa[2]->text().trimmed();
    a.bic = m_sepa[3]->text().trimmed();
    a.sammlerReferenz = m_sepa[4]->text().trimmed();
    a.ausfuehrungstermin = QDate::fromString(m_sepa[5]->text().trimmed(), DatumFormat);
    a.glaeubigerId = m_sepa[6]->text().trimmed();
    a.lastschriftArt = m_lcCode->wert();
    a.sequenzTyp = m_seqType->wert();
    a.einstellungen = SepaEinstellungen::lesen(m_umgebung.ordner);
    a.einstellungen.format = SepaFormatAusText(m_format->currentData().toString()).value_or(SepaFormat::Aktuell);
    return a;
}

void frmSEPA::erstellen()
{
    // Required are the folder and fields 0 to 6; the bank name in field 7 is not required. A true
    // result from PflichtfelderPruefen stops here.
    QList<QWidget*> pflicht{m_ordner};
    for (int i = 0; i <= 6; ++i)
        pflicht << m_sepa[i];
    if (core::PflichtfelderPruefen(pflicht))
        return;
    const SepaAuftrag a = auftrag();
    // Example: "31.02.2024" parses to an invalid date and is refused here, with focus set back on
    // the date field.
    if (!a.ausfuehrungstermin.isValid()) {
        core::Meldung::warnung(this, QStringLiteral("Bitte geben Sie den Ausführungstermin als TT.MM.JJJJ ein!"));
        m_sepa[5]->setFocus();
        return;
    }
    // A run number from the hand-over decides between re-creating that run and writing a new one.
    const bool fertig = m_uebergabe.lauf != 0 ? erneutErstellen(a) : neuErstellen(a);
    if (fertig) {
        // erstellt is emitted before the window closes.
        Q_EMIT erstellt();
        core::FensterSchliessen(this);
    }
}

// Writes a new contribution run from the hand-over's selection. The loop repeats only when the
// user confirms a Rueckfrage, and then the check-digit error is marked as confirmed; every other
// result ends it.
bool frmSEPA::neuErstellen(const SepaAuftrag& sepa)
{
    BeitragslaufAuftrag a;
    a.sepa = sepa;
    a.auswahl.firmenId = m_uebergabe.firmenId;
    a.auswahl.abbuchung = m_uebergabe.abbuchung;
    a.auswahl.jahr = m_uebergabe.jahr;
    a.auswahl.monat = m_uebergabe.monat;
    a.auswahl.intervall = QString::number(m_uebergabe.intervall);
    a.auswahl.mitglieder = QSet<qint64>(m_uebergabe.mitglieder.cbegin(), m_uebergabe.mitglieder.cend());
    a.bankname = m_uebergabe.bankname;
    a.testlauf = m_test->isChecked();
    a.anwender = m_umgebung.anwender;
    for (;;) {
        // Each attempt gets a fresh timestamp.
        a.jetzt = QDateTime::currentDateTime();
        BeitragslaufErgebnis e;
        {
            core::Sanduhr sanduhr;
            e = FibuUebergabeSEPA(m_umgebung.quelle, a);
        }
        using Status = BeitragslaufErgebnis::Status;
        switch (e.status) {
        case Status::Erstellt:
            core::Meldung::information(this, e.meldung);
            return true;
        case Status::Rueckfrage:
            // Declining the question ends without the failure message.
            if (!core::Meldung::frage(this, e.meldung, true))
                return false;
            a.sepa.pruefzifferFehlerBestaetigt = true;
            continue;
        case Status::KeineDaten:
            core::Meldung::fehler(this, e.meldung);
            break;
        case Status::Unvollstaendig:
            core::Meldung::warnung(this, e.meldung);
            break;
        case Status::KeineAuswahl:
        case Status::Fehler:
            break;
        }
        // KeineDaten, Unvollstaendig, KeineAuswahl and Fehler all end here; the first two show
        // their own message first.
        core::Meldung::information(this, BeitragslaufFehlgeschlagen);
        return false;
    }
}

// The order is taken by value, so the confirmation flag can be set on this copy for the next
// attempt.
bool frmSEPA::erneutErstellen(SepaAuftrag a)
{
    // One connection serves all attempts.
    data::Verbindung v(m_umgebung.quelle);
    for (;;) {
        SepaErgebnis e;
        {
            core::Sanduhr sanduhr;
            // The archived original is written only when its box is both shown and checked;
            // otherwise the file is built again from the order and the run.
            e = m_original->isVisible() && m_original->isChecked()
                ? SepaOriginalAusgeben(v, m_umgebung.anwender, m_uebergabe.lauf, a.ordner)
                : SEPAErneutErstellen(v, m_umgebung.anwender, a, m_uebergabe.lauf, QDateTime::currentDateTime());
        }
        if (e.geschrieben()) {
            core::Meldung::information(this,
                QStringLiteral("Datei wurde erneut erstellt und in das Verzeichnis\r\n%1 geschrieben!").arg(a.ordner));
            return true;
        }
        // A confirmed question repeats with the flag set. A declined one ends without a message,
        // and any other result shows the writer's message.
        if (e.status == SepaErgebnis::Status::Rueckfrage && core::Meldung::frage(this, e.meldung, true)) {
            a.pruefzifferFehlerBestaetigt = true;
            continue;
        }
        // The writer's own reason (logged where it is a failure) rather than silence.
        if (e.status != SepaErgebnis::Status::Rueckfrage)
            core::Meldung::warnung(this, e.meldung);
        return false;
    }
}

} // namespace korvella::payments
