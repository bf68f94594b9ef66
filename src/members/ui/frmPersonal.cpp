/*
 * Edits the staff records of one association. beschreibung declares the form: an association
 * choice above two pages of fields. The constructor then rearranges several generated controls
 * into shared rows and adds the map and IBAN buttons. Aufruf sets the mode (create or edit) and
 * the association kind, then laden fills the lists and selects the first association. Choosing an
 * association builds a Personalliste whose current record navigieren moves and zeigen copies into
 * the fields. The function row runs save, delete or the required-fields check. After a save or
 * delete the list is read again so that the form and navigation follow the stored data.
 */
#include "frmPersonal.h"

#include "core/Listenfueller.h"
#include "core/Logbuch.h"
#include "core/Nachschlagen.h"
#include "core/ui/Anschriftfelder.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Feldreihe.h"
#include "core/ui/Formular.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/Karte.h"
#include "core/ui/Meldung.h"
#include "core/ui/Navigation.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Sperrdatum.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Textfeld.h"
#include "payments/Iban.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace korvella::members {
namespace {

// Both mode names are also the function-row entries, so ausfuehren saves when the chosen entry
// equals m_modus.
const QString Erstellen = QStringLiteral("Erstellen");
const QString Bearbeiten = QStringLiteral("Bearbeiten");
const QString Titel = QStringLiteral("Personalstamm");
// Object names by which m_formular.feld finds the generated controls; they must match the names
// used in beschreibung.
const QString Firma = QStringLiteral("cmbFirma");
const QString Nummer = QStringLiteral("txt(0)");
const QString Anrede = QStringLiteral("cmbAnrede");
const QString Land = QStringLiteral("txt(4)");
const QString Plz = QStringLiteral("cmbPLZ");
const QString Ort = QStringLiteral("cmbORT");
const QString Blz = QStringLiteral("cmbBlz");
const QString Konto = QStringLiteral("txt(10)");
const QString Iban = QStringLiteral("txt(12)");
const QString Provision = QStringLiteral("chkProvJN");
const QString Satz = QStringLiteral("txt(14)");
const QString Sperre = QStringLiteral("chkSperre");
const QString DatumSperre = QStringLiteral("txtDatumSperre");
const QString Bemerkung = QStringLiteral("txtBemerkung");

// Builds the numbered field names, for example txt(5) gives "txt(5)".
QString txt(int i)
{
    return QStringLiteral("txt(%1)").arg(i);
}

// A rate as the field shows it: German decimals without trailing zeros ("8,5"), "0" for Null.
QString satzAnzeigen(const data::Wert& wert)
{
    // No group separator and 15 significant digits in 'g' format: 1234.5 shows as "1234,5" and
    // 10.0 as "10".
    QLocale deutsch(QLocale::German);
    deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
    return deutsch.toString(wert.istNull() ? 0.0 : wert.alsZahl(), 'g', 15);
}

core::Formularfeld text(
    const QString& name, const QString& beschriftung, const QString& spalte, int maxLaenge, int rasterspalte)
{
    // Like NeuesFeld, but also sets the text field's maximum length.
    core::Formularfeld f = core::NeuesFeld(name, beschriftung, spalte, core::Steuerart::Text, rasterspalte);
    f.maxLaenge = maxLaenge;
    return f;
}

// The association is a header field with no column, so it is never read or written as part of a
// staff row. Grid column 0 holds the name and address fields, and column 1 the contact, bank,
// commission and block fields. The salutation and BLZ lists are lambdas that capture the data
// source and user by value, so the form can fill them later through listenFuellen.
core::Formularbeschreibung beschreibung(const data::Datenquelle& quelle, const QString& anwender)
{
    core::Formularfeld firma = core::NeuesFeld(Firma, QStringLiteral("Verband"), QString(), core::Steuerart::Auswahl);
    firma.hinweis = QStringLiteral("Wählen Sie den Verband aus, dessen Personal Sie pflegen");
    firma.pflicht = true;
    firma.freierText = false;

    // The staff number is read-only; speichern writes the number returned by the save into it.
    core::Formularfeld nummer = core::NeuesFeld(Nummer, QStringLiteral("Personal-Nr"), QStringLiteral("PersonalID"));
    nummer.hinweis = QStringLiteral("Personal-Nummer (wird vom Programm automatsich vergeben)");
    nummer.nurLesen = true;
    core::Formularfeld anrede
        = core::NeuesFeld(Anrede, QStringLiteral("Anrede"), QStringLiteral("AnredeID"), core::Steuerart::Auswahl);
    anrede.pflicht = true;
    anrede.zahl = true;
    anrede.freierText = false;
    anrede.liste = [quelle, anwender] { return core::AnredenAnzeigen(quelle, anwender); };
    core::Formularfeld name = text(txt(1), QStringLiteral("Name"), QStringLiteral("Name"), 100, 0);
    name.pflicht = true;
    core::Formularfeld vorname = text(txt(11), QStringLiteral("Vorname"), QStringLiteral("Vorname"), 100, 0);
    vorname.pflicht = true;
    core::Formularfeld strasse = text(txt(2), QStringLiteral("Strasse"), QStringLiteral("Strasse"), 100, 0);
    strasse.pflicht = true;
    core::Formularfeld region = text(txt(3), QStringLiteral("Region"), QStringLiteral("Region"), 100, 0);
    core::Formularfeld land = text(Land, QStringLiteral("Land / PLZ"), QStringLiteral("Land"), 2, 0);
    land.leer = QStringLiteral("DE");
    land.pflicht = true;
    core::Formularfeld plz = core::NeuesFeld(Plz, QString(), QStringLiteral("plz"), core::Steuerart::Auswahl);
    plz.pflicht = true;
    core::Formularfeld ort
        = core::NeuesFeld(Ort, QStringLiteral("Ort"), QStringLiteral("Ort"), core::Steuerart::Auswahl);
    ort.pflicht = true;

    core::Formularfeld telefon = text(txt(5), QStringLiteral("Telefon"), QStringLiteral("Telefon"), 50, 1);
    core::Formularfeld telefax = text(txt(6), QStringLiteral("Telefax"), QStringLiteral("Telefax"), 50, 1);
    core::Formularfeld mobil = text(txt(13), QStringLiteral("Mobil"), QStringLiteral("Mobil"), 50, 1);
    core::Formularfeld email = text(txt(7), QStringLiteral("EMail"), QStringLiteral("Email"), 255, 1);
    core::Formularfeld internet = text(txt(8), QStringLiteral("Internet"), QStringLiteral("Internet"), 255, 1);
    internet.leer = QStringLiteral("http://");
    core::Formularfeld blz
        = core::NeuesFeld(Blz, QStringLiteral("BLZ"), QStringLiteral("BLZ"), core::Steuerart::Auswahl, 1);
    blz.hinweis = QStringLiteral("Bankleitzahl auswählen oder eingeben");
    blz.liste = [quelle, anwender] { return core::BLZAnzeigen(quelle, anwender); };
    core::Formularfeld konto = text(Konto, QStringLiteral("Konto"), QStringLiteral("Konto"), 10, 1);
    core::Formularfeld iban = text(Iban, QStringLiteral("IBAN"), QStringLiteral("IBAN"), 34, 1);
    core::Formularfeld provision = core::NeuesFeld(
        Provision, QStringLiteral("Provision"), QStringLiteral("ProvJN"), core::Steuerart::Kontrollkaestchen, 1);
    provision.leer = QStringLiteral("0");
    core::Formularfeld satz
        = core::NeuesFeld(Satz, QStringLiteral("Satz %"), QStringLiteral("ProvSatz"), core::Steuerart::Betrag, 1);
    satz.hinweis = QStringLiteral("Provisionssatz in Prozent");
    satz.leer = QStringLiteral("0");
    satz.anzeigen = satzAnzeigen;
    core::Formularfeld sperre = core::NeuesFeld(
        Sperre, QStringLiteral("Sperre"), QStringLiteral("SperreJN"), core::Steuerart::Kontrollkaestchen, 1);
    sperre.leer = QStringLiteral("0");
    core::Formularfeld datumSperre
        = core::NeuesFeld(DatumSperre, QString(), QStringLiteral("DatumSperre"), core::Steuerart::Datum, 1);
    datumSperre.hinweis = QStringLiteral("Datum an dem die Sperre gesetzt wird (vom System vergeben)");

    core::Formularfeld bemerkung
        = core::NeuesFeld(Bemerkung, QString(), QStringLiteral("Bemerkungen"), core::Steuerart::Mehrzeilig);

    core::Formularseite stamm;
    stamm.titel = QStringLiteral("Stammdaten");
    stamm.name = QStringLiteral("pgStammdaten");
    // The postcode and the block date come last in their columns: once they sit beside the field
    // they belong to, their empty rows end the column.
    stamm.felder = {nummer, anrede, name, vorname, strasse, region, land, ort, plz, telefon, telefax, mobil, email,
        internet, blz, konto, iban, provision, satz, sperre, datumSperre};
    core::Formularseite bemerkungen;
    bemerkungen.titel = QStringLiteral("Bemerkungen");
    bemerkungen.name = QStringLiteral("pgBemerkungen");
    bemerkungen.felder = {bemerkung};

    core::Formularbeschreibung b;
    b.kopf = {firma};
    b.seitenName = QStringLiteral("tabPersonal");
    b.seiten = {stamm, bemerkungen};
    return b;
}

// Builds a button named for lookup that is not an auto-default button.
QPushButton* knopf(QWidget* eltern, const QString& name, const QString& beschriftung, const QString& hinweis)
{
    auto* k = new QPushButton(beschriftung, eltern);
    k->setObjectName(name);
    k->setToolTip(hinweis);
    k->setAutoDefault(false);
    return k;
}

} // namespace

// m_formular is built from m_umgebung in its initialiser, so this relies on m_umgebung being
// declared before m_formular, since members are initialised in declaration order.
frmPersonal::frmPersonal(PersonalUmgebung umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(std::move(umgebung))
    , m_formular(this, beschreibung(m_umgebung.quelle, m_umgebung.anwender))
{
    setObjectName(QStringLiteral("frmPersonal"));
    setWindowTitle(Titel);

    // The association above the tabs, in its frame.
    QWidget* kopf = m_formular.feld(Firma)->parentWidget();
    // The association's row is taken out of the form surface and put back at position 0 inside a
    // titled frame.
    auto* flaecheLayout = qobject_cast<QVBoxLayout*>(m_formular.flaeche()->layout());
    flaecheLayout->removeWidget(kopf);
    auto* rahmen = new QGroupBox(QStringLiteral("Firmenauswahl ..."), m_formular.flaeche());
    rahmen->setObjectName(QStringLiteral("fraFirma"));
    auto* rahmenLayout = new QVBoxLayout(rahmen);
    rahmenLayout->addWidget(kopf);
    flaecheLayout->insertWidget(0, rahmen);

    // Fields that the window shows as one line.
    auto* land = qobject_cast<QLineEdit*>(m_formular.feld(Land));
    // Country and postcode share one row, with the country narrowed to two letters' width.
    land->setFixedWidth(40);
    QWidget* plz = m_formular.feld(Plz);
    plz->setMinimumWidth(110);
    plz->setMaximumWidth(140);
    core::Nebeneinander(land, {plz});
    QWidget* stammseite = land->parentWidget();
    auto* karte = knopf(stammseite, QStringLiteral("cmdMap"), QStringLiteral("Map"),
        QStringLiteral("Die Anschrift auf der Karte zeigen"));
    core::Nebeneinander(m_formular.feld(Ort), {karte}, true);
    auto* ibanKnopf = knopf(stammseite, QStringLiteral("cmdIBAN(4)"), QStringLiteral("Erzeuge"),
        QStringLiteral("IBAN aus Land, BLZ und Konto berechnen"));
    core::Nebeneinander(m_formular.feld(Iban), {ibanKnopf}, true);
    auto* datumSperre = qobject_cast<core::Textfeld*>(m_formular.feld(DatumSperre));
    // Connects the block check box with its date field, then puts the date beside the box.
    core::SperrdatumVerbinden(qobject_cast<QCheckBox*>(m_formular.feld(Sperre)), datumSperre);
    core::Nebeneinander(m_formular.feld(Sperre), {datumSperre});
    auto* satz = qobject_cast<core::Textfeld*>(m_formular.feld(Satz));
    // The rate field is turned into a plain text field, while satzAnzeigen keeps its German number
    // display.
    satz->artSetzen(core::Textfeld::Art::Normal);
    satz->setFixedWidth(60);
    QWidget* nummer = m_formular.feld(Nummer);
    nummer->setFixedWidth(100);
    nummer->parentWidget()->layout()->setAlignment(nummer, Qt::AlignLeft);
    auto* bemerkung = qobject_cast<QPlainTextEdit*>(m_formular.feld(Bemerkung));
    bemerkung->setMinimumHeight(300);
    bemerkung->setMaximumHeight(QWIDGETSIZE_MAX);

    // The function row under the tabs serves both pages.
    auto* funktion = new QHBoxLayout;
    // The navigation buttons of the function row call navigieren with their direction.
    m_leiste = core::FunktionsleisteInZeile(this, funktion, [this](int r) { navigieren(r); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_formular.flaeche(), 1);
    layout->addLayout(funktion);

    // Tab order: the moved controls keep their place after the field they stand beside.
    QWidget::setTabOrder(land, plz);
    QWidget::setTabOrder(plz, m_formular.feld(Ort));
    QWidget::setTabOrder(m_formular.feld(Ort), karte);
    QWidget::setTabOrder(karte, m_formular.feld(txt(5)));
    QWidget::setTabOrder(m_formular.feld(Iban), ibanKnopf);
    QWidget::setTabOrder(ibanKnopf, m_formular.feld(Provision));
    QWidget::setTabOrder(m_formular.feld(Sperre), datumSperre);
    QWidget::setTabOrder(datumSperre, bemerkung);
    QWidget::setTabOrder(bemerkung, m_leiste.funktion);
    QWidget::setTabOrder(m_leiste.funktion, m_leiste.ausfuehren);

    // activated fires only on a user's choice, not on setCurrentIndex, so laden calls
    // firmaGewaehlt itself after selecting the first association.
    connect(auswahl(Firma), &QComboBox::activated, this, &frmPersonal::firmaGewaehlt);
    connect(m_leiste.ausfuehren, &QPushButton::clicked, this, &frmPersonal::ausfuehren);
    connect(ibanKnopf, &QPushButton::clicked, this, &frmPersonal::ibanErzeugen);
    connect(karte, &QPushButton::clicked, this, &frmPersonal::karteOeffnen);
    // Ties the postcode and place boxes together using the data source and user.
    core::PLZOrtVerbinden(auswahl(Plz), auswahl(Ort), m_umgebung.quelle, m_umgebung.anwender);
    auto* provision = qobject_cast<QCheckBox*>(m_formular.feld(Provision));
    // The rate is only typed for staff with commission, whether the box is clicked or a row shown.
    connect(provision, &QCheckBox::toggled, satz, &QWidget::setEnabled);
    // Starts disabled; the toggled connection enables it once the commission box becomes checked,
    // by a click or by showing a row.
    satz->setEnabled(false);

    // The window is fixed at its size hint, but never smaller than 860×520.
    setFixedSize(sizeHint().expandedTo(QSize(860, 520)));
    core::FormularEinrichten(this);
}

frmPersonal::~frmPersonal() = default;

core::Auswahlfeld* frmPersonal::auswahl(const QString& name) const
{
    // qobject_cast yields null if the named field is not an Auswahlfeld.
    return qobject_cast<core::Auswahlfeld*>(m_formular.feld(name));
}

// Any mode other than "Erstellen" becomes "Bearbeiten", and any art other than 1 becomes 2. The
// window is shown before laden fills it.
void frmPersonal::Aufruf(const QString& modus, int art)
{
    m_modus = modus == Erstellen ? Erstellen : Bearbeiten;
    m_art = art == 1 ? 1 : 2;
    show();
    laden();
}

void frmPersonal::laden()
{
    // Fills the form's choice lists, then postcodes and places, then the associations of kind
    // m_art.
    m_formular.listenFuellen();
    core::PLZOrtLaden(auswahl(Plz), auswahl(Ort), m_umgebung.quelle, m_umgebung.anwender);
    core::Auswahlfeld* firma = auswahl(Firma);
    firma->leeren();
    firma->anzeigen(core::FirmenAnzeigen(m_umgebung.quelle, m_umgebung.anwender, m_art));
    core::StatusTextSetzen(QStringLiteral("Personalstamm geladen..."));
    m_formular.seiten()->setCurrentIndex(0);
    // Selects the first association and loads its staff. Without any association the fields are
    // emptied and navigation is hidden.
    if (firma->count() > 0) {
        firma->setCurrentIndex(0);
        firmaGewaehlt();
    } else {
        felderLeeren();
        core::NavigationAnzeigen(this, false);
    }
    // Deleting is offered only in edit mode.
    QStringList funktionen{core::BitteWaehlen, m_modus, core::FktPflichtfelder};
    if (m_modus == Bearbeiten)
        funktionen << core::FktLoeschen;
    core::FunktionenSetzen(m_leiste.funktion, funktionen);
}

qint32 frmPersonal::firmenID() const
{
    // 0 while no staff list is loaded.
    return m_liste ? m_liste->firmenID() : 0;
}

qint32 frmPersonal::personalID() const
{
    bool ok = false;
    // An empty or non-numeric staff number gives 0; for example " 17 " gives 17 and "" gives 0.
    // speichern and loeschen treat 0 as no record.
    const qint32 id = m_formular.text(Nummer).trimmed().toInt(&ok);
    return ok ? id : 0;
}

// The association is resolved from its displayed text, and 0 means not found, which leaves no
// list. A load failure is logged and shown, and m_liste stays empty. In edit mode the first row is
// shown. In create mode the cleared form stays empty for a new entry, and navigation stays hidden.
void frmPersonal::firmaGewaehlt()
{
    felderLeeren();
    m_liste.reset();
    const qint32 firma
        = core::FindeFirmenstammID(m_umgebung.quelle, m_umgebung.anwender, auswahl(Firma)->currentText(), m_art);
    if (firma != 0) {
        try {
            m_liste = std::make_unique<Personalliste>(m_umgebung.quelle, firma);
        } catch (const std::exception& f) {
            core::FehlschlagProtokollieren(m_umgebung.quelle, f,
                QStringLiteral("Personalstamm konnte nicht geladen werden"), QStringLiteral("frmPersonal.Laden"),
                m_umgebung.anwender);
            core::FehlerMelden(this, f);
        }
    }
    if (m_modus == Bearbeiten && m_liste && m_liste->anzahl() > 0)
        navigieren(core::NavErster);
    titelSetzen();
    core::NavigationAnzeigen(this, m_modus == Bearbeiten);
}

// Re-reads the list with the given staff member current; loeschen calls it without an argument.
// The title is refreshed for the new row count.
void frmPersonal::listeOeffnen(qint32 personal)
{
    if (!m_liste)
        return;
    m_liste->neuLesen(personal);
    titelSetzen();
}

void frmPersonal::titelSetzen()
{
    // For example, 12 rows give "Personalstamm [Anzahl der gelieferten Datensätze = 12]".
    if (!m_liste)
        setWindowTitle(Titel);
    else
        setWindowTitle(QStringLiteral("%1 [Anzahl der gelieferten Datensätze = %2]").arg(Titel).arg(m_liste->anzahl()));
}

void frmPersonal::felderLeeren()
{
    // The association above the tabs is a choice, not a field of the staff row: it stays.
    const int firma = auswahl(Firma)->currentIndex();
    m_formular.leeren();
    auswahl(Firma)->setCurrentIndex(firma);
    // The salutation, postcode, place and BLZ boxes are explicitly deselected after the form is
    // cleared.
    auswahl(Anrede)->setCurrentIndex(-1);
    for (const QString& name : {Plz, Ort, Blz})
        auswahl(name)->setCurrentIndex(-1);
}

void frmPersonal::zeigen()
{
    // Nothing is shown without a list or without rows; the fields keep what they held.
    if (!m_liste || m_liste->anzahl() == 0)
        return;
    data::Recordset& zeile = m_liste->datensatz();
    // A column that cannot be read shows empty; the list gives the salutation as its text.
    m_formular.zeigen([&zeile](const QString& spalte) {
        try {
            return zeile.HatSpalte(spalte) ? zeile.Feld(spalte) : data::Wert();
        } catch (const std::exception&) {
            return data::Wert();
        }
    });
    try {
        // The row holds the salutation as text, so the matching entry is searched by its displayed
        // column; with no match the box stays at -1.
        const QString anrede = zeile.Feld(QStringLiteral("Anrede")).alsText();
        core::Auswahlfeld* liste = auswahl(Anrede);
        liste->setCurrentIndex(-1);
        for (int i = 0; i < liste->count(); ++i)
            if (liste->spalte(i, liste->anzeigeSpalte()) == anrede) {
                liste->setCurrentIndex(i);
                break;
            }
        const QString plz = zeile.Feld(QStringLiteral("plz")).alsText();
        // When the row has no place but has a postcode, the place is looked up from the postcode.
        if (zeile.Feld(QStringLiteral("Ort")).istNull() && !plz.isEmpty())
            m_formular.textSetzen(Ort, core::FindeOrt(m_umgebung.quelle, m_umgebung.anwender, plz));
    } catch (const std::exception&) {
        // A field that cannot be shown is passed over.
    }
}

void frmPersonal::navigieren(int richtung)
{
    // The record is shown only when DatensatzNavigieren reports a move.
    if (m_liste && core::DatensatzNavigieren(this, richtung, m_liste->datensatz()))
        zeigen();
}

void frmPersonal::ausfuehren()
{
    const QString funktion = m_leiste.funktion->currentText();
    // Entries not listed here, such as "Bitte wählen", do nothing.
    if (funktion == core::FktPflichtfelder)
        m_formular.pflichtfelderZeigen();
    else if (funktion == core::FktLoeschen)
        loeschen();
    else if (funktion == m_modus)
        speichern();
}

void frmPersonal::speichern()
{
    // Order matters here: the required fields come first, then the association and the number
    // check, then reading the values. A missing association, or a missing number in edit mode,
    // shows StammdatenPflegen, and an empty result from lesen stops the save.
    if (m_formular.pflichtfelderFehlen())
        return;
    const qint32 firma
        = core::FindeFirmenstammID(m_umgebung.quelle, m_umgebung.anwender, auswahl(Firma)->currentText(), m_art);
    const bool neu = m_modus == Erstellen;
    if (firma == 0 || (!neu && personalID() == 0)) {
        core::Meldung::fehler(this, core::StammdatenPflegen);
        return;
    }
    const auto werte = m_formular.lesen();
    if (!werte)
        return;
    qint32 gespeichert = 0;
    try {
        gespeichert
            = PersonalSpeichern(m_umgebung.quelle, neu ? Personalvorgang::Erstellen : Personalvorgang::Bearbeiten,
                firma, personalID(), m_formular.spalten(), *werte, m_umgebung.anwender, QDateTime::currentDateTime());
    } catch (const std::exception& f) {
        // An unknown postcode is not logged: the message is shown, and the first page opens with
        // focus on the postcode box.
        if (IstPostleitzahlFehler(f)) {
            core::Meldung::fehler(this, PostleitzahlUnbekannt);
            m_formular.seiten()->setCurrentIndex(0);
            m_formular.feld(Plz)->setFocus();
            return;
        }
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Personal konnte nicht gespeichert werden"),
            QStringLiteral("frmPersonal.Speichern"), m_umgebung.anwender);
        core::FehlerMelden(this, f);
        return;
    }
    // The number returned by the save is written into the staff number field, which makes a newly
    // created row editable.
    m_formular.textSetzen(Nummer, QString::number(gespeichert));
    core::Meldung::information(this, PersonalGespeichert);
    // The list is read again with the saved row current.
    try {
        // The list is rebuilt when there is none or when it belongs to another association. A
        // failure here is only logged, because the save itself has already succeeded.
        if (!m_liste || m_liste->firmenID() != firma)
            m_liste = std::make_unique<Personalliste>(m_umgebung.quelle, firma);
        listeOeffnen(gespeichert);
        core::NavigationAbgleichen(this, m_liste->datensatz());
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f,
            QStringLiteral("Personalstamm konnte nicht geladen werden"), QStringLiteral("frmPersonal.Speichern"),
            m_umgebung.anwender);
    }
}

void frmPersonal::loeschen()
{
    const qint32 personal = personalID();
    // Deleting needs a loaded list and a staff number.
    if (!m_liste || personal == 0) {
        core::Meldung::fehler(this, core::StammdatenPflegen);
        return;
    }
    if (!core::Meldung::frage(this, PersonalLoeschenFrage, true))
        return;
    try {
        // Deletes and then re-reads the list. A failure in either step is logged and shown, and
        // the fields are left as they are.
        PersonalLoeschen(m_umgebung.quelle, m_liste->firmenID(), personal);
        listeOeffnen();
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Personal konnte nicht entfernt werden"),
            QStringLiteral("frmPersonal.Loeschen"), m_umgebung.anwender);
        core::FehlerMelden(this, f);
        return;
    }
    // After a successful delete the fields are emptied, and the current row is shown if any rows
    // remain.
    felderLeeren();
    if (m_liste->anzahl() > 0) {
        zeigen();
        core::NavigationAbgleichen(this, m_liste->datensatz());
    }
    core::Meldung::information(this, PersonalEntfernt);
}

void frmPersonal::ibanErzeugen()
{
    // The calculation runs only when PflichtfelderPruefen returns false for country, BLZ and
    // account. Only the first eight characters of the BLZ text are used.
    if (core::PflichtfelderPruefen({m_formular.feld(Land), m_formular.feld(Blz), m_formular.feld(Konto)}))
        return;
    m_formular.textSetzen(Iban,
        payments::IBANBerechnen(m_formular.text(Land).trimmed(), m_formular.text(Blz).trimmed().left(8),
            m_formular.text(Konto).trimmed(), 8, 10));
}

void frmPersonal::karteOeffnen()
{
    // Passes the postcode, place and street texts (txt(2) is the street field) together with the
    // window opener.
    core::KarteOeffnen(m_umgebung.oeffner, m_formular.text(Plz), m_formular.text(Ort), m_formular.text(txt(2)));
}

void frmPersonal::closeEvent(QCloseEvent* ereignis)
{
    // Releases the staff list and blanks the status text before the normal close handling.
    m_liste.reset();
    core::StatusTextSetzen(QStringLiteral(" "));
    QWidget::closeEvent(ereignis);
}

} // namespace korvella::members
