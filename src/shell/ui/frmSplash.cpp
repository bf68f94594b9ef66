/*
 * The start-up splash. A 1 ms timer adds Schritt to the progress bar on each tick and sets the
 * status text that statusFuer gives. At Ende the timer stops and the dialog accepts. Each show
 * puts the dialog in the middle of its screen and restarts the run from 0.
 */
#include "frmSplash.h"

#include "Bildliste.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace korvella::shell {
namespace {

const QSize Bildgroesse(560, 320);

} // namespace

frmSplash::frmSplash(QWidget* eltern)
    : QDialog(eltern, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bild = new QLabel(this);
    bild->setObjectName(QStringLiteral("imgSplash"));
    bild->setPixmap(SplashBild(Bildgroesse));
    layout->addWidget(bild);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    QFont fett = m_status->font();
    fett.setBold(true);
    m_status->setFont(fett);
    m_status->setContentsMargins(8, 4, 8, 4);
    m_status->setStyleSheet(QStringLiteral("background: #0f2a4f; color: white;"));
    layout->addWidget(m_status);
    m_pbar = new QProgressBar(this);
    m_pbar->setObjectName(QStringLiteral("PBar"));
    m_pbar->setRange(0, Ende);
    m_pbar->setValue(0);
    m_pbar->setTextVisible(false);
    m_pbar->setFixedHeight(10);
    layout->addWidget(m_pbar);
    setFixedSize(sizeHint());
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &frmSplash::tick);
}

// Bands: up to 1000, then 1001 to 1500, then 3000 and above. Any other value gives a null text, so
// 1600 keeps "Menü Aufbau ...".
QString frmSplash::statusFuer(int fortschritt)
{
    if (fortschritt <= 1000)
        return QStringLiteral("Verbindung zur Datenbank ...");
    if (fortschritt <= 1500)
        return QStringLiteral("Menü Aufbau ...");
    if (fortschritt >= 3000)
        return QStringLiteral("Process starting ...");
    return {};
}

int frmSplash::fortschritt() const
{
    return m_pbar->value();
}

void frmSplash::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    if (const QScreen* schirm = screen())
        move(schirm->geometry().center() - rect().center());
    m_pbar->setValue(0);
    m_status->setText(statusFuer(0));
    m_timer.start();
}

void frmSplash::tick()
{
    const int wert = m_pbar->value() + Schritt;
    m_pbar->setValue(wert);
    // isNull, not isEmpty, separates "keep the text" from a real text.
    if (const QString text = statusFuer(wert); !text.isNull())
        m_status->setText(text);
    if (wert >= Ende) {
        // Stopped before accept so that no tick follows the close.
        m_timer.stop();
        accept();
    }
}

} // namespace korvella::shell
