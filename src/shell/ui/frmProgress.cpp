/*
 * A small progress window with a status line over a progress bar and no close button. The three
 * setters pass range, value and text straight to their widgets. The fixed size constraint keeps
 * the window exactly at its layout's size.
 */
#include "frmProgress.h"

#include "core/ui/Formular.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace korvella::shell {

frmProgress::frmProgress(QWidget* eltern)
    : QWidget(eltern)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Fortschritt"));
    // Removing the close button hint leaves no close box in the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    m_status = new QLabel(QStringLiteral("Verarbeitung...."), this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(m_status);
    m_pbar = new QProgressBar(this);
    m_pbar->setObjectName(QStringLiteral("PBar"));
    m_pbar->setMinimumWidth(360);
    layout->addWidget(m_pbar);
    // The window cannot be resized and follows its contents' size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    core::FormularEinrichten(this);
}

void frmProgress::bereichSetzen(int von, int bis)
{
    m_pbar->setRange(von, bis);
}

void frmProgress::wertSetzen(int wert)
{
    m_pbar->setValue(wert);
}

void frmProgress::statusSetzen(const QString& text)
{
    m_status->setText(text);
}

} // namespace korvella::shell
