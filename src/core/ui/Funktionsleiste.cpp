/*
 * Builds the function box, its "&Ausführen" button and the record navigation of record and list
 * windows, and enables the navigation buttons by where the recordset stands. The builders differ
 * only in where they place the created widgets, and FunktionsleisteErstellen is the common core of
 * the navigating variants. The navigation buttons are found again by their object names cmdNav(0)
 * to cmdNav(3), so NavigationAbgleichen works on any window that holds them.
 */
#include "Funktionsleiste.h"

#include "Navigation.h"

#include "data/Recordset.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvella::core {

namespace {

// The box and button are shared by the navigating and the plain variants. Auto-default is off, so
// in a dialog the button does not become the default button that Enter presses when it has the
// focus.
Funktionsleiste funktionUndAusfuehren(QWidget* fenster, int breite)
{
    Funktionsleiste leiste;
    leiste.funktion = new QComboBox(fenster);
    leiste.funktion->setObjectName(QStringLiteral("cmbFunktion"));
    leiste.funktion->setToolTip(FunktionHinweis);
    leiste.funktion->setMinimumWidth(breite);
    leiste.ausfuehren = new QPushButton(QStringLiteral("&Ausführen"), fenster);
    leiste.ausfuehren->setObjectName(QStringLiteral("cmdAusfuehren"));
    leiste.ausfuehren->setAutoDefault(false);
    return leiste;
}

} // namespace

Funktionsleiste FunktionsleisteErstellen(QWidget* fenster, std::function<void(int richtung)> navigieren)
{
    Funktionsleiste leiste = funktionUndAusfuehren(fenster, 200);
    leiste.navigation = NavigationErstellen(fenster, std::move(navigieren));
    // Indices 0 and 1 are first and previous, the same pair that NavigationAbgleichen treats as
    // leading backwards.
    for (int i = 0; i < 2; ++i)
        if (auto* k = leiste.navigation->findChild<QWidget*>(QStringLiteral("cmdNav(%1)").arg(i)))
            k->setEnabled(false);
    return leiste;
}

Funktionsleiste FunktionsleisteAnhaengen(
    QWidget* fenster, QVBoxLayout* layout, std::function<void(int richtung)> navigieren)
{
    const Funktionsleiste leiste = FunktionsleisteErstellen(fenster, std::move(navigieren));
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(leiste.funktion);
    zeile->addWidget(leiste.ausfuehren);
    zeile->addStretch();
    layout->addLayout(zeile);
    layout->addWidget(leiste.navigation, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return leiste;
}

Funktionsleiste FunktionsleisteInZeile(
    QWidget* fenster, QHBoxLayout* zeile, std::function<void(int richtung)> navigieren)
{
    const Funktionsleiste leiste = FunktionsleisteErstellen(fenster, std::move(navigieren));
    zeile->addWidget(leiste.funktion);
    zeile->addWidget(leiste.ausfuehren);
    zeile->addSpacing(20);
    zeile->addWidget(leiste.navigation);
    zeile->addStretch(1);
    return leiste;
}

Funktionsleiste FunktionszeileErstellen(QWidget* fenster, QHBoxLayout* zeile, int breite)
{
    Funktionsleiste leiste = funktionUndAusfuehren(fenster, breite);
    // Room for the caption in the program's button style.
    leiste.ausfuehren->setMinimumWidth(110);
    zeile->addWidget(leiste.funktion);
    zeile->addWidget(leiste.ausfuehren);
    zeile->addStretch();
    return leiste;
}

void FunktionenSetzen(QComboBox* box, const QStringList& funktionen)
{
    box->clear();
    box->addItems(funktionen);
    // If no item equals BitteWaehlen, findText returns -1 and the box then shows no current item.
    box->setCurrentIndex(box->findText(BitteWaehlen));
}

void NavigationAbgleichen(QWidget* fenster, const data::Recordset& datensatz)
{
    const int position = datensatz.AbsolutePosition();
    const int letzte = datensatz.RecordCount() - 1;
    for (int i = 0; i < 4; ++i) {
        auto* k = fenster->findChild<QWidget*>(QStringLiteral("cmdNav(%1)").arg(i));
        if (!k)
            continue;
        // A negative position means there is no current row, and then all four buttons are enabled
        // as soon as the set holds any row. Example: position 0 of 5 rows gives letzte 4, so
        // buttons 0 and 1 are disabled (0 > 0 fails) and buttons 2 and 3 are enabled (0 < 4).
        if (position < 0)
            k->setEnabled(letzte >= 0);
        else
            k->setEnabled(i < 2 ? position > 0 : position < letzte);
    }
}

} // namespace korvella::core
