/*
 * A modal member search. Aufruf loads the matches of MitgliederSuchen into the list, runs the
 * dialog and returns what a double-click chose. Typing in the search field does not filter; it
 * moves the current row to the first member number that starts with the typed text. The result is
 * built in gewaehlt and stays empty when the dialog closes any other way, since laden clears it
 * first.
 */
#include "frmSuchen.h"

#include "Formular.h"
#include "ListeSortieren.h"
#include "Meldung.h"
#include "Textfeld.h"
#include "Warten.h"

#include "core/MitgliederSuche.h"
#include "data/DbFehler.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvella::core {

frmSuchen::frmSuchen(const data::Datenquelle& quelle, QWidget* eltern)
    : QDialog(eltern)
    , m_quelle(quelle)
{
    setObjectName(QStringLiteral("frmSuchen"));
    setWindowTitle(QStringLiteral("Suchen"));
    setModal(true);
    resize(720, 460);

    auto* beschriftung = new QLabel(QStringLiteral("Mitgliedsnummer:"), this);
    beschriftung->setObjectName(QStringLiteral("lblSearch(0)"));
    m_suche = new Textfeld(this);
    m_suche->setObjectName(QStringLiteral("txtSearch(0)"));
    m_suche->setMaxLength(50);
    m_suche->setToolTip(QStringLiteral("Geben Sie den Anfang der Mitgliedsnummer ein"));
    beschriftung->setBuddy(m_suche);

    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("lvRecord"));
    m_liste->setHeaderLabels({QStringLiteral("Nummer"), QStringLiteral("Name"), QStringLiteral("Vorname"),
        QStringLiteral("PLZ"), QStringLiteral("Ort"), QStringLiteral("PersonalName")});
    m_liste->setRootIsDecorated(false);
    m_liste->setUniformRowHeights(true);
    m_liste->setAllColumnsShowFocus(true);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setToolTip(QStringLiteral("Doppelklick übernimmt das Mitglied"));
    m_liste->header()->resizeSection(0, 80);
    m_liste->header()->resizeSection(1, 150);
    m_liste->header()->resizeSection(2, 130);
    m_liste->header()->resizeSection(3, 60);
    m_liste->header()->resizeSection(4, 130);
    // Header clicks sort the list, and suchen scans rows in the order shown, so after sorting by
    // another column it picks the first match in that order.
    ListeSortierbarMachen(m_liste);

    auto* layout = new QVBoxLayout(this);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(beschriftung);
    zeile->addWidget(m_suche, 1);
    layout->addLayout(zeile);
    layout->addWidget(m_liste, 1);

    // The search runs on every change of the text, whether typed or set by code.
    connect(m_suche, &QLineEdit::textChanged, this, &frmSuchen::suchen);
    connect(m_liste, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* z) { gewaehlt(z); });

    FormularEinrichten(this);
}

bool frmSuchen::laden(qint32 firmenID, const QString& personalID, int vaVon, int vaBis, const QString& rg)
{
    m_ergebnis.clear();
    m_liste->clear();
    std::vector<MitgliedTreffer> treffer;
    {
        // The hourglass covers the query and filling the list; its destructor restores the cursor
        // on the early error return too.
        const Sanduhr sanduhr;
        try {
            treffer = MitgliederSuchen(m_quelle, firmenID, personalID, vaVon, vaBis, rg);
        } catch (const data::DbFehler& f) {
            setWindowTitle(QStringLiteral("Suchen"));
            FehlerMelden(this, f);
            return false;
        }
        QList<QTreeWidgetItem*> zeilen;
        // All rows are built first and then added with one call.
        zeilen.reserve(static_cast<qsizetype>(treffer.size()));
        for (const auto& t : treffer)
            zeilen << new QTreeWidgetItem({t.mitgliederID, t.name, t.vorname, t.plz, t.ort, t.personalName});
        m_liste->addTopLevelItems(zeilen);
    }
    setWindowTitle(QStringLiteral("Suchergebnis: [Amount Data-Record: %1]").arg(treffer.size()));
    return true;
}

QString frmSuchen::Aufruf(qint32 firmenID, const QString& personalID, int vaVon, int vaBis, const QString& rg)
{
    // When loading fails the dialog is never shown and "" is returned.
    if (!laden(firmenID, personalID, vaVon, vaBis, rg))
        return {};
    m_suche->setFocus();
    // The result of exec is ignored; only m_ergebnis tells whether a member was chosen.
    exec();
    return m_ergebnis;
}

void frmSuchen::suchen(const QString& text)
{
    for (int i = 0; i < m_liste->topLevelItemCount(); ++i) {
        QTreeWidgetItem* zeile = m_liste->topLevelItem(i);
        // startsWith is case-sensitive; an empty text matches the first row, so clearing the field
        // jumps back to the top.
        if (zeile->text(0).startsWith(text)) {
            m_liste->setCurrentItem(zeile);
            m_liste->scrollToItem(zeile, QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void frmSuchen::gewaehlt(QTreeWidgetItem* zeile)
{
    if (!zeile)
        return;
    // Columns 0 and 5 are the member number and PersonalName; number "1234" with PersonalName
    // "Abc" gives "1234;Abc".
    m_ergebnis = zeile->text(0) + u';' + zeile->text(5);
    accept();
}

} // namespace korvella::core
