/*
 * Builds a record window's controls from a Formularbeschreibung: an optional head grid, then
 * nested tab widgets of pages, each page a grid of label, field and unit triples per grid column.
 * Each control is recorded three ways: by name, in a binding with its field description, and in
 * tab order. The constructor then chains the tab order and attaches the required-field marks.
 * Showing, emptying and reading a row all walk the bindings in description order, converting
 * between data::Wert and text by control kind. Reading stops at the first text that does not
 * convert.
 */
#include "Datensatzformular.h"

#include "Auswahlfeld.h"
#include "Datumsfelder.h"
#include "Meldung.h"
#include "Pflichtfelder.h"
#include "Textfeld.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace korvella::core {
namespace {

QString standardAnzeige(Steuerart art, const data::Wert& wert)
{
    // Null shows as an empty text, whatever the kind.
    if (wert.istNull())
        return {};
    switch (art) {
    case Steuerart::Datum:
    case Steuerart::Geburtsdatum:
        return wert.alsDatum().toString(QStringLiteral("dd.MM.yyyy"));
    case Steuerart::Betrag:
        // Two decimals with a comma, e.g. 1234.5 gives "1234,50".
        return QString::number(wert.alsZahl(), 'f', 2).replace(u'.', u',');
    case Steuerart::Kontrollkaestchen:
        // "1"/"0" is the same encoding that text() and textSetzen use for check boxes.
        return wert.alsBool() ? QStringLiteral("1") : QStringLiteral("0");
    case Steuerart::Text:
    case Steuerart::Ganzzahl:
    case Steuerart::Mehrzeilig:
    case Steuerart::Auswahl:
        break;
    }
    return wert.alsText();
}

// Multi-line texts, drop-downs and check boxes are the kinds excluded here.
bool istEinzeilig(Steuerart art)
{
    return art != Steuerart::Mehrzeilig && art != Steuerart::Auswahl && art != Steuerart::Kontrollkaestchen;
}

} // namespace

Feldart Wertart(const Formularfeld& feld)
{
    switch (feld.art) {
    case Steuerart::Ganzzahl:
        return Feldart::Ganzzahl;
    case Steuerart::Betrag:
        return Feldart::Betrag;
    case Steuerart::Datum:
    case Steuerart::Geburtsdatum:
        return Feldart::Datum;
    case Steuerart::Kontrollkaestchen:
        return Feldart::JaNein;
    case Steuerart::Auswahl:
        // A drop-down stores an integer only when its description sets zahl.
        return feld.zahl ? Feldart::Ganzzahl : Feldart::Text;
    case Steuerart::Text:
    case Steuerart::Mehrzeilig:
        break;
    }
    return Feldart::Text;
}

Datensatzformular::Datensatzformular(
    QWidget* fenster, Formularbeschreibung beschreibung, std::function<void(int richtung)> navigieren)
    : m_beschreibung(std::move(beschreibung))
    , m_fenster(fenster)
    , m_flaeche(new QWidget(fenster))
    , m_navigieren(std::move(navigieren))
{
    auto* layout = new QVBoxLayout(m_flaeche);
    layout->setContentsMargins(0, 0, 0, 0);
    // The head is built before the pages, so a function row asked for in the head takes precedence
    // over any page's.
    if (!m_beschreibung.kopf.isEmpty())
        layout->addWidget(seiteBauen(m_beschreibung.kopf, m_flaeche, m_beschreibung.funktionsleisteImKopf));
    if (!m_beschreibung.seiten.isEmpty()) {
        m_seiten = new QTabWidget(m_flaeche);
        m_seiten->setObjectName(m_beschreibung.seitenName);
        seitenBauen(m_seiten, m_beschreibung.seiten);
        layout->addWidget(m_seiten, 1);
    }
    // Chained after every page is built, in creation order, with the function box and "Ausführen"
    // placed where their page was built.
    for (int i = 1; i < m_reihenfolge.size(); ++i)
        QWidget::setTabOrder(m_reihenfolge[i - 1], m_reihenfolge[i]);
    // Each required field gets its required-field mark attached through
    // PflichtmarkeBeimFuellenLoesen.
    for (const Bindung& b : std::as_const(m_bindungen))
        if (b.feld.pflicht)
            PflichtmarkeBeimFuellenLoesen(b.steuerelement);
}

void Datensatzformular::seitenBauen(QTabWidget* leiste, const QList<Formularseite>& seiten)
{
    for (const Formularseite& s : seiten) {
        auto* seite = new QWidget(leiste);
        seite->setObjectName(s.name);
        auto* layout = new QVBoxLayout(seite);
        layout->addWidget(seiteBauen(s.felder, seite, s.funktionsleiste));
        // Sub-pages recurse into their own tab widget and take the spare height; otherwise a
        // stretch pushes the fields to the top.
        if (!s.unterseiten.isEmpty()) {
            auto* unter = new QTabWidget(seite);
            unter->setObjectName(s.unterName);
            seitenBauen(unter, s.unterseiten);
            layout->addWidget(unter, 1);
        } else {
            layout->addStretch(1);
        }
        leiste->addTab(seite, s.titel);
    }
}

QWidget* Datensatzformular::seiteBauen(const QList<Formularfeld>& felder, QWidget* eltern, bool mitLeiste)
{
    auto* flaeche = new QWidget(eltern);
    auto* raster = new QGridLayout(flaeche);
    raster->setContentsMargins(0, 0, 0, 0);
    // Each label/field pair takes three grid columns: label, field, unit. One grid per page keeps
    // the labels of a column pair aligned however long they are.
    QHash<int, int> zeilen;
    for (const Formularfeld& f : felder) {
        QWidget* w = erstellen(f, flaeche);
        const int spalte = 3 * f.rasterspalte;
        const int zeile = zeilen.value(f.rasterspalte, 0);
        zeilen[f.rasterspalte] = zeile + 1;
        // A check box carries its caption itself, so it gets no separate label.
        if (!f.beschriftung.isEmpty() && f.art != Steuerart::Kontrollkaestchen) {
            auto* label = new QLabel(f.beschriftung, flaeche);
            label->setBuddy(w);
            raster->addWidget(label, zeile, spalte, f.art == Steuerart::Mehrzeilig ? Qt::AlignTop : Qt::Alignment());
        }
        // Number, amount and date fields keep their fixed width at the left; text fields,
        // multi-line texts and drop-downs fill their column.
        if (istEinzeilig(f.art) && f.art != Steuerart::Text)
            raster->addWidget(w, zeile, spalte + 1, Qt::AlignLeft);
        else
            raster->addWidget(w, zeile, spalte + 1);
        if (!f.einheit.isEmpty())
            raster->addWidget(new QLabel(f.einheit, flaeche), zeile, spalte + 2);
        raster->setColumnStretch(spalte + 1, 1);
    }
    // The function row is built once per form, for the first page that asks for it.
    if (mitLeiste && !m_leiste.funktion) {
        m_leiste = FunktionsleisteErstellen(m_fenster, [this](int r) {
            if (m_navigieren)
                m_navigieren(r);
        });
        // rowCount() is the row below the deepest grid column, so the row sits under every field.
        const int zeile = raster->rowCount();
        auto* funktion = new QHBoxLayout;
        funktion->addWidget(m_leiste.funktion);
        funktion->addWidget(m_leiste.ausfuehren);
        funktion->addStretch(1);
        raster->addLayout(funktion, zeile, 1, 1, 2);
        raster->addWidget(m_leiste.navigation, zeile + 1, 1, 1, 2, Qt::AlignLeft);
        // Only the function box and "Ausführen" join the tab order; the navigation does not.
        m_reihenfolge << m_leiste.funktion << m_leiste.ausfuehren;
    }
    return flaeche;
}

QWidget* Datensatzformular::erstellen(const Formularfeld& f, QWidget* eltern)
{
    QWidget* w = nullptr;
    switch (f.art) {
    case Steuerart::Mehrzeilig: {
        auto* text = new QPlainTextEdit(eltern);
        text->setTabChangesFocus(true);
        text->setReadOnly(f.nurLesen);
        // Multi-line fields have a fixed height of 90 pixels.
        text->setFixedHeight(90);
        if (f.maxLaenge > 0)
            core::LaengeBegrenzen(text, f.maxLaenge);
        w = text;
        break;
    }
    case Steuerart::Auswahl: {
        auto* liste = new Auswahlfeld(eltern);
        liste->setMinimumWidth(200);
        // A read-only drop-down is disabled outright.
        liste->setEnabled(!f.nurLesen);
        w = liste;
        break;
    }
    case Steuerart::Kontrollkaestchen: {
        auto* kaestchen = new QCheckBox(f.beschriftung, eltern);
        kaestchen->setEnabled(!f.nurLesen);
        w = kaestchen;
        break;
    }
    case Steuerart::Text:
    case Steuerart::Ganzzahl:
    case Steuerart::Betrag:
    case Steuerart::Datum:
    case Steuerart::Geburtsdatum: {
        const Textfeld::Art art = f.art == Steuerart::Betrag                ? Textfeld::Art::Waehrung
            : f.art == Steuerart::Datum || f.art == Steuerart::Geburtsdatum ? Textfeld::Art::Datum
                                                                            : Textfeld::Art::Normal;
        auto* text = new Textfeld(eltern, art);
        text->setReadOnly(f.nurLesen);
        // Date fields take their length limit from DatumfeldEinrichten instead of maxLaenge; a
        // birth date passes true there.
        if (art == Textfeld::Art::Datum)
            DatumfeldEinrichten(text, f.art == Steuerart::Geburtsdatum);
        else if (f.maxLaenge > 0)
            text->setMaxLength(f.maxLaenge);
        // Plain text fields are at least 200 pixels wide; number, amount and date fields are fixed
        // at 140.
        if (f.art == Steuerart::Text)
            text->setMinimumWidth(200);
        else
            text->setFixedWidth(140);
        w = text;
        break;
    }
    }
    w->setObjectName(f.name);
    if (!f.hinweis.isEmpty())
        w->setToolTip(f.hinweis);
    // With a duplicate name, feld() returns the last control, while the bindings keep both.
    m_felder.insert(f.name, w);
    m_bindungen.append({f, w});
    m_reihenfolge.append(w);
    return w;
}

void Datensatzformular::listenFuellen()
{
    // Only drop-downs whose description has a list filler are filled.
    for (const Bindung& b : std::as_const(m_bindungen)) {
        auto* liste = qobject_cast<Auswahlfeld*>(b.steuerelement);
        if (!liste || !b.feld.liste)
            continue;
        try {
            liste->anzeigen(b.feld.liste());
        } catch (const std::exception& f) {
            FehlerMelden(m_fenster, f);
        }
    }
}

void Datensatzformular::anzeigen(const Bindung& b, const data::Wert& wert)
{
    // A field's own formatter takes precedence over the standard display.
    const QString text = b.feld.anzeigen ? b.feld.anzeigen(wert) : standardAnzeige(b.feld.art, wert);
    QWidget* w = b.steuerelement;
    if (auto* f = qobject_cast<QCheckBox*>(w))
        f->setChecked(text == u"1");
    else if (auto* f = qobject_cast<Auswahlfeld*>(w))
        f->wertSetzen(text);
    else if (auto* f = qobject_cast<QLineEdit*>(w))
        f->setText(text);
    else if (auto* f = qobject_cast<QPlainTextEdit*>(w))
        f->setPlainText(text);
}

void Datensatzformular::zeigen(const std::function<data::Wert(const QString& spalte)>& wert)
{
    for (const Bindung& b : std::as_const(m_bindungen))
        if (!b.feld.spalte.isEmpty())
            anzeigen(b, wert(b.feld.spalte));
}

void Datensatzformular::leeren()
{
    for (const Bindung& b : std::as_const(m_bindungen))
        textSetzen(b.feld.name, b.feld.leer);
}

QList<Spalte> Datensatzformular::spalten() const
{
    QList<Spalte> spalten;
    for (const Bindung& b : m_bindungen)
        if (!b.feld.spalte.isEmpty() && !b.feld.nurLesen)
            spalten << Spalte{b.feld.spalte, Wertart(b.feld)};
    return spalten;
}

std::optional<QList<data::Wert>> Datensatzformular::lesen() const
{
    QList<data::Wert> werte;
    for (const Bindung& b : m_bindungen) {
        if (b.feld.spalte.isEmpty() || b.feld.nurLesen)
            continue;
        QString text;
        if (auto* liste = qobject_cast<Auswahlfeld*>(b.steuerelement))
            text = b.feld.freierText && liste->wert().isEmpty() ? liste->currentText() : liste->wert();
        else
            text = this->text(b.feld.name);
        const Feldart art = Wertart(b.feld);
        const auto wert = Spaltenwert(art, text);
        // The first text that fails to convert shows a message chosen by the field's kind, moves
        // the focus and discards every value read so far.
        if (!wert) {
            Meldung::fehler(m_fenster, art == Feldart::Datum ? KeinGueltigesDatum : NurNummerischeWerte);
            b.steuerelement->setFocus();
            return std::nullopt;
        }
        werte << *wert;
    }
    return werte;
}

QList<QWidget*> Datensatzformular::pflichtfelder() const
{
    QList<QWidget*> felder;
    for (const Bindung& b : m_bindungen)
        if (b.feld.pflicht)
            felder << b.steuerelement;
    return felder;
}

bool Datensatzformular::pflichtfelderFehlen() const
{
    return PflichtfelderPruefen(pflichtfelder());
}

void Datensatzformular::pflichtfelderZeigen() const
{
    PflichtfelderZeigen(pflichtfelder());
}

QString Datensatzformular::text(const QString& name) const
{
    QWidget* w = feld(name);
    // An unknown name gives a null control, every cast fails, and the result is "".
    if (auto* f = qobject_cast<QCheckBox*>(w))
        return f->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* f = qobject_cast<QComboBox*>(w))
        return f->currentText();
    if (auto* f = qobject_cast<QLineEdit*>(w))
        return f->text();
    if (auto* f = qobject_cast<QPlainTextEdit*>(w))
        return f->toPlainText();
    return {};
}

void Datensatzformular::textSetzen(const QString& name, const QString& text)
{
    QWidget* w = feld(name);
    if (auto* f = qobject_cast<QCheckBox*>(w)) {
        f->setChecked(text == u"1");
    } else if (auto* f = qobject_cast<QComboBox*>(w)) {
        // The index is cleared first, so no item is selected even when the text matches one.
        f->setCurrentIndex(-1);
        f->setEditText(text);
    } else if (auto* f = qobject_cast<QLineEdit*>(w)) {
        f->setText(text);
    } else if (auto* f = qobject_cast<QPlainTextEdit*>(w)) {
        f->setPlainText(text);
    }
}

} // namespace korvella::core
