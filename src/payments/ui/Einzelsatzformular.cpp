/*
 * A form window that shows one collection row of a payment run at a time, in a SEPA or a DTA
 * layout. Aufruf loads the run's rows, or one member's, into m_saetze, locks the fixed fields when
 * a single member is shown and displays the first row; navigation and the member-number search
 * move through the rows and redisplay them through zeigen. The return-debit and dunning boxes
 * decide through zustaendeAnwenden which amount and level fields are open, amounts and bank codes
 * are checked when a field is left, and the function bar's run button saves the edited row through
 * bearbeiten.
 */
#include "Einzelsatzformular.h"

#include "core/Logbuch.h"
#include "core/Stammdaten.h"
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
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace korvella::payments {
namespace {

const QString Rueckbuchung = QStringLiteral("chkRueckbuchungJN");
const QString Mahnung = QStringLiteral("chkMahnungJN");
const QString Stufe = QStringLiteral("cmbStufe");
const QString NullBetrag = QStringLiteral("0,00");

// Every field widget is named after its index and all lookups go through this name: feldname(3)
// gives "txtDTA(3)".
QString feldname(int index)
{
    return QStringLiteral("txtDTA(%1)").arg(index);
}

QString betragAnzeigen(const data::Wert& wert)
{
    return core::Betrag::ausWert(wert).text();
}

core::Formularfeld text(int index, const QString& beschriftung, const QString& spalte, int rasterspalte,
    int maxLaenge = 0, bool nurLesen = false)
{
    core::Formularfeld f = core::NeuesFeld(feldname(index), beschriftung, spalte, core::Steuerart::Text, rasterspalte);
    f.maxLaenge = maxLaenge;
    f.nurLesen = nurLesen;
    return f;
}

core::Formularfeld betrag(int index, const QString& beschriftung, const QString& spalte, bool nurLesen)
{
    core::Formularfeld f = core::NeuesFeld(feldname(index), beschriftung, spalte, core::Steuerart::Betrag, 1);
    f.nurLesen = nurLesen;
    f.anzeigen = betragAnzeigen;
    return f;
}

core::Formularfeld pflicht(core::Formularfeld f)
{
    f.pflicht = true;
    return f;
}

// The fields in tab order: the member's bank data and the purpose lines on the left, the
// collection and what became of it on the right.
core::Formularbeschreibung beschreibung(Einzelsatzformular::Art art)
{
    // SEPA rows make bank code and account read-only and add read-only BIC and IBAN fields; DTA
    // rows get six extension lines instead of one multi-line remittance text.
    const bool sepa = art == Einzelsatzformular::Art::Sepa;
    using E = Einzelsatzformular;
    QList<core::Formularfeld> felder;
    felder << text(E::FdIndex, sepa ? QStringLiteral("SEPA-Index:") : QStringLiteral("DTA-Index:"),
        QStringLiteral("DTAIndex"), 0, 0, true);
    core::Formularfeld mitglied = core::NeuesFeld(feldname(E::FdMitglied), QStringLiteral("Mitglieds-ID:"),
        QStringLiteral("MitgliederID"), core::Steuerart::Ganzzahl, 0);
    mitglied.hinweis = QStringLiteral("Mitglieds-ID eingeben und mit Enter den Buchungssatz des Mitglieds anzeigen");
    felder << mitglied;
    felder << text(E::FdEmpfaenger, QStringLiteral("Empfänger:"), QStringLiteral("Empfaenger"), 0, 0, true);
    felder << pflicht(text(E::FdBLZ, QStringLiteral("BLZ:"), QStringLiteral("BLZ"), 0, 8, sepa));
    felder << pflicht(text(E::FdKonto, QStringLiteral("Konto:"), QStringLiteral("Konto"), 0, 10, sepa));
    felder << pflicht(text(E::FdBank, QStringLiteral("Bank:"), QStringLiteral("Bank"), 0, 0, true));
    if (sepa) {
        felder << text(E::FdBIC, QStringLiteral("BIC:"), QStringLiteral("BIC"), 0, 0, true);
        felder << text(E::FdIBAN, QStringLiteral("IBAN:"), QStringLiteral("IBAN"), 0, 0, true);
    }
    felder << pflicht(text(E::FdVerw1, QStringLiteral("Verwendungszweck 1:"), QStringLiteral("Verw1"), 0, 27));
    felder << pflicht(text(E::FdVerw2, QStringLiteral("Verwendungszweck 2:"), QStringLiteral("Verw2"), 0, 27));
    if (sepa) {
        core::Formularfeld begleit = core::NeuesFeld(feldname(E::FdBegleittext), QStringLiteral("Begleittext:"),
            QStringLiteral("SepaZweck"), core::Steuerart::Mehrzeilig, 0);
        begleit.maxLaenge = 27;
        felder << begleit;
    } else {
        // The six extension fields take the consecutive indices FdBegleittext to FdBegleittext +
        // 5, which the constructor and bearbeiten rely on.
        for (int i = 0; i < 6; ++i)
            felder << text(E::FdBegleittext + i, QStringLiteral("Erweiterung %1:").arg(i + 1),
                QStringLiteral("Erw%1").arg(i + 1), 0, 27);
    }
    felder << betrag(E::FdBetrag, QStringLiteral("Buchungsbetrag:"), QStringLiteral("Betrag"), true);
    felder << core::NeuesFeld(Rueckbuchung, QStringLiteral("Rückbelastung durchgeführt"),
        QStringLiteral("RueckbuchungJN"), core::Steuerart::Kontrollkaestchen, 1);
    felder << betrag(
        E::FdRueckbuchung, QStringLiteral("Rückbelastungsbetrag:"), QStringLiteral("RueckbuchungsBetrag"), false);
    felder << betrag(E::FdZusatz, QStringLiteral("Zusatzkosten:"), QStringLiteral("ZusatzBetrag"), false);
    felder << core::NeuesFeld(Mahnung, QStringLiteral("Mahnung erzeugen"), QStringLiteral("MahnungJN"),
        core::Steuerart::Kontrollkaestchen, 1);
    // The level is shown and written by the window: the number 0 stands for none.
    core::Formularfeld stufe = core::NeuesFeld(Stufe, QStringLiteral("Mahnstufe:"), {}, core::Steuerart::Auswahl, 1);
    stufe.freierText = false;
    // The level list offers the fixed Mahnstufen entries only; free text is refused.
    stufe.liste = [] {
        core::Auswahlliste l;
        l.zeilen = Mahnstufen;
        return l;
    };
    felder << stufe;

    core::Formularbeschreibung b;
    b.kopf = felder;
    b.funktionsleisteImKopf = true;
    return b;
}

} // namespace

Einzelsatzformular::Einzelsatzformular(Art art, const EinzelsatzUmgebung& umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_art(art)
    , m_umgebung(umgebung)
    , m_formular(this, beschreibung(art), [this](int r) { navigieren(r); })
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_formular.flaeche());
    layout->addStretch(1);
    // These widgets come from the description above, where the two boxes are check boxes and the
    // level a selection field.
    m_rueckbuchung = qobject_cast<QCheckBox*>(m_formular.feld(Rueckbuchung));
    m_mahnung = qobject_cast<QCheckBox*>(m_formular.feld(Mahnung));
    m_stufe = qobject_cast<core::Auswahlfeld*>(m_formular.feld(Stufe));
    m_stufe->setToolTip(QStringLiteral("Stufe der Mahnung, die für die Rückbelastung erzeugt wird"));
    m_stufe->setMinimumWidth(140);
    m_mahnung->setToolTip(QStringLiteral("Für die Rückbelastung eine Mahnung erzeugen"));
    m_rueckbuchung->setToolTip(QStringLiteral("Die Lastschrift wurde von der Bank zurückbelastet"));

    // The remittance text holds at most 27 characters: two lines of room are enough.
    if (auto* begleit = qobject_cast<QPlainTextEdit*>(m_formular.feld(feldname(FdBegleittext))))
        begleit->setFixedHeight(begleit->fontMetrics().lineSpacing() * 2 + 12);
    resize(860, sizeHint().height());

    // Event filters go on every index up to the last text field of the layout; indices without a
    // widget are skipped.
    const int letztes = art == Art::Sepa ? FdIBAN : FdBegleittext + 5;
    for (int i = 0; i <= letztes; ++i)
        if (QWidget* w = m_formular.feld(feldname(i)))
            w->installEventFilter(this);

    connect(m_rueckbuchung, &QCheckBox::toggled, this, &Einzelsatzformular::rueckbuchungGeaendert);
    connect(m_mahnung, &QCheckBox::toggled, this, &Einzelsatzformular::mahnungGeaendert);
    connect(m_formular.funktionsleiste().ausfuehren, &QPushButton::clicked, this, &Einzelsatzformular::ausfuehren);
    core::FormularEinrichten(this);
}

Einzelsatzformular::~Einzelsatzformular() = default;

QLineEdit* Einzelsatzformular::text(int index) const
{
    return qobject_cast<QLineEdit*>(m_formular.feld(feldname(index)));
}

void Einzelsatzformular::Aufruf(const QString& modus, qint64 lauf, qint64 mitglied)
{
    m_modus = modus;
    core::FunktionenSetzen(
        m_formular.funktionsleiste().funktion, {core::BitteWaehlen, core::FktBearbeiten, core::FktPflichtfelder});
    m_formular.listenFuellen();
    // Dropped before reading, so a read that throws leaves m_saetze empty and the form is cleared
    // below instead of showing stale rows.
    m_saetze.reset();
    try {
        m_saetze = std::make_unique<Lastschriftsaetze>(m_umgebung.quelle, lauf, mitglied);
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Fehler beim Lesen der Buchungssätze"),
            objectName() + QStringLiteral(".Aufruf"), m_umgebung.anwender);
        core::FehlerMelden(this, f);
    }

    // One member's row: what the collection was stays as it is; the text lines can change.
    QList<QWidget*> sperren;
    // The lock list runs over the indices FdIndex to FdZusatz, so it depends on the order of the
    // field enumeration.
    for (int i = FdIndex; i <= FdZusatz; ++i)
        sperren << m_formular.feld(feldname(i));
    if (m_art == Art::Sepa)
        sperren << m_formular.feld(feldname(FdBIC)) << m_formular.feld(feldname(FdIBAN));
    sperren << m_rueckbuchung;
    // A member number other than 0 means a single member: the list is locked, navigation hidden,
    // and m_gesperrt keeps the locked widgets so the box rules cannot open them again; with 0 it
    // stays empty.
    const bool einzeln = mitglied != 0;
    core::SteuerelementeSperren(einzeln, sperren);
    m_gesperrt = einzeln ? QSet<QWidget*>(sperren.begin(), sperren.end()) : QSet<QWidget*>();
    core::NavigationAnzeigen(this, !einzeln);

    // With no rows, or after a failed read, the form is cleared.
    if (m_saetze && m_saetze->anzahl() > 0)
        navigieren(core::NavErster);
    else
        leeren();
    show();
    // The status names the window: a title "X ..." gives "X geladen...".
    core::StatusTextSetzen(windowTitle().remove(QStringLiteral(" ...")) + QStringLiteral(" geladen..."));
}

void Einzelsatzformular::leeren()
{
    {
        // Signals are blocked so that unticking the boxes does not run their handlers, which would
        // rewrite the amount fields; the rules are applied explicitly afterwards.
        const QSignalBlocker r(m_rueckbuchung);
        const QSignalBlocker m(m_mahnung);
        m_formular.leeren();
    }
    // Index -1 together with an empty edit text leaves no level shown.
    m_stufe->setCurrentIndex(-1);
    m_stufe->setEditText(QString());
    zustaendeAnwenden();
}

void Einzelsatzformular::zeigen()
{
    if (!m_saetze || !m_saetze->hatDatensatz())
        return;
    {
        // The boxes' rules are applied below; the row's amounts and level stay as stored.
        const QSignalBlocker r(m_rueckbuchung);
        const QSignalBlocker m(m_mahnung);
        m_formular.zeigen([this](const QString& spalte) { return m_saetze->wert(spalte); });
    }
    // The stored level is turned into its display text and searched in the list; a value not found
    // leaves the field empty.
    m_stufe->setCurrentIndex(m_stufe->findText(StufeAnzeigen(m_saetze->wert(QStringLiteral("Stufe")))));
    if (m_stufe->currentIndex() < 0)
        m_stufe->setEditText(QString());
    zustaendeAnwenden();
}

void Einzelsatzformular::navigieren(int richtung)
{
    // Redisplays only when DatensatzNavigieren returns true.
    if (m_saetze && core::DatensatzNavigieren(this, richtung, m_saetze->datensatz()))
        zeigen();
}

void Einzelsatzformular::freigeben(QWidget* w, bool frei)
{
    // A widget in m_gesperrt stays locked whatever frei says.
    core::SteuerelementeSperren(!frei || m_gesperrt.contains(w), {w});
}

void Einzelsatzformular::zustaendeAnwenden()
{
    // The return-debit and additional amounts and the dunning box are open only while the return
    // debit is ticked.
    const bool rueck = m_rueckbuchung->isChecked();
    freigeben(text(FdRueckbuchung), rueck);
    freigeben(text(FdZusatz), rueck);
    freigeben(m_mahnung, rueck);
    // The level belongs to a dunning letter: chosen only while one is to be produced.
    freigeben(m_stufe, rueck && m_mahnung->isChecked());
}

void Einzelsatzformular::rueckbuchungGeaendert(bool an)
{
    // Ticking fills in the full booking amount as the returned amount; unticking, or having no
    // rows, writes 0,00. The additional costs restart at 0,00 either way.
    text(FdRueckbuchung)->setText(an && m_saetze ? m_saetze->buchungsbetrag().text() : NullBetrag);
    text(FdZusatz)->setText(NullBetrag);
    zustaendeAnwenden();
}

void Einzelsatzformular::mahnungGeaendert(bool an)
{
    // Unticking clears the level, so bearbeiten saves no level for a row without dunning.
    if (!an) {
        m_stufe->setCurrentIndex(-1);
        m_stufe->setEditText(QString());
    }
    zustaendeAnwenden();
}

bool Einzelsatzformular::eventFilter(QObject* objekt, QEvent* ereignis)
{
    auto* w = qobject_cast<QWidget*>(objekt);
    if (!w)
        return false;
    if (ereignis->type() == QEvent::FocusIn) {
        // The selection is posted to the event loop, so it runs after the focus change has been
        // handled.
        if (auto* t = qobject_cast<QLineEdit*>(w))
            QTimer::singleShot(0, t, &QLineEdit::selectAll);
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            QTimer::singleShot(0, t, &QPlainTextEdit::selectAll);
    } else if (ereignis->type() == QEvent::FocusOut) {
        if (auto* t = qobject_cast<QLineEdit*>(w))
            feldVerlassen(t);
    } else if (ereignis->type() == QEvent::KeyPress && w == text(FdMitglied)) {
        // Enter in the member field starts the search and is consumed; every other event goes on
        // to the widget.
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            mitgliedSuchen();
            return true;
        }
    }
    return false;
}

void Einzelsatzformular::feldVerlassen(QLineEdit* feld)
{
    // Locked, read-only and empty fields are not checked, so leaving an amount field empty is
    // allowed.
    if (feld->isReadOnly() || !feld->isEnabled())
        return;
    const QString eingabe = feld->text().trimmed();
    if (eingabe.isEmpty())
        return;
    // The field is cleared and focus is given back later through the event loop, since this runs
    // while focus is leaving.
    const auto nochmal = [feld] {
        feld->clear();
        QTimer::singleShot(0, feld, [feld] { feld->setFocus(); });
    };
    if (feld == text(FdBLZ) || feld == text(FdKonto)) {
        if (!NurZiffern(eingabe)) {
            core::Meldung::information(this, NurNumerischeDaten);
            nochmal();
        }
        return;
    }
    if (feld != text(FdRueckbuchung) && feld != text(FdZusatz))
        return;
    const std::optional<core::Betrag> betrag = LastschriftBetragLesen(eingabe);
    if (!betrag) {
        core::Meldung::information(this, NurNumerischeDaten);
        nochmal();
        return;
    }
    const core::Betrag buchung = m_saetze ? m_saetze->buchungsbetrag() : core::Betrag();
    // Leaving the return-debit field checks the new value; leaving the additional costs checks the
    // return-debit amount already in its field, read as zero when it cannot be parsed.
    const core::Betrag rueck = feld == text(FdRueckbuchung)
        ? *betrag
        : LastschriftBetragLesen(text(FdRueckbuchung)->text()).value_or(core::Betrag());
    // Accepted input is written back in Betrag's own text form; a return debit that
    // RueckbelastungZulaessig refuses against the booking amount is replaced by that booking
    // amount.
    if (RueckbelastungZulaessig(rueck, buchung)) {
        feld->setText(betrag->text());
    } else {
        core::Meldung::information(this, RueckbuchungZuHoch);
        text(FdRueckbuchung)->setText(buchung.text());
    }
}

void Einzelsatzformular::mitgliedSuchen()
{
    QLineEdit* feld = text(FdMitglied);
    const QString eingabe = feld->text().trimmed();
    if (eingabe.isEmpty() || !m_saetze)
        return;
    bool zahl = false;
    // Non-numeric input, or a number not in the run, never moves to another row.
    const qint64 mitglied = eingabe.toLongLong(&zahl);
    if (zahl && m_saetze->mitgliedFinden(mitglied)) {
        zeigen();
        core::NavigationAbgleichen(this, m_saetze->datensatz());
        m_rueckbuchung->setFocus();
    } else if (m_saetze->hatDatensatz()) {
        // No such member in the run: the field names the row shown again.
        feld->setText(m_saetze->wert(QStringLiteral("MitgliederID")).alsText());
    }
}

QList<QWidget*> Einzelsatzformular::pflichtfelder() const
{
    // A required field the window does not let the user fill cannot stop a save (the SEPA rows
    // of members known only by their IBAN have no bank code and account number).
    QList<QWidget*> felder;
    const QList<QWidget*> alle = m_formular.pflichtfelder();
    for (QWidget* w : alle) {
        const auto* t = qobject_cast<QLineEdit*>(w);
        if (w->isEnabled() && !(t && t->isReadOnly()))
            felder << w;
    }
    return felder;
}

void Einzelsatzformular::ausfuehren()
{
    const QString funktion = m_formular.funktionsleiste().funktion->currentText();
    // Compares the chosen function's text; any other entry does nothing.
    if (funktion == core::FktBearbeiten)
        bearbeiten();
    else if (funktion == core::FktPflichtfelder)
        core::PflichtfelderZeigen(pflichtfelder());
}

bool Einzelsatzformular::betragLesen(int index, core::Betrag& betrag)
{
    QLineEdit* feld = text(index);
    // An empty field counts as zero and passes.
    if (feld->text().trimmed().isEmpty()) {
        betrag = core::Betrag();
        return true;
    }
    const std::optional<core::Betrag> b = LastschriftBetragLesen(feld->text());
    if (!b) {
        core::Meldung::information(this, NurNumerischeDaten);
        feld->setFocus();
        return false;
    }
    betrag = *b;
    return true;
}

void Einzelsatzformular::bearbeiten()
{
    if (!m_saetze || !m_saetze->hatDatensatz())
        return;
    // A true result stops the save.
    if (core::PflichtfelderPruefen(pflichtfelder()))
        return;
    LastschriftsatzAenderung a;
    // Both amounts are read before anything is changed; an unreadable one stops the save with the
    // focus in that field.
    if (!betragLesen(FdRueckbuchung, a.rueckbuchungsBetrag) || !betragLesen(FdZusatz, a.zusatzBetrag))
        return;
    const core::Betrag buchung = m_saetze->buchungsbetrag();
    // The limit is checked only while the return-debit field is enabled.
    if (text(FdRueckbuchung)->isEnabled() && !RueckbelastungZulaessig(a.rueckbuchungsBetrag, buchung)) {
        core::Meldung::information(this, RueckbuchungZuHoch);
        text(FdRueckbuchung)->setText(buchung.text());
        return;
    }
    a.blz = text(FdBLZ)->text();
    a.konto = text(FdKonto)->text();
    a.bank = text(FdBank)->text();
    a.verw1 = text(FdVerw1)->text();
    a.verw2 = text(FdVerw2)->text();
    a.sepa = m_art == Art::Sepa;
    if (a.sepa) {
        // SEPA keeps one multi-line remittance text, read through the form; the DTA layout keeps
        // six extension lines.
        a.sepaZweck = m_formular.text(feldname(FdBegleittext));
        a.bic = text(FdBIC)->text();
        a.iban = text(FdIBAN)->text();
    } else {
        for (int i = 0; i < 6; ++i)
            a.erweiterungen << text(FdBegleittext + i)->text();
    }
    a.rueckbuchung = m_rueckbuchung->isChecked();
    a.mahnung = m_mahnung->isChecked();
    // A level left unchosen is saved as an empty text.
    a.stufe = m_stufe->currentIndex() >= 0 ? m_stufe->currentText() : QString();
    try {
        m_saetze->aendern(a);
    } catch (const std::exception& f) {
        // The row keeps its stored values; the error log has the details.
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Fehler beim Ändern des Buchungssatzes"),
            objectName() + QStringLiteral(".Bearbeiten"), m_umgebung.anwender);
        return;
    }
    // Redisplays the row as m_saetze now holds it and aligns the navigation with it before
    // confirming.
    zeigen();
    core::NavigationAbgleichen(this, m_saetze->datensatz());
    core::Meldung::information(this, QStringLiteral("Daten erfolgreich geändert!"));
}

void Einzelsatzformular::closeEvent(QCloseEvent* ereignis)
{
    // The rows are released on close; the next Aufruf reads them again.
    m_saetze.reset();
    core::StatusTextSetzen(QStringLiteral(" "));
    QWidget::closeEvent(ereignis);
}

} // namespace korvella::payments
