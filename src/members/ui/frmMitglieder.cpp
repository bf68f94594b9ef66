/*
 * Shows, edits or creates one member of an association in a tabbed form and runs the letter,
 * cancellation, storno and save functions on it. beschreibung lists the fields by object name;
 * bauen then moves some of them, adds buttons and the status options and wires the signals, and
 * every later read or write goes through feld, text and textSetzen by those names. Aufruf fixes
 * the mode before laden fills the lookups, opens the member list m_liste through listeOeffnen and
 * shows its current row with zeigen. felder and felderSetzen map the whole form to and from
 * Mitgliedsfelder, and save and letter results come back through melden and nachSpeichern, which
 * refresh and reposition the list. Focus, key and Enter events of the listed fields go through
 * eventFilter to feldVerlassen, datumTaste and the search mode.
 */
#include "frmMitglieder.h"

#include "members/Bankhinweise.h"
#include "members/Mitgliedsregeln.h"
#include "members/Suchmodus.h"

#include "core/Listenfueller.h"
#include "core/Nachschlagen.h"
#include "core/ui/Anschriftfelder.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Feldstil.h"
#include "core/ui/Fensteroeffner.h"
#include "core/ui/Formular.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/Meldung.h"
#include "core/ui/Navigation.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Warten.h"
#include "core/ui/frmSuchen.h"
#include "platform/Zahlenformat.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace korvella::members {
namespace {

using core::Formularfeld;
using core::Steuerart;

const QString Titel = QStringLiteral("Mitgliederstamm");
const QString Erstellen = QStringLiteral("Erstellen");
// These strings are both the modes kept in m_modus and the save entries of the function box, so
// Aufruf, modusAnwenden and ausfuehren all compare against the same constants.
const QString Bearbeiten = QStringLiteral("Bearbeiten");
const QString Anzeigen = QStringLiteral("Anzeigen");
const QString NurAnsicht = QStringLiteral("Nur Ansicht ...");
// The staff value that means all staff: personalFuellen selects it, listeOeffnen uses it for an
// empty selection, and speichern refuses to save while it is chosen.
const QString AlleAnzeigen = QStringLiteral("*");
// Background of the four search fields while search mode is on; suchmodusBeenden puts back the
// window colour.
const QColor Suchfarbe{225, 225, 150};
// A key that is neither digit, Backspace, cursor-left nor Escape for DatumTaste: letters share
// their codes with the keypad digits there.
constexpr int KeineZiffer = 0;
// A failure the save routine has only logged still has to reach the clerk.
const QString NichtGespeichert
    = QStringLiteral("Das Mitglied konnte nicht gespeichert werden. Einzelheiten stehen im Fehlerprotokoll.");
// Filter list for the picture's file dialog in bildLaden.
const QString Bildfilter = QStringLiteral("Bitmaps (*.bmp);;Gif (*.gif *.dib);;Metafile (*.wmf *.emf);;"
                                          "JPG-Dateien (*.jpg *.jpeg);;Symbole (*.ico *.cur)");

const QString FktAnschreiben = QStringLiteral("Anschreiben");
const QString FktEinzug = QStringLiteral("Einzugsermächtigung");
const QString FktKuendigung = QStringLiteral("Kündigung");
const QString FktInfo = QStringLiteral("Infoschreiben");
const QString FktStorno = QStringLiteral("Stornieren");
const QString FktAusweis = QStringLiteral("Ausweis drucken");

// Builds one field of the description; spalte is the grid column (0 or 1 in this form) and laenge
// the maximum length, left at 0 by the fields that give none.
Formularfeld feld(const char* name, const QString& beschriftung, Steuerart art = Steuerart::Text, int spalte = 0,
    const QString& hinweis = {}, int laenge = 0)
{
    Formularfeld f;
    f.name = QString::fromLatin1(name);
    f.beschriftung = beschriftung;
    f.art = art;
    f.rasterspalte = spalte;
    f.hinweis = hinweis;
    f.maxLaenge = laenge;
    return f;
}

// A selection field whose entries come from the given function; cmbFirma, cmbPersonal, cmbPLZ and
// cmbORT get an empty one and are filled by laden, personalFuellen and plzOrtEinlesen instead.
Formularfeld auswahl(const char* name, const QString& beschriftung, std::function<core::Auswahlliste()> liste,
    int spalte = 0, const QString& hinweis = {})
{
    Formularfeld f = feld(name, beschriftung, Steuerart::Auswahl, spalte, hinweis);
    f.liste = std::move(liste);
    return f;
}

Formularfeld kaestchen(const char* name, const QString& beschriftung, int spalte = 0, const QString& hinweis = {})
{
    return feld(name, beschriftung, Steuerart::Kontrollkaestchen, spalte, hinweis);
}

core::Formularbeschreibung beschreibung(const data::Datenquelle& q, const QString& anwender)
{
    core::Formularbeschreibung b;
    // The association and staff boxes of the header; ausfuehren checks both as mandatory before
    // any function runs.
    b.kopf = {auswahl("cmbFirma", QStringLiteral("Verband"), {}, 0, QStringLiteral("Wählen Sie eine Firma aus")),
        auswahl("cmbPersonal", QStringLiteral("Personal"), {}, 1,
            QStringLiteral("Wählen Sie aus vorhandenen Personal ein Namen aus"))};
    b.funktionsleisteImKopf = true;
    b.seitenName = QStringLiteral("tabMitglieder");

    core::Formularseite stamm;
    stamm.titel = QStringLiteral("Stammdaten");
    stamm.name = QStringLiteral("pgStammdaten");
    // The position in this list is the index used below, so a field inserted before txtDatumSperre
    // would shift index 10 onto another field.
    stamm.felder = {feld("txt(0)", QStringLiteral("Mitglieder-Nr"), Steuerart::Text, 0, {}, 10),
        auswahl("cmbAnrede", QStringLiteral("Anrede"), [q, anwender] { return core::AnredenAnzeigen(q, anwender); }),
        feld("txt(1)", QStringLiteral("Name"), Steuerart::Text, 0, {}, 100),
        feld("txt(2)", QStringLiteral("Vorname"), Steuerart::Text, 0, {}, 100),
        feld("txt(3)", QStringLiteral("Strasse"), Steuerart::Text, 0, {}, 100),
        feld("txt(4)", QStringLiteral("Region"), Steuerart::Text, 0, QStringLiteral("Geben Sie eine Region an (NRW)"),
            100),
        feld("txt(5)", QStringLiteral("Land / PLZ"), Steuerart::Text, 0, {}, 2), auswahl("cmbPLZ", {}, {}),
        auswahl("cmbORT", QStringLiteral("Ort"), {}), kaestchen("chkSperre", QStringLiteral("Sperre")),
        feld("txtDatumSperre", {}, Steuerart::Text, 0,
            QStringLiteral("Datum an dem die Sperre gesetzt wird (vom System vergeben)")),
        feld("txt(6)", QStringLiteral("Telefon 1"), Steuerart::Text, 1, {}, 50),
        feld("txt(7)", QStringLiteral("Telefax 1"), Steuerart::Text, 1, {}, 50),
        feld("txt(21)", QStringLiteral("Mobil 1"), Steuerart::Text, 1, {}, 50),
        feld("txt(25)", QStringLiteral("Telefon 2"), Steuerart::Text, 1, {}, 50),
        feld("txt(24)", QStringLiteral("Telefax 2"), Steuerart::Text, 1, {}, 50),
        feld("txt(26)", QStringLiteral("Mobil 2"), Steuerart::Text, 1, {}, 50),
        feld("txt(8)", QStringLiteral("EMail"), Steuerart::Text, 1, {}, 255),
        feld("txt(9)", QStringLiteral("Internet"), Steuerart::Text, 1, {}, 255)};
    // Index 10 is txtDatumSperre, which only the chkSperre handler fills with SperreDatum.
    stamm.felder[10].nurLesen = true;

    core::Formularseite zusatz;
    zusatz.titel = QStringLiteral("Zusätzliches");
    zusatz.name = QStringLiteral("pgZusaetzliches");
    zusatz.felder = {
        kaestchen("chkOMitgliederJN", QStringLiteral("Ord. Mitglieder"), 0, QStringLiteral("Ordentliche Mitglieder")),
        kaestchen("chkAuMitgliederJN", QStringLiteral("Außerordentliche Mitglieder")),
        kaestchen("chkBesitzerJN", QStringLiteral("Student(en) und junge Leute"), 0,
            QStringLiteral("Student,- und junge Mitglieder")),
        kaestchen("chkEhrenamtlichJN", QStringLiteral("Ehrenmitglied")),
        kaestchen("chkMitgliedJN", QStringLiteral("Standardmitglied")),
        feld("txt(17)", QStringLiteral("Persönliche Anrede"), Steuerart::Text, 0, {}, 255),
        auswahl("cmbBerufe", QStringLiteral("Beruf"), [q, anwender] { return core::BerufeAnzeigen(q, anwender); }),
        kaestchen("chkInfoSchreiben", QStringLiteral("Information senden")),
        feld("txt(23)", QStringLiteral("Info-Datei"), Steuerart::Text, 0,
            QStringLiteral("Wo befindet sich die Infodatei (Word-Format)"), 255),
        feld("txt(10)", QStringLiteral("Geburtstagsdatum"), Steuerart::Geburtsdatum, 1),
        feld("txt(11)", QStringLiteral("Mitglied seit"), Steuerart::Datum, 1),
        feld("txt(18)", QStringLiteral("Beendet am"), Steuerart::Datum, 1),
        feld("txt(16)", QStringLiteral("Status"), Steuerart::Text, 1)};
    // The last field is txt(16) "Status"; bauen also disables it and felder never reads it back.
    zusatz.felder.last().nurLesen = true;

    core::Formularseite betraege;
    betraege.titel = QStringLiteral("Beträge");
    betraege.name = QStringLiteral("pgBetraege");
    betraege.felder = {auswahl("cmbBeitrag", QStringLiteral("Beitragsstufe"),
                           [q, anwender] { return core::BeitraegeAnzeigen(q, anwender); }),
        feld("txt(13)", QStringLiteral("Betrag"), Steuerart::Betrag, 0, QStringLiteral("Beitrag")),
        kaestchen("ChkBearbeitungsgebuehrJN", QStringLiteral("Bearbeitung,- oder Sonstige Gebühr"), 0,
            QStringLiteral("Zahlt das Mitglied eine einmalige Bearbeitungsgebühr?")),
        feld("txt(19)", QStringLiteral("Betrag"), Steuerart::Betrag, 0,
            QStringLiteral("Bearbeitungs,- und Sonstige Gebühren")),
        auswahl(
            "cmbEinzug", QStringLiteral("Einzugsermächtigung:"),
            [q, anwender] { return core::EinzugsErmächtigungAnzeigen(q, anwender); }, 0,
            QStringLiteral("Wählen Sie den Einzugsintervall aus")),
        feld("txt(12)", QStringLiteral("Erstzahlung"), Steuerart::Datum, 1,
            QStringLiteral("Wann erfolgt die Erstzahlung")),
        feld("txt(20)", QStringLiteral("Nächste Fälligkeit"), Steuerart::Datum, 1,
            QStringLiteral("Nächste Fälligkeitsdatum (wird bei Lastschriften automatisch berechnet)")),
        kaestchen("chkBankEinzugJN", QStringLiteral("Bankeinzug"), 1, QStringLiteral("Bank oder Postzahler")),
        kaestchen("chkAbbuchungJN", QStringLiteral("Abbuchungsauftrag"), 1,
            QStringLiteral("Liegt ein Abbuchungsauftrag vor")),
        kaestchen("chkErstbuchung", QStringLiteral("Erstbuchung"), 1, QStringLiteral("Erstbuchung durchgeführt (J/N)")),
        kaestchen("chkRG", QStringLiteral("Darf Ausgangsrechung erhalten"), 1,
            QStringLiteral("Ausgangsrechnung erzeugen (J/N)"))};

    core::Formularseite dtaus;
    dtaus.titel = QStringLiteral("Verwendungszweck (DTAUS)");
    dtaus.name = QStringLiteral("pgDTAUS");
    // The eight purpose line names; leeren, felder and felderSetzen build the same names with
    // txtZweck(%1).
    static const char* const zweckNamen[8] = {"txtZweck(0)", "txtZweck(1)", "txtZweck(2)", "txtZweck(3)", "txtZweck(4)",
        "txtZweck(5)", "txtZweck(6)", "txtZweck(7)"};
    // Labels run "V-Zweck 1" and "V-Zweck 2" for i 0 and 1, then "Erweiterung 1" to "Erweiterung
    // 6" for i 2 to 7; the first four sit in column 0, the rest in column 1, each up to 27
    // characters.
    for (int i = 0; i < 8; ++i)
        dtaus.felder << feld(zweckNamen[i],
            i < 2 ? QStringLiteral("V-Zweck %1").arg(i + 1) : QStringLiteral("Erweiterung %1").arg(i - 1),
            Steuerart::Text, i < 4 ? 0 : 1, {}, 27);

    core::Formularseite sepa;
    sepa.titel = QStringLiteral("Verwendungszweck u. Type (SEPA)");
    sepa.name = QStringLiteral("pgSEPA");
    sepa.felder
        = {feld("txtSepa", QStringLiteral("Zweck"), Steuerart::Mehrzeilig, 0,
               QStringLiteral("Tragen Sie hier max. 140 Zeichen und vermeiden Sie Zeilenumbrüche (Return)"), 140),
            auswahl("cmbSeqType", QStringLiteral("Type"), [] { return SepaTypenAnzeigen(); })};
    // Applies to cmbSeqType, the last field of the SEPA page.
    sepa.felder.last().freierText = false;

    core::Formularseite bank;
    bank.titel = QStringLiteral("Bank und Zahlungsarten");
    bank.name = QStringLiteral("pgBank");
    bank.felder
        = {auswahl("cmbBlz", QStringLiteral("Bankleitzahl"), [q, anwender] { return core::BLZAnzeigen(q, anwender); }),
            feld("txt(15)", QStringLiteral("Konto"), Steuerart::Text, 0, {}, 10),
            feld("txt(14)", QStringLiteral("Kontoinhaber"), Steuerart::Text, 0, {}, 70),
            feld("txt(22)", QStringLiteral("IBAN"), Steuerart::Text, 1, {}, 34),
            feld("txt(28)", QStringLiteral("BIC"), Steuerart::Text, 1, {}, 34),
            feld("txt(27)", QStringLiteral("Mandats-ID"), Steuerart::Text, 1, {}, 34),
            feld("txt(29)", QStringLiteral("Ausgestellt am"), Steuerart::Datum, 1)};
    // Amounts, DTAUS and SEPA become sub-tabs of the bank page in the tab widget tabZahlung, which
    // laden resets to its first page.
    bank.unterName = QStringLiteral("tabZahlung");
    bank.unterseiten = {betraege, dtaus, sepa};

    core::Formularseite bemerkungen;
    bemerkungen.titel = QStringLiteral("Bemerkungen");
    bemerkungen.name = QStringLiteral("pgBemerkungen");
    bemerkungen.felder = {feld("txtBemerkung", {}, Steuerart::Mehrzeilig)};

    // Tab order of the form; laden shows index 0, "Stammdaten", on each load.
    b.seiten = {stamm, zusatz, bank, bemerkungen};
    return b;
}

// Puts `dazu` beside `feld` in the field's grid cell.
void daneben(QWidget* feld, const QList<QWidget*>& dazu, bool feldDehnen = true)
{
    // Only a field laid out in a grid is moved; in any other layout the call leaves everything as
    // it is.
    auto* raster = qobject_cast<QGridLayout*>(feld->parentWidget()->layout());
    if (!raster)
        return;
    int zeile = 0, spalte = 0, zeilen = 0, spalten = 0;
    // The cell and its span are read before removing the field, so the new row goes back into
    // exactly that cell.
    raster->getItemPosition(raster->indexOf(feld), &zeile, &spalte, &zeilen, &spalten);
    raster->removeWidget(feld);
    auto* reihe = new QHBoxLayout;
    // feldDehnen chooses which side takes the stretch: the field itself (IBAN beside its button)
    // or the added widgets (postcode box beside the narrow country field).
    reihe->addWidget(feld, feldDehnen ? 1 : 0);
    for (QWidget* w : dazu) {
        // The added widgets move onto the field's page, whatever parent they were created with.
        w->setParent(feld->parentWidget());
        reihe->addWidget(w, feldDehnen ? 0 : 1);
    }
    raster->addLayout(reihe, zeile, spalte, zeilen, spalten);
}

QPushButton* knopf(QWidget* eltern, const char* name, const QString& text, const QString& hinweis = {})
{
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(QString::fromLatin1(name));
    k->setAutoDefault(false);
    if (!hinweis.isEmpty())
        k->setToolTip(hinweis);
    return k;
}

QVBoxLayout* seitenLayout(QWidget* fenster, const char* name)
{
    // Finds a page by object name; without the page or a QVBoxLayout on it the result is null and
    // bauen skips that page's additions.
    auto* seite = fenster->findChild<QWidget*>(QString::fromLatin1(name));
    return seite ? qobject_cast<QVBoxLayout*>(seite->layout()) : nullptr;
}

int auswahlIndex(QButtonGroup* gruppe)
{
    // With no checked button the index falls back to 0, the "Aktive" option.
    return gruppe->checkedId() < 0 ? 0 : gruppe->checkedId();
}

// The date fields whose keys go through datumTaste: birth date, member since, first payment and
// next due date.
const QStringList Datumsfelder{
    QStringLiteral("txt(10)"), QStringLiteral("txt(11)"), QStringLiteral("txt(12)"), QStringLiteral("txt(20)")};
// The fields of search mode: number, name, first name and street; Enter in one of them starts the
// search.
const QStringList Suchfelder{
    QStringLiteral("txt(0)"), QStringLiteral("txt(1)"), QStringLiteral("txt(2)"), QStringLiteral("txt(3)")};

} // namespace

MitgliederUmgebung MitgliederUmgebung::aus(
    const data::Datenquelle& quelle, const QString& anwender, output::BriefUmgebung briefe)
{
    // The letter setup becomes the environment's printer through BriefdruckerFuer.
    return {quelle, anwender, BriefdruckerFuer(std::move(briefe))};
}

frmMitglieder::frmMitglieder(MitgliederUmgebung umgebung, core::Fensteroeffner* oeffner, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(std::move(umgebung))
    , m_oeffner(oeffner)
    , m_formular(this, beschreibung(m_umgebung.quelle, m_umgebung.anwender), [this](int r) { navigieren(r); })
    , m_liste(m_umgebung.quelle)
{
    setObjectName(QStringLiteral("frmMitglieder"));
    setWindowTitle(Titel);
    // bauen looks up the fields by name, so it needs the widgets m_formular has already created.
    bauen();
    core::FormularEinrichten(this);
}

frmMitglieder::~frmMitglieder() = default;

core::Auswahlfeld* frmMitglieder::auswahl(const QString& name) const
{
    return qobject_cast<core::Auswahlfeld*>(feld(name));
}

void frmMitglieder::bauen()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_formular.flaeche());

    // The status selection and the search hint between the header and the tabs.
    auto* optionen = new QGroupBox(QStringLiteral("Optionen"), m_formular.flaeche());
    optionen->setObjectName(QStringLiteral("fraOptionen"));
    auto* optionenReihe = new QHBoxLayout(optionen);
    m_auswahl = new QButtonGroup(this);
    const QString beschriftungen[4] = {QStringLiteral("&Aktive"), QStringLiteral("&Stornierte"),
        QStringLiteral("Gekündigte"), QStringLiteral("A&lle")};
    for (int i = 0; i < 4; ++i) {
        auto* o = new QRadioButton(beschriftungen[i], optionen);
        o->setObjectName(QStringLiteral("optAuswahl(%1)").arg(i));
        // The button id is the index 0 to 3; listeOeffnen casts it to Statusauswahl and
        // listensuche uses it to pick a status range, so the label order has to match both.
        m_auswahl->addButton(o, i);
        optionenReihe->addWidget(o);
    }
    // "Aktive" is chosen at start, and auswahlIndex also falls back to it.
    m_auswahl->button(0)->setChecked(true);
    optionenReihe->addStretch(1);
    m_suchhinweis = new QLabel(QStringLiteral("Bitte suchen Sie in den dafür vorgesehenen Feldern"), optionen);
    m_suchhinweis->setObjectName(QStringLiteral("lblSeachText"));
    m_suchhinweis->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    m_suchhinweis->hide();
    optionenReihe->addWidget(m_suchhinweis);
    // Position 1 puts the options between the header and the tabs; without a QVBoxLayout on the
    // form area the group stays unplaced.
    if (auto* flaeche = qobject_cast<QVBoxLayout*>(m_formular.flaeche()->layout()))
        flaeche->insertWidget(1, optionen);

    // Tab "Stammdaten": postcode beside the country, the date of the block beside its box, the buttons.
    daneben(feld(QStringLiteral("txt(5)")), {feld(QStringLiteral("cmbPLZ"))}, false);
    // The country field holds two characters, so it is fixed narrow and the postcode box beside it
    // takes the stretch.
    qobject_cast<QLineEdit*>(feld(QStringLiteral("txt(5)")))->setFixedWidth(40);
    daneben(feld(QStringLiteral("chkSperre")), {feld(QStringLiteral("txtDatumSperre"))}, false);
    auto* stammSeite = feld(QStringLiteral("txt(0)"))->parentWidget();
    auto* einlesen = knopf(stammSeite, "cmdEinlesen", QStringLiteral("&Einlesen"));
    auto* karteKnopf = knopf(stammSeite, "cmdMap", QStringLiteral("Map"));
    m_suchen = knopf(stammSeite, "cmdSearch", QStringLiteral("Suchen"));
    m_listensuche = knopf(stammSeite, "cmdListensuche", QStringLiteral("Listensuche"));
    if (QVBoxLayout* l = seitenLayout(this, "pgStammdaten")) {
        auto* reihe = new QHBoxLayout;
        for (QPushButton* k : {einlesen, karteKnopf, m_suchen, m_listensuche})
            reihe->addWidget(k);
        reihe->addStretch(1);
        // The button row goes in at position 1 of the "Stammdaten" page layout.
        l->insertLayout(1, reihe);
    }

    // Tab "Zusätzliches": the picture.
    if (QVBoxLayout* l = seitenLayout(this, "pgZusaetzliches")) {
        auto* seite = l->parentWidget();
        auto* rahmen = new QGroupBox(QStringLiteral("Bild"), seite);
        auto* bildLayout = new QHBoxLayout(rahmen);
        m_bild = new QLabel(rahmen);
        m_bild->setObjectName(QStringLiteral("Pic"));
        m_bild->setFixedSize(120, 90);
        m_bild->setFrameShape(QFrame::StyledPanel);
        m_bild->setAlignment(Qt::AlignCenter);
        m_bildDatei = new QLabel(rahmen);
        m_bildDatei->setObjectName(QStringLiteral("lblLogoDatei"));
        m_bildDatei->setWordWrap(true);
        auto* laden = knopf(rahmen, "cmdBildLaden", QStringLiteral("Bild laden"));
        auto* loeschen = knopf(rahmen, "cmdBildLoeschen", QStringLiteral("Bild löschen"));
        auto* knoepfe = new QVBoxLayout;
        knoepfe->addWidget(m_bildDatei);
        knoepfe->addWidget(laden, 0, Qt::AlignLeft);
        knoepfe->addWidget(loeschen, 0, Qt::AlignLeft);
        knoepfe->addStretch(1);
        bildLayout->addWidget(m_bild);
        bildLayout->addLayout(knoepfe, 1);
        l->insertWidget(1, rahmen);
        connect(laden, &QPushButton::clicked, this, &frmMitglieder::bildLaden);
        // Deleting only clears the picture and its file name; the empty name reaches logoDatei
        // through felder on the next save.
        connect(loeschen, &QPushButton::clicked, this, [this] { bildZeigen({}); });
    }

    // Tab "Bank und Zahlungsarten": the IBAN button beside the IBAN.
    auto* iban
        = knopf(this, "cmdIBAN", QStringLiteral("Erzeuge"), QStringLiteral("Erzeugt aus Bank und Konto den IBAN-Code"));
    // The button is created on the window and daneben moves it onto the IBAN field's page.
    daneben(feld(QStringLiteral("txt(22)")), {iban});
    if (auto* bemerkung = qobject_cast<QPlainTextEdit*>(feld(QStringLiteral("txtBemerkung")))) {
        bemerkung->setMinimumHeight(260);
        bemerkung->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // The status text is shown only; felder never reads it back.
    feld(QStringLiteral("txt(16)"))->setEnabled(false);

    core::Funktionsleiste leiste = m_formular.funktionsleiste();
    connect(leiste.ausfuehren, &QPushButton::clicked, this, &frmMitglieder::ausfuehren);
    // The run button is on only outside display mode and with a real function chosen, neither
    // "Bitte wählen" nor an empty text.
    connect(leiste.funktion, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        m_formular.funktionsleiste().ausfuehren->setEnabled(
            m_modus != Anzeigen && t != core::BitteWaehlen && !t.isEmpty());
    });
    // activated fires on the user's choice only, not on setCurrentIndex, which is why laden calls
    // firmaGewaehlt itself.
    connect(auswahl(QStringLiteral("cmbFirma")), &QComboBox::activated, this, [this] { firmaGewaehlt(); });
    // Choosing staff or a status option reopens the list; in create mode the typed fields stay and
    // nothing is shown.
    connect(auswahl(QStringLiteral("cmbPersonal")), &QComboBox::activated, this, [this] {
        listeOeffnen();
        if (m_modus != Erstellen)
            zeigen();
    });
    connect(m_auswahl, &QButtonGroup::idClicked, this, [this] {
        listeOeffnen();
        if (m_modus != Erstellen)
            zeigen();
    });
    connect(einlesen, &QPushButton::clicked, this, &frmMitglieder::plzOrtEinlesen);
    connect(karteKnopf, &QPushButton::clicked, this, &frmMitglieder::karte);
    connect(m_suchen, &QPushButton::clicked, this, &frmMitglieder::suchmodusBeginnen);
    connect(m_listensuche, &QPushButton::clicked, this, &frmMitglieder::listensuche);
    connect(iban, &QPushButton::clicked, this, &frmMitglieder::ibanErzeugen);

    // Connected to clicked, so only a click by the user may clear the debit-order box;
    // felderSetzen calls bankeinzugSchalten with false when loading.
    connect(qobject_cast<QCheckBox*>(feld(QStringLiteral("chkBankEinzugJN"))), &QCheckBox::clicked, this,
        [this](bool an) { bankeinzugSchalten(an, true); });
    // The info file and the fee amount are editable only while their boxes are ticked.
    connect(qobject_cast<QCheckBox*>(feld(QStringLiteral("chkInfoSchreiben"))), &QCheckBox::toggled,
        feld(QStringLiteral("txt(23)")), &QWidget::setEnabled);
    connect(qobject_cast<QCheckBox*>(feld(QStringLiteral("ChkBearbeitungsgebuehrJN"))), &QCheckBox::toggled,
        feld(QStringLiteral("txt(19)")), &QWidget::setEnabled);
    // SperreDatum gives the block date text for the new box state and today's date.
    connect(qobject_cast<QCheckBox*>(feld(QStringLiteral("chkSperre"))), &QCheckBox::clicked, this,
        [this](bool an) { textSetzen(QStringLiteral("txtDatumSperre"), SperreDatum(an, QDate::currentDate())); });
    connect(auswahl(QStringLiteral("cmbBeitrag")), &QComboBox::activated, this, [this] {
        // Column 4 of the chosen contribution entry holds the amount; it goes into txt(13) only
        // when ZahlLesen reads it as a number.
        const std::optional<double> betrag = ZahlLesen(auswahl(QStringLiteral("cmbBeitrag"))->aktuelleSpalte(4));
        if (betrag)
            textSetzen(QStringLiteral("txt(13)"), platform::ZahlFormatieren(*betrag, QStringLiteral("##,##.000")));
    });
    connect(auswahl(QStringLiteral("cmbBlz")), &QComboBox::activated, this, [this] {
        // Column 3 of the chosen bank code entry is written, trimmed, into the BIC field.
        textSetzen(QStringLiteral("txt(28)"), auswahl(QStringLiteral("cmbBlz"))->aktuelleSpalte(3).trimmed());
    });
    // Choosing from the postcode or town list acts like leaving the field, so the other box is
    // filled at once.
    connect(auswahl(QStringLiteral("cmbPLZ")), &QComboBox::activated, this,
        [this] { feldVerlassen(feld(QStringLiteral("cmbPLZ"))); });
    connect(auswahl(QStringLiteral("cmbORT")), &QComboBox::activated, this,
        [this] { feldVerlassen(feld(QStringLiteral("cmbORT"))); });

    // These fields need focus-out follow-ups, date keys or the Enter of search mode.
    for (const char* name : {"txt(0)", "txt(1)", "txt(2)", "txt(3)", "txt(12)", "txt(20)", "txt(13)", "txt(19)",
             "txt(22)", "txt(28)", "cmbBlz", "cmbPLZ", "cmbORT", "txt(10)", "txt(11)"})
        feld(QString::fromLatin1(name))->installEventFilter(this);
    // Entering a field selects its text, so that typing replaces it.
    const auto textfelder = findChildren<QLineEdit*>();
    // Each text field whose name starts with "txt" also gets the filter, so its text is selected
    // on entry.
    for (QLineEdit* t : textfelder)
        if (t->objectName().startsWith(QLatin1String("txt")))
            t->installEventFilter(this);
    resize(860, 640);
}

void frmMitglieder::Aufruf(const QString& modus, qint32 mitgliederID, qint32 firmenID, const QString& personal)
{
    // The mode and the caller's member come first, so that the list opened while loading can only
    // hold that member in the display mode.
    m_modus = modus == Erstellen || modus == Anzeigen ? modus : Bearbeiten;
    // Only the display mode keeps the caller's member, association and staff; the other modes
    // reset them, so listeOeffnen does not limit the list to one member.
    m_aufrufNummer = m_modus == Anzeigen ? mitgliederID : 0;
    m_aufrufFirma = m_modus == Anzeigen ? firmenID : 0;
    m_aufrufPersonal = m_modus == Anzeigen ? personal : QString();
    if (m_modus == Erstellen)
        core::FunktionenSetzen(m_formular.funktionsleiste().funktion,
            {core::BitteWaehlen, Erstellen, FktAnschreiben, FktEinzug, FktKuendigung, FktAusweis,
                core::FktPflichtfelder});
    else if (m_modus == Bearbeiten)
        core::FunktionenSetzen(m_formular.funktionsleiste().funktion,
            {core::BitteWaehlen, Bearbeiten, FktAnschreiben, FktEinzug, FktKuendigung, FktInfo, FktStorno, FktAusweis,
                core::FktPflichtfelder});
    else
        core::FunktionenSetzen(m_formular.funktionsleiste().funktion, {NurAnsicht});
    // Index 0 is "Bitte wählen" in create and edit mode and "Nur Ansicht ..." in display mode.
    m_formular.funktionsleiste().funktion->setCurrentIndex(0);
    // The run button is then switched on only by the function box's text handler.
    m_formular.funktionsleiste().ausfuehren->setEnabled(false);
    show();
    laden();
}

void frmMitglieder::laden()
{
    core::Sanduhr sanduhr;
    // Fills the selection fields whose description has an entry function.
    m_formular.listenFuellen();
    plzOrtEinlesen();
    try {
        // The filler appends: a window called again starts from an empty list.
        auswahl(QStringLiteral("cmbFirma"))->leeren();
        auswahl(QStringLiteral("cmbFirma"))->anzeigen(core::FirmenAnzeigen(m_umgebung.quelle, m_umgebung.anwender, 2));
    } catch (const std::exception& e) {
        core::FehlerMelden(this, e);
    }
    m_formular.seiten()->setCurrentIndex(0);
    if (auto* unter = findChild<QTabWidget*>(QStringLiteral("tabZahlung")))
        unter->setCurrentIndex(0);

    // In display mode the list is opened on the caller's member and the association box is set
    // from its filter.
    if (m_modus == Anzeigen) {
        try {
            AnzeigenOeffnen(m_liste, m_umgebung.quelle, m_aufrufNummer, m_aufrufFirma);
            auswahl(QStringLiteral("cmbFirma"))->wertSetzen(QString::number(m_liste.Filter().firmenID));
            personalFuellen();
            // "Alle" is ticked so that the member is listed whatever its status.
            m_auswahl->button(static_cast<int>(Statusauswahl::Alle))->setChecked(true);
            setWindowTitle(m_liste.Beschriftung());
        } catch (const std::exception& e) {
            core::FehlerMelden(this, e);
        }
        // The fields are emptied first, so a member that is gone leaves an empty form and no data
        // of a former call.
        leeren();
        // The list holds that member only; should the member be gone, nothing is shown.
        if (m_liste.AktuelleNummer() == m_aufrufNummer)
            zeigen();
    } else {
        auto* firma = auswahl(QStringLiteral("cmbFirma"));
        // The first association is chosen; firmaGewaehlt then fills staff, opens the list and
        // shows its current row.
        if (firma->count() > 0)
            firma->setCurrentIndex(0);
        firmaGewaehlt();
    }
    // Comes last: in create mode it empties the fields once more after firmaGewaehlt and sets
    // which controls may be used.
    modusAnwenden();
    core::StatusTextSetzen(QStringLiteral("Mitgliederstamm geladen..."));
}

void frmMitglieder::modusAnwenden()
{
    const bool erstellen = m_modus == Erstellen;
    const bool anzeigen = m_modus == Anzeigen;
    // Record navigation is shown only in edit mode.
    core::NavigationAnzeigen(this, m_modus == Bearbeiten);
    m_suchhinweis->hide();
    m_suchen->setEnabled(!erstellen && !anzeigen);
    m_listensuche->setEnabled(!erstellen && !anzeigen);
    // The member number can be typed only when creating; suchmodusBeginnen enables it for the
    // search and suchmodusBeenden restores this.
    feld(QStringLiteral("txt(0)"))->setEnabled(erstellen);
    for (const char* name : {"cmbFirma", "cmbPersonal"})
        feld(QString::fromLatin1(name))->setEnabled(!anzeigen);
    m_formular.funktionsleiste().funktion->setEnabled(!anzeigen);
    if (anzeigen)
        m_formular.funktionsleiste().ausfuehren->setEnabled(false);
    if (erstellen)
        leeren();
}

void frmMitglieder::firmaGewaehlt()
{
    // Emptied before and after opening the list, so with an empty list no field keeps data of the
    // former association.
    leeren();
    personalFuellen();
    listeOeffnen();
    if (m_modus != Erstellen) {
        leeren();
        zeigen();
    }
}

void frmMitglieder::personalFuellen()
{
    const qint32 firma = auswahl(QStringLiteral("cmbFirma"))->wert().toInt();
    auto* personal = auswahl(QStringLiteral("cmbPersonal"));
    personal->anzeigen(core::PersonalNamenAnzeigen(m_umgebung.quelle, m_umgebung.anwender, firma));
    // The staff box starts on "*", so the list first holds the members of all staff of the
    // association.
    personal->wertSetzen(AlleAnzeigen);
}

void frmMitglieder::listeOeffnen()
{
    Listenfilter filter;
    filter.firmenID = auswahl(QStringLiteral("cmbFirma"))->wert().toInt();
    const QString personal = auswahl(QStringLiteral("cmbPersonal"))->wert();
    // An empty staff value counts as all staff.
    filter.personalID = personal.isEmpty() ? AlleAnzeigen : personal;
    // Outside display mode m_aufrufNummer is 0, which gives no limit to one member.
    filter.mitgliederID = m_aufrufNummer;
    filter.status = static_cast<Statusauswahl>(auswahlIndex(m_auswahl));
    try {
        m_liste.Oeffnen(filter);
    } catch (const std::exception& e) {
        // On failure the list is closed, so zeigen and navigieren do nothing until it is opened
        // again.
        m_liste.Schliessen();
        core::FehlerMelden(this, e);
    }
    // The title follows the list even after a failure.
    setWindowTitle(m_liste.Beschriftung());
}

void frmMitglieder::zeigen()
{
    // A closed or empty list leaves the fields as they are.
    if (!m_liste.Offen() || !m_liste.HatZeilen())
        return;
    // Without a current member the fields stay unchanged, but navigation is still brought in line
    // with the record set.
    const std::optional<Mitgliedsfelder> f = m_liste.Aktuell(m_umgebung.anwender);
    if (f)
        felderSetzen(*f);
    core::NavigationAbgleichen(this, m_liste.Datensatz());
}

void frmMitglieder::navigieren(int richtung)
{
    // DatensatzNavigieren reports whether it moved, and only then is the new row shown.
    if (m_liste.Offen() && m_liste.HatZeilen() && core::DatensatzNavigieren(this, richtung, m_liste.Datensatz()))
        zeigen();
}

void frmMitglieder::leeren()
{
    // Clears txt(0) to txt(29); the cast skips any of these names that is not a line edit.
    for (int i = 0; i <= 29; ++i)
        if (auto* t = qobject_cast<QLineEdit*>(feld(QStringLiteral("txt(%1)").arg(i))))
            t->clear();
    for (int i = 0; i < 8; ++i)
        textSetzen(QStringLiteral("txtZweck(%1)").arg(i), {});
    for (const char* name : {"cmbAnrede", "cmbEinzug", "cmbPLZ", "cmbORT", "cmbBlz", "cmbSeqType"}) {
        auto* liste = auswahl(QString::fromLatin1(name));
        // Index -1 together with an empty edit text leaves the box showing nothing.
        liste->setCurrentIndex(-1);
        liste->setEditText({});
    }
    for (const char* name : {"chkSperre", "chkMitgliedJN", "ChkBearbeitungsgebuehrJN", "chkInfoSchreiben",
             "chkBesitzerJN", "chkAuMitgliederJN", "chkOMitgliederJN", "chkEhrenamtlichJN"})
        textSetzen(QString::fromLatin1(name), QStringLiteral("0"));
    textSetzen(QStringLiteral("txtDatumSperre"), {});
    // The country starts as DE, which ibanErzeugen then uses.
    textSetzen(QStringLiteral("txt(5)"), QStringLiteral("DE"));
    // A new or cleared form carries no loaded due date into felder.
    m_geladeneFaelligkeit.clear();
}

Mitgliedsfelder frmMitglieder::felder() const
{
    Mitgliedsfelder f;
    // Check boxes are read through their text, "1" meaning ticked.
    const auto ja = [this](const char* name) { return text(QString::fromLatin1(name)) == u"1"; };
    const auto t = [this](const char* name) { return text(QString::fromLatin1(name)); };
    // id gives a selection's key value, trimmed; t gives the text as shown.
    const auto id = [this](const char* name) { return auswahl(QString::fromLatin1(name))->wert().trimmed(); };
    f.firmenID = auswahl(QStringLiteral("cmbFirma"))->wert().toInt();
    f.personalID = id("cmbPersonal");
    f.mitgliederID = t("txt(0)");
    f.anredeID = id("cmbAnrede");
    // The salutation is saved both as its key and as the shown text.
    f.anrede = t("cmbAnrede");
    f.name = t("txt(1)");
    f.vorname = t("txt(2)");
    f.strasse = t("txt(3)");
    f.region = t("txt(4)");
    f.land = t("txt(5)");
    f.plz = t("cmbPLZ");
    f.ort = t("cmbORT");
    f.telefon = t("txt(6)");
    f.telefax = t("txt(7)");
    f.mobil = t("txt(21)");
    f.telefon1 = t("txt(25)");
    f.telefax1 = t("txt(24)");
    f.mobil1 = t("txt(26)");
    f.email = t("txt(8)");
    f.internet = t("txt(9)");
    f.sperre = ja("chkSperre");
    f.datumSperre = t("txtDatumSperre");
    f.oMitglied = ja("chkOMitgliederJN");
    f.auMitglied = ja("chkAuMitgliederJN");
    f.besitzer = ja("chkBesitzerJN");
    f.ehrenamtlich = ja("chkEhrenamtlichJN");
    f.mitglied = ja("chkMitgliedJN");
    f.geburtsdatum = t("txt(10)");
    f.mitgliedSeit = t("txt(11)");
    f.austrittsdatum = t("txt(18)");
    f.pAnrede = t("txt(17)");
    f.berufID = id("cmbBerufe");
    f.infoSchreiben = ja("chkInfoSchreiben");
    f.infoDatei = t("txt(23)");
    f.logoDatei = m_bildDatei->text();
    // The bank code is the box's text, trimmed.
    f.blz = t("cmbBlz").trimmed();
    f.konto = t("txt(15)");
    f.kontoinhaber = t("txt(14)");
    f.iban = t("txt(22)");
    f.bic = t("txt(28)");
    f.mandatsID = t("txt(27)");
    f.ausgestelltAm = t("txt(29)");
    f.beitragsID = id("cmbBeitrag");
    f.mitgliedsbetrag = t("txt(13)");
    f.bearbeitungsgebuehr = ja("ChkBearbeitungsgebuehrJN");
    f.bearbeitungsbetrag = t("txt(19)");
    f.einzugsID = id("cmbEinzug");
    f.erstzahlung = t("txt(12)");
    f.naechsteFaelligkeit = t("txt(20)");
    f.bankeinzug = ja("chkBankEinzugJN");
    f.abbuchung = ja("chkAbbuchungJN");
    f.erstbuchung = ja("chkErstbuchung");
    f.ausgangsrechnung = ja("chkRG");
    for (int i = 0; i < 8; ++i)
        f.zweck[static_cast<size_t>(i)] = text(QStringLiteral("txtZweck(%1)").arg(i));
    f.sepaZweck = t("txtSepa");
    f.sepaType = id("cmbSeqType");
    f.bemerkungen = t("txtBemerkung");
    // The due date as felderSetzen loaded it goes along unchanged with the typed fields.
    f.geladeneFaelligkeit = m_geladeneFaelligkeit;
    return f;
}

void frmMitglieder::felderSetzen(const Mitgliedsfelder& f)
{
    const auto ja = [this](const char* name, bool wert) {
        textSetzen(QString::fromLatin1(name), wert ? QStringLiteral("1") : QStringLiteral("0"));
    };
    const auto t = [this](const char* name, const QString& wert) { textSetzen(QString::fromLatin1(name), wert); };
    // A value the list does not hold clears the edit text, so the box does not keep the former
    // member's entry.
    const auto id = [this](const char* name, const QString& wert) {
        auto* liste = auswahl(QString::fromLatin1(name));
        if (!liste->wertSetzen(wert))
            liste->setEditText({});
    };
    // The association box is not set here; it stays as chosen.
    id("cmbPersonal", f.personalID);
    t("txt(0)", f.mitgliederID);
    id("cmbAnrede", f.anredeID);
    t("txt(1)", f.name);
    t("txt(2)", f.vorname);
    t("txt(3)", f.strasse);
    t("txt(4)", f.region);
    t("txt(5)", f.land);
    t("cmbPLZ", f.plz);
    t("cmbORT", f.ort);
    t("txt(6)", f.telefon);
    t("txt(7)", f.telefax);
    t("txt(21)", f.mobil);
    t("txt(25)", f.telefon1);
    t("txt(24)", f.telefax1);
    t("txt(26)", f.mobil1);
    t("txt(8)", f.email);
    t("txt(9)", f.internet);
    ja("chkSperre", f.sperre);
    t("txtDatumSperre", f.datumSperre);
    ja("chkOMitgliederJN", f.oMitglied);
    ja("chkAuMitgliederJN", f.auMitglied);
    ja("chkBesitzerJN", f.besitzer);
    ja("chkEhrenamtlichJN", f.ehrenamtlich);
    ja("chkMitgliedJN", f.mitglied);
    t("txt(10)", f.geburtsdatum);
    t("txt(11)", f.mitgliedSeit);
    t("txt(18)", f.austrittsdatum);
    // The status is written only; felder does not read it back.
    t("txt(16)", f.statusText);
    t("txt(17)", f.pAnrede);
    id("cmbBerufe", f.berufID);
    ja("chkInfoSchreiben", f.infoSchreiben);
    t("txt(23)", f.infoDatei);
    // Sets both the file name and the picture; a file that cannot be loaded keeps its name but
    // shows no picture.
    bildZeigen(f.logoDatei);
    // The bank code is set as text and not chosen by key.
    t("cmbBlz", f.blz);
    t("txt(15)", f.konto);
    t("txt(14)", f.kontoinhaber);
    t("txt(22)", f.iban);
    t("txt(28)", f.bic);
    t("txt(27)", f.mandatsID);
    t("txt(29)", f.ausgestelltAm);
    id("cmbBeitrag", f.beitragsID);
    t("txt(13)", f.mitgliedsbetrag);
    ja("ChkBearbeitungsgebuehrJN", f.bearbeitungsgebuehr);
    t("txt(19)", f.bearbeitungsbetrag);
    id("cmbEinzug", f.einzugsID);
    t("txt(12)", f.erstzahlung);
    t("txt(20)", f.naechsteFaelligkeit);
    ja("chkBankEinzugJN", f.bankeinzug);
    ja("chkAbbuchungJN", f.abbuchung);
    ja("chkErstbuchung", f.erstbuchung);
    ja("chkRG", f.ausgangsrechnung);
    for (int i = 0; i < 8; ++i)
        textSetzen(QStringLiteral("txtZweck(%1)").arg(i), f.zweck[static_cast<size_t>(i)]);
    t("txtSepa", f.sepaZweck);
    // An empty type leaves the box as it is.
    if (!f.sepaType.isEmpty())
        auswahl(QStringLiteral("cmbSeqType"))->wertSetzen(f.sepaType);
    t("txtBemerkung", f.bemerkungen);
    m_geladeneFaelligkeit = f.geladeneFaelligkeit;
    // The enabled states follow the loaded values directly.
    feld(QStringLiteral("txt(23)"))->setEnabled(f.infoSchreiben);
    feld(QStringLiteral("txt(19)"))->setEnabled(f.bearbeitungsgebuehr);
    // false: loading a member never clears its debit-order box.
    bankeinzugSchalten(f.bankeinzug, false);
    // The first-booking box is usable when it is already ticked or when FaelligkeitVerlassen
    // allows it for the loaded dates.
    feld(QStringLiteral("chkErstbuchung"))
        ->setEnabled(f.erstbuchung || FaelligkeitVerlassen(f.erstzahlung, f.naechsteFaelligkeit).erstbuchungAktiv);
}

Mitgliedskontext frmMitglieder::kontext() const
{
    // Each call takes the current time, so every function gets a fresh timestamp.
    return {m_umgebung.quelle, m_umgebung.anwender, QDateTime::currentDateTime()};
}

void frmMitglieder::melden(const Funktionsergebnis& r)
{
    // When the function reports mandatory fields that PflichtfelderPruefen flags, they are marked
    // and no message follows.
    if (!r.fehlendePflichtfelder.isEmpty() && pflichtfelderFehlen(r.fehlendePflichtfelder))
        return;
    // A function that did not run and gave no message gets the general error, so the clerk always
    // learns of the failure.
    melden(!r.ausgefuehrt && r.meldung.leer() ? Fehlermeldung(NichtGespeichert) : r.meldung);
    // Always passed as saved, so a positive number refreshes the list and shows that member.
    nachSpeichern(r.positionieren, true);
}

void frmMitglieder::melden(const Mitgliedsmeldung& m)
{
    // Keins shows nothing.
    switch (m.symbol) {
    case Mitgliedsmeldung::Symbol::Keins:
        break;
    case Mitgliedsmeldung::Symbol::Information:
        core::Meldung::information(this, m.text);
        break;
    case Mitgliedsmeldung::Symbol::Warnung:
        core::Meldung::warnung(this, m.text);
        break;
    case Mitgliedsmeldung::Symbol::Fehler:
        core::Meldung::fehler(this, m.text);
        break;
    }
}

bool frmMitglieder::pflichtfelderFehlen(const QStringList& namen)
{
    QList<QWidget*> felder;
    // Names without a widget are skipped.
    for (const QString& n : namen)
        if (QWidget* w = feld(n))
            felder << w;
    return core::PflichtfelderPruefen(felder);
}

void frmMitglieder::nachSpeichern(qint32 nummer, bool gespeichert)
{
    // A number of 0 or below leaves the list and the fields untouched.
    if (nummer <= 0)
        return;
    try {
        m_liste.Erneuern();
    } catch (const std::exception& e) {
        m_liste.Schliessen();
        core::FehlerMelden(this, e);
        return;
    }
    setWindowTitle(m_liste.Beschriftung());
    // A refused save keeps the typed fields for the correction. A member the list no longer holds
    // (cancelled, terminated) gives way to the list's current row, so that fields and list agree.
    const bool gefunden = m_liste.Positionieren(nummer);
    // E.g. in edit mode a cancelled member is no longer found and the list's current row is shown;
    // in create mode a refused or not found member only syncs navigation and keeps the typed
    // fields.
    if (gespeichert && (gefunden || m_modus != Erstellen))
        zeigen();
    else if (m_liste.HatZeilen())
        core::NavigationAbgleichen(this, m_liste.Datensatz());
}

void frmMitglieder::ausfuehren()
{
    core::Sanduhr sanduhr;
    // Association and staff are mandatory for every function.
    if (pflichtfelderFehlen({QStringLiteral("cmbFirma"), QStringLiteral("cmbPersonal")}))
        return;
    const QString funktion = m_formular.funktionsleiste().funktion->currentText();
    try {
        if (funktion == Erstellen) {
            speichern(Speichervorgang::Erstellen);
        } else if (funktion == Bearbeiten) {
            speichern(Speichervorgang::Bearbeiten);
        } else if (funktion == core::FktPflichtfelder) {
            QList<QWidget*> felder;
            // Only shows the mandatory fields, which depend on the debit flag; nothing is checked
            // or saved.
            for (const QString& n : PflichtfelderZeigen(text(QStringLiteral("chkBankEinzugJN")) == u"1"))
                felder << feld(n);
            core::PflichtfelderZeigen(felder);
        } else if (funktion == FktKuendigung) {
            kuendigen();
        } else if (funktion == FktStorno) {
            stornieren();
        } else if (funktion == FktAnschreiben) {
            melden(Anschreiben(kontext(), felder(), m_umgebung.drucken));
        } else if (funktion == FktInfo) {
            melden(Infoschreiben(felder(), m_umgebung.drucken));
        } else if (funktion == FktEinzug) {
            melden(Einzugsermaechtigung(kontext(), felder(), m_umgebung.drucken));
        } else if (funktion == FktAusweis) {
            // Without an opener nothing happens; the badge window gets the association ID and the
            // member number, 0 when the number cannot be read.
            if (core::Fensteroeffner* o = m_oeffner)
                o->oeffnen(QStringLiteral("frmAusweisDruck"),
                    {{},
                        {auswahl(QStringLiteral("cmbFirma"))->wert().toInt(),
                            MitgliedsnummerLesen(text(QStringLiteral("txt(0)"))).value_or(0)}});
        }
    } catch (const std::exception& e) {
        core::FehlerMelden(this, e);
    }
}

void frmMitglieder::speichern(Speichervorgang vorgang)
{
    // Saving under "*" is refused, since the member needs one staff member.
    if (auswahl(QStringLiteral("cmbPersonal"))->wert() == AlleAnzeigen) {
        core::Meldung::fehler(this, PersonalnameFehlt);
        return;
    }
    const bool bankeinzug = text(QStringLiteral("chkBankEinzugJN")) == u"1";
    // The local mandatory check comes first; the save routine may report further missing fields.
    if (pflichtfelderFehlen(Pflichtfelder(
            bankeinzug, vorgang == Speichervorgang::Erstellen ? Speichermodus::Erstellen : Speichermodus::Bearbeiten)))
        return;
    const Speicherergebnis r = MitgliedSpeichern(kontext(), vorgang, felder());
    if (!r.fehlendePflichtfelder.isEmpty() && pflichtfelderFehlen(r.fehlendePflichtfelder))
        return;
    // A refused save with no message of its own gets the general error.
    melden(!r.gespeichert && r.meldung.leer() ? Fehlermeldung(NichtGespeichert) : r.meldung);
    nachSpeichern(r.positionieren, r.gespeichert);
}

void frmMitglieder::kuendigen()
{
    if (pflichtfelderFehlen(PflichtfelderKuendigung()))
        return;
    if (!core::Meldung::frage(this, FrageKuendigung, true))
        return;
    Mitgliedsfelder f = felder();
    // The letter goes to the association named in the box.
    f.firmenID = core::FindeFirmenstammID(m_umgebung.quelle, m_umgebung.anwender, text(QStringLiteral("cmbFirma")), 2);
    melden(Kuendigen(kontext(), f, m_umgebung.drucken));
}

void frmMitglieder::stornieren()
{
    if (pflichtfelderFehlen(PflichtfelderStorno()))
        return;
    if (!core::Meldung::frage(this, FrageStorno, true))
        return;
    melden(Stornieren(kontext(), felder()));
}

bool frmMitglieder::eventFilter(QObject* objekt, QEvent* ereignis)
{
    auto* w = qobject_cast<QWidget*>(objekt);
    // Objects that are not widgets pass through.
    if (!w)
        return false;
    if (ereignis->type() == QEvent::FocusIn) {
        // Selection is deferred to the event loop so that the edit's own focus and mouse handling,
        // which runs after this filter, does not undo it.
        if (auto* t = qobject_cast<QLineEdit*>(w))
            QTimer::singleShot(0, t, &QLineEdit::selectAll);
    } else if (ereignis->type() == QEvent::FocusOut) {
        // Every filtered field's focus-out goes to feldVerlassen, which ignores names it does not
        // handle.
        feldVerlassen(w);
    } else if (ereignis->type() == QEvent::KeyPress) {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        const bool enter = taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter;
        // In search mode Enter in one of the four search fields starts the search and is consumed.
        if (enter && m_suchmodus && Suchfelder.contains(w->objectName())) {
            suchen(w);
            return true;
        }
        // For the date fields datumTaste decides whether the key is consumed.
        if (Datumsfelder.contains(w->objectName()))
            return datumTaste(w, taste->key(), taste->text());
    }
    return false;
}

bool frmMitglieder::datumTaste(QWidget* w, int tastencode, const QString& zeichen)
{
    auto* feld = qobject_cast<QLineEdit*>(w);
    // A read-only field keeps its normal key handling.
    if (!feld || feld->isReadOnly())
        return false;
    if (tastencode == Qt::Key_Escape) {
        feld->clear();
        return true;
    }
    // Backspace, the cursor keys and the keys without a character stay the field's own.
    if (zeichen.isEmpty() || !zeichen.at(0).isPrint())
        return false;
    // txt(10) follows the birth date rule; the other three date fields all follow the member-since
    // rule.
    const Datumsfeld art = w->objectName() == u"txt(10)" ? Datumsfeld::Geburtsdatum : Datumsfeld::MitgliedSeit;
    const QChar c = zeichen.at(0);
    DatumTasteFolgen f;
    if (c >= u'0' && c <= u'9') {
        // The digit goes in first, so that "1205" already reads "12.05." and the year.
        if (feld->text().size() >= feld->maxLength() && !feld->hasSelectedText())
            return true;
        feld->insert(zeichen.left(1));
        // Ziffer0 plus the digit's value is the key code DatumTaste expects for that digit.
        f = DatumTaste(
            art, members::taste::Ziffer0 + c.digitValue(), feld->text(), feld->cursorPosition(), QDate::currentDate());
    } else {
        // Any other printable key goes in as KeineZiffer and is never inserted into the field.
        f = DatumTaste(art, KeineZiffer, feld->text(), feld->cursorPosition(), QDate::currentDate());
    }
    // The field is rewritten only when DatumTaste completed the input.
    if (f.eingabe.ergaenzt) {
        feld->setText(f.eingabe.text);
        feld->setCursorPosition(f.eingabe.cursor);
    }
    if (f.piepen)
        QApplication::beep();
    // Printable keys are always consumed, so letters never reach a date field.
    return true;
}

void frmMitglieder::feldVerlassen(QWidget* w)
{
    // During search mode leaving a field has no follow-ups, so the search values are not
    // rewritten.
    if (m_suchmodus)
        return;
    const QString name = w->objectName();
    try {
        if (name == u"txt(0)") {
            // An empty member number changes nothing.
            if (text(name).trimmed().isEmpty())
                return;
            // The member number gives the first purpose line and the mandate ID.
            const NummerFolgen f = MitgliedsnummerVerlassen(text(name));
            textSetzen(QStringLiteral("txtZweck(0)"), f.zweck0);
            textSetzen(QStringLiteral("txt(27)"), f.mandatsID);
        } else if (name == u"txt(1)") {
            // Leaving the name rebuilds the personal salutation and the account holder from
            // salutation, name, first name and their current texts.
            const NameFolgen f = NameVerlassen(text(QStringLiteral("cmbAnrede")), text(name),
                text(QStringLiteral("txt(2)")), text(QStringLiteral("txt(17)")), text(QStringLiteral("txt(14)")));
            textSetzen(QStringLiteral("txt(17)"), f.pAnrede);
            textSetzen(QStringLiteral("txt(14)"), f.kontoinhaber);
        } else if (name == u"txt(12)" || name == u"txt(20)") {
            const FaelligkeitFolgen f
                = FaelligkeitVerlassen(text(QStringLiteral("txt(12)")), text(QStringLiteral("txt(20)")));
            if (f.erstbuchungAktiv)
                feld(QStringLiteral("chkErstbuchung"))->setEnabled(true);
            textSetzen(QStringLiteral("txtZweck(1)"), f.zweck1);
        } else if (name == u"txt(13)" || name == u"txt(19)") {
            // A non-numeric amount is reported and cleared, and the focus goes back once the move
            // away has finished.
            if (!IstNumerisch(text(name))) {
                core::Meldung::information(this, NurNumerischeWerte);
                textSetzen(name, {});
                QTimer::singleShot(0, w, [w] { w->setFocus(); });
            }
        } else if (name == u"txt(22)") {
            const QString warnung = IbanWarnung(text(name));
            if (!warnung.isEmpty())
                core::Meldung::warnung(this, warnung);
        } else if (name == u"txt(28)" || name == u"cmbBlz") {
            // Only the first eight characters of the bank code box, trimmed, are compared with the
            // BIC.
            const QString warnung = BicWarnung(
                m_umgebung.quelle, text(QStringLiteral("cmbBlz")).left(8).trimmed(), text(QStringLiteral("txt(28)")));
            if (!warnung.isEmpty())
                core::Meldung::warnung(this, warnung);
        } else if (name == u"cmbPLZ") {
            // A known postcode fills the town; a known town fills the postcode, taking the current
            // postcode into account.
            if (const auto ort = OrtZurPlz(m_umgebung.quelle, m_umgebung.anwender, text(name)))
                textSetzen(QStringLiteral("cmbORT"), *ort);
        } else if (name == u"cmbORT") {
            if (const auto plz
                = PlzZumOrt(m_umgebung.quelle, m_umgebung.anwender, text(name), text(QStringLiteral("cmbPLZ"))))
                textSetzen(QStringLiteral("cmbPLZ"), *plz);
        }
    } catch (const std::exception& e) {
        core::FehlerMelden(this, e);
    }
    // The status line is blanked after every field.
    core::StatusTextSetzen(QStringLiteral(" "));
}

void frmMitglieder::bankeinzugSchalten(bool bankeinzug, bool abbuchungLeeren)
{
    // BankeinzugSchalten decides which bank fields are locked for the flag.
    const BankeinzugFolgen f = BankeinzugSchalten(bankeinzug);
    QList<QWidget*> felder;
    for (const QString& n : Bankfelder())
        felder << feld(n);
    core::SteuerelementeSperren(f.gesperrt, felder);
    // Only a click clears the debit order; loading passes false.
    if (f.abbuchungLeeren && abbuchungLeeren)
        textSetzen(QStringLiteral("chkAbbuchungJN"), QStringLiteral("0"));
}

void frmMitglieder::ibanErzeugen()
{
    // Country, account and bank code must be filled before the IBAN is built.
    if (pflichtfelderFehlen({QStringLiteral("txt(5)"), QStringLiteral("txt(15)"), QStringLiteral("cmbBlz")}))
        return;
    const IbanErzeugt r
        = IbanErzeugen(text(QStringLiteral("txt(5)")), text(QStringLiteral("cmbBlz")), text(QStringLiteral("txt(15)")));
    textSetzen(QStringLiteral("txt(22)"), r.iban);
    melden(r.meldung);
}

void frmMitglieder::suchmodusBeginnen()
{
    for (const QString& n : Suchfelder) {
        textSetzen(n, {});
        core::HintergrundSetzen(feld(n), Suchfarbe);
    }
    // The number field is enabled even outside create mode, so that one can search by it.
    feld(QStringLiteral("txt(0)"))->setEnabled(true);
    feld(QStringLiteral("txt(0)"))->setFocus();
    // The search starts from the list's first row.
    if (m_liste.HatZeilen())
        m_liste.Datensatz().MoveFirst();
    m_suchhinweis->show();
    m_suchen->setEnabled(false);
    // Set last; while set, feldVerlassen does nothing and eventFilter routes Enter to suchen.
    m_suchmodus = true;
}

void frmMitglieder::suchmodusBeenden()
{
    m_suchmodus = false;
    for (const QString& n : Suchfelder)
        core::HintergrundSetzen(feld(n), core::Fensterfarbe());
    feld(QStringLiteral("txt(0)"))->setEnabled(m_modus == Erstellen);
    m_suchhinweis->hide();
    m_suchen->setEnabled(true);
}

void frmMitglieder::suchen(QWidget* w)
{
    // The field where Enter was pressed chooses the search kind; all four values are passed.
    static const QHash<QString, Suchfeld> felder{{QStringLiteral("txt(0)"), Suchfeld::Nummer},
        {QStringLiteral("txt(1)"), Suchfeld::Name}, {QStringLiteral("txt(2)"), Suchfeld::Vorname},
        {QStringLiteral("txt(3)"), Suchfeld::Strasse}};
    const Suchwerte werte{text(QStringLiteral("txt(0)")), text(QStringLiteral("txt(1)")),
        text(QStringLiteral("txt(2)")), text(QStringLiteral("txt(3)"))};
    try {
        const Suchergebnis r
            = ImSuchfeldSuchen(m_umgebung.quelle, m_liste.Filter(), felder.value(w->objectName()), werte);
        // When nothing was searched, search mode stays on.
        if (!r.gesucht)
            return;
        suchmodusBeenden();
        // A found member that the list holds is shown; otherwise the search's message or "not
        // found" appears.
        if (r.mitgliederID > 0 && m_liste.Positionieren(r.mitgliederID))
            zeigen();
        else
            melden(r.meldung.leer() ? Information(DatensatzNichtGefunden) : r.meldung);
    } catch (const std::exception& e) {
        // A failure ends search mode too, so the fields get their colours back.
        suchmodusBeenden();
        core::FehlerMelden(this, e);
    }
}

void frmMitglieder::listensuche()
{
    // The search window's ranges: "&Stornierte" includes the blocked members.
    static const Statusbereich bereiche[4] = {{10, 30}, {150, 190}, {200, 200}, {10, 200}};
    // The status option picks the range, e.g. "Alle" at index 3 gives 10 to 200.
    const Statusbereich b = bereiche[auswahlIndex(m_auswahl)];
    core::frmSuchen suche(m_umgebung.quelle, this);
    const QString personal = auswahl(QStringLiteral("cmbPersonal"))->wert();
    const QString wahl = suche.Aufruf(auswahl(QStringLiteral("cmbFirma"))->wert().toInt(),
        personal.isEmpty() ? AlleAnzeigen : personal, b.von, b.bis, AlleAnzeigen);
    if (wahl.isEmpty())
        return;
    // The choice reads "number;name"; without ';' left(-1) gives the whole string as the number
    // and the name stays empty.
    const qsizetype trenner = wahl.indexOf(u';');
    const std::optional<qint32> nummer = MitgliedsnummerLesen(wahl.left(trenner));
    const QString name = trenner < 0 ? QString() : wahl.mid(trenner + 1);
    if (!name.isEmpty()) {
        auto* liste = auswahl(QStringLiteral("cmbPersonal"));
        // Selects the staff entry whose column 2 equals the name; setCurrentIndex fires no
        // activated, so the list is not reopened.
        for (int i = 0; i < liste->count(); ++i)
            if (liste->spalte(i, 2) == name) {
                liste->setCurrentIndex(i);
                break;
            }
    }
    // Only a member the current list holds can be shown.
    if (nummer && m_liste.Positionieren(*nummer))
        zeigen();
    else
        core::Meldung::information(this, DatensatzNichtGefunden);
}

void frmMitglieder::karte()
{
    const QString plz = text(QStringLiteral("cmbPLZ"));
    const QString ort = text(QStringLiteral("cmbORT"));
    // Without an address from postcode, town and street no map opens.
    if (KartenAdresse(plz, ort, text(QStringLiteral("txt(3)"))).isEmpty())
        return;
    if (core::Fensteroeffner* o = m_oeffner)
        o->oeffnen(QStringLiteral("frmMap"), {{}, {}, {plz, ort, text(QStringLiteral("txt(3)"))}});
}

void frmMitglieder::bildLaden()
{
    const QString pfad = QFileDialog::getOpenFileName(this, QStringLiteral("Bild laden"), {}, Bildfilter);
    if (!pfad.isEmpty())
        bildZeigen(pfad);
}

void frmMitglieder::bildZeigen(const QString& pfad)
{
    m_bildDatei->setText(pfad);
    QPixmap bild;
    // A path that fails to load clears the picture but keeps its name in the label.
    if (!pfad.isEmpty() && bild.load(pfad))
        m_bild->setPixmap(bild.scaled(m_bild->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_bild->clear();
}

void frmMitglieder::plzOrtEinlesen()
{
    core::PLZOrtLaden(
        auswahl(QStringLiteral("cmbPLZ")), auswahl(QStringLiteral("cmbORT")), m_umgebung.quelle, m_umgebung.anwender);
}

void frmMitglieder::closeEvent(QCloseEvent* ereignis)
{
    // The list is closed with the window.
    m_liste.Schliessen();
    core::StatusTextSetzen(QStringLiteral(" "));
    QWidget::closeEvent(ereignis);
}

} // namespace korvella::members
