/*
 * Sorts the top-level rows of a tree widget by one column, switching between ascending and
 * descending on each call through a dynamic property. The column's kind is chosen once from all
 * its cells: dates if every non-empty cell parses as a date, else numbers if every one parses as a
 * German number, else text. Text is compared by a case-insensitive, numeric-aware German collator.
 * The rows are taken out, stable-sorted and put back, and the selection and current item are
 * restored afterwards. ListeSortierbarMachen ties this to header clicks.
 */
#include "ListeSortieren.h"

#include <QCollator>
#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QTreeWidget>

#include <algorithm>
#include <optional>
#include <vector>

namespace korvella::core {
namespace {

const char* const EigenschaftReihenfolge = "korvellaSortierung";

// The formats are tried in order, and the date-only ones give midnight. A single-digit day or
// month fails "dd.MM.yyyy" and is caught by "d.M.yyyy".
std::optional<QDateTime> alsDatum(const QString& text)
{
    static const QStringList formate{QStringLiteral("dd.MM.yyyy"), QStringLiteral("dd.MM.yyyy hh:mm"),
        QStringLiteral("dd.MM.yyyy hh:mm:ss"), QStringLiteral("d.M.yyyy")};
    for (const QString& f : formate) {
        const QDateTime d
            = f.contains(u'h') ? QDateTime::fromString(text, f) : QDateTime(QDate::fromString(text, f), QTime(0, 0));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

// A trailing "€", "%" or "EUR" is cut off, each checked once in that order, before German parsing.
// So "1.234,50 €" gives 1234.5.
std::optional<double> alsZahl(QString text)
{
    text = text.trimmed();
    for (const QString& einheit : {QStringLiteral("€"), QStringLiteral("%"), QStringLiteral("EUR")})
        if (text.endsWith(einheit))
            text = text.chopped(einheit.size()).trimmed();
    bool ok = false;
    const double wert = QLocale(QLocale::German, QLocale::Germany).toDouble(text, &ok);
    if (ok)
        return wert;
    return std::nullopt;
}

enum class Art { Text, Zahl, Datum };

// One kind for the whole column: comparing a date with a number would not give an order.
Art spaltenArt(const std::vector<QString>& texte)
{
    bool datum = true;
    bool zahl = true;
    bool irgendwas = false;
    for (const QString& t : texte) {
        if (t.trimmed().isEmpty())
            continue;
        irgendwas = true;
        // Dates are checked on the trimmed text, while alsZahl trims by itself.
        if (datum && !alsDatum(t.trimmed()))
            datum = false;
        if (zahl && !alsZahl(t))
            zahl = false;
        if (!datum && !zahl)
            return Art::Text;
    }
    if (!irgendwas)
        return Art::Text;
    // Date is checked first, so a column whose cells pass both tests sorts as dates.
    return datum ? Art::Datum : (zahl ? Art::Zahl : Art::Text);
}

} // namespace

void ListeSortieren(QTreeWidget* liste, int spalte)
{
    if (!liste || spalte < 0 || spalte >= liste->columnCount())
        return;
    // A missing property or "ab" gives ascending. The property is one for the whole list, not per
    // column, so after an ascending sort a click on another column sorts that column descending.
    const Qt::SortOrder reihenfolge
        = liste->property(EigenschaftReihenfolge).toString() == u"auf" ? Qt::DescendingOrder : Qt::AscendingOrder;
    liste->setProperty(EigenschaftReihenfolge, reihenfolge == Qt::AscendingOrder ? "auf" : "ab");
    // The view's own sorting would order by plain text again.
    liste->setSortingEnabled(false);

    QTreeWidgetItem* aktuell = liste->currentItem();
    const QList<QTreeWidgetItem*> ausgewaehlt = liste->selectedItems();

    struct Eintrag {
        QTreeWidgetItem* item;
        QString text;
        double zahl = 0;
        QDateTime datum;
    };
    std::vector<Eintrag> eintraege;
    std::vector<QString> texte;
    eintraege.reserve(static_cast<size_t>(liste->topLevelItemCount()));
    // All top-level rows are removed at once and re-added below in sorted order, and each item
    // keeps its own children.
    const QList<QTreeWidgetItem*> genommen = liste->invisibleRootItem()->takeChildren();
    for (QTreeWidgetItem* item : genommen) {
        // A value stored under SortierTextRolle is used as the key in place of the shown text.
        const QVariant schluessel = item->data(spalte, SortierTextRolle);
        const QString text = schluessel.isValid() ? schluessel.toString() : item->text(spalte);
        texte.push_back(text);
        eintraege.push_back({item, text, 0, QDateTime()});
    }
    const Art art = spaltenArt(texte);
    for (auto& e : eintraege) {
        // Only empty cells can fail to parse here, since the column kind required every non-empty
        // cell to parse. Empty cells are ordered by the comparator before the value is ever read.
        if (art == Art::Zahl)
            e.zahl = alsZahl(e.text).value_or(0);
        else if (art == Art::Datum)
            e.datum = alsDatum(e.text.trimmed()).value_or(QDateTime());
    }

    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    // Empty cells come first in ascending order, whatever the column holds.
    const auto kleiner = [&](const Eintrag& a, const Eintrag& b) {
        const bool aLeer = a.text.trimmed().isEmpty();
        const bool bLeer = b.text.trimmed().isEmpty();
        if (aLeer || bLeer)
            return aLeer && !bLeer;
        switch (art) {
        case Art::Zahl:
            return a.zahl < b.zahl;
        case Art::Datum:
            return a.datum < b.datum;
        case Art::Text:
            break;
        }
        // Numeric mode orders "Nr 9" before "Nr 10", where a plain character comparison would not.
        return collator.compare(a.text, b.text) < 0;
    };
    if (reihenfolge == Qt::AscendingOrder)
        std::stable_sort(eintraege.begin(), eintraege.end(), kleiner);
    else
        std::stable_sort(
            eintraege.begin(), eintraege.end(), [&](const Eintrag& a, const Eintrag& b) { return kleiner(b, a); });

    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(eintraege.size()));
    for (const auto& e : eintraege)
        items << e.item;
    liste->addTopLevelItems(items);
    // Taking the rows out cleared the selection, so the saved rows are selected again. The current
    // item is restored with NoUpdate so that the selection stays as it is.
    for (QTreeWidgetItem* item : ausgewaehlt)
        item->setSelected(true);
    if (aktuell)
        liste->setCurrentItem(aktuell, 0, QItemSelectionModel::NoUpdate);
    liste->header()->setSortIndicatorShown(true);
    liste->header()->setSortIndicator(spalte, reihenfolge);
}

// Makes the header sections clickable and sorts by the clicked column on each click.
void ListeSortierbarMachen(QTreeWidget* liste)
{
    liste->header()->setSectionsClickable(true);
    QObject::connect(
        liste->header(), &QHeaderView::sectionClicked, liste, [liste](int spalte) { ListeSortieren(liste, spalte); });
}

} // namespace korvella::core
