/*
 * Builds a row of four navigation buttons and moves a record set on their behalf. The buttons are
 * found again only by their object names "cmdNav(0)" to "cmdNav(3)": NavigationErstellen sets
 * these names, and knopf, freigeben and NavigationAnzeigen look them up in the window. A button
 * under any other name is never enabled, disabled or hidden. The indices 0 to 3 double as the
 * Navigationsrichtung values that beiKlick receives and the caller passes on to
 * DatensatzNavigieren.
 */
#include "Navigation.h"

#include "Meldung.h"

#include "data/DbFehler.h"
#include "data/Recordset.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPushButton>

#include <array>

namespace korvella::core {
namespace {

// findChild searches all descendants, so the buttons may sit inside the bar NavigationErstellen
// returns; the result is null when no such button exists.
QAbstractButton* knopf(QWidget* fenster, int index)
{
    return fenster->findChild<QAbstractButton*>(QStringLiteral("cmdNav(%1)").arg(index));
}

void freigeben(QWidget* fenster, std::initializer_list<int> knoepfe, bool an)
{
    for (int i : knoepfe)
        if (QAbstractButton* k = knopf(fenster, i))
            k->setEnabled(an);
}

void bewegen(QWidget* fenster, int richtung, data::Recordset& rs)
{
    // Buttons 0 and 1 lead backwards and 2 and 3 forwards. "<" from the second row reaches the
    // first row without Bof, so 0 and 1 stay enabled. A further "<" sets Bof, steps back onto the
    // first row and disables 0 and 1.
    switch (richtung) {
    case NavErster:
        rs.MoveFirst();
        freigeben(fenster, {0, 1}, false);
        freigeben(fenster, {2, 3}, true);
        break;
    case NavVorheriger:
        rs.MovePrevious();
        freigeben(fenster, {2, 3}, true);
        if (rs.Bof()) {
            rs.MoveFirst();
            freigeben(fenster, {0, 1}, false);
        }
        break;
    case NavNaechster:
        rs.MoveNext();
        freigeben(fenster, {0, 1}, true);
        if (rs.Eof()) {
            rs.MoveLast();
            freigeben(fenster, {2, 3}, false);
        }
        break;
    case NavLetzter:
        rs.MoveLast();
        freigeben(fenster, {0, 1}, true);
        freigeben(fenster, {2, 3}, false);
        break;
    default:
        break;
    }
}

} // namespace

QWidget* NavigationErstellen(QWidget* eltern, std::function<void(int richtung)> beiKlick)
{
    static const std::array<const char*, 4> beschriftung{"<<", "<", ">", ">>"};
    static const std::array<QString, 4> hinweis{QStringLiteral("Erster Datensatz"),
        QStringLiteral("Vorheriger Datensatz"), QStringLiteral("nächster Datensatz"),
        QStringLiteral("letzter Datensatz")};
    auto* leiste = new QWidget(eltern);
    auto* layout = new QHBoxLayout(leiste);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        auto* k = new QPushButton(QString::fromLatin1(beschriftung[static_cast<size_t>(i)]), leiste);
        k->setObjectName(QStringLiteral("cmdNav(%1)").arg(i));
        k->setToolTip(hinweis[static_cast<size_t>(i)]);
        k->setAutoDefault(false);
        layout->addWidget(k);
        // The index is captured by value so each button reports its own direction; with an empty
        // beiKlick a click does nothing.
        QObject::connect(k, &QPushButton::clicked, leiste, [beiKlick, i] {
            if (beiKlick)
                beiKlick(i);
        });
    }
    return leiste;
}

bool DatensatzNavigieren(QWidget* fenster, int richtung, data::Recordset& datensatz)
{
    try {
        bewegen(fenster, richtung, datensatz);
        // A Bof or Eof flag still set after the move means no row is current, so the caller must
        // not show one.
        return !datensatz.Eof() && !datensatz.Bof();
    } catch (const data::DbFehler& f) {
        // The record set's "no current record" error gives false without a message; other database
        // errors and any other std::exception are shown to the user.
        if (f.nummer() == data::fehlernr::KeinAktuellerDatensatz)
            return false;
        FehlerMelden(fenster, f);
    } catch (const std::exception& e) {
        FehlerMelden(fenster, e);
    }
    return false;
}

void NavigationAnzeigen(QWidget* fenster, bool sichtbar)
{
    for (int i = 0; i < 4; ++i)
        if (QAbstractButton* k = knopf(fenster, i))
            k->setVisible(sichtbar);
}

} // namespace korvella::core
