/*
 * Turns a control and its neighbours into one row inside a grid layout. It reads the grid cell of
 * the first control and takes all the controls out of the grid. It puts them into a horizontal
 * layout inside a new container and then places the container in that cell.
 */
#include "Feldreihe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QWidget>

namespace korvella::core {

void Nebeneinander(QWidget* erstes, const QList<QWidget*>& neben, bool erstesDehnen)
{
    QWidget* seite = erstes->parentWidget();
    auto* raster = qobject_cast<QGridLayout*>(seite->layout());
    int zeile = 0;
    int spalte = 0;
    int zeilen = 0;
    int spalten = 0;
    raster->getItemPosition(raster->indexOf(erstes), &zeile, &spalte, &zeilen, &spalten);
    auto* zusammen = new QWidget(seite);
    auto* reihe = new QHBoxLayout(zusammen);
    reihe->setContentsMargins(0, 0, 0, 0);
    raster->removeWidget(erstes);
    reihe->addWidget(erstes, erstesDehnen ? 1 : 0);
    for (QWidget* w : neben) {
        raster->removeWidget(w);
        reihe->addWidget(w);
    }
    if (!erstesDehnen)
        reihe->addStretch(1);
    // Only the row and column are reused, so any span the first control had is not carried over to
    // the container.
    raster->addWidget(zusammen, zeile, spalte);
}

} // namespace korvella::core
