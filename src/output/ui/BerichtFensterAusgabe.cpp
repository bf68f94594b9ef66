/*
 * Shows reports for the windows. The preview opens as its own window under the calling window's
 * top-level window. Its error handler maps each failure through BerichtFehlerEreignis to the
 * program's message boxes, shown over the preview. Other messages go over the calling window.
 * While a report is built, the application's wait cursor is set and restored.
 */
#include "BerichtFensterAusgabe.h"

#include "core/ui/Meldung.h"
#include "platform/ui/frmBerichtVorschau.h"

#include <QGuiApplication>

namespace korvella::output {
namespace {

void zeigen(QWidget* fenster, const BerichtMeldung& m)
{
    // Fehler maps to Critical and Information to Information; every other symbol shows as Warning.
    const QMessageBox::Icon symbol = m.symbol == BerichtMeldung::Symbol::Fehler ? QMessageBox::Critical
        : m.symbol == BerichtMeldung::Symbol::Information                       ? QMessageBox::Information
                                                                                : QMessageBox::Warning;
    core::Meldung::zeigen(fenster, m.text, symbol);
}

} // namespace

BerichtFensterAusgabe::BerichtFensterAusgabe(QWidget* fenster)
    : m_fenster(fenster)
{
}

void BerichtFensterAusgabe::vorschauZeigen(
    std::shared_ptr<const platform::BerichtDokument> dokument, const platform::BerichtDruckziel& druckziel)
{
    // If the calling window is gone, the QPointer is null and the preview gets no parent.
    QWidget* hauptfenster = m_fenster ? m_fenster->window() : nullptr;
    // The preview outlives the call and possibly the calling window, so its messages go to the
    // preview itself.
    auto* vorschau = new platform::frmBerichtVorschau(std::move(dokument), druckziel, {}, hauptfenster);
    // Once the preview is deleted, `ziel` becomes null and later messages are shown without a
    // parent window.
    QPointer<QWidget> ziel(vorschau);
    auto fehler = [ziel](const platform::BerichtAusgabeFehler& f) {
        // The answer decides whether the program's own message, the engine's message, or both
        // appear.
        BerichtFehlerAntwort antwort = BerichtFehlerEreignis(f.code(), f.detail());
        if (antwort.meldung)
            zeigen(ziel, *antwort.meldung);
        if (antwort.engineMeldung)
            zeigen(ziel, BerichtEngineMeldung(f));
    };
    vorschau->setFehlerbehandlung(fehler);
    vorschau->show();
    vorschau->raise();
    vorschau->activateWindow();
}

void BerichtFensterAusgabe::meldungZeigen(const BerichtMeldung& meldung)
{
    zeigen(m_fenster, meldung);
}

void BerichtFensterAusgabe::beschaeftigt(bool an)
{
    // Qt's override cursors stack, so every call with true needs a later call with false.
    if (an)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

BerichtUmgebung FensterBerichtUmgebung(
    QWidget* fenster, const core::Programmordner& ordner, const data::Datenquelle& quelle, const QString& angemeldet)
{
    return {quelle, angemeldet, platform::BerichtDruckziel::ausEinstellungen(ordner),
        std::make_shared<BerichtFensterAusgabe>(fenster)};
}

} // namespace korvella::output
