/*
 * Builds and runs a generic maintenance window for one reference table from a Fensterbeschreibung.
 * The constructor lays out a read-only key field and one edit widget per described field, and it
 * derives the written columns from the fields that are not read-only. Aufruf fills the function
 * box and opens the table through Stammdaten; navigation and each successful save show the current
 * row again through zeigen. The execute button carries out the chosen function through Speichern,
 * which uses the mode number to reach hinzufuegen, bearbeiten or loeschen. m_felder, feldText and
 * feldSetzen share one numbering: 0 is the key field, and described field i is number i+1.
 */
#include "Stammdatenfenster.h"

#include "core/Logbuch.h"
#include "core/Nachschlagen.h"
#include "core/ui/Formular.h"
#include "core/ui/Meldung.h"
#include "core/ui/Navigation.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Textfeld.h"
#include "data/DbFehler.h"
#include "platform/Zahlenformat.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace korvella::refdata {
namespace {

QString bezeichnungOhneDoppelpunkt(const QString& text)
{
    // Removes one trailing colon only, so a label "Bezeichnung:" gives the tool tip "Bezeichnung".
    return text.endsWith(u':') ? text.chopped(1) : text;
}

bool keinDatensatz(const std::exception& fehler)
{
    // Any exception that is not a DbFehler counts as a real failure and makes this return false.
    const auto* f = dynamic_cast<const data::DbFehler*>(&fehler);
    return f
        && (f->nummer() == data::fehlernr::KeinAktuellerDatensatz || f->nummer() == data::fehlernr::DatensatzGeloescht);
}

} // namespace

Stammdatenfenster::Stammdatenfenster(
    const StammdatenUmgebung& umgebung, Fensterbeschreibung beschreibung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(umgebung)
    , m_beschreibung(std::move(beschreibung))
{
    setObjectName(m_beschreibung.name);
    setWindowTitle(m_beschreibung.titel);

    auto* raster = new QGridLayout;
    auto* schluessel = new QLineEdit(this);
    // The key field is number 0 in m_felder, so described field i becomes number i+1 below and its
    // object name becomes "txt(i+1)".
    schluessel->setObjectName(QStringLiteral("txt(0)"));
    schluessel->setReadOnly(true);
    schluessel->setToolTip(SchluesselHinweis);
    schluessel->setMaximumWidth(140);
    auto* schluesselLabel = new QLabel(m_beschreibung.schluesselBeschriftung, this);
    schluesselLabel->setObjectName(QStringLiteral("lbl(0)"));
    schluesselLabel->setBuddy(schluessel);
    raster->addWidget(schluesselLabel, 0, 0);
    raster->addWidget(schluessel, 0, 1, Qt::AlignLeft);
    m_felder << schluessel;

    // The description's column list is rebuilt from the fields, so any columns it was given are
    // dropped and its order always matches m_spaltenFelder.
    m_beschreibung.tabelle.spalten.clear();
    for (int i = 0; i < m_beschreibung.felder.size(); ++i) {
        const Feldbeschreibung& f = m_beschreibung.felder[i];
        const int nummer = i + 1;
        QWidget* w = nullptr;
        if (f.mehrzeilig) {
            auto* text = new QPlainTextEdit(this);
            text->setTabChangesFocus(true);
            text->setReadOnly(f.nurLesen);
            text->setFixedHeight(90);
            if (f.maxLaenge > 0)
                core::LaengeBegrenzen(text, f.maxLaenge);
            w = text;
        } else {
            auto* text = new core::Textfeld(
                this, f.art == Feldart::Betrag ? core::Textfeld::Art::Waehrung : core::Textfeld::Art::Normal);
            text->setReadOnly(f.nurLesen);
            if (f.maxLaenge > 0)
                text->setMaxLength(f.maxLaenge);
            if (f.art != Feldart::Text)
                text->setMaximumWidth(160);
            if (f.nummerBeimVerlassen)
                connect(text, &QLineEdit::editingFinished, this, [this, nummer] { nummerPruefen(nummer); });
            w = text;
        }
        w->setObjectName(QStringLiteral("txt(%1)").arg(nummer));
        w->setToolTip(f.hinweis.isEmpty() ? bezeichnungOhneDoppelpunkt(f.beschriftung) : f.hinweis);
        w->setMinimumWidth(f.art == Feldart::Text ? 280 : 120);
        auto* label = new QLabel(f.beschriftung, this);
        label->setObjectName(QStringLiteral("lbl(%1)").arg(nummer));
        label->setBuddy(w);
        raster->addWidget(label, nummer, 0, f.mehrzeilig ? Qt::AlignTop : Qt::Alignment());
        // A text field without a unit spans columns 1 and 2; other fields sit left in column 1
        // with an optional unit label in column 2.
        if (f.einheit.isEmpty() && f.art == Feldart::Text) {
            raster->addWidget(w, nummer, 1, 1, 2);
        } else {
            raster->addWidget(w, nummer, 1, Qt::AlignLeft);
            if (!f.einheit.isEmpty())
                raster->addWidget(new QLabel(f.einheit, this), nummer, 2);
        }
        m_felder << w;
        // Read-only fields are shown but never written, so only editable fields add a column and a
        // field number; werteLesen relies on both lists being in the same order.
        if (!f.nurLesen) {
            m_beschreibung.tabelle.spalten << Spalte{f.spalte, f.art};
            m_spaltenFelder << nummer;
        }
    }
    // Column 2 takes the spare width, so the fields keep their set widths instead of stretching.
    raster->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(raster);
    layout->addSpacing(8);
    const core::Funktionsleiste leiste = core::FunktionsleisteAnhaengen(this, layout, [this](int r) { navigieren(r); });
    m_funktion = leiste.funktion;
    m_ausfuehren = leiste.ausfuehren;

    connect(m_funktion, &QComboBox::activated, this, &Stammdatenfenster::funktionGewaehlt);
    connect(m_ausfuehren, &QPushButton::clicked, this, &Stammdatenfenster::ausfuehren);
    // Tabbing moves from the last field to the function box and then to the execute button.
    setTabOrder(m_felder.last(), m_funktion);
    setTabOrder(m_funktion, m_ausfuehren);
    core::FormularEinrichten(this);
}

Stammdatenfenster::~Stammdatenfenster() = default;

void Stammdatenfenster::Aufruf()
{
    core::NavigationAnzeigen(this, true);
    // The box is filled only in Aufruf, so ausfuehren has nothing to match until the window has
    // been called.
    core::FunktionenSetzen(m_funktion, m_beschreibung.funktionen);
    show();
    laden();
}

void Stammdatenfenster::laden()
{
    // If the table cannot be opened, m_daten keeps its previous value, which is null on the first
    // call, and every save is then ignored by Speichern.
    try {
        m_daten = std::make_unique<Stammdaten>(m_umgebung.quelle, m_beschreibung.tabelle);
    } catch (const std::exception& f) {
        fehlerZeigen(f, QStringLiteral("Laden"));
        return;
    }
    // A table with rows shows its first row; an empty one shows each field's empty text and brings
    // the navigation in line with a missing row.
    if (m_daten->anzahl() > 0) {
        navigieren(core::NavErster);
        return;
    }
    leeren();
    NavigationAbgleichen(this, m_daten->datensatz());
    if (m_beschreibung.leerMeldungBeimOeffnen)
        core::Meldung::fehler(this, StammdatenPflegen);
}

QWidget* Stammdatenfenster::feld(int nummer) const
{
    // QList::value returns nullptr for a number outside the list, so callers such as
    // bezeichnungFrei get null there.
    return m_felder.value(nummer);
}

bool Stammdatenfenster::bezeichnungFrei(
    const QString& tabelle, const QString& schluessel, const QString& spalte, const QString& meldung, bool fokus)
{
    QString fehler;
    bool vorhanden = false;
    try {
        // The look-up compares the current text of field 1, so a window must call this before
        // saving, while the typed name is still in the field.
        vorhanden = core::WertVorhanden(m_umgebung.quelle, tabelle, schluessel, spalte, feldText(1), &fehler);
    } catch (const std::exception& f) {
        FehlerMelden(this, f);
        return false;
    }
    // The look-up can report a problem in the string instead of throwing; that also stops the
    // save.
    if (!fehler.isEmpty()) {
        core::Meldung::fehler(this, fehler);
        return false;
    }
    if (vorhanden) {
        core::Meldung::information(this, meldung);
        if (fokus)
            feld(1)->setFocus();
        return false;
    }
    return true;
}

QString Stammdatenfenster::feldText(int nummer) const
{
    QWidget* w = feld(nummer);
    // A Textfeld is matched here as a QLineEdit; any other widget, or a missing field, gives an
    // empty string.
    if (auto* f = qobject_cast<QLineEdit*>(w))
        return f->text();
    if (auto* f = qobject_cast<QPlainTextEdit*>(w))
        return f->toPlainText();
    return {};
}

void Stammdatenfenster::feldSetzen(int nummer, const QString& text)
{
    QWidget* w = feld(nummer);
    if (auto* f = qobject_cast<QLineEdit*>(w))
        f->setText(text);
    else if (auto* f = qobject_cast<QPlainTextEdit*>(w))
        f->setPlainText(text);
}

void Stammdatenfenster::zeigen()
{
    // The key field always shows the Stammdaten key value, whatever the field list holds.
    feldSetzen(0, m_daten->schluesselwert().alsText());
    for (int i = 0; i < m_beschreibung.felder.size(); ++i) {
        const Feldbeschreibung& f = m_beschreibung.felder[i];
        const data::Wert w = m_daten->wert(f.spalte);
        QString text;
        // A database null shows as empty text, not as the field's empty text. A Betrag with a
        // pattern is formatted: with "0.00", a stored 12.5 shows as "12.50".
        if (w.istNull())
            text.clear();
        else if (f.art == Feldart::Betrag && !f.muster.isEmpty())
            text = platform::ZahlFormatieren(w.alsZahl(), f.muster);
        else
            text = w.alsText();
        // Read-only fields are filled too, because the loop runs over all described fields and not
        // only the written columns.
        feldSetzen(i + 1, text);
    }
}

void Stammdatenfenster::leeren()
{
    feldSetzen(0, QString());
    for (int i = 0; i < m_beschreibung.felder.size(); ++i)
        feldSetzen(i + 1, m_beschreibung.felder[i].leer);
}

void Stammdatenfenster::navigieren(int richtung)
{
    if (m_daten && core::DatensatzNavigieren(this, richtung, m_daten->datensatz()))
        zeigen();
}

void Stammdatenfenster::funktionGewaehlt(int index)
{
    // Choosing Hinzufügen empties the fields at once so a new row can be typed before the execute
    // button is pressed; the other choices leave the shown row alone.
    if (m_funktion->itemText(index) == FktHinzufuegen)
        leeren();
}

void Stammdatenfenster::ausfuehren()
{
    const QString funktion = m_funktion->currentText();
    // The function text is turned into the window's mode number and Speichern turns it back. With
    // modi {1, 2, 3}, Hinzufügen becomes mode 1 and calls hinzufuegen.
    const Speichermodi& m = m_beschreibung.modi;
    if (funktion == FktHinzufuegen)
        Speichern(m.hinzufuegen);
    else if (funktion == FktBearbeiten)
        Speichern(m.bearbeiten);
    else if (funktion == FktLoeschen)
        Speichern(m.loeschen);
    else if (funktion == FktPflichtfelder) {
        // Pflichtfelder only marks the fields listed in pflichtZeigen and saves nothing.
        QList<QWidget*> felder;
        for (int i : std::as_const(m_beschreibung.pflichtZeigen))
            felder << feld(i);
        core::PflichtfelderZeigen(felder);
    }
}

void Stammdatenfenster::Speichern(int modus)
{
    // Without an open table every save mode is ignored. This also guards bearbeiten and loeschen,
    // which use m_daten without a check.
    if (!m_daten)
        return;
    const Speichermodi& m = m_beschreibung.modi;
    if (modus == m.hinzufuegen)
        hinzufuegen();
    else if (modus == m.bearbeiten)
        bearbeiten();
    else if (modus == m.loeschen)
        loeschen();
}

bool Stammdatenfenster::pflichtfelder(const QList<int>& felder)
{
    QList<QWidget*> liste;
    for (int i : felder)
        liste << feld(i);
    // A true result means the check failed and the save stops; the callers return on true.
    return core::PflichtfelderPruefen(liste);
}

bool Stammdatenfenster::werteLesen(QList<data::Wert>& werte)
{
    for (int nummer : std::as_const(m_spaltenFelder)) {
        // m_spaltenFelder holds field numbers starting at 1, so nummer - 1 finds the matching
        // description.
        const auto wert = Spaltenwert(m_beschreibung.felder[nummer - 1].art, feldText(nummer));
        // The first value that cannot be turned into its column's kind stops the read, puts the
        // cursor in that field and leaves werte partly filled.
        if (!wert) {
            // A word in a number column would be refused by the server and kept as text by the file.
            core::Meldung::fehler(this, NurNummerischeWerte);
            feld(nummer)->setFocus();
            return false;
        }
        werte << *wert;
    }
    return true;
}

void Stammdatenfenster::nummerPruefen(int nummer)
{
    const QString text = feldText(nummer);
    // An empty field passes, so a number field can be left blank and is checked again only when
    // the row is saved.
    if (text.isEmpty() || Spaltenwert(m_beschreibung.felder[nummer - 1].art, text))
        return;
    core::Meldung::fehler(this, NurNummerischeWerte);
    feldSetzen(nummer, QString());
    feld(nummer)->setFocus();
}

void Stammdatenfenster::hinzufuegen()
{
    QList<data::Wert> werte;
    // The checks run in order: required fields, then reading and converting the values, then the
    // subclass check. Each later check runs only if the earlier ones passed.
    if (pflichtfelder(m_beschreibung.pflichtHinzufuegen) || !werteLesen(werte) || !hinzufuegenPruefen())
        return;
    try {
        const data::Wert schluessel
            = m_daten->hinzufuegen(werte, m_umgebung.anwender, QDateTime::currentDateTime(), m_beschreibung.neuLesen);
        zeigen();
        feldSetzen(0, schluessel.alsText());
        NavigationAbgleichen(this, m_daten->datensatz());
    } catch (const std::exception& f) {
        fehlerZeigen(f, QStringLiteral("Hinzufuegen"));
        return;
    }
    // An empty message means the add is silent; after it, either field 1, all fields or none are
    // emptied, as the description chooses.
    if (!m_beschreibung.meldungHinzugefuegt.isEmpty())
        core::Meldung::information(this, m_beschreibung.meldungHinzugefuegt);
    if (m_beschreibung.nachHinzufuegen == NachHinzufuegen::BezeichnungLeeren)
        feldSetzen(1, QString());
    else if (m_beschreibung.nachHinzufuegen == NachHinzufuegen::AlleLeeren)
        leeren();
}

void Stammdatenfenster::bearbeiten()
{
    // Without a current row there is nothing to change, so the user is sent the usual message to
    // maintain the data first.
    if (!m_daten->hatDatensatz()) {
        core::Meldung::fehler(this, StammdatenPflegen);
        return;
    }
    QList<data::Wert> werte;
    if (pflichtfelder(m_beschreibung.pflichtBearbeiten) || !werteLesen(werte) || !bearbeitenPruefen())
        return;
    try {
        m_daten->aendern(werte, m_umgebung.anwender, QDateTime::currentDateTime(), m_beschreibung.neuLesen);
        zeigen();
        NavigationAbgleichen(this, m_daten->datensatz());
    } catch (const std::exception& f) {
        fehlerZeigen(f, QStringLiteral("Bearbeiten"));
        return;
    }
    core::Meldung::information(this, m_beschreibung.meldungGeaendert);
}

void Stammdatenfenster::loeschen()
{
    if (!m_daten->hatDatensatz()) {
        const QString& text = m_beschreibung.meldungLoeschenOhneDatensatz;
        // Only the default text is shown as an error; any other text the description sets is shown
        // as information.
        if (text == StammdatenPflegen)
            core::Meldung::fehler(this, text);
        else
            core::Meldung::information(this, text);
        return;
    }
    if (!m_beschreibung.frageLoeschen.isEmpty()) {
        QString frage = m_beschreibung.frageLoeschen;
        // The placeholder is filled with the current row's value of the first described field. For
        // example, "Anrede %1 löschen?" with "Herr" in that column asks "Anrede Herr löschen?".
        if (frage.contains(QStringLiteral("%1")) && !m_beschreibung.felder.isEmpty())
            frage = frage.arg(m_daten->wert(m_beschreibung.felder.first().spalte).alsText());
        if (!core::Meldung::frage(this, frage, true))
            return;
    }
    try {
        // A false result means the row could not be deleted; the window reports that it is in use
        // and changes nothing else.
        if (!m_daten->loeschen()) {
            core::Meldung::fehler(this, m_beschreibung.meldungInVerwendung);
            return;
        }
    } catch (const std::exception& f) {
        fehlerZeigen(f, QStringLiteral("Loeschen"));
        return;
    }
    // The navigation is brought in line with whatever row Stammdaten holds after the delete.
    NavigationAbgleichen(this, m_daten->datensatz());
    if (!m_beschreibung.meldungGeloescht.isEmpty())
        core::Meldung::information(this, m_beschreibung.meldungGeloescht);
    if (m_beschreibung.nachLoeschenLeeren)
        leeren();
}

void Stammdatenfenster::fehlerZeigen(const std::exception& fehler, const QString& vorgang)
{
    // A missing or deleted current row is told to the user without being logged.
    if (keinDatensatz(fehler)) {
        core::Meldung::fehler(this, StammdatenPflegen);
        return;
    }
    // The log context is the window name and the step, for example "frmAnreden.Hinzufuegen",
    // written together with the signed-in user.
    core::FehlschlagProtokollieren(m_umgebung.quelle, fehler,
        QStringLiteral("Stammdaten konnten nicht gespeichert werden"), m_beschreibung.name + u'.' + vorgang,
        m_umgebung.anwender);
    FehlerMelden(this, fehler);
}

void Stammdatenfenster::closeEvent(QCloseEvent* ereignis)
{
    core::StatusTextSetzen(QStringLiteral(" "));
    // Dropping the Stammdaten object closes the table. Aufruf must run again before the window can
    // be used.
    m_daten.reset();
    ereignis->accept();
}

} // namespace korvella::refdata
