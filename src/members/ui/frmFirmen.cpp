/*
 * Builds and drives the master-data window of the association. A description of fields and pages
 * is turned into a form by m_formular, and the constructor then places some fields side by side,
 * adds the bank-account list and the logo page, and appends the function row. Aufruf sets the mode
 * and calls laden, which fills the pick lists and opens the association table as core::Stammdaten,
 * then either clears the fields or shows the first row. Navigation calls zeigen, which copies the
 * current row into the fields, the logo and the account list. speichern writes through
 * FirmaSpeichern. m_firmen is empty until laden succeeds and is released on close.
 */
#include "frmFirmen.h"

#include "frmFirmenstammBanken.h"

#include "members/FirmaKonten.h"

#include "core/Listenfueller.h"
#include "core/Logbuch.h"
#include "core/ui/Anschriftfelder.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Feldreihe.h"
#include "core/ui/Fensteroeffner.h"
#include "core/ui/Formular.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/Karte.h"
#include "core/ui/ListeSortieren.h"
#include "core/ui/Meldung.h"
#include "core/ui/Navigation.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Sperrdatum.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Textfeld.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvella::members {
namespace {

// These texts are both the modes that Aufruf accepts and entries of the function list, and
// ausfuehren compares the chosen entry against them.
const QString Erstellen = QStringLiteral("Erstellen");
const QString Bearbeiten = QStringLiteral("Bearbeiten");
const QString FirmenNr = QStringLiteral("txtFirmenNr");
const QString Anrede = QStringLiteral("cmbAnrede");
const QString Branche = QStringLiteral("cmbBranche");
const QString Plz = QStringLiteral("cmbPLZ");
const QString Ort = QStringLiteral("cmbORT");
const QString Sperre = QStringLiteral("chkSperre");
const QString DatumSperre = QStringLiteral("txtDatumSperre");
const QString GlaeubigerId = QStringLiteral("txt(18)");
const QString Bemerkung = QStringLiteral("txtBemerkung");
// The file dialog's filter entries, separated by ";;".
const QString Logofilter = QStringLiteral("Bitmaps (*.bmp);;Gif (*.gif *.dib);;Metafile (*wmf *.emf);;"
                                          "Jpg-Dateien (*.jpg *.jpeg);;Symbole (*.ico *.cur)");
// The fixed size of the logo area; larger pictures are scaled down to fit it.
constexpr QSize Bildgroesse(360, 240);

QString txt(int i)
{
    return QStringLiteral("txt(%1)").arg(i);
}

core::Formularbeschreibung beschreibung(const data::Datenquelle& quelle, const QString& anwender)
{
    core::Formularfeld nummer = core::NeuesFeld(FirmenNr, QStringLiteral("Verband"), QStringLiteral("FirmenID"));
    nummer.hinweis = QStringLiteral("Externe Firmennummer (wird automatisch Vergeben)");
    // The number is shown in the header and is never typed in; speichern writes the saved id into
    // it.
    nummer.nurLesen = true;

    core::Formularfeld anrede
        = core::NeuesFeld(Anrede, QStringLiteral("Anrede"), QStringLiteral("AnredeID"), core::Steuerart::Auswahl);
    anrede.pflicht = true;
    anrede.zahl = true;
    anrede.freierText = false;
    // The list functions capture quelle and anwender by value, because they run later, when laden
    // calls listenFuellen.
    anrede.liste = [quelle, anwender] { return core::AnredenAnzeigen(quelle, anwender); };
    core::Formularfeld name = core::NeuesFeld(txt(1), QStringLiteral("Name"), QStringLiteral("Name"));
    name.pflicht = true;
    name.maxLaenge = 255;
    core::Formularfeld strasse = core::NeuesFeld(txt(2), QStringLiteral("Strasse"), QStringLiteral("Strasse"));
    strasse.pflicht = true;
    strasse.maxLaenge = 100;
    core::Formularfeld region = core::NeuesFeld(txt(3), QStringLiteral("Region"), QStringLiteral("Region"));
    region.maxLaenge = 100;
    core::Formularfeld land = core::NeuesFeld(txt(5), QStringLiteral("Land / PLZ"), QStringLiteral("Land"));
    land.maxLaenge = 2;
    land.leer = QStringLiteral("DE");
    core::Formularfeld plz = core::NeuesFeld(Plz, QString(), QStringLiteral("plz"), core::Steuerart::Auswahl);
    plz.pflicht = true;
    core::Formularfeld ort
        = core::NeuesFeld(Ort, QStringLiteral("Ort"), QStringLiteral("Ort"), core::Steuerart::Auswahl);
    ort.pflicht = true;
    core::Formularfeld postfach = core::NeuesFeld(txt(7), QStringLiteral("Postfach"), QStringLiteral("Postfach"));
    postfach.maxLaenge = 50;
    core::Formularfeld branche
        = core::NeuesFeld(Branche, QStringLiteral("Branche"), QStringLiteral("BranchenID"), core::Steuerart::Auswahl);
    branche.hinweis = QStringLiteral("Zu welcher Branche gehört Ihre Tätigkeit?");
    branche.pflicht = true;
    branche.zahl = true;
    branche.freierText = false;
    branche.liste = [quelle] { return core::BranchenAnzeigen(quelle); };

    core::Formularfeld telefon
        = core::NeuesFeld(txt(8), QStringLiteral("Telefon"), QStringLiteral("Telefon"), core::Steuerart::Text, 1);
    telefon.pflicht = true;
    telefon.maxLaenge = 50;
    core::Formularfeld telefax
        = core::NeuesFeld(txt(9), QStringLiteral("Telefax"), QStringLiteral("Telefax"), core::Steuerart::Text, 1);
    telefax.maxLaenge = 50;
    core::Formularfeld email
        = core::NeuesFeld(txt(10), QStringLiteral("EMail"), QStringLiteral("Email"), core::Steuerart::Text, 1);
    email.maxLaenge = 255;
    core::Formularfeld internet
        = core::NeuesFeld(txt(11), QStringLiteral("Internet"), QStringLiteral("Internet"), core::Steuerart::Text, 1);
    internet.maxLaenge = 255;
    internet.leer = QStringLiteral("http://");
    core::Formularfeld steuer
        = core::NeuesFeld(txt(12), QStringLiteral("Steuer-Nr"), QStringLiteral("SteuerNr"), core::Steuerart::Text, 1);
    steuer.maxLaenge = 50;
    core::Formularfeld ust
        = core::NeuesFeld(txt(13), QStringLiteral("Ust-Nr"), QStringLiteral("UStNr"), core::Steuerart::Text, 1);
    ust.pflicht = true;
    ust.maxLaenge = 50;
    core::Formularfeld sperre = core::NeuesFeld(
        Sperre, QStringLiteral("Sperre"), QStringLiteral("SperreJN"), core::Steuerart::Kontrollkaestchen, 1);
    sperre.leer = QStringLiteral("0");
    core::Formularfeld datumSperre
        = core::NeuesFeld(DatumSperre, QString(), QStringLiteral("DatumSperre"), core::Steuerart::Datum, 1);
    datumSperre.hinweis = QStringLiteral("Datum an dem die Sperre gesetzt wird (vom System vergeben)");
    core::Formularfeld provJahr = core::NeuesFeld(txt(15), QStringLiteral("Provision: (Akt.Jahr / Vorjahr) in %"),
        QStringLiteral("ProvJahr"), core::Steuerart::Betrag, 1);
    provJahr.maxLaenge = 5;
    provJahr.leer = ProvisionVorgabe;
    provJahr.anzeigen = ProvisionAnzeigen;
    core::Formularfeld provVorjahr
        = core::NeuesFeld(txt(16), QString(), QStringLiteral("ProvVorjahr"), core::Steuerart::Betrag, 1);
    provVorjahr.maxLaenge = 5;
    provVorjahr.leer = ProvisionVorgabe;
    provVorjahr.anzeigen = ProvisionAnzeigen;
    core::Formularfeld kalender = core::NeuesFeld(QStringLiteral("cmbKalender"), QStringLiteral("Kalender"),
        QStringLiteral("KalenderID"), core::Steuerart::Auswahl, 1);
    kalender.hinweis = QStringLiteral("Wählen Sie den Standardkalender für Rechnungsfälligkeiten");
    kalender.zahl = true;
    kalender.freierText = false;
    kalender.liste = [quelle, anwender] { return core::KalenderAnzeigen(quelle, anwender); };

    core::Formularfeld sepa
        = core::NeuesFeld(GlaeubigerId, QStringLiteral("SEPA Gläubiger-ID"), QStringLiteral("SepaID"));
    sepa.hinweis = QStringLiteral("Die SEPA-Gläubiger-ID erhalten Sie von Ihrer Bank");
    sepa.maxLaenge = 35;

    core::Formularfeld bemerkung
        = core::NeuesFeld(Bemerkung, QString(), QStringLiteral("Bemerkungen"), core::Steuerart::Mehrzeilig);

    // The order of the fields here is the order of the page before the constructor moves the
    // postcode, block date and previous year's rate beside their partner fields.
    core::Formularseite stamm;
    stamm.titel = QStringLiteral("Stammdaten");
    stamm.name = QStringLiteral("pgStammdaten");
    // The postcode, the block date and the previous year's rate come last in their columns: once
    // they sit beside the field they belong to, their empty rows end the column.
    stamm.felder = {anrede, name, strasse, region, land, ort, postfach, branche, plz, telefon, telefax, email, internet,
        steuer, ust, sperre, provJahr, kalender, datumSperre, provVorjahr};
    core::Formularseite bank;
    bank.titel = QStringLiteral("Bankinformationen");
    bank.name = QStringLiteral("pgBankinformationen");
    // The bank page receives only the creditor-id field here; the constructor appends the account
    // list and the "Konten" button.
    bank.felder = {sepa};
    // The logo page has no fields; the constructor fills it with the picture, the path and
    // "&Durchsuchen".
    core::Formularseite logo;
    logo.titel = QStringLiteral("Logo");
    logo.name = QStringLiteral("pgLogo");
    core::Formularseite bemerkungen;
    bemerkungen.titel = QStringLiteral("Bemerkungen");
    bemerkungen.name = QStringLiteral("pgBemerkungen");
    bemerkungen.felder = {bemerkung};

    core::Formularbeschreibung b;
    b.kopf = {nummer};
    b.seitenName = QStringLiteral("tabFirmen");
    // The page order matters: the constructor reaches the bank page by index 1 and the logo page
    // by index 2.
    b.seiten = {stamm, bank, logo, bemerkungen};
    return b;
}

QPushButton* knopf(QWidget* eltern, const QString& name, const QString& text)
{
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(name);
    // Buttons that are not auto-default do not become the default button when they get focus.
    k->setAutoDefault(false);
    return k;
}

} // namespace

frmFirmen::frmFirmen(FirmenUmgebung umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(std::move(umgebung))
    , m_formular(this, beschreibung(m_umgebung.quelle, m_umgebung.anwender))
{
    setObjectName(QStringLiteral("frmFirmen"));
    setWindowTitle(QStringLiteral("Hauptverband"));
    // m_plz and m_ort are later used without a null check, so Plz and Ort must stay Auswahl
    // fields, which the form creates as Auswahlfeld.
    m_plz = qobject_cast<core::Auswahlfeld*>(m_formular.feld(Plz));
    m_ort = qobject_cast<core::Auswahlfeld*>(m_formular.feld(Ort));

    // Fields that the window shows as one line.
    auto* land = qobject_cast<QLineEdit*>(m_formular.feld(txt(5)));
    // The two-letter country field is kept narrow so that the postcode combo fits beside it.
    land->setFixedWidth(40);
    m_plz->setMinimumWidth(110);
    m_plz->setMaximumWidth(140);
    core::Nebeneinander(land, {m_plz});
    // The extra buttons are created on the page that holds the country field, so they sit on the
    // master-data page.
    QWidget* stammseite = land->parentWidget();
    auto* einlesen = knopf(stammseite, QStringLiteral("cmdEinlesen"), QStringLiteral("&Einlesen"));
    einlesen->setToolTip(QStringLiteral("Postleitzahlen und Orte neu einlesen"));
    auto* karte = knopf(stammseite, QStringLiteral("cmdMap"), QStringLiteral("Map"));
    karte->setToolTip(QStringLiteral("Die Anschrift auf der Karte zeigen"));
    core::Nebeneinander(m_ort, {einlesen, karte});
    auto* datumSperre = qobject_cast<core::Textfeld*>(m_formular.feld(DatumSperre));
    core::SperrdatumVerbinden(qobject_cast<QCheckBox*>(m_formular.feld(Sperre)), datumSperre);
    core::Nebeneinander(m_formular.feld(Sperre), {datumSperre});
    // Both rate fields switch to the Normal kind and get a width of 60 so that they fit side by
    // side.
    for (const QString& name : {txt(15), txt(16)}) {
        auto* rate = qobject_cast<core::Textfeld*>(m_formular.feld(name));
        rate->artSetzen(core::Textfeld::Art::Normal);
        rate->setFixedWidth(60);
    }
    core::Nebeneinander(m_formular.feld(txt(15)), {m_formular.feld(txt(16))});
    QWidget* nummer = m_formular.feld(FirmenNr);
    nummer->setFixedWidth(100);
    // Without this alignment the fixed-width number field would sit where its layout places it by
    // default instead of on the left.
    nummer->parentWidget()->layout()->setAlignment(nummer, Qt::AlignLeft);
    auto* bemerkung = qobject_cast<QPlainTextEdit*>(m_formular.feld(Bemerkung));
    bemerkung->setMinimumHeight(300);
    // Removing the height cap lets the note grow with the page instead of stopping at the form's
    // default height.
    bemerkung->setMaximumHeight(QWIDGETSIZE_MAX);

    // Bank information: the creditor identifier, the account list and "Konten".
    QTabWidget* seiten = m_formular.seiten();
    QWidget* bankseite = seiten->widget(1);
    auto* bankLayout = qobject_cast<QVBoxLayout*>(bankseite->layout());
    auto* kontenTitel = new QLabel(QStringLiteral("Bankkonten"), bankseite);
    m_konten = new QTreeWidget(bankseite);
    m_konten->setObjectName(QStringLiteral("lv"));
    m_konten->setRootIsDecorated(false);
    m_konten->setHeaderLabels({QStringLiteral("BLZ"), QStringLiteral("Bankname"), QStringLiteral("BIC"),
        QStringLiteral("IBAN"), QStringLiteral("Konto"), QStringLiteral("Kontoinhaber")});
    m_konten->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    core::ListeSortierbarMachen(m_konten);
    auto* konten = knopf(bankseite, QStringLiteral("cmdKonto"), QStringLiteral("Konten"));
    konten->setToolTip(QStringLiteral("Bankkonten des Verbands pflegen"));
    auto* kontenReihe = new QHBoxLayout;
    kontenReihe->addWidget(konten);
    kontenReihe->addStretch(1);
    // The page ends with a stretch; the list takes its place.
    delete bankLayout->takeAt(bankLayout->count() - 1);
    bankLayout->addWidget(kontenTitel);
    // A stretch factor of 1 lets the account list take the height that the removed stretch used to
    // fill.
    bankLayout->addWidget(m_konten, 1);
    bankLayout->addLayout(kontenReihe);

    // Logo: the picture, its path, "&Durchsuchen".
    QWidget* logoseite = seiten->widget(2);
    auto* logoLayout = qobject_cast<QVBoxLayout*>(logoseite->layout());
    // The same as on the bank page: the trailing stretch goes, and a new one is added after the
    // picture and path row so both stay at the top.
    delete logoLayout->takeAt(logoLayout->count() - 1);
    m_bild = new QLabel(logoseite);
    m_bild->setObjectName(QStringLiteral("PicLogo"));
    m_bild->setFixedSize(Bildgroesse);
    m_bild->setFrameShape(QFrame::StyledPanel);
    m_bild->setAlignment(Qt::AlignCenter);
    m_logo = new QLabel(LogoPlatzhalter, logoseite);
    m_logo->setObjectName(QStringLiteral("lblLogo"));
    // The path can be selected with the mouse so it can be copied.
    m_logo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* suchen = knopf(logoseite, QStringLiteral("cmdDurchsuchen"), QStringLiteral("&Durchsuchen"));
    suchen->setToolTip(QStringLiteral("Logo-Datei auswählen"));
    auto* logoReihe = new QHBoxLayout;
    logoReihe->addWidget(m_logo, 1);
    logoReihe->addWidget(suchen);
    logoLayout->addWidget(m_bild);
    logoLayout->addLayout(logoReihe);
    logoLayout->addStretch(1);

    // The function row under the tabs serves every page.
    auto* funktion = new QHBoxLayout;
    // The navigation buttons of the function row call navigieren with their direction.
    m_leiste = core::FunktionsleisteInZeile(this, funktion, [this](int r) { navigieren(r); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_formular.flaeche(), 1);
    layout->addLayout(funktion);

    // Tab order: the moved controls keep their place after the field they stand beside.
    QWidget::setTabOrder(land, m_plz);
    QWidget::setTabOrder(m_plz, m_ort);
    QWidget::setTabOrder(m_ort, einlesen);
    QWidget::setTabOrder(einlesen, karte);
    QWidget::setTabOrder(karte, m_formular.feld(txt(7)));
    // The block date and the rates come right after the block checkbox, followed by the calendar
    // and the creditor id, in the order they now appear on screen.
    QWidget::setTabOrder(m_formular.feld(Sperre), datumSperre);
    QWidget::setTabOrder(datumSperre, m_formular.feld(txt(15)));
    QWidget::setTabOrder(m_formular.feld(txt(15)), m_formular.feld(txt(16)));
    QWidget::setTabOrder(m_formular.feld(txt(16)), m_formular.feld(QStringLiteral("cmbKalender")));
    QWidget::setTabOrder(m_formular.feld(QStringLiteral("cmbKalender")), m_formular.feld(GlaeubigerId));

    connect(m_leiste.ausfuehren, &QPushButton::clicked, this, &frmFirmen::ausfuehren);
    connect(einlesen, &QPushButton::clicked, this, &frmFirmen::plzOrtLaden);
    connect(karte, &QPushButton::clicked, this, &frmFirmen::karteOeffnen);
    connect(konten, &QPushButton::clicked, this, &frmFirmen::kontenOeffnen);
    connect(suchen, &QPushButton::clicked, this, &frmFirmen::durchsuchen);
    core::PLZOrtVerbinden(m_plz, m_ort, m_umgebung.quelle, m_umgebung.anwender);
    auto* branche = qobject_cast<QComboBox*>(m_formular.feld(Branche));
    // Choosing an industry shows the combo's tooltip in the status bar.
    connect(branche, &QComboBox::activated, this, [branche] { core::StatusTextSetzen(branche->toolTip()); });
    // The creditor id is checked when editing of the field finishes, not on every keystroke.
    connect(qobject_cast<QLineEdit*>(m_formular.feld(GlaeubigerId)), &QLineEdit::editingFinished, this,
        &frmFirmen::glaeubigerIdVerlassen);

    // The window keeps a fixed size: its size hint, but at least 880 by 560.
    setFixedSize(sizeHint().expandedTo(QSize(880, 560)));
    core::FormularEinrichten(this);
}

frmFirmen::~frmFirmen() = default;

void frmFirmen::Aufruf(const QString& modus, int art)
{
    m_art = art;
    // Any mode text other than "Erstellen" is treated as Bearbeiten.
    m_modus = modus == Erstellen ? Erstellen : Bearbeiten;
    show();
    laden();
}

void frmFirmen::laden()
{
    // The pick lists and the postcode list are filled before the table is opened, so shown rows
    // find their list entries.
    m_formular.listenFuellen();
    plzOrtLaden();
    try {
        // If opening throws, m_firmen keeps its previous value (empty on the first load).
        // navigieren and speichern then have nothing to work on and do nothing.
        m_firmen
            = std::make_unique<core::Stammdaten>(m_umgebung.quelle, FirmenTabelle(FirmenSpalten(m_formular.spalten())));
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Verbände konnten nicht geladen werden"),
            QStringLiteral("frmFirmen.Laden"), m_umgebung.anwender);
        core::FehlerMelden(this, f);
    }
    // The commission rates start at "0.00"; an association shown brings its own.
    for (const QString& name : {txt(15), txt(16)}) {
        m_formular.feld(name)->setEnabled(true);
        m_formular.textSetzen(name, ProvisionVorgabe);
    }
    // In Erstellen mode the navigation is hidden and the fields are cleared. In Bearbeiten mode
    // the first row is shown only when the table has any rows.
    if (m_modus == Erstellen) {
        core::NavigationAnzeigen(this, false);
        felderLeeren();
    } else {
        core::NavigationAnzeigen(this, true);
        if (m_firmen && m_firmen->anzahl() > 0)
            navigieren(core::NavErster);
    }
    core::StatusTextSetzen(QStringLiteral("Firmenstamm geladen..."));
    m_formular.seiten()->setCurrentIndex(0);
    // The function list offers "Bitte wählen", the current mode and the mandatory-field display;
    // ausfuehren acts on the last two.
    core::FunktionenSetzen(m_leiste.funktion, {core::BitteWaehlen, m_modus, core::FktPflichtfelder});
}

void frmFirmen::felderLeeren()
{
    m_formular.leeren();
    LogoSetzen(QString());
    // The account list is not part of the form, so it is cleared here separately.
    m_konten->clear();
}

void frmFirmen::zeigen()
{
    if (!m_firmen || !m_firmen->hatDatensatz())
        return;
    // A column that cannot be read leaves its field as it is.
    m_formular.zeigen([this](const QString& spalte) {
        try {
            return m_firmen->wert(spalte);
        } catch (const std::exception&) {
            return data::Wert();
        }
    });
    try {
        const data::Wert logo = m_firmen->wert(QStringLiteral("logo"));
        // The logo column holds a file path. Both a Null value and an unreadable column clear the
        // picture.
        LogoSetzen(logo.istNull() ? QString() : logo.alsText());
    } catch (const std::exception&) {
        LogoSetzen(QString());
    }
    // Clearing the modified flag makes sure that showing a record never triggers the creditor-id
    // warning; only typing does.
    if (auto* sepa = qobject_cast<QLineEdit*>(m_formular.feld(GlaeubigerId)))
        sepa->setModified(false);
    KontenAnzeigen();
}

void frmFirmen::navigieren(int richtung)
{
    if (m_firmen && core::DatensatzNavigieren(this, richtung, m_firmen->datensatz()))
        zeigen();
}

qint32 frmFirmen::firmenID() const
{
    bool ok = false;
    // Empty or non-numeric text, as for an association that has not been saved yet, gives 0.
    const qint32 id = m_formular.text(FirmenNr).trimmed().toInt(&ok);
    return ok ? id : 0;
}

void frmFirmen::KontenAnzeigen()
{
    m_konten->clear();
    const qint32 id = firmenID();
    // Accounts exist only for a saved association, so id 0 leaves the list empty.
    if (id == 0)
        return;
    try {
        const QList<Firmenkonto> konten = FirmenkontenLesen(m_umgebung.quelle, id);
        for (const Firmenkonto& k : konten)
            new QTreeWidgetItem(m_konten, {k.blz, k.bankname, k.bic, k.iban, k.konto, k.kontoinhaber});
    } catch (const std::exception& f) {
        // A read failure is logged and shown, and the list keeps whatever rows were added before
        // the failure.
        core::FehlschlagProtokollieren(m_umgebung.quelle, f,
            QStringLiteral("Bankkonten des Verbands konnten nicht gelesen werden"),
            QStringLiteral("frmFirmen.KontenAnzeigen"), m_umgebung.anwender);
        core::FehlerMelden(this, f);
    }
}

void frmFirmen::ausfuehren()
{
    const QString funktion = m_leiste.funktion->currentText();
    // The chosen function text decides what happens: the mandatory-field display, or a save when
    // the text equals the mode. "Bitte wählen" does nothing.
    if (funktion == core::FktPflichtfelder)
        m_formular.pflichtfelderZeigen();
    else if (funktion == m_modus)
        speichern();
}

void frmFirmen::speichern()
{
    // Missing mandatory fields or a table that failed to load stop the save before anything is
    // written.
    if (m_formular.pflichtfelderFehlen() || !m_firmen)
        return;
    const bool neu = m_modus == Erstellen;
    // Editing needs a current row; without one the user is told to maintain the master data first.
    if (!neu && !m_firmen->hatDatensatz()) {
        core::Meldung::fehler(this, core::StammdatenPflegen);
        return;
    }
    const auto werte = m_formular.lesen();
    // An empty result means the form refused a value, and nothing is saved.
    if (!werte)
        return;
    try {
        const qint32 id = FirmaSpeichern(*m_firmen, neu ? Firmenvorgang::Erstellen : Firmenvorgang::Bearbeiten, *werte,
            logo(), m_umgebung.anwender, QDateTime::currentDateTime());
        // The returned id is written into the number field, so firmenID() and the account
        // functions see a newly created association.
        m_formular.textSetzen(FirmenNr, QString::number(id));
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Verband konnte nicht gespeichert werden"),
            QStringLiteral("frmFirmen.Speichern"), m_umgebung.anwender);
        core::FehlerMelden(this, f);
        return;
    }
    // Navigation is brought in line with the changed table, and the accounts are read again for
    // the id that may be new.
    core::NavigationAbgleichen(this, m_firmen->datensatz());
    KontenAnzeigen();
    core::Meldung::information(this, FirmaGespeichert);
}

void frmFirmen::plzOrtLaden()
{
    core::PLZOrtLaden(m_plz, m_ort, m_umgebung.quelle, m_umgebung.anwender);
}

void frmFirmen::karteOeffnen()
{
    // The map receives the postcode, the town and the street from txt(2).
    core::KarteOeffnen(m_umgebung.oeffner, m_plz->currentText(), m_ort->currentText(), m_formular.text(txt(2)));
}

void frmFirmen::kontenOeffnen()
{
    const qint32 id = firmenID();
    if (id == 0) {
        // Accounts belong to a saved association.
        core::Meldung::information(this,
            QStringLiteral("Bitte speichern Sie zuerst den Verband, bevor Sie "
                           "Bankkonten erfassen."));
        return;
    }
    QWidget* fenster = nullptr;
    // With a window opener, the opener creates the bank window and gets the association id.
    // Without one, a separate window is created that deletes itself when closed.
    if (core::Fensteroeffner* o = m_umgebung.oeffner) {
        fenster = o->oeffnen(QStringLiteral("frmFirmenstammBanken"), {{}, {0, id}});
    } else {
        // On its own (no main window) the bank-account window is a window of its own.
        auto* banken = new frmFirmenstammBanken({m_umgebung.quelle, m_umgebung.anwender});
        banken->setAttribute(Qt::WA_DeleteOnClose);
        banken->Aufruf(false, id);
        fenster = banken;
    }
    if (auto* banken = qobject_cast<frmFirmenstammBanken*>(fenster))
        connect(
            banken, &frmFirmenstammBanken::kontenGeaendert, this, &frmFirmen::kontenGeaendert, Qt::UniqueConnection);
}

void frmFirmen::kontenGeaendert(qint32 firma)
{
    // Changes to another association's accounts do not touch the list shown here.
    if (firma == firmenID())
        KontenAnzeigen();
}

void frmFirmen::durchsuchen()
{
    const QString pfad = QFileDialog::getOpenFileName(this, QStringLiteral("Logo auswählen"), QString(), Logofilter);
    if (!pfad.isEmpty())
        LogoSetzen(pfad);
}

void frmFirmen::LogoSetzen(const QString& pfad)
{
    m_logo->setText(pfad.isEmpty() ? LogoPlatzhalter : pfad);
    // The old picture is dropped first, so a path that cannot be read shows an empty area rather
    // than the previous logo.
    m_logoBild = QPixmap();
    // Only an existing file is read; a path to a file that has gone stays as it is.
    if (!pfad.isEmpty() && QFileInfo(pfad).isFile()) {
        QImageReader leser(pfad);
        // Auto-transform applies orientation metadata stored in the image, so a rotated photo
        // shows upright.
        leser.setAutoTransform(true);
        const QImage bild = leser.read();
        if (!bild.isNull())
            m_logoBild = QPixmap::fromImage(bild);
    }
    bildAnpassen();
}

void frmFirmen::bildAnpassen()
{
    if (m_logoBild.isNull()) {
        m_bild->clear();
        return;
    }
    const QSize platz = m_bild->contentsRect().size();
    // Only pictures larger than the area are scaled down, keeping their aspect ratio. A 100×50
    // image is shown as is; a 720×480 one is shrunk to fit the area inside the frame at 3:2.
    m_bild->setPixmap(m_logoBild.size().boundedTo(platz) == m_logoBild.size()
            ? m_logoBild
            : m_logoBild.scaled(platz, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString frmFirmen::logo() const
{
    // speichern passes this label text to FirmaSpeichern as the logo.
    return m_logo->text();
}

bool frmFirmen::logoAngezeigt() const
{
    // True only when the file existed and could be read as an image, not merely when a path is
    // set.
    return !m_logoBild.isNull();
}

void frmFirmen::glaeubigerIdVerlassen()
{
    auto* sepa = qobject_cast<QLineEdit*>(m_formular.feld(GlaeubigerId));
    // Only an edited value is checked. The flag is cleared before the check, so leaving the field
    // again without a change does not warn a second time.
    if (!sepa->isModified())
        return;
    sepa->setModified(false);
    const QString hinweis = GlaeubigerIdWarnung(sepa->text());
    // GlaeubigerIdWarnung returns empty text when there is nothing to warn about.
    if (!hinweis.isEmpty())
        core::Meldung::warnung(this, hinweis);
}

void frmFirmen::closeEvent(QCloseEvent* ereignis)
{
    // The table is released on close; the next Aufruf opens it again through laden.
    m_firmen.reset();
    core::StatusTextSetzen(QStringLiteral(" "));
    QWidget::closeEvent(ereignis);
}

} // namespace korvella::members
