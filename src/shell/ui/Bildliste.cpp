/*
 * Maps a ribbon button's picture index to a named icon of the desktop's icon theme and paints the
 * product logo and the splash picture by hand. RibbonBild turns a known index into a QIcon whose
 * ThemenbildEngine holds only the index. The picture is fetched when it is first drawn or
 * measured: themeneintrag looks the name up in the theme, themenbild scales the result, and each
 * caches per index for the whole process. Before the first lookup, themaSicherstellen sets the
 * theme search paths and a theme name. ProduktLogo and SplashBild paint with QPainter only, and
 * the splash embeds the logo.
 */
#include "Bildliste.h"

#include "core/Programmordner.h"

#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>

#include <optional>

namespace korvella::shell {
namespace {

// Built once on first call; an index missing from the table (0, 1, 17, 32, …) makes RibbonBild
// return a null icon. Indices 5 and 11 share one theme name.
const QHash<int, QString>& bildnamen()
{
    static const QHash<int, QString> namen{
        {2, QStringLiteral("x-office-spreadsheet")},
        {3, QStringLiteral("contact-new")},
        {4, QStringLiteral("printer")},
        {5, QStringLiteral("x-office-address-book")},
        {6, QStringLiteral("folder-documents")},
        {7, QStringLiteral("x-office-document-template")},
        {8, QStringLiteral("help-browser")},
        {9, QStringLiteral("address-book-new")},
        {10, QStringLiteral("document-save")},
        {11, QStringLiteral("x-office-address-book")},
        {12, QStringLiteral("avatar-default")},
        {13, QStringLiteral("user-info")},
        {14, QStringLiteral("mail-send-receive")},
        {15, QStringLiteral("help-about")},
        {16, QStringLiteral("software-update-available")},
        {19, QStringLiteral("system-lock-screen")},
        {20, QStringLiteral("application-exit")},
        {21, QStringLiteral("emblem-favorite")},
        {22, QStringLiteral("task-due")},
        {23, QStringLiteral("preferences-other")},
        {24, QStringLiteral("dialog-warning")},
        {25, QStringLiteral("user-available")},
        {26, QStringLiteral("system-users")},
        {27, QStringLiteral("network-workgroup")},
        {28, QStringLiteral("applications-engineering")},
        {29, QStringLiteral("applications-office")},
        {30, QStringLiteral("mark-location")},
        {31, QStringLiteral("preferences-desktop-personal")},
        {33, QStringLiteral("document-new")},
        {34, QStringLiteral("emblem-documents")},
        {35, QStringLiteral("document-properties")},
        {36, QStringLiteral("dialog-password")},
        {37, QStringLiteral("view-sort-ascending")},
        {38, QStringLiteral("network-transmit-receive")},
        {40, QStringLiteral("accessories-calculator")},
        {43, QStringLiteral("drive-harddisk")},
        {44, QStringLiteral("starred")},
        {45, QStringLiteral("accessories-text-editor")},
        {46, QStringLiteral("insert-text")},
        {47, QStringLiteral("document-print-preview")},
        {49, QStringLiteral("x-office-document")},
        {51, QStringLiteral("x-office-calendar")},
        {53, QStringLiteral("x-office-presentation")},
    };
    return namen;
}

// Runs on every themeneintrag cache miss; after the first run it finds every folder already listed
// and changes nothing.
void themaSicherstellen()
{
    // Without a desktop session Qt knows neither the icon folders nor a theme; the installed
    // Adwaita stands in.
    QStringList pfade = QIcon::themeSearchPaths();
    const QStringList ordner = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
    // Search paths are only set again when at least one data folder was not yet listed.
    bool ergaenzt = false;
    for (const QString& o : ordner) {
        if (!pfade.contains(o)) {
            pfade << o;
            ergaenzt = true;
        }
    }
    if (ergaenzt)
        QIcon::setThemeSearchPaths(pfade);
    // "hicolor" is treated like no theme at all, so Adwaita takes its place as well.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

// Edge in pixels of every ribbon picture; themenbild asks the theme for twice this and scales down
// to it.
constexpr int Bildkante = 32;

// Logo colours: Blau for the rounded square's gradient, Gold for the bird.
const QColor Blau(0x1f, 0x4e, 0x8c);
const QColor Gold(0xf2, 0xb7, 0x05);

// The theme's entry for an index: found from the theme's index, no picture read yet.
QIcon themeneintrag(int index)
{
    // Null results are cached too, so a name the theme lacks is looked up only once per index.
    static QHash<int, QIcon> gefunden;
    if (const auto it = gefunden.constFind(index); it != gefunden.cend())
        return *it;
    const QString name = bildnamen().value(index);
    themaSicherstellen();
    QIcon bild = QIcon::fromTheme(name);
    // Tried only when the plain name yields nothing in the theme.
    if (bild.isNull())
        bild = QIcon::fromTheme(name + QStringLiteral("-symbolic"));
    gefunden.insert(index, bild);
    return bild;
}

// The picture of an index, read once per process: the ribbon is built anew on every theme change
// and several buttons share a picture.
QIcon themenbild(int index)
{
    // Kept apart from the cache in themeneintrag, so isNull can be answered without scaling any
    // picture.
    static QHash<int, QIcon> gelesen;
    if (const auto it = gelesen.constFind(index); it != gelesen.cend())
        return *it;
    QIcon bild = themeneintrag(index);
    if (!bild.isNull()) {
        // Themes ship some pictures in small sizes only; the ribbon wants them all equally large,
        // taken from the largest size at hand.
        const QPixmap gross = bild.pixmap(QSize(Bildkante * 2, Bildkante * 2));
        bild = QIcon(gross.scaled(Bildkante, Bildkante, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    gelesen.insert(index, bild);
    return bild;
}

// Reads its picture from the theme when it is first drawn or asked about, not when the ribbon is
// built: before the sign-in only the buttons of the front tab are seen, and reading and scaling
// all the theme's pictures would hold up the sign-in window.
class ThemenbildEngine : public QIconEngine {
public:
    // Holds only the index; the picture is fetched through bild() on first use.
    explicit ThemenbildEngine(int index)
        : m_index(index)
    {
    }

    // Each delegating override goes through bild(), so whichever is called first triggers the
    // read.
    void paint(QPainter* maler, const QRect& rechteck, QIcon::Mode modus, QIcon::State zustand) override
    {
        bild().paint(maler, rechteck, Qt::AlignCenter, modus, zustand);
    }
    QPixmap pixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override
    {
        return bild().pixmap(groesse, modus, zustand);
    }
    QPixmap scaledPixmap(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand, qreal faktor) override
    {
        // faktor is passed on as the device pixel ratio of the QIcon::pixmap overload.
        return bild().pixmap(groesse, faktor, modus, zustand);
    }
    QSize actualSize(const QSize& groesse, QIcon::Mode modus, QIcon::State zustand) override
    {
        return bild().actualSize(groesse, modus, zustand);
    }
    QList<QSize> availableSizes(QIcon::Mode modus, QIcon::State zustand) override
    {
        return bild().availableSizes(modus, zustand);
    }
    // Asked by every button's size hint, for the pages behind the front tab too: answered from the
    // theme's index without reading the picture.
    bool isNull() override { return themeneintrag(m_index).isNull(); }
    QString key() const override { return QStringLiteral("korvella-themenbild"); }
    // The clone starts with an empty m_bild and shares the picture through themenbild's cache, so
    // no picture is read again.
    QIconEngine* clone() const override { return new ThemenbildEngine(m_index); }

private:
    // Fills m_bild from the process-wide cache on the first call; later calls return the stored
    // icon.
    const QIcon& bild()
    {
        if (!m_bild)
            m_bild = themenbild(m_index);
        return *m_bild;
    }

    int m_index;
    // Empty until the icon is first painted or measured.
    std::optional<QIcon> m_bild;
};

} // namespace

// The returned QIcon owns the engine; an unknown index gives an empty QIcon without creating one.
QIcon RibbonBild(int index)
{
    if (!bildnamen().contains(index))
        return {};
    return QIcon(new ThemenbildEngine(index));
}

QPixmap ProduktLogo(int kante)
{
    QPixmap bild(kante, kante);
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    // Insets the square by 4 % on each side; for kante 100 this gives r = (4, 4, 92, 92), a white
    // border 3 px wide and a corner radius of 18.
    const QRectF r(kante * 0.04, kante * 0.04, kante * 0.92, kante * 0.92);
    QLinearGradient verlauf(r.topLeft(), r.bottomRight());
    verlauf.setColorAt(0, Blau.lighter(135));
    verlauf.setColorAt(1, Blau);
    p.setPen(QPen(Qt::white, kante * 0.03));
    p.setBrush(verlauf);
    p.drawRoundedRect(r, kante * 0.18, kante * 0.18);
    // A stylised bird over the initial.
    QPainterPath fluegel;
    // Two quadratic curves run from the left point to the right point and back with different
    // control heights, which closes a crescent-shaped wing.
    fluegel.moveTo(r.left() + r.width() * 0.22, r.top() + r.height() * 0.36);
    fluegel.quadTo(
        r.center().x(), r.top() + r.height() * 0.06, r.right() - r.width() * 0.18, r.top() + r.height() * 0.3);
    fluegel.quadTo(
        r.center().x(), r.top() + r.height() * 0.2, r.left() + r.width() * 0.22, r.top() + r.height() * 0.36);
    p.setPen(Qt::NoPen);
    p.setBrush(Gold);
    p.drawPath(fluegel);
    QFont schrift(QStringLiteral("DejaVu Sans"));
    schrift.setBold(true);
    // Never below 6 px: kante 10 gives int(5.2) = 5, raised to 6.
    schrift.setPixelSize(qMax(6, int(kante * 0.52)));
    p.setFont(schrift);
    p.setPen(Qt::white);
    // Moves the text's box down by 16 % of r's height (14.72 px for kante 100), leaving the top
    // for the bird.
    p.drawText(r.adjusted(0, r.height() * 0.16, 0, 0), Qt::AlignCenter, QStringLiteral("K"));
    return bild;
}

// Needs no transparent fill, because the gradient covers the whole pixmap.
QPixmap SplashBild(const QSize& groesse)
{
    QPixmap bild(groesse);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient verlauf(0, 0, groesse.width(), groesse.height());
    verlauf.setColorAt(0, QColor(0x0f, 0x2a, 0x4f));
    verlauf.setColorAt(1, QColor(0x2d, 0x6c, 0xb5));
    p.fillRect(bild.rect(), verlauf);
    const int logo = groesse.height() / 3;
    p.drawPixmap(groesse.width() - logo - 28, 28, ProduktLogo(logo));
    QFont titel(QStringLiteral("DejaVu Sans"));
    titel.setBold(true);
    titel.setPixelSize(groesse.height() / 8);
    p.setFont(titel);
    p.setPen(Qt::white);
    p.drawText(QRect(32, 40, groesse.width() - logo - 80, groesse.height() / 4), Qt::AlignLeft | Qt::AlignVCenter,
        core::Programmtitel);
    QFont zeile(QStringLiteral("DejaVu Sans"));
    zeile.setPixelSize(groesse.height() / 20);
    p.setFont(zeile);
    p.setPen(QColor(0xdc, 0xe8, 0xf7));
    p.drawText(QRect(34, 40 + groesse.height() / 4, groesse.width() - 68, groesse.height() / 6),
        Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Mitglieder · Beiträge · Rechnungen · Termine"));
    return bild;
}

} // namespace korvella::shell
