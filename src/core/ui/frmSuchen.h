#pragma once

#include "data/Datenquelle.h"

#include <QDialog>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvella::core {

// The member search: lists the members of an association, finds a member number while it is typed
// and hands back the member chosen by a double-click.
class frmSuchen : public QDialog {
    Q_OBJECT
public:
    explicit frmSuchen(const data::Datenquelle& quelle, QWidget* eltern = nullptr);

    // Lists the members and shows the window modally. Returns the search result: the chosen member's
    // number, ";" and its staff member's name; "" when the window was closed without a choice.
    QString Aufruf(qint32 firmenID, const QString& personalID, int vaVon, int vaBis, const QString& rg);

    // Lists the members without showing the window (what Aufruf does first). False when the members
    // could not be read; the user has been told then.
    bool laden(qint32 firmenID, const QString& personalID, int vaVon, int vaBis, const QString& rg);

    const QString& Suchergebnis() const { return m_ergebnis; }

private:
    void suchen(const QString& text);
    void gewaehlt(QTreeWidgetItem* zeile);

    data::Datenquelle m_quelle;
    QLineEdit* m_suche = nullptr;
    QTreeWidget* m_liste = nullptr;
    QString m_ergebnis;
};

} // namespace korvella::core
