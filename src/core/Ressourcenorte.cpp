#include "Ressourcenorte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace korvella::core {

QString MitgelieferterOrdner(const QString& art, const QString& programmOrdner)
{
    // Without an application object there is no program folder to go by.
    const QString bin = !programmOrdner.isEmpty() ? programmOrdner
        : QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath()
                                                  : QString();
    if (!bin.isEmpty()) {
        const QString installiert = QDir::cleanPath(bin + QStringLiteral("/../share/korvella/") + art);
        if (QFileInfo(installiert).isDir())
            return installiert;
    }
    return QStringLiteral(":/") + art;
}

} // namespace korvella::core
