/*
 * Shows a shared report document in a stand-alone window that deletes itself on close. A
 * QPrintPreviewWidget draws it on a screen-resolution QPrinter set to the report's page layout,
 * and whenever the preview needs pages it emits paintRequested, which lands in zeichnen and
 * BerichtZeichnen. Every page move from the tool bar ends in geheZuSeite, which clamps the number
 * and syncs the page spin box; the spin box feeds back into geheZuSeite only when the user edits
 * it. Printing and PDF saving run through the report output functions, and each
 * BerichtAusgabeFehler they throw goes to melden, which puts its detail in the status line and
 * hands it to the error handler.
 */
#include "frmBerichtVorschau.h"

#include "platform/BerichtZeichnen.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvella::platform {
namespace {

// Adds a tool bar action with a theme icon and gives it an object name, through which the action
// can be looked up with findChild.
QAction* aktion(QToolBar* leiste, const char* name, const char* symbol, const QString& text, const QString& hinweis)
{
    QAction* a = leiste->addAction(QIcon::fromTheme(QString::fromLatin1(symbol)), text);
    a->setObjectName(QString::fromLatin1(name));
    a->setToolTip(hinweis);
    return a;
}

} // namespace

frmBerichtVorschau::frmBerichtVorschau(std::shared_ptr<const BerichtDokument> dokument, BerichtDruckziel druckziel,
    Fehlerbehandlung fehler, QWidget* eltern)
    : QWidget(eltern, Qt::Window)
    , m_dokument(std::move(dokument))
    , m_druckziel(std::move(druckziel))
    , m_fehler(std::move(fehler))
    , m_vorschauDrucker(std::make_unique<QPrinter>(QPrinter::ScreenResolution))
{
    setObjectName(QStringLiteral("frmBerichtVorschau"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Vorschau: %1").arg(m_dokument->titel));

    // Full page makes drawing coordinates start at the paper corner instead of the printable area,
    // so the report's own page layout decides the margins. drucken sets up its printer the same
    // way, so preview and print match.
    m_vorschauDrucker->setFullPage(true);
    m_vorschauDrucker->setPageLayout(BerichtSeitenlayout(*m_dokument));
    m_vorschauDrucker->setDocName(m_dokument->titel);

    // The style of a tool bar holds for all its buttons: printing and saving name themselves
    // beside their pictures, the page and zoom buttons show pictures only.
    auto* leiste = new QToolBar(this);
    leiste->setObjectName(QStringLiteral("tbVorschau"));
    leiste->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto mitText = [leiste](QAction* a) {
        // widgetForAction gives the button the tool bar has just made for this action, and setting
        // its style overrides the bar's IconOnly style for that button alone.
        if (auto* knopf = qobject_cast<QToolButton*>(leiste->widgetForAction(a)))
            knopf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return a;
    };
    connect(mitText(aktion(leiste, "cmdDrucken", "document-print", QStringLiteral("&Drucken..."),
                QStringLiteral("Bericht drucken"))),
        &QAction::triggered, this, &frmBerichtVorschau::drucken);
    connect(mitText(aktion(leiste, "cmdPdf", "document-save-as", QStringLiteral("Als &PDF speichern..."),
                QStringLiteral("Bericht als PDF-Datei speichern"))),
        &QAction::triggered, this, &frmBerichtVorschau::pdfSpeichern);
    leiste->addSeparator();
    connect(aktion(leiste, "cmdErsteSeite", "go-first", QStringLiteral("Erste Seite"), QStringLiteral("Erste Seite")),
        &QAction::triggered, this, &frmBerichtVorschau::ersteSeite);
    connect(aktion(leiste, "cmdVorherigeSeite", "go-previous", QStringLiteral("Vorherige Seite"),
                QStringLiteral("Vorherige Seite")),
        &QAction::triggered, this, &frmBerichtVorschau::vorherigeSeite);
    m_seite = new QSpinBox(leiste);
    m_seite->setObjectName(QStringLiteral("txtSeite"));
    m_seite->setToolTip(QStringLiteral("Seite"));
    // The lower bound of 1 keeps the range valid for a document without pages.
    m_seite->setRange(1, std::max(1, m_dokument->seitenzahl()));
    // Without keyboard tracking the value is taken only when editing ends, so typing "12" does not
    // first jump to page 1.
    m_seite->setKeyboardTracking(false);
    leiste->addWidget(m_seite);
    // The count comes from the document, while seitenzahl() asks the preview for the pages it
    // holds.
    m_seiten = new QLabel(QStringLiteral(" von %1 ").arg(m_dokument->seitenzahl()), leiste);
    m_seiten->setObjectName(QStringLiteral("lblSeiten"));
    leiste->addWidget(m_seiten);
    connect(
        aktion(leiste, "cmdNaechsteSeite", "go-next", QStringLiteral("Nächste Seite"), QStringLiteral("Nächste Seite")),
        &QAction::triggered, this, &frmBerichtVorschau::naechsteSeite);
    connect(aktion(leiste, "cmdLetzteSeite", "go-last", QStringLiteral("Letzte Seite"), QStringLiteral("Letzte Seite")),
        &QAction::triggered, this, &frmBerichtVorschau::letzteSeite);
    leiste->addSeparator();
    connect(aktion(leiste, "cmdVerkleinern", "zoom-out", QStringLiteral("Verkleinern"), QStringLiteral("Verkleinern")),
        &QAction::triggered, this, &frmBerichtVorschau::verkleinern);
    connect(aktion(leiste, "cmdVergroessern", "zoom-in", QStringLiteral("Vergrößern"), QStringLiteral("Vergrößern")),
        &QAction::triggered, this, &frmBerichtVorschau::vergroessern);
    connect(
        aktion(leiste, "cmdGanzeSeite", "zoom-fit-best", QStringLiteral("Ganze Seite"), QStringLiteral("Ganze Seite")),
        &QAction::triggered, this, &frmBerichtVorschau::ganzeSeite);
    connect(aktion(leiste, "cmdSeitenbreite", "zoom-fit-width", QStringLiteral("Seitenbreite"),
                QStringLiteral("Seitenbreite")),
        &QAction::triggered, this, &frmBerichtVorschau::seitenbreite);
    leiste->addSeparator();
    connect(aktion(leiste, "cmdSchliessen", "window-close", QStringLiteral("Schließen"),
                QStringLiteral("Vorschau schließen")),
        &QAction::triggered, this, &QWidget::close);

    m_vorschau = new QPrintPreviewWidget(m_vorschauDrucker.get(), this);
    m_vorschau->setObjectName(QStringLiteral("pvBericht"));
    connect(m_vorschau, &QPrintPreviewWidget::paintRequested, this, &frmBerichtVorschau::zeichnen);
    // previewChanged updates the spin box, and the spin box's valueChanged goes to geheZuSeite.
    // seiteGeaendert blocks that signal, so the two never call each other in a loop.
    connect(m_vorschau, &QPrintPreviewWidget::previewChanged, this, &frmBerichtVorschau::seiteGeaendert);
    connect(m_seite, &QSpinBox::valueChanged, this, &frmBerichtVorschau::geheZuSeite);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(leiste);
    layout->addWidget(m_vorschau, 1);
    auto* statuszeile = new QHBoxLayout;
    statuszeile->setContentsMargins(6, 2, 6, 2);
    statuszeile->addWidget(m_status);
    layout->addLayout(statuszeile);

    resize(900, 1000);
    // Requests the pages before the window is shown, and fitToWidth then sets the initial zoom.
    m_vorschau->updatePreview();
    m_vorschau->fitToWidth();
}

frmBerichtVorschau::~frmBerichtVorschau() = default;

int frmBerichtVorschau::seite() const
{
    return m_vorschau->currentPage();
}

int frmBerichtVorschau::seitenzahl() const
{
    return m_vorschau->pageCount();
}

double frmBerichtVorschau::zoom() const
{
    return m_vorschau->zoomFactor();
}

// Called by the preview with its own printer. A report error is caught here so that it does not
// propagate out of the signal call.
void frmBerichtVorschau::zeichnen(QPrinter* drucker)
{
    QPainter painter(drucker);
    try {
        BerichtZeichnen(painter, *drucker, *m_dokument);
    } catch (const BerichtAusgabeFehler& f) {
        melden(f);
    }
}

void frmBerichtVorschau::seiteGeaendert()
{
    // Blocks valueChanged while the spin box follows the preview, so setting the value does not
    // call geheZuSeite again.
    const QSignalBlocker sperre(m_seite);
    m_seite->setValue(m_vorschau->currentPage());
}

void frmBerichtVorschau::melden(const BerichtAusgabeFehler& f)
{
    // The status line shows the failure even when no handler is set.
    m_status->setText(f.detail());
    if (m_fehler)
        m_fehler(f);
}

void frmBerichtVorschau::ersteSeite()
{
    geheZuSeite(1);
}

void frmBerichtVorschau::vorherigeSeite()
{
    geheZuSeite(seite() - 1);
}

void frmBerichtVorschau::naechsteSeite()
{
    geheZuSeite(seite() + 1);
}

void frmBerichtVorschau::letzteSeite()
{
    geheZuSeite(seitenzahl());
}

void frmBerichtVorschau::geheZuSeite(int nummer)
{
    // std::clamp needs lower ≤ upper, hence the max with 1 for a preview without pages. On page 5
    // of 5, naechsteSeite asks for 6 and stays on 5.
    m_vorschau->setCurrentPage(std::clamp(nummer, 1, std::max(1, seitenzahl())));
    // Brings the spin box to the page actually shown after clamping.
    seiteGeaendert();
}

void frmBerichtVorschau::vergroessern()
{
    // Each step scales by 1.25, so one zoom in followed by one zoom out returns to the previous
    // factor.
    m_vorschau->zoomIn(1.25);
}

void frmBerichtVorschau::verkleinern()
{
    m_vorschau->zoomOut(1.25);
}

void frmBerichtVorschau::ganzeSeite()
{
    m_vorschau->fitInView();
}

void frmBerichtVorschau::seitenbreite()
{
    m_vorschau->fitToWidth();
}

void frmBerichtVorschau::drucken()
{
    try {
        // A PDF folder target writes the file at once, without a dialog. The status names the
        // first file returned, or nothing when the list is empty.
        if (m_druckziel.art == BerichtDruckziel::Art::PdfOrdner) {
            const QStringList dateien = BerichtDrucken(*m_dokument, m_druckziel, 1);
            m_status->setText(QStringLiteral("Gedruckt nach %1").arg(QDir::toNativeSeparators(dateien.value(0))));
            return;
        }
        // Without any printer the user gets a report error before a print dialog opens.
        if (QPrinterInfo::availablePrinters().isEmpty())
            throw BerichtAusgabeFehler(
                berichtfehler::DruckerNichtErreichbar, QStringLiteral("Es ist kein Drucker eingerichtet."));
        QPrinter drucker(QPrinter::HighResolution);
        // An empty printer name leaves QPrinter on the system default printer.
        if (!m_druckziel.drucker.isEmpty())
            drucker.setPrinterName(m_druckziel.drucker);
        drucker.setFullPage(true);
        drucker.setPageLayout(BerichtSeitenlayout(*m_dokument));
        drucker.setDocName(m_dokument->titel);
        QPrintDialog dialog(&drucker, this);
        // Limits the pages the user can choose in the dialog to the report's pages.
        dialog.setMinMax(1, m_dokument->seitenzahl());
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The dialog's pages are 1-based while BerichtZeichnen takes 0-based indexes, so pages 2
        // to 3 become 1 and 2. Without a chosen range it gets 0 and -1.
        const bool bereich = drucker.printRange() == QPrinter::PageRange;
        QPainter painter;
        if (!painter.begin(&drucker))
            throw BerichtAusgabeFehler(berichtfehler::DruckerInitialisierung,
                QStringLiteral("Der Drucker %1 nimmt keinen Auftrag an.").arg(drucker.printerName()));
        BerichtZeichnen(
            painter, drucker, *m_dokument, bereich ? drucker.fromPage() - 1 : 0, bereich ? drucker.toPage() - 1 : -1);
        // A failed end() and a printer left in the error state both count as a failed job.
        if (!painter.end() || drucker.printerState() == QPrinter::Error)
            throw BerichtAusgabeFehler(berichtfehler::Druckfehler,
                QStringLiteral("Der Druckauftrag an %1 ist fehlgeschlagen.").arg(drucker.printerName()));
        m_status->setText(QStringLiteral("Gedruckt auf %1").arg(drucker.printerName()));
    } catch (const BerichtAusgabeFehler& f) {
        melden(f);
    }
}

void frmBerichtVorschau::pdfSpeichern()
{
    const QString ordner = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString vorschlag = QDir(ordner).filePath(m_dokument->titel + QStringLiteral(".pdf"));
    // The dialog adds the ending to a name typed without it, so that its question before replacing
    // a file asks about the file that is written.
    QFileDialog dialog(this, QStringLiteral("Als PDF speichern"), vorschlag, QStringLiteral("PDF-Dateien (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // A cancel, or a dialog that returns no file, leaves everything as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // ersetzen is true because the save dialog has already asked before it lets the user choose an
    // existing file.
    alsPdfSpeichern(dialog.selectedFiles().constFirst(), true);
}

// On success the status line names the written file. On failure melden reports it and false is
// returned.
bool frmBerichtVorschau::alsPdfSpeichern(const QString& pfad, bool ersetzen)
{
    try {
        BerichtAlsPdf(*m_dokument, pfad, ersetzen);
        m_status->setText(QStringLiteral("Gespeichert unter %1").arg(QDir::toNativeSeparators(pfad)));
        return true;
    } catch (const BerichtAusgabeFehler& f) {
        melden(f);
    }
    return false;
}

} // namespace korvella::platform
