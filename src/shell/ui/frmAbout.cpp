/*
 * Builds the fixed-size "Info über" child window as a column holding the product picture, an
 * invitation line and, when one is set, the program version.
 */
#include "frmAbout.h"

#include "Bildliste.h"

#include "core/ui/Formular.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace korvella::shell {

frmAbout::frmAbout(QWidget* eltern)
    : QWidget(eltern)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Info über"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* bild = new QLabel(this);
    bild->setObjectName(QStringLiteral("imgProdukt"));
    // The splash picture scaled to 420 by 240.
    bild->setPixmap(SplashBild(QSize(420, 240)));
    layout->addWidget(bild);
    // The line only invites; a click on it does nothing.
    auto* einladung = new QLabel(QStringLiteral("Schauen Sie doch mal vorbei"), this);
    einladung->setObjectName(QStringLiteral("lblLink"));
    einladung->setTextInteractionFlags(Qt::NoTextInteraction);
    layout->addWidget(einladung);
    // The version the program was started with (core::Programmversion(), set by main).
    const QString versionstext = QCoreApplication::applicationVersion();
    // With no application version set, the version line is left out rather than showing "Version "
    // alone.
    if (!versionstext.isEmpty()) {
        auto* version = new QLabel(QStringLiteral("Version %1").arg(versionstext), this);
        version->setObjectName(QStringLiteral("lblVersion"));
        // The version can be selected with the mouse so it can be copied.
        version->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(version);
    }
    // SetFixedSize fixes the window at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    core::FormularEinrichten(this);
}

} // namespace korvella::shell
