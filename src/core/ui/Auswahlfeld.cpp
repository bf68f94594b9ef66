/*
 * A multi-column, editable combo box whose drop-down is a table view over its own model, where
 * each item is one tab-separated text. The model keeps each item's raw text and its split parts
 * side by side. The widget maps its 1-based bound and display column numbers onto model columns,
 * and keeps a case-folded copy of the display texts for prefix completion. It also caches text
 * widths that are measured row by row when the list opens. Column and item changes run under
 * signal blockers that restore the field's index and text, then rebuild the search texts from the
 * first row that changed.
 */
#include "Auswahlfeld.h"

#include "core/Twips.h"

#include <QAbstractTableModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace korvella::core {

// Items as their texts and their tab-separated parts; a table with one column per list column.
class AuswahlModell : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The model is flat: only the invisible root has rows, so a valid parent index has none.
    int rowCount(const QModelIndex& eltern = {}) const override
    {
        return eltern.isValid() ? 0 : static_cast<int>(m_texte.size());
    }
    // m_spalten is never below 1, so a plain list still shows one column.
    int columnCount(const QModelIndex& eltern = {}) const override { return eltern.isValid() ? 0 : m_spalten; }

    // Display and edit roles return the same part; every other role returns nothing.
    QVariant data(const QModelIndex& index, int rolle) const override
    {
        if (!index.isValid() || (rolle != Qt::DisplayRole && rolle != Qt::EditRole))
            return {};
        return teil(index.row(), index.column());
    }

    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override
    {
        // Titles come from spaltenSetzen; sections beyond them, and vertical headers, fall back to
        // the base class's numbering.
        if (richtung == Qt::Horizontal && rolle == Qt::DisplayRole && abschnitt < m_titel.size())
            return m_titel.at(abschnitt);
        return QAbstractTableModel::headerData(abschnitt, richtung, rolle);
    }

    // Column from 0; without a column set-up the item is its own single column.
    QString teil(int zeile, int spalte) const
    {
        if (zeile < 0 || zeile >= rowCount())
            return {};
        // With no titles the whole item, tabs included, is column 0 and any other column is empty.
        if (m_titel.isEmpty())
            return spalte == 0 ? m_texte[static_cast<size_t>(zeile)] : QString();
        // QStringList::value gives an empty string past the end, so for item "a\tb", column 1 is
        // "b" and column 2 is "".
        return m_teile[static_cast<size_t>(zeile)].value(spalte);
    }
    // No bounds check here; callers check the row against count() first.
    const QString& text(int zeile) const { return m_texte[static_cast<size_t>(zeile)]; }

    void spaltenSetzen(const QStringList& titel)
    {
        // A reset is needed because the column count may change; the items and their split parts
        // stay untouched.
        beginResetModel();
        m_titel = titel;
        // An empty title list still yields one column.
        m_spalten = qMax(1, static_cast<int>(titel.size()));
        endResetModel();
    }

    void anhaengen(const QStringList& zeilen)
    {
        // An empty list returns early, because beginInsertRows would get a last row below its
        // first.
        if (zeilen.isEmpty())
            return;
        const int erste = rowCount();
        // Rows go at the end, e.g. three rows added to five occupy rows 5 to 7.
        beginInsertRows({}, erste, erste + static_cast<int>(zeilen.size()) - 1);
        m_texte.reserve(m_texte.size() + static_cast<size_t>(zeilen.size()));
        m_teile.reserve(m_texte.capacity());
        for (const QString& z : zeilen) {
            m_texte.push_back(z);
            // Splitting once here spares every later read of a part from splitting again.
            m_teile.push_back(z.split(u'\t'));
        }
        endInsertRows();
    }

    void leeren()
    {
        // Only the items go; the column titles and count remain.
        beginResetModel();
        m_texte.clear();
        m_teile.clear();
        endResetModel();
    }

private:
    // Header titles; non-empty exactly when a column set-up is active.
    QStringList m_titel;
    int m_spalten = 1;
    // m_texte and m_teile are parallel: index i in both is row i.
    std::vector<QString> m_texte;
    std::vector<QStringList> m_teile;
};

// The model is parented to this widget; the table view is handed to setView below.
Auswahlfeld::Auswahlfeld(QWidget* eltern)
    : QComboBox(eltern)
    , m_modell(new AuswahlModell(this))
    , m_tabelle(new QTableView)
{
    setEditable(true);
    // NoInsert keeps Enter from adding typed text as a new item.
    setInsertPolicy(QComboBox::NoInsert);
    // The own completion below replaces Qt's, which would scan the whole model per keystroke.
    setCompleter(nullptr);
    // Sizing to the contents would measure every item of a long list.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);

    m_tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabelle->setShowGrid(false);
    m_tabelle->setWordWrap(false);
    m_tabelle->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tabelle->verticalHeader()->hide();
    // Fixed row heights keep the open list independent of the number of items.
    m_tabelle->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font height plus 4 pixels.
    m_tabelle->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_tabelle->horizontalHeader()->setHighlightSections(false);
    setView(m_tabelle);
    // setModel comes after setView so the model also reaches the table view.
    setModel(m_modell);
    // No columns exist yet, so this hides the header and stretches the single column.
    ansichtEinrichten();

    // textEdited fires only for user edits, not for setEditText, so the completion never triggers
    // itself.
    connect(lineEdit(), &QLineEdit::textEdited, this, &Auswahlfeld::textBearbeitet);
}

Auswahlfeld::~Auswahlfeld() = default;

void Auswahlfeld::anzeigen(const Auswahlliste& liste)
{
    // Saved before leeren() empties the field, so that it can be restored below.
    const QString vorherText = currentText();
    if (liste.leerenZuerst)
        leeren();
    // The column set-up and the bound and display columns are set before the rows are added, so
    // zeilenHinzufuegen builds the new rows' search texts from the final display column.
    spaltenSetzen(liste.spalten);
    gebundeneSpalteSetzen(liste.gebundeneSpalte);
    anzeigeSpalteSetzen(liste.anzeigeSpalte);
    autoVervollstaendigenSetzen(liste.autoVervollstaendigen);
    zeilenHinzufuegen(liste.zeilen);
    // Keeping the text matters only when the list was emptied; signals stay blocked so no
    // edit-text change is reported.
    if (liste.leerenZuerst && liste.textBehalten) {
        const QSignalBlocker sperre(this);
        setEditText(vorherText);
    }
    // A selection outside the items is ignored and the field keeps what it shows.
    if (liste.auswahl >= 0 && liste.auswahl < count())
        setCurrentIndex(liste.auswahl);
}

void Auswahlfeld::spaltenSetzen(const QList<AuswahlSpalte>& spalten)
{
    // Resetting the model would lose the items' column layout, not the items themselves; keep the
    // field's text and selection across it.
    const int index = currentIndex();
    const QString text = currentText();
    m_spalten = spalten;
    QStringList titel;
    for (const auto& s : spalten)
        titel << s.titel;
    {
        const QSignalBlocker sperre(this);
        m_modell->spaltenSetzen(titel);
        // The model column is the display column minus one, with 0 treated as 1.
        setModelColumn(anzeigeIndex());
        // An index no longer within the items becomes -1 (no selection).
        setCurrentIndex(index < count() ? index : -1);
        setEditText(text);
    }
    ansichtEinrichten();
    // Every search text is rebuilt, because with or without titles a row's part for the display
    // column differs.
    suchtexteErneuern(0);
}

void Auswahlfeld::gebundeneSpalteSetzen(int spalte)
{
    // Negative numbers clamp to 0, the whole item.
    m_gebunden = qMax(0, spalte);
}

void Auswahlfeld::anzeigeSpalteSetzen(int spalte)
{
    // An unchanged display column needs no rebuild.
    if (m_anzeige == qMax(0, spalte))
        return;
    m_anzeige = qMax(0, spalte);
    const int index = currentIndex();
    {
        const QSignalBlocker sperre(this);
        setModelColumn(anzeigeIndex());
        // Changing the model column may move the current index, so it is restored.
        setCurrentIndex(index);
    }
    suchtexteErneuern(0);
}

void Auswahlfeld::zeilenHinzufuegen(const QStringList& zeilen)
{
    // Only rows from this one onward need new search texts.
    const int erste = count();
    const int vorher = currentIndex();
    const QString text = currentText();
    {
        // A combo box selects the first item when items arrive in an empty list; a text field with
        // a list does not, so the field keeps what it showed.
        const QSignalBlocker sperre(this);
        m_modell->anhaengen(zeilen);
        if (currentIndex() != vorher) {
            setCurrentIndex(vorher);
            setEditText(text);
        }
    }
    // The search texts are extended from the first new row only.
    suchtexteErneuern(erste);
}

void Auswahlfeld::leeren()
{
    m_modell->leeren();
    m_suchtexte.clear();
    m_textBreiten.clear();
    // A zero count makes spaltenbreitenAnpassen measure every row again.
    m_gemessen = 0;
    setEditText(QString());
    // Cleared after setEditText so the next typed text is treated as fresh input, not as a
    // deletion.
    m_getippt.clear();
}

QString Auswahlfeld::zeile(int index) const
{
    // An index outside the items gives "".
    if (index < 0 || index >= count())
        return {};
    return m_modell->text(index);
}

QString Auswahlfeld::spalte(int index, int spalte) const
{
    if (index < 0 || index >= count())
        return {};
    // Column 0 or below means the whole item.
    if (spalte <= 0)
        return m_modell->text(index);
    // In a plain list column 1 is the whole item and every higher column is empty.
    if (m_spalten.isEmpty())
        return spalte == 1 ? m_modell->text(index) : QString();
    return m_modell->teil(index, spalte - 1);
}

QString Auswahlfeld::aktuelleSpalte(int spalte) const
{
    return this->spalte(currentIndex(), spalte);
}

int Auswahlfeld::anzeigeIndex() const
{
    // Display columns 0 and 1 both map to model column 0.
    return m_anzeige > 0 ? m_anzeige - 1 : 0;
}

int Auswahlfeld::gebundenIndex() const
{
    // -1 stands for the whole item; it differs from anzeigeIndex(), which never goes below 0.
    return m_gebunden > 0 ? m_gebunden - 1 : -1;
}

QString Auswahlfeld::wert() const
{
    const QString gezeigt = currentText();
    int index = currentIndex();
    // When the shown text differs from the current item's display part (the user typed), findText
    // looks for an exact match in the model column the field shows.
    if (index < 0 || m_modell->teil(index, anzeigeIndex()) != gezeigt)
        index = findText(gezeigt, Qt::MatchExactly);
    if (index >= 0)
        return m_gebunden > 0 ? spalte(index, m_gebunden) : zeile(index);
    // An unmatched text counts as the value only in a plain list or when bound and display are the
    // same column. For example, with bound 1 and display 2, "xyz" matches no item and the value is
    // "".
    if (m_spalten.isEmpty() || gebundenIndex() == anzeigeIndex())
        return gezeigt;
    return {};
}

int Auswahlfeld::wertSuchen(const QString& wert) const
{
    // A linear scan; among duplicate values the first item wins.
    for (int i = 0; i < count(); ++i) {
        const QString v = m_gebunden > 0 ? spalte(i, m_gebunden) : zeile(i);
        if (v == wert)
            return i;
    }
    return -1;
}

bool Auswahlfeld::wertSetzen(const QString& wert)
{
    const int index = wertSuchen(wert);
    if (index >= 0) {
        setCurrentIndex(index);
        setEditText(m_modell->teil(index, anzeigeIndex()));
        return true;
    }
    setCurrentIndex(-1);
    // When the value is missing, the field is left without a selection and shows the value itself
    // only where that text would read back as the value.
    setEditText(m_spalten.isEmpty() || gebundenIndex() == anzeigeIndex() ? wert : QString());
    return false;
}

int Auswahlfeld::praefixSuchen(const QString& text) const
{
    // Both sides are case-folded, so "BE" finds "Berlin". An empty text matches the first item, or
    // -1 when there are none.
    const QString gesucht = text.toCaseFolded();
    for (size_t i = 0; i < m_suchtexte.size(); ++i)
        if (m_suchtexte[i].startsWith(gesucht))
            return static_cast<int>(i);
    return -1;
}

void Auswahlfeld::suchtexteErneuern(int ab)
{
    // Entries before `ab` are kept; with 0 all are rebuilt.
    m_suchtexte.resize(static_cast<size_t>(ab));
    m_suchtexte.reserve(static_cast<size_t>(count()));
    const int spalte = anzeigeIndex();
    for (int i = ab; i < count(); ++i)
        m_suchtexte.push_back(m_modell->teil(i, spalte).toCaseFolded());
}

void Auswahlfeld::textBearbeitet(const QString& text)
{
    const QString vorher = m_getippt;
    m_getippt = text;
    // Deleting (Backspace, Delete) must not bring back what was just removed.
    if (!m_autoVervollstaendigen || text.isEmpty() || vorher.startsWith(text))
        return;
    QLineEdit* feld = lineEdit();
    // Completion applies only while typing at the end of the text.
    if (feld->cursorPosition() != text.size())
        return;
    const int index = praefixSuchen(text);
    if (index < 0)
        return;
    const QString voll = m_modell->teil(index, anzeigeIndex());
    setCurrentIndex(index);
    // setCurrentIndex may already have put the item's text in the field; setEditText only runs
    // when it did not.
    if (feld->text() != voll)
        setEditText(voll);
    // Selects the completed rest, e.g. typed "be" with item "Berlin" selects 4 characters from
    // position 2.
    feld->setSelection(static_cast<int>(text.size()), static_cast<int>(voll.size() - text.size()));
    // The completed rest is selected, so the next keystroke replaces it; remember only what was typed.
    m_getippt = text;
}

int Auswahlfeld::spaltenBreite() const
{
    // Hidden columns (set width 0 or less) do not count.
    int breite = 0;
    for (int i = 0; i < m_modell->columnCount(); ++i)
        if (!m_tabelle->isColumnHidden(i))
            breite += m_tabelle->columnWidth(i);
    return breite;
}

void Auswahlfeld::ansichtEinrichten()
{
    QHeaderView* kopf = m_tabelle->horizontalHeader();
    // With no columns, the single column fills the view and no header shows.
    if (m_spalten.isEmpty()) {
        kopf->hide();
        kopf->setStretchLastSection(true);
        m_tabelle->setColumnHidden(0, false);
        return;
    }
    kopf->show();
    kopf->setStretchLastSection(false);
    // A new column set-up discards the measured widths.
    m_textBreiten.clear();
    m_gemessen = 0;
    for (int i = 0; i < m_spalten.size(); ++i) {
        const int breite = m_spalten.at(i).breite;
        // A set width of 0 or less hides the column; others start at their width converted from
        // twips.
        m_tabelle->setColumnHidden(i, breite <= 0);
        if (breite > 0)
            m_tabelle->setColumnWidth(i, TwipsZuPixel(breite));
    }
}

void Auswahlfeld::spaltenbreitenAnpassen()
{
    if (m_spalten.isEmpty())
        return;
    const int spalten = static_cast<int>(m_spalten.size());
    // A changed column count restarts the measurement from row 0.
    if (m_textBreiten.size() != static_cast<size_t>(spalten)) {
        m_textBreiten.assign(static_cast<size_t>(spalten), 0);
        m_gemessen = 0;
    }
    const QFontMetrics metrik(m_tabelle->font());
    // Only rows not yet measured are read, and widths only grow, so opening a long list again
    // costs nothing.
    for (int zeile = m_gemessen; zeile < count(); ++zeile)
        for (int i = 0; i < spalten; ++i)
            if (m_spalten.at(i).breite > 0)
                m_textBreiten[static_cast<size_t>(i)]
                    = qMax(m_textBreiten[static_cast<size_t>(i)], metrik.horizontalAdvance(m_modell->teil(zeile, i)));
    m_gemessen = count();
    // The cell draws its text inside a margin on either side (the item view's text margin).
    const int rand = 2 * (m_tabelle->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tabelle) + 1) + 4;
    QHeaderView* kopf = m_tabelle->horizontalHeader();
    for (int i = 0; i < spalten; ++i) {
        const int gesetzt = m_spalten.at(i).breite;
        if (gesetzt <= 0)
            continue;
        // The width is the largest of the set width, the widest text plus margin, and the header's
        // size hint.
        const int breite
            = std::max({TwipsZuPixel(gesetzt), m_textBreiten[static_cast<size_t>(i)] + rand, kopf->sectionSizeHint(i)});
        m_tabelle->setColumnWidth(i, breite);
    }
}

void Auswahlfeld::showPopup()
{
    // Measuring here defers the cost of a long list until the list is first opened.
    spaltenbreitenAnpassen();
    // The list is as wide as its visible columns, at least as wide as the field.
    const int rahmen = 2 * m_tabelle->frameWidth() + m_tabelle->verticalScrollBar()->sizeHint().width() + 4;
    // A plain list gets no minimum, so the field's own width governs.
    m_tabelle->setMinimumWidth(m_spalten.isEmpty() ? 0 : spaltenBreite() + rahmen);
    QComboBox::showPopup();
}

} // namespace korvella::core
