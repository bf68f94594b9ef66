#pragma once

#include "platform/BerichtDokument.h"
#include "platform/BerichtDrucker.h"
#include "platform/BerichtFehler.h"

#include <QPrinter>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPrintPreviewWidget;
class QSpinBox;

namespace korvella::platform {

// The non-modal preview of a report: page through, zoom, print, save as PDF. It keeps the document
// it shows, so it stays usable after the call that produced it has ended. Failures of printing and
// saving go to `fehler` (the program's report error event).
class frmBerichtVorschau : public QWidget {
    Q_OBJECT
public:
    using Fehlerbehandlung = std::function<void(const BerichtAusgabeFehler&)>;

    frmBerichtVorschau(std::shared_ptr<const BerichtDokument> dokument, BerichtDruckziel druckziel,
        Fehlerbehandlung fehler, QWidget* eltern = nullptr);
    ~frmBerichtVorschau() override;

    int seite() const; // 1-based page shown
    int seitenzahl() const;
    double zoom() const;
    const BerichtDokument& dokument() const { return *m_dokument; }
    void setFehlerbehandlung(Fehlerbehandlung fehler) { m_fehler = std::move(fehler); }

public Q_SLOTS:
    void ersteSeite();
    void vorherigeSeite();
    void naechsteSeite();
    void letzteSeite();
    void geheZuSeite(int seite);
    void vergroessern();
    void verkleinern();
    void ganzeSeite();
    void seitenbreite();
    // Prints to the installation's print target: a PDF folder directly, a printer through the
    // print dialog (printer, pages, copies).
    void drucken();
    // Asks for a file and writes the PDF.
    void pdfSpeichern();
    // Writes the PDF to `pfad` (an existing file only when `ersetzen`, that is when the user agreed
    // to replace it); false after a failure, which has been reported.
    bool alsPdfSpeichern(const QString& pfad, bool ersetzen);

private:
    void zeichnen(QPrinter* drucker);
    void seiteGeaendert();
    void melden(const BerichtAusgabeFehler& f);

    std::shared_ptr<const BerichtDokument> m_dokument;
    BerichtDruckziel m_druckziel;
    Fehlerbehandlung m_fehler;
    std::unique_ptr<QPrinter> m_vorschauDrucker;
    QPrintPreviewWidget* m_vorschau = nullptr;
    QSpinBox* m_seite = nullptr;
    QLabel* m_seiten = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace korvella::platform
