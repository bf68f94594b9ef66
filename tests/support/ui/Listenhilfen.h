#pragma once

#include <QList>
#include <QTest>
#include <QTreeWidget>

namespace korvella::test {

// The first column of every row of the list, read as numbers (member or run numbers).
inline QList<qint64> nummern(QTreeWidget* liste)
{
    QList<qint64> l;
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        l << liste->topLevelItem(i)->text(0).toLongLong();
    return l;
}

// As the user double-clicks: the view opens the row pressed before.
inline void doppelklicken(QTreeWidget* liste, QTreeWidgetItem* zeile)
{
    const QPoint punkt = liste->visualItemRect(zeile).center();
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, punkt);
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, punkt);
}

} // namespace korvella::test
