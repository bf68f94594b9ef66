// The controls of the invoice editor and their layout; the window's behaviour is in frmRechnung.cpp.

#include "frmRechnung.h"

#include "RechnungEingabe.h"

#include "core/ui/Auswahlfeld.h"
#include "core/ui/Datumsfelder.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/Textfeld.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvella::invoicing {
namespace {

// Creates a named line edit owned by eltern. The tooltip is set only when a hint is given.
QLineEdit* textfeld(QWidget* eltern, const QString& name, const QString& hinweis = {})
{
    auto* f = new QLineEdit(eltern);
    f->setObjectName(name);
    if (!hinweis.isEmpty())
        f->setToolTip(hinweis);
    return f;
}

// With autoDefault off, the button does not become a dialog's default button when it gains focus,
// so Enter in a field does not press it.
QPushButton* knopf(QWidget* eltern, const QString& name, const QString& text)
{
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(name);
    k->setAutoDefault(false);
    return k;
}

// Unlike textfeld, the tooltip is always set, so an empty hint leaves none.
core::Auswahlfeld* auswahl(QWidget* eltern, const QString& name, const QString& hinweis = {})
{
    auto* a = new core::Auswahlfeld(eltern);
    a->setObjectName(name);
    a->setToolTip(hinweis);
    return a;
}

} // namespace

// Builds every control of the editor and all layouts, stores the widgets in the window's members
// and connects their signals to the window's slots. The layouts belong to this window and the
// widgets to their parents, so nothing here needs freeing by hand.
void frmRechnung::bauen()
{
    // The window's own layout: the number, date and function rows on top, the tabs below.
    auto* layout = new QVBoxLayout(this);

    // Number, year, date and the function row above the tabs.
    auto* oben = new QGridLayout;
    // Number and year are read-only because the number is assigned by the program, as the tooltip
    // says.
    m_nummer
        = textfeld(this, QStringLiteral("txtRechnungsNr"), QStringLiteral("Die Rechnungsnummer vergibt das Programm"));
    m_nummer->setReadOnly(true);
    m_nummer->setFixedWidth(90);
    m_jahr = textfeld(this, QStringLiteral("txtRechnungsJahr"), QStringLiteral("Rechnungsjahr"));
    m_jahr->setReadOnly(true);
    m_jahr->setFixedWidth(60);
    m_datum = new core::Textfeld(this, core::Textfeld::Art::Datum);
    m_datum->setObjectName(QStringLiteral("txtRechnungsDatum"));
    m_datum->setToolTip(QStringLiteral("Rechnungsdatum"));
    m_datum->setFixedWidth(130);
    core::DatumfeldEinrichten(m_datum);
    auto* nummerLabel = new QLabel(QStringLiteral("&Rechnung:"), this);
    // The buddy makes the "&R" mnemonic (Alt+R) move focus to the number field.
    nummerLabel->setBuddy(m_nummer);
    auto* nummerZeile = new QHBoxLayout;
    nummerZeile->addWidget(m_nummer);
    nummerZeile->addWidget(new QLabel(QStringLiteral("-"), this));
    nummerZeile->addWidget(m_jahr);
    nummerZeile->addSpacing(24);
    auto* datumLabel = new QLabel(QStringLiteral("Rechnungs-Datum"), this);
    datumLabel->setBuddy(m_datum);
    nummerZeile->addWidget(datumLabel);
    nummerZeile->addWidget(m_datum);
    nummerZeile->addStretch(1);
    oben->addWidget(nummerLabel, 0, 0);
    oben->addLayout(nummerZeile, 0, 1);
    // The lambda passes the navigation bar's int to navigieren. Funktion and ausfuehren are kept
    // as members; the navigation widget only goes into the layout.
    const core::Funktionsleiste leiste = core::FunktionsleisteErstellen(this, [this](int r) { navigieren(r); });
    m_funktion = leiste.funktion;
    m_ausfuehren = leiste.ausfuehren;
    auto* funktionZeile = new QHBoxLayout;
    funktionZeile->addWidget(m_funktion);
    funktionZeile->addWidget(m_ausfuehren);
    funktionZeile->addSpacing(24);
    funktionZeile->addWidget(leiste.navigation);
    funktionZeile->addStretch(1);
    // Column 1 lines the function row up under the number row and leaves column 0 empty.
    oben->addLayout(funktionZeile, 1, 1);
    layout->addLayout(oben);

    m_seiten = new QTabWidget(this);
    m_seiten->setObjectName(QStringLiteral("tabRechnung"));
    // Stretch 1 gives the tabs all the remaining height.
    layout->addWidget(m_seiten, 1);

    // Tab 0: the header.
    auto* kopf = new QWidget(m_seiten);
    kopf->setObjectName(QStringLiteral("pgKopf"));
    auto* kopfLayout = new QGridLayout(kopf);
    auto* kunde = new QGroupBox(QStringLiteral("Kunde wählen..."), kopf);
    auto* kundeLayout = new QGridLayout(kunde);
    m_mitglied = auswahl(
        kunde, QStringLiteral("cmbMitglied"), QStringLiteral("Wählen Sie das Mitglied, das die Rechnung erhält"));
    m_suchen = knopf(kunde, QStringLiteral("cmdSuchen"), QStringLiteral("Suchen"));
    m_suchen->setToolTip(QStringLiteral("Mitglied suchen"));
    kundeLayout->addWidget(m_mitglied, 0, 0, 1, 3);
    kundeLayout->addWidget(m_suchen, 0, 3);
    // A null entry at index 0 makes m_kunde[i] match the number i passed to Steuerelementname for
    // fields 1 to 5. Index 0 must never be used as a field.
    m_kunde << nullptr;
    const QStringList kundeHinweise = {QStringLiteral("Name"), QStringLiteral("Straße"), QStringLiteral("Land"),
        QStringLiteral("Postleitzahl"), QStringLiteral("Ort")};
    for (int i = 1; i <= 5; ++i) {
        QLineEdit* f = textfeld(kunde, Steuerelementname(QStringLiteral("txtKunde"), i), kundeHinweise[i - 1]);
        f->setReadOnly(true);
        m_kunde << f;
    }
    // Name and street each span four columns. The third row holds the country (40 px), the
    // postcode (70 px) and the place, which spans the last two columns.
    kundeLayout->addWidget(m_kunde[1], 1, 0, 1, 4);
    kundeLayout->addWidget(m_kunde[2], 2, 0, 1, 4);
    m_kunde[3]->setFixedWidth(40);
    m_kunde[4]->setFixedWidth(70);
    kundeLayout->addWidget(m_kunde[3], 3, 0);
    kundeLayout->addWidget(m_kunde[4], 3, 1);
    kundeLayout->addWidget(m_kunde[5], 3, 2, 1, 2);
    m_kundeText = new QLabel(QStringLiteral("Kunde"), kunde);
    m_kundeText->setObjectName(QStringLiteral("lblKunde"));
    m_kundeText->setWordWrap(true);
    kundeLayout->addWidget(m_kundeText, 4, 0, 1, 4);
    // Only column 2 stretches, so the place field takes the spare width.
    kundeLayout->setColumnStretch(2, 1);

    auto* verband = new QGroupBox(QStringLiteral("Verband"), kopf);
    auto* verbandLayout = new QVBoxLayout(verband);
    m_firma = auswahl(verband, QStringLiteral("cmbFirma"), QStringLiteral("Der Verband, der die Rechnung stellt"));
    verbandLayout->addWidget(m_firma);

    auto* zahlung = new QGroupBox(QStringLiteral("Zahlungsbedingungen"), kopf);
    auto* zahlungLayout = new QGridLayout(zahlung);
    m_zahlung
        = auswahl(zahlung, QStringLiteral("cmbZahlungsbedingung"), QStringLiteral("Zahlungsbedingung der Rechnung"));
    zahlungLayout->addWidget(m_zahlung, 0, 0, 1, 2);
    const QStringList zahlungTitel = {QStringLiteral("Skonto Tage"), QStringLiteral("Skonto 1"),
        QStringLiteral("Skonto 2"), QStringLiteral("spätestens Fällig am")};
    // Four fields numbered 0 to 3. Only index 3, "spätestens Fällig am", stays editable; the three
    // payment-term fields are read-only.
    for (int i = 0; i < 4; ++i) {
        QLineEdit* f
            = textfeld(zahlung, Steuerelementname(QStringLiteral("txtZahlungsbedingungen"), i), zahlungTitel[i]);
        f->setReadOnly(i < 3);
        f->setFixedWidth(110);
        m_zahlungsfelder << f;
        auto* l = new QLabel(zahlungTitel[i], zahlung);
        l->setBuddy(f);
        zahlungLayout->addWidget(l, i + 1, 0);
        zahlungLayout->addWidget(f, i + 1, 1, Qt::AlignLeft);
    }

    auto* bemerkungen = new QGroupBox(QStringLiteral("Bemerkungen"), kopf);
    auto* bemerkungenLayout = new QVBoxLayout(bemerkungen);
    m_bemerkung = textfeld(bemerkungen, QStringLiteral("txtBemerkungen"), QStringLiteral("Bemerkung zur Rechnung"));
    // Limits the remark to 255 characters.
    m_bemerkung->setMaxLength(255);
    bemerkungenLayout->addWidget(m_bemerkung);

    auto* eigenschaften = new QGroupBox(QStringLiteral("Rechnungseigenschaften"), kopf);
    auto* eigenschaftenLayout = new QVBoxLayout(eigenschaften);
    const QStringList eigenschaftTitel = {QStringLiteral("Fahrtkosten"), QStringLiteral("Pauschale"),
        QStringLiteral("RG-Korrektur"), QStringLiteral("MwSt")};
    // Each checkbox passes its index (0 Fahrtkosten, 1 Pauschale, 2 RG-Korrektur, 3 MwSt) to
    // eigenschaftGeaendert. QCheckBox::toggled also fires when code calls setChecked, so filling
    // the form runs the handler too.
    for (int i = 0; i < 4; ++i) {
        auto* k = new QCheckBox(eigenschaftTitel[i], eigenschaften);
        k->setObjectName(Steuerelementname(QStringLiteral("chkEingenschaften"), i));
        eigenschaftenLayout->addWidget(k);
        m_eigenschaften << k;
        connect(k, &QCheckBox::toggled, this, [this, i] { eigenschaftGeaendert(i); });
    }
    // Index 2 is RG-Korrektur.
    m_eigenschaften[2]->setToolTip(QStringLiteral("Gutschrift statt Rechnung"));
    eigenschaftenLayout->addStretch(1);

    // The customer spans rows 0 and 1 on the left. Verband sits top right and the payment terms
    // span rows 1 and 2 on the right. Remarks sit in row 2 on the left, and the properties span
    // both columns in row 3. The empty row 4 takes the extra height, and the columns share width 3
    // to 2.
    kopfLayout->addWidget(kunde, 0, 0, 2, 1);
    kopfLayout->addWidget(verband, 0, 1);
    kopfLayout->addWidget(zahlung, 1, 1, 2, 1);
    kopfLayout->addWidget(bemerkungen, 2, 0);
    kopfLayout->addWidget(eigenschaften, 3, 0, 1, 2);
    kopfLayout->setColumnStretch(0, 3);
    kopfLayout->setColumnStretch(1, 2);
    kopfLayout->setRowStretch(4, 1);
    m_seiten->addTab(kopf, QStringLiteral("Rechnungs-Kopf"));

    // Tab 1: one position.
    auto* position = new QWidget(m_seiten);
    position->setObjectName(QStringLiteral("pgPosition"));
    auto* positionAussen = new QVBoxLayout(position);
    auto* einzel = new QGroupBox(QStringLiteral("Einzelpositionen..."), position);
    auto* einzelLayout = new QGridLayout(einzel);
    const QStringList positionTitel = {QStringLiteral("Position"), QStringLiteral("Anzahl "), QStringLiteral("Betrag"),
        QStringLiteral("Tagespauschale"), QStringLiteral("Rabatt"), QStringLiteral("Währung")};
    const QStringList positionHinweise
        = {QStringLiteral("Nummer der Position"), QStringLiteral("Anzahl oder Stunden"), QStringLiteral("Einzelpreis"),
            QStringLiteral("Tagespauschale"), QStringLiteral("Rabatt in Prozent"), QStringLiteral("Währungszeichen")};
    // m_position indices are 0 Position, 1 Anzahl, 2 Betrag, 3 Tagespauschale, 4 Rabatt and 5
    // Währung. The Enter handling below relies on this order.
    for (int i = 0; i < 6; ++i) {
        QLineEdit* f
            = textfeld(einzel, Steuerelementname(QStringLiteral("txtRechnungsposition"), i), positionHinweise[i]);
        f->setFixedWidth(130);
        m_position << f;
        auto* l = new QLabel(positionTitel[i], einzel);
        l->setBuddy(f);
        einzelLayout->addWidget(l, i, 0);
        einzelLayout->addWidget(f, i, 1, Qt::AlignLeft);
    }
    m_mwst = auswahl(einzel, QStringLiteral("cmbMwSt"), QStringLiteral("Mehrwertsteuersatz der Position"));
    m_mwst->setFixedWidth(90);
    auto* mwstLabel = new QLabel(QStringLiteral("MwSt"), einzel);
    mwstLabel->setBuddy(m_mwst);
    einzelLayout->addWidget(mwstLabel, 6, 0);
    einzelLayout->addWidget(m_mwst, 6, 1, Qt::AlignLeft);
    m_positionstext = new QPlainTextEdit(einzel);
    // The text field is named as position control 6, after the six line edits numbered 0 to 5.
    m_positionstext->setObjectName(QStringLiteral("txtRechnungsposition(6)"));
    m_positionstext->setToolTip(QStringLiteral("Text der Position"));
    m_positionstext->setTabChangesFocus(true);
    auto* textLabel = new QLabel(QStringLiteral("Positionstext"), einzel);
    textLabel->setBuddy(m_positionstext);
    einzelLayout->addWidget(textLabel, 0, 2, Qt::AlignTop);
    // The text spans rows 1 to 6 beside the fields, and its column takes all extra width.
    einzelLayout->addWidget(m_positionstext, 1, 2, 6, 1);
    einzelLayout->setColumnStretch(2, 1);
    auto* positionKnoepfe = new QHBoxLayout;
    m_positionNeu = knopf(einzel, QStringLiteral("cmdnew"), QStringLiteral("&Neu / Bearbeiten"));
    m_positionNeu->setToolTip(QStringLiteral("Position speichern"));
    m_positionLoeschen = knopf(einzel, QStringLiteral("cmddelete"), QStringLiteral("&Löschen"));
    m_positionLoeschen->setToolTip(QStringLiteral("Position löschen"));
    m_baustein = knopf(einzel, QStringLiteral("cmdBaustein"), QStringLiteral("Bausteine"));
    m_baustein->setToolTip(QStringLiteral("Einen Textbaustein als Positionstext übernehmen"));
    positionKnoepfe->addStretch(1);
    positionKnoepfe->addWidget(m_baustein);
    positionKnoepfe->addWidget(m_positionNeu);
    positionKnoepfe->addWidget(m_positionLoeschen);
    // The buttons form row 7 across all three columns and are pushed right by the stretch.
    einzelLayout->addLayout(positionKnoepfe, 7, 0, 1, 3);
    positionAussen->addWidget(einzel);
    positionAussen->addStretch(1);
    m_seiten->addTab(position, QStringLiteral("Rechnungsposition"));

    // Enter moves on: "Betrag" skips "Tagespauschale"; "Anzahl" skips a disabled price field.
    const auto naechstes = [this](int von) {
        // The inner lambda copies von, so each field keeps its own start index after naechstes
        // returns.
        return [this, von]() -> QLineEdit* {
            int ziel = von == 2 ? 4 : von + 1;
            while (ziel < 6 && !m_position[ziel]->isEnabled())
                ++ziel;
            if (ziel >= 6) {
                m_positionstext->setFocus(Qt::TabFocusReason);
                return nullptr;
            }
            return m_position[ziel];
        };
    };
    // Field 0 gets no Enter target. Fields 1 to 5 get naechstes, and the second argument is true
    // only for fields 1 to 4.
    new RechnungEingabe(m_position[0], false, true, {});
    for (int i = 1; i <= 4; ++i)
        new RechnungEingabe(m_position[i], true, true, naechstes(i));
    new RechnungEingabe(m_position[5], false, true, naechstes(5));

    // Tab 2: travel costs.
    auto* kosten = new QWidget(m_seiten);
    kosten->setObjectName(QStringLiteral("pgKosten"));
    auto* kostenAussen = new QVBoxLayout(kosten);
    auto* fahrt = new QGroupBox(QStringLiteral("Fahrtkosten"), kosten);
    auto* fahrtLayout = new QGridLayout(fahrt);
    const QStringList fahrtTitel = {QStringLiteral("Anzahl der Fahrten"), QStringLiteral("Kilometer-Betrag"),
        QStringLiteral("Gefahrene Kilometer")};
    // Units follow the three fields. The empty first unit adds no label.
    const QStringList fahrtEinheit = {QString(), QStringLiteral("€"), QStringLiteral("Km")};
    for (int i = 0; i < 3; ++i) {
        // Fields 0 to 2 are numbered by Steuerelementname. The text field, named
        // "txtFahrkosten(3)", is appended as m_fahrt[3] further down.
        QLineEdit* f = textfeld(fahrt, Steuerelementname(QStringLiteral("txtFahrkosten"), i), fahrtTitel[i]);
        f->setFixedWidth(110);
        m_fahrt << f;
        auto* l = new QLabel(fahrtTitel[i], fahrt);
        l->setBuddy(f);
        fahrtLayout->addWidget(l, i, 0);
        fahrtLayout->addWidget(f, i, 1);
        if (!fahrtEinheit[i].isEmpty())
            fahrtLayout->addWidget(new QLabel(fahrtEinheit[i], fahrt), i, 2);
    }
    m_tag = auswahl(fahrt, QStringLiteral("cmbTag"), QStringLiteral("Wochentag der Fahrt"));
    m_monat = auswahl(fahrt, QStringLiteral("cmbMonat"), QStringLiteral("Monat der Fahrt"));
    fahrtLayout->addWidget(new QLabel(QStringLiteral("Tag"), fahrt), 3, 0);
    fahrtLayout->addWidget(m_tag, 3, 1, 1, 2);
    fahrtLayout->addWidget(new QLabel(QStringLiteral("Monat"), fahrt), 4, 0);
    fahrtLayout->addWidget(m_monat, 4, 1, 1, 2);
    // The travel text becomes m_fahrt[3] and is limited to 255 characters.
    QLineEdit* fahrtText = textfeld(fahrt, QStringLiteral("txtFahrkosten(3)"), QStringLiteral("Text der Fahrtkosten"));
    fahrtText->setMaxLength(255);
    m_fahrt << fahrtText;
    fahrtLayout->addWidget(new QLabel(QStringLiteral("Positionstext"), fahrt), 5, 0);
    fahrtLayout->addWidget(fahrtText, 5, 1, 1, 3);
    m_hinzufuegen = knopf(fahrt, QStringLiteral("cmdHinzufuegen"), QStringLiteral("Hinzufügen"));
    m_hinzufuegen->setToolTip(QStringLiteral("Fahrtkosten speichern"));
    // The button sits right-aligned in column 3, the only column that stretches.
    fahrtLayout->addWidget(m_hinzufuegen, 6, 3, Qt::AlignRight);
    fahrtLayout->setColumnStretch(3, 1);
    kostenAussen->addWidget(fahrt);
    kostenAussen->addStretch(1);
    m_seiten->addTab(kosten, QStringLiteral("Zusätzliche Kosten"));

    // Tab 3: overview and totals.
    auto* uebersicht = new QWidget(m_seiten);
    uebersicht->setObjectName(QStringLiteral("pgUebersicht"));
    auto* uebersichtAussen = new QVBoxLayout(uebersicht);
    auto* rahmen = new QGroupBox(QStringLiteral("Übersicht"), uebersicht);
    auto* rahmenLayout = new QGridLayout(rahmen);
    m_tabelle = new QTreeWidget(rahmen);
    m_tabelle->setObjectName(QStringLiteral("lvTable"));
    // No root decoration means the flat list gets no branch indentation in front of the first
    // column.
    m_tabelle->setRootIsDecorated(false);
    m_tabelle->setHeaderLabels({QStringLiteral("Pos"), QStringLiteral("Anzahl"), QStringLiteral("Stundenlohn"),
        QStringLiteral("Tätigkeit"), QStringLiteral("Rabatt"), QStringLiteral("Gesamt")});
    // Only column 3 (Tätigkeit) stretches; the other widths are fixed just below.
    m_tabelle->header()->setStretchLastSection(false);
    m_tabelle->header()->setSectionResizeMode(3, QHeaderView::Stretch);
    // Uniform row heights let the view take one row's height for all rows instead of measuring
    // each one.
    m_tabelle->setUniformRowHeights(true);
    // Widths from the widest figure a column holds: measuring 500 rows on every refresh would cost
    // more than reading them.
    const QFontMetrics masse(m_tabelle->font());
    // One sample text per column sets its width at the sample's width plus 24 px, e.g.
    // "999.999,99" for Gesamt. The empty entry at 3 is skipped because that column stretches.
    const QStringList muster = {QStringLiteral("9999"), QStringLiteral("9.999,99"), QStringLiteral("Stundenlohn"),
        QString(), QStringLiteral("100,00 %"), QStringLiteral("999.999,99")};
    for (int s = 0; s < muster.size(); ++s)
        if (s != 3)
            m_tabelle->header()->resizeSection(s, masse.horizontalAdvance(muster[s]) + 24);
    // Right-aligns the headers of Stundenlohn, Rabatt and Gesamt.
    for (int s : {2, 4, 5})
        m_tabelle->headerItem()->setTextAlignment(s, Qt::AlignRight | Qt::AlignVCenter);
    m_hilfstext = new QPlainTextEdit(rahmen);
    m_hilfstext->setObjectName(QStringLiteral("txtHilfstext"));
    m_hilfstext->setReadOnly(true);
    m_hilfstext->setToolTip(QStringLiteral("Hier erscheint der Leistungstext"));
    m_hilfstext->setFixedHeight(70);
    m_stunden = new QLabel(rahmen);
    m_stunden->setObjectName(QStringLiteral("lblStunden"));
    m_summe = new QLabel(rahmen);
    m_summe->setObjectName(QStringLiteral("lblSumme"));
    m_summe->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The table spans both columns. The help text takes rows 1 and 2 on the left, with hours and
    // sum stacked on the right.
    rahmenLayout->addWidget(m_tabelle, 0, 0, 1, 2);
    rahmenLayout->addWidget(m_hilfstext, 1, 0, 2, 1);
    rahmenLayout->addWidget(m_stunden, 1, 1, Qt::AlignRight);
    rahmenLayout->addWidget(m_summe, 2, 1, Qt::AlignRight);
    rahmenLayout->setColumnStretch(0, 1);
    uebersichtAussen->addWidget(rahmen);
    m_seiten->addTab(uebersicht, QStringLiteral("Positionsübersicht"));

    // Tab 4: header and footer texts.
    auto* texte = new QWidget(m_seiten);
    texte->setObjectName(QStringLiteral("pgTexte"));
    auto* texteLayout = new QVBoxLayout(texte);
    auto* kopfRahmen = new QGroupBox(QStringLiteral("Kopftexte"), texte);
    auto* kopfRahmenLayout = new QVBoxLayout(kopfRahmen);
    m_kopftext = new QPlainTextEdit(kopfRahmen);
    m_kopftext->setObjectName(QStringLiteral("txtKopftext"));
    m_kopftext->setToolTip(QStringLiteral("Text über den Positionen"));
    m_kopftext->setTabChangesFocus(true);
    kopfRahmenLayout->addWidget(m_kopftext);
    auto* fussRahmen = new QGroupBox(QStringLiteral("Fusstext..."), texte);
    auto* fussRahmenLayout = new QVBoxLayout(fussRahmen);
    m_fusstext = new QPlainTextEdit(fussRahmen);
    m_fusstext->setObjectName(QStringLiteral("txtFußtext"));
    m_fusstext->setToolTip(QStringLiteral("Text unter den Summen"));
    m_fusstext->setTabChangesFocus(true);
    fussRahmenLayout->addWidget(m_fusstext);
    m_textAendern = knopf(texte, QStringLiteral("cmdFusstextAendern"), QStringLiteral("Ändern"));
    m_textAendern->setToolTip(QStringLiteral("Kopf- und Fußtext aus den Vorlagen wählen"));
    texteLayout->addWidget(kopfRahmen, 1);
    texteLayout->addWidget(fussRahmen, 1);
    texteLayout->addWidget(m_textAendern, 0, Qt::AlignRight);
    m_seiten->addTab(texte, QStringLiteral("Kopf,- und Fusstexte"));
    // With the event filter, the window's eventFilter receives the header and footer texts' events
    // before they do.
    m_kopftext->installEventFilter(this);
    m_fusstext->installEventFilter(this);

    // QComboBox::activated fires only on a user's choice, not when code sets the index, so filling
    // the form does not trigger these handlers.
    connect(m_mitglied, &QComboBox::activated, this, &frmRechnung::mitgliedGewaehlt);
    connect(m_suchen, &QPushButton::clicked, this, &frmRechnung::mitgliedSuchen);
    connect(m_zahlung, &QComboBox::activated, this, &frmRechnung::zahlungsbedingungGewaehlt);
    // textChanged also fires on setText, so the due date is recomputed whenever a record's date is
    // loaded as well as when it is typed.
    connect(m_datum, &QLineEdit::textChanged, this, &frmRechnung::faelligkeitBerechnen);
    connect(m_seiten, &QTabWidget::currentChanged, this, &frmRechnung::seiteGewechselt);
    connect(m_positionNeu, &QPushButton::clicked, this, &frmRechnung::positionSpeichern);
    connect(m_positionLoeschen, &QPushButton::clicked, this, &frmRechnung::positionLoeschen);
    connect(m_baustein, &QPushButton::clicked, this, &frmRechnung::bausteinWaehlen);
    connect(m_hinzufuegen, &QPushButton::clicked, this, &frmRechnung::fahrtkostenHinzufuegen);
    connect(m_textAendern, &QPushButton::clicked, this, &frmRechnung::kopfFusstextWaehlen);
    connect(m_ausfuehren, &QPushButton::clicked, this, &frmRechnung::ausfuehren);
    // Shows the text stored in the row's column 3 under Qt::UserRole. A null current row, e.g.
    // after the table is cleared, empties the help text.
    connect(m_tabelle, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* zeile) {
        m_hilfstext->setPlainText(zeile ? zeile->data(3, Qt::UserRole).toString() : QString());
    });
    // The minimum size keeps the fixed-width fields and the tab pages from being squeezed.
    setMinimumSize(800, 580);
}

} // namespace korvella::invoicing
