/*
 * Routes every message box through zeigen, which either hands the message data to the installed
 * responder or builds and runs a modal QMessageBox; information, warnung, fehler and frage only
 * pick icon, buttons and default button. The responder lives in one file-wide pointer that
 * antwortSetzen swaps. A test installs one before the code under test shows messages, then
 * restores the predecessor it got back.
 */
#include "Meldung.h"

#include "core/Logbuch.h"
#include "core/Programmordner.h"

#include <QApplication>

namespace korvella::core {
namespace {

// Null means real message boxes are shown; only antwortSetzen changes it.
MeldungsAntwort* g_antwort = nullptr;

// Parents the box to the top-level window of the given widget, else to whichever window is active,
// which may be null.
QWidget* elternFenster(QWidget* eltern)
{
    if (eltern)
        return eltern->window();
    return QApplication::activeWindow();
}

} // namespace

QMessageBox::StandardButton Meldung::zeigen(QWidget* eltern, const QString& text, QMessageBox::Icon symbol,
    QMessageBox::StandardButtons knoepfe, QMessageBox::StandardButton vorgabe, const QString& titel)
{
    // The default caption is filled in before the responder sees the data, so a test checks the
    // same caption the user would get.
    MeldungDaten daten{text, titel.isEmpty() ? Meldungstitel : titel, symbol, knoepfe, vorgabe};
    if (g_antwort)
        return g_antwort->antworten(daten);

    // The texts end their lines with CR LF; a label would show the CR as a stray glyph.
    QString anzeige = text;
    anzeige.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(symbol, daten.titel, anzeige, knoepfe, elternFenster(eltern));
    box.setTextFormat(Qt::PlainText);
    if (vorgabe != QMessageBox::NoButton)
        box.setDefaultButton(vorgabe);
    // exec blocks in a local event loop until the box closes; its int result carries the
    // StandardButton code and is cast back to it.
    const int antwort = box.exec();
    return static_cast<QMessageBox::StandardButton>(antwort);
}

void Meldung::information(QWidget* eltern, const QString& text, const QString& titel)
{
    zeigen(eltern, text, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, titel);
}

void Meldung::warnung(QWidget* eltern, const QString& text, const QString& titel)
{
    zeigen(eltern, text, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, titel);
}

void Meldung::fehler(QWidget* eltern, const QString& text, const QString& titel)
{
    zeigen(eltern, text, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, titel);
}

bool Meldung::frage(QWidget* eltern, const QString& text, bool neinVorgewaehlt, const QString& titel)
{
    const auto vorgabe = neinVorgewaehlt ? QMessageBox::No : QMessageBox::Yes;
    return zeigen(eltern, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, vorgabe, titel)
        == QMessageBox::Yes;
}

MeldungsAntwort* Meldung::antwortSetzen(MeldungsAntwort* antwort)
{
    MeldungsAntwort* vorher = g_antwort;
    g_antwort = antwort;
    return vorher;
}

void FehlerMelden(QWidget* fenster, const std::exception& fehler)
{
    Meldung::fehler(
        fenster, QStringLiteral("Fehler ist aufgetreten: \r\n") + FehlerText(fehler), QStringLiteral("FEHLER"));
}

} // namespace korvella::core
