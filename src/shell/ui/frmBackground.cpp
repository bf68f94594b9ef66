/*
 * Paints the client area's backdrop in a theme colour with the product logo near its top-right
 * corner, and keeps its own size in step with the client through an event filter that catches the
 * client's resize events.
 */
#include "frmBackground.h"

#include "Bildliste.h"

#include "core/Twips.h"

#include <QEvent>
#include <QPainter>

namespace korvella::shell {
namespace {

const int Randabstand = core::TwipsZuPixel(100);
const int RechterStreifen = core::TwipsZuPixel(200);
const int MindestBreite = core::TwipsZuPixel(201);
constexpr int Logokante = 128;

} // namespace

// The client widget is also the parent, so the backdrop lives and dies with it.
frmBackground::frmBackground(QWidget* client)
    : QWidget(client)
    , m_client(client)
    , m_logo(ProduktLogo(Logokante))
{
    setObjectName(QStringLiteral("frmBackground"));
    setEnabled(false);
    // paintEvent fills every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    client->installEventFilter(this);
    anpassen();
}

void frmBackground::farbeSetzen(const QColor& farbe)
{
    m_farbe = farbe;
    update();
}

void frmBackground::anpassen()
{
    const QSize c = m_client->size();
    // A client narrower than MindestBreite leaves the backdrop's own width unchanged and only
    // takes the client's height.
    const int breite = c.width() >= MindestBreite ? c.width() - RechterStreifen : width();
    setGeometry(0, 0, breite, c.height());
    // Keeps the backdrop beneath sibling child windows after each resize.
    lower();
}

QRect frmBackground::logoRechteck() const
{
    // The logo sits Randabstand in from the top and from the backdrop's right edge.
    return {width() - Randabstand - Logokante, Randabstand, Logokante, Logokante};
}

void frmBackground::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_farbe);
    p.drawPixmap(logoRechteck().topLeft(), m_logo);
}

bool frmBackground::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == m_client && ereignis->type() == QEvent::Resize)
        anpassen();
    // The resize is never swallowed: the client still gets it.
    return QWidget::eventFilter(objekt, ereignis);
}

} // namespace korvella::shell
