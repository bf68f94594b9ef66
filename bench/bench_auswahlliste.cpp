// Measures the multi-column selection list with the full bank-code table: reading the list,
// filling the field, opening the list, and each keystroke of a typed prefix, in the closed field
// (completion) and in the open list (search in the list). Target: under 100 ms per keystroke.

#include "Messreihe.h"
#include "core/Ortszeit.h"

#include "admin/Datenbestand.h"
#include "core/Listenfueller.h"
#include "core/ui/Auswahlfeld.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace korvella;

namespace {

// One key pressed and released, and everything it triggers handled.
double taste(QWidget* ziel, QChar zeichen)
{
    QElapsedTimer t;
    t.start();
    // Digits map to Qt::Key_0 plus their value and letters to Qt::Key_A plus their offset, e.g.
    // '7' gives Key_0 + 7 and 'b' gives Key_A + 1.
    const int code
        = zeichen.isDigit() ? Qt::Key_0 + zeichen.digitValue() : Qt::Key_A + (zeichen.toUpper().unicode() - 'A');
    QKeyEvent druck(QEvent::KeyPress, code, Qt::NoModifier, QString(zeichen));
    QKeyEvent los(QEvent::KeyRelease, code, Qt::NoModifier, QString(zeichen));
    // sendEvent delivers at once; processEvents then handles what the key posted, all inside the
    // timed span.
    QApplication::sendEvent(ziel, &druck);
    QApplication::sendEvent(ziel, &los);
    QApplication::processEvents();
    return Millisekunden(t);
}

} // namespace

int main(int argc, char* argv[])
{
    core::OrtszeitEinmalLesen(); // as the program does at its start
    // With no display server the offscreen platform is chosen, which must happen before
    // QApplication is created.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream aus(stdout);

    QTemporaryDir temp;
    const core::Programmordner ordner(temp.filePath(QStringLiteral("daten")));
    QElapsedTimer t;
    t.start();
    // Default options; the bank-code list read below comes from this new data root.
    admin::DatenbestandAnlegen(ordner, {});
    aus << QStringLiteral("Datenbestand anlegen:          %1 ms\n").arg(Millisekunden(t), 8, 'f', 1);

    const data::Datenquelle quelle = core::Installationseinstellungen(ordner).datenquelle();
    t.restart();
    const core::Auswahlliste blz = core::BLZAnzeigen(quelle, QStringLiteral("Administrator"));
    aus << QStringLiteral("BLZAnzeigen (%1 Einträge): %2 ms\n").arg(blz.zeilen.size()).arg(Millisekunden(t), 8, 'f', 1);

    core::Auswahlfeld feld;
    feld.resize(220, feld.sizeHint().height());
    t.restart();
    feld.anzeigen(blz);
    aus << QStringLiteral("Feld füllen:                   %1 ms\n").arg(Millisekunden(t), 8, 'f', 1);
    feld.show();
    feld.setFocus();
    // Pending show and focus events are handled before the popup timings begin.
    QApplication::processEvents();

    Messreihe oeffnen;
    // Five open/close pairs; only opening and its event handling are timed.
    for (int i = 0; i < 5; ++i) {
        t.restart();
        feld.showPopup();
        QApplication::processEvents();
        oeffnen.hinzufuegen(Millisekunden(t));
        feld.hidePopup();
        QApplication::processEvents();
    }
    aus << QStringLiteral("Liste öffnen:  Median %1 ms, höchstens %2 ms\n")
               .arg(oeffnen.median(), 6, 'f', 1)
               .arg(oeffnen.max(), 6, 'f', 1);

    const QStringList praefixe{QStringLiteral("1000"), QStringLiteral("37040044"), QStringLiteral("5001"),
        QStringLiteral("86055592"), QStringLiteral("9"), QStringLiteral("7002")};
    Messreihe geschlossen;
    for (const QString& p : praefixe) {
        // Emptied before each prefix, so keystrokes of one prefix never add to the last.
        feld.setEditText(QString());
        for (QChar c : p)
            geschlossen.hinzufuegen(taste(&feld, c));
        // The completed value must begin with the typed prefix; otherwise the run stops with exit
        // code 1.
        if (!feld.wert().startsWith(p)) {
            aus << QStringLiteral("FEHLER: \"%1\" ergänzt zu \"%2\"\n").arg(p, feld.currentText());
            return 1;
        }
    }
    aus << QStringLiteral("Tippen im Feld (%1 Tasten):  Median %2 ms, höchstens %3 ms\n")
               .arg(geschlossen.werte.size())
               .arg(geschlossen.median(), 6, 'f', 2)
               .arg(geschlossen.max(), 6, 'f', 2);

    Messreihe offen;
    for (const QString& p : praefixe) {
        feld.setEditText(QString());
        feld.showPopup();
        QApplication::processEvents();
        for (QChar c : p)
            offen.hinzufuegen(taste(feld.view(), c));
        feld.hidePopup();
        QApplication::processEvents();
    }
    aus << QStringLiteral("Tippen in der offenen Liste (%1 Tasten):  Median %2 ms, höchstens %3 ms\n")
               .arg(offen.werte.size())
               .arg(offen.median(), 6, 'f', 2)
               .arg(offen.max(), 6, 'f', 2);

    // Passes only if the slowest keystroke in both modes and the slowest opening stay below 100
    // ms; medians do not decide.
    const bool ok = geschlossen.max() < 100 && offen.max() < 100 && oeffnen.max() < 100;
    aus << (ok ? QStringLiteral("Ziel erreicht (unter 100 ms je Taste)\n")
               : QStringLiteral("Ziel verfehlt (100 ms je Taste)\n"));
    return ok ? 0 : 1;
}
