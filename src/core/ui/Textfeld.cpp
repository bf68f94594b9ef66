/*
 * A line edit whose kind decides its trailing action button. artSetzen replaces the action and
 * connects it to geklickt. geklickt either forwards the click to a receiver of
 * schaltflaecheGeklickt or does the kind's own work. Each path that puts a chosen value into the
 * field emits editingFinished itself, because setText does not emit it. Windows that react to
 * editingFinished therefore also see a value picked from a dialog or the calendar.
 */
#include "Textfeld.h"

#include "Programmstarter.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

namespace korvella::core {
namespace {

// The theme icon comes first; the style's standard icon is used when the icon theme lacks that
// name.
QIcon symbol(const QWidget* w, Textfeld::Art art)
{
    switch (art) {
    case Textfeld::Art::Waehrung:
        return QIcon::fromTheme(
            QStringLiteral("accessories-calculator"), w->style()->standardIcon(QStyle::SP_ComputerIcon));
    case Textfeld::Art::Datum:
        return QIcon::fromTheme(
            QStringLiteral("x-office-calendar"), w->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    case Textfeld::Art::Datei:
        return QIcon::fromTheme(QStringLiteral("document-open"), w->style()->standardIcon(QStyle::SP_FileIcon));
    case Textfeld::Art::Ordner:
        return QIcon::fromTheme(QStringLiteral("folder-open"), w->style()->standardIcon(QStyle::SP_DirOpenIcon));
    case Textfeld::Art::Normal:
        break;
    }
    return {};
}

} // namespace

Textfeld::Textfeld(QWidget* eltern, Art art)
    : QLineEdit(eltern)
{
    artSetzen(art);
}

void Textfeld::artSetzen(Art art)
{
    m_art = art;
    // The old action is removed and deleted before a new one is added, so changing the kind never
    // leaves two buttons; switching to Normal leaves none.
    if (m_schaltflaeche) {
        removeAction(m_schaltflaeche);
        delete m_schaltflaeche;
        m_schaltflaeche = nullptr;
    }
    if (art == Art::Normal)
        return;
    m_schaltflaeche = addAction(symbol(this, art), QLineEdit::TrailingPosition);
    connect(m_schaltflaeche, &QAction::triggered, this, &Textfeld::geklickt);
}

void Textfeld::geklickt()
{
    // A connected receiver replaces the built-in behaviour entirely, and it does so even on a
    // read-only or disabled field.
    if (isSignalConnected(QMetaMethod::fromSignal(&Textfeld::schaltflaecheGeklickt))) {
        Q_EMIT schaltflaecheGeklickt();
        return;
    }
    // Without a receiver, a read-only or disabled field ignores its button.
    if (isReadOnly() || !isEnabled())
        return;
    switch (m_art) {
    case Art::Waehrung:
        RechnerStarten(this);
        break;
    case Art::Datum:
        kalenderOeffnen();
        break;
    case Art::Datei: {
        const QString datei = QFileDialog::getOpenFileName(
            this, QStringLiteral("Datei auswählen"), QFileInfo(text()).absolutePath(), m_dateifilter);
        if (!datei.isEmpty()) {
            setText(datei);
            Q_EMIT editingFinished();
        }
        break;
    }
    case Art::Ordner: {
        const QString ordner = QFileDialog::getExistingDirectory(this, QStringLiteral("Ordner auswählen"), text());
        if (!ordner.isEmpty()) {
            setText(ordner);
            Q_EMIT editingFinished();
        }
        break;
    }
    case Art::Normal:
        break;
    }
}

void Textfeld::kalenderOeffnen()
{
    // The Qt::Popup frame closes when the user clicks elsewhere, and WA_DeleteOnClose then deletes
    // it, so each opening builds a fresh calendar.
    auto* rahmen = new QFrame(this, Qt::Popup);
    rahmen->setAttribute(Qt::WA_DeleteOnClose);
    rahmen->setFrameShape(QFrame::Box);
    auto* kalender = new QCalendarWidget(rahmen);
    kalender->setObjectName(QStringLiteral("Kalender"));
    kalender->setGridVisible(true);
    // Only text in "dd.MM.yyyy" preselects a date; any other text leaves the calendar's own
    // default selection.
    const QDate datum = QDate::fromString(text(), QStringLiteral("dd.MM.yyyy"));
    if (datum.isValid())
        kalender->setSelectedDate(datum);
    auto* layout = new QVBoxLayout(rahmen);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(kalender);
    connect(kalender, &QCalendarWidget::activated, this, [this, rahmen](QDate gewaehlt) {
        setText(gewaehlt.toString(QStringLiteral("dd.MM.yyyy")));
        Q_EMIT editingFinished();
        rahmen->close();
    });
    // Forwarding clicked to activated lets a single click choose a date, not only a double click
    // or Enter.
    connect(kalender, &QCalendarWidget::clicked, kalender, &QCalendarWidget::activated);
    // The popup opens just below the field, aligned with its left edge.
    rahmen->move(mapToGlobal(QPoint(0, height())));
    rahmen->show();
    kalender->setFocus();
}

void LaengeBegrenzen(QPlainTextEdit* feld, int maxLaenge)
{
    // Example: maxLaenge 10 and 15 pasted characters leave the first 10 and move the cursor to the
    // end, since setPlainText resets it. The textChanged that setPlainText raises finds the length
    // within the limit and returns.
    QObject::connect(feld, &QPlainTextEdit::textChanged, feld, [feld, maxLaenge] {
        const QString text = feld->toPlainText();
        if (text.size() <= maxLaenge)
            return;
        feld->setPlainText(text.left(maxLaenge));
        feld->moveCursor(QTextCursor::End);
    });
}

} // namespace korvella::core
