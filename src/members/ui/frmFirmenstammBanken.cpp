/*
 * Maintains the bank accounts of one association in a generated form: bank code picker, BIC,
 * account, holder, IBAN and a default-account check box, driven by a function box (add, edit,
 * delete) and record navigation. Aufruf has to come first, because it stores the association id,
 * fills the lists and opens the Firmenkonten set that every other action uses or checks.
 * Navigation moves the recordset and zeigen copies the current account into the fields. Saving and
 * deleting go through Firmenkonten and then emit kontenGeaendert with the association id. Closing
 * drops the account set.
 */
#include "frmFirmenstammBanken.h"

#include "members/Bankhinweise.h"

#include "core/Listenfueller.h"
#include "core/Logbuch.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Formular.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/Meldung.h"
#include "core/ui/Navigation.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Statusleiste.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvella::members {
namespace {

const QString WirklichLoeschen = QStringLiteral("Datensatz wirklich aus dem System entfernen?");
const QString ErfolgreichGeloescht = QStringLiteral("Datensatz erfolgreich gelöscht!");
const QString Standard = QStringLiteral("chkStandard");

// Field names are "txt(0)" to "txt(5)"; the form description and every later lookup build them
// here, so both sides always agree. Field 0 holds the association id.
QString txt(int i)
{
    return QStringLiteral("txt(%1)").arg(i);
}

core::Formularbeschreibung beschreibung(const data::Datenquelle& quelle, const QString& anwender)
{
    auto feld = [](int i, const QString& beschriftung, int laenge) {
        core::Formularfeld f;
        f.name = txt(i);
        f.beschriftung = beschriftung;
        f.maxLaenge = laenge;
        // Every numbered field except the read-only association id (index 0) is required; for
        // example txt(3), the account, is required and txt(0) is not.
        f.pflicht = i > 0;
        return f;
    };
    core::Formularfeld verband = feld(0, QStringLiteral("Verband-ID"), 0);
    verband.nurLesen = true;
    core::Formularfeld blz = feld(1, QStringLiteral("Bankleitzahl"), 0);
    blz.art = core::Steuerart::Auswahl;
    blz.hinweis = QStringLiteral("Bankleitzahl aus der Liste der Banken wählen");
    // The lambda captures copies of the data source and the user, so it keeps working after
    // beschreibung returns.
    blz.liste = [quelle, anwender] { return core::BLZAnzeigen(quelle, anwender); };
    core::Formularfeld bic = feld(2, QStringLiteral("BIC"), 34);
    core::Formularfeld konto = feld(3, QStringLiteral("Konto"), 10);
    core::Formularfeld inhaber = feld(4, QStringLiteral("Kontoinhaber"), 100);
    core::Formularfeld iban = feld(5, QStringLiteral("IBAN"), 34);
    core::Formularfeld standard;
    standard.name = Standard;
    standard.beschriftung = QStringLiteral("Standardkonto, welches für Rechnungen und Gutschriften genutzt wird! "
                                           "(Bitte nur eine Standardkontoangabe)");
    standard.art = core::Steuerart::Kontrollkaestchen;
    // The check box is built without the feld helper, so it is never required; "0" is its value
    // when empty.
    standard.leer = QStringLiteral("0");

    core::Formularbeschreibung b;
    b.kopf = {verband, blz, bic, konto, inhaber, iban, standard};
    b.funktionsleisteImKopf = true;
    return b;
}

} // namespace

frmFirmenstammBanken::frmFirmenstammBanken(BankkontenUmgebung umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(std::move(umgebung))
    , m_formular(this, beschreibung(m_umgebung.quelle, m_umgebung.anwender), [this](int r) { navigieren(r); })
{
    setObjectName(QStringLiteral("frmFirmenstammBanken"));
    setWindowTitle(QStringLiteral("Bankkonten"));
    // Both widgets are found by field name and cast. Later code uses them directly, so these
    // fields must stay a selection box and a check box.
    m_blz = qobject_cast<core::Auswahlfeld*>(m_formular.feld(txt(1)));
    m_standard = qobject_cast<QCheckBox*>(m_formular.feld(Standard));

    // The IBAN button stands after the IBAN field.
    QWidget* iban = m_formular.feld(txt(5));
    // Finds the grid cell of the IBAN field, so the button can go in the next column of the same
    // row.
    auto* raster = qobject_cast<QGridLayout*>(iban->parentWidget()->layout());
    int zeile = 0;
    int spalte = 0;
    int zeilen = 0;
    int spalten = 0;
    raster->getItemPosition(raster->indexOf(iban), &zeile, &spalte, &zeilen, &spalten);
    auto* knopf = new QPushButton(QStringLiteral("IBAN"), iban->parentWidget());
    knopf->setObjectName(QStringLiteral("cmdIBAN"));
    knopf->setToolTip(QStringLiteral("IBAN aus Bankleitzahl und Konto berechnen"));
    // Keeps Enter in a field from pressing the IBAN button.
    knopf->setAutoDefault(false);
    raster->addWidget(knopf, zeile, spalte + 1);
    QWidget::setTabOrder(iban, knopf);
    QWidget::setTabOrder(knopf, m_standard);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_formular.flaeche());
    layout->addStretch(1);

    QComboBox* funktion = m_formular.funktionsleiste().funktion;
    connect(funktion, &QComboBox::activated, this, &frmFirmenstammBanken::funktionGewaehlt);
    connect(m_formular.funktionsleiste().ausfuehren, &QPushButton::clicked, this, &frmFirmenstammBanken::ausfuehren);
    connect(knopf, &QPushButton::clicked, this, &frmFirmenstammBanken::ibanBerechnen);
    connect(m_blz, &QComboBox::activated, this, &frmFirmenstammBanken::blzGewaehlt);
    // Fixed size of at least 640×330, or larger when the layout asks for more.
    setFixedSize(sizeHint().expandedTo(QSize(640, 330)));
    core::FormularEinrichten(this);
}

frmFirmenstammBanken::~frmFirmenstammBanken() = default;

void frmFirmenstammBanken::Aufruf(bool intern, qint32 firmenID)
{
    m_intern = intern;
    m_firmenID = firmenID;
    // The window is shown before it is filled. If loading fails, it stays open with empty fields.
    show();
    m_formular.textSetzen(txt(0), QString::number(firmenID));
    core::FunktionenSetzen(m_formular.funktionsleiste().funktion,
        {core::FktHinzufuegen, core::BitteWaehlen, core::FktBearbeiten, core::FktLoeschen});
    m_formular.listenFuellen();
    try {
        m_konten = std::make_unique<Firmenkonten>(m_umgebung.quelle, firmenID);
    } catch (const std::exception& f) {
        fehlschlag(f, QStringLiteral("Bankkonten konnten nicht geladen werden"), QStringLiteral("Aufruf"));
        core::FehlerMelden(this, f);
        return;
    }
    // With accounts, the first one is shown. With none, the fields are cleared, navigation is
    // aligned to the empty set, and the user is asked to maintain master data.
    if (m_konten->anzahl() > 0) {
        navigieren(core::NavErster);
    } else {
        felderLeeren();
        core::NavigationAbgleichen(this, m_konten->datensatz());
        core::Meldung::fehler(this, core::StammdatenPflegen);
    }
    core::StatusTextSetzen(QStringLiteral("Bankkonten geladen..."));
}

void frmFirmenstammBanken::felderLeeren()
{
    for (int i = 1; i <= 5; ++i)
        m_formular.textSetzen(txt(i), QString());
    m_standard->setChecked(false);
}

int frmFirmenstammBanken::blzZeile(const QString& blz) const
{
    // Returns the list row of a bank code, or -1 for a blank code or one that is not listed.
    const QString gesucht = blz.trimmed();
    if (gesucht.isEmpty())
        return -1;
    // The list's codes carry a blank after the code.
    if (m_blz->currentIndex() >= 0 && m_blz->aktuelleSpalte(1).trimmed() == gesucht)
        return m_blz->currentIndex();
    // Searches for the code plus a blank, so "12345678" is looked up as "12345678 ".
    return m_blz->wertSuchen(gesucht + QLatin1Char(' '));
}

void frmFirmenstammBanken::zeigen()
{
    Firmenkonto k;
    try {
        // If there is no current account, the message appears and the fields keep their old
        // contents.
        k = m_konten->aktuell();
    } catch (const std::exception&) {
        core::Meldung::fehler(this, core::StammdatenPflegen);
        return;
    }
    m_formular.textSetzen(txt(0), QString::number(m_firmenID));
    const int zeile = blzZeile(k.blz);
    // A code missing from the list is still shown as plain text, so stored data is not lost.
    if (zeile >= 0)
        m_blz->setCurrentIndex(zeile);
    else
        m_formular.textSetzen(txt(1), k.blz);
    m_formular.textSetzen(txt(2), k.bic);
    m_formular.textSetzen(txt(3), k.konto);
    m_formular.textSetzen(txt(4), k.kontoinhaber);
    m_formular.textSetzen(txt(5), k.iban);
    m_standard->setChecked(k.standard);
}

void frmFirmenstammBanken::navigieren(int richtung)
{
    // zeigen runs only when a set is loaded and DatensatzNavigieren reports true.
    if (m_konten && core::DatensatzNavigieren(this, richtung, m_konten->datensatz()))
        zeigen();
}

void frmFirmenstammBanken::funktionGewaehlt(int index)
{
    // Only "add" reacts to being chosen: the fields are cleared for a new entry. Edit and delete
    // wait for the execute button.
    if (m_formular.funktionsleiste().funktion->itemText(index) != core::FktHinzufuegen)
        return;
    felderLeeren();
    m_blz->setFocus();
}

void frmFirmenstammBanken::blzGewaehlt(int index)
{
    // Picking a bank fills the BIC from column 3 of the list; a negative index clears it.
    m_formular.textSetzen(txt(2), index >= 0 ? m_blz->spalte(index, 3) : QString());
}

void frmFirmenstammBanken::ausfuehren()
{
    const QString funktion = m_formular.funktionsleiste().funktion->currentText();
    if (funktion == core::FktHinzufuegen)
        speichern(true);
    else if (funktion == core::FktBearbeiten)
        speichern(false);
    else if (funktion == core::FktLoeschen)
        loeschen();
}

Firmenkonto frmFirmenstammBanken::kontoAusFeldern() const
{
    Firmenkonto k;
    k.blz = m_formular.text(txt(1)).trimmed();
    const int zeile = blzZeile(k.blz);
    // The bank name comes from list column 2 and stays empty when the code is not in the list.
    if (zeile >= 0)
        k.bankname = m_blz->spalte(zeile, 2);
    k.bic = m_formular.text(txt(2));
    k.konto = m_formular.text(txt(3));
    k.kontoinhaber = m_formular.text(txt(4));
    k.iban = m_formular.text(txt(5));
    k.standard = m_standard->isChecked();
    return k;
}

void frmFirmenstammBanken::fehlschlag(const std::exception& fehler, const QString& beschreibung, const QString& vorgang)
{
    core::FehlschlagProtokollieren(m_umgebung.quelle, fehler, beschreibung,
        QStringLiteral("frmFirmenstammBanken.") + vorgang, m_umgebung.anwender);
}

void frmFirmenstammBanken::speichern(bool neu)
{
    // Checks run in order: required fields, then a loaded set. Editing also needs a current
    // record.
    if (m_formular.pflichtfelderFehlen() || !m_konten)
        return;
    if (!neu && !m_konten->hatDatensatz()) {
        core::Meldung::fehler(this, core::StammdatenPflegen);
        return;
    }
    const Firmenkonto konto = kontoAusFeldern();
    try {
        // The default-account question comes before any write. If another default exists and the
        // user declines, nothing is saved and focus returns to the check box.
        if (konto.standard && m_konten->anderesStandardkonto(neu)
            && !core::Meldung::frage(this, WeiteresStandardkontoFrage, true)) {
            m_standard->setFocus();
            return;
        }
        // One timestamp is taken for the write, whether it adds or changes the account.
        const QDateTime jetzt = QDateTime::currentDateTime();
        if (neu)
            m_konten->hinzufuegen(konto, m_umgebung.anwender, jetzt);
        else
            m_konten->aendern(konto, m_umgebung.anwender, jetzt);
    } catch (const std::exception& f) {
        fehlschlag(f,
            neu ? QStringLiteral("Bankkonto konnte nicht angelegt werden")
                : QStringLiteral("Bankkonto konnte nicht geändert werden"),
            neu ? QStringLiteral("Hinzufuegen") : QStringLiteral("Bearbeiten"));
        core::FehlerMelden(this, f);
        return;
    }
    core::NavigationAbgleichen(this, m_konten->datensatz());
    // Emitted only after a successful write, so listeners reload committed data.
    Q_EMIT kontenGeaendert(m_firmenID);
    core::Meldung::information(
        this, neu ? QStringLiteral("Daten erfolgreich angelegt!") : QStringLiteral("Daten erfolgreich geändert!"));
}

void frmFirmenstammBanken::loeschen()
{
    // The user confirms first; only then is the current record checked.
    if (!m_konten || !core::Meldung::frage(this, WirklichLoeschen, true))
        return;
    if (!m_konten->hatDatensatz()) {
        core::Meldung::fehler(this, core::StammdatenPflegen);
        return;
    }
    data::Recordset& datensatz = m_konten->datensatz();
    // The position is remembered before deleting, so a neighbouring account can be shown
    // afterwards.
    const int position = datensatz.AbsolutePosition();
    try {
        // A false result means the bank is still in use. Nothing is deleted and no signal is sent.
        if (!m_konten->loeschen()) {
            core::Meldung::fehler(this, BankInVerwendung);
            return;
        }
    } catch (const std::exception& f) {
        fehlschlag(f, QStringLiteral("Bankkonto konnte nicht gelöscht werden"), QStringLiteral("Loeschen"));
        core::FehlerMelden(this, f);
        return;
    }
    Q_EMIT kontenGeaendert(m_firmenID);
    core::Meldung::information(this, ErfolgreichGeloescht);
    // The account that took the deleted one's place is shown.
    try {
        datensatz.Requery();
        if (datensatz.RecordCount() == 0) {
            felderLeeren();
        } else {
            // The old position is clamped to 0..RecordCount-1. For example, deleting at position 2
            // when two records remain gives qBound(0, 2, 1) = 1.
            datensatz.SetzePosition(qBound(0, position, datensatz.RecordCount() - 1));
            zeigen();
        }
        core::NavigationAbgleichen(this, datensatz);
    } catch (const std::exception& f) {
        // The deletion has already succeeded at this point, so a refresh error is only shown, not
        // logged.
        core::FehlerMelden(this, f);
    }
}

void frmFirmenstammBanken::ibanBerechnen()
{
    // Stops when the check of bank code and account reports a problem.
    if (core::PflichtfelderPruefen({m_formular.feld(txt(1)), m_formular.feld(txt(3))}))
        return;
    const auto iban = FirmenkontoIban(m_formular.text(txt(1)), m_formular.text(txt(3)));
    m_formular.textSetzen(txt(5), iban.value_or(QString()));
    // When no IBAN can be computed, the IBAN field is cleared and a warning follows.
    if (!iban)
        core::Meldung::warnung(this, IbanNichtBerechnet);
}

void frmFirmenstammBanken::closeEvent(QCloseEvent* ereignis)
{
    // Dropping the set makes the next Aufruf open it fresh for whatever association it is given.
    m_konten.reset();
    core::StatusTextSetzen(QStringLiteral(" "));
    QWidget::closeEvent(ereignis);
}

} // namespace korvella::members
