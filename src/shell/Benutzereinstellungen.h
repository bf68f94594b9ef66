#pragma once

#include <QString>
#include <QVariant>

namespace korvella::shell {

// Keys of the per-user settings.
namespace einstellung {
inline const QString User = QStringLiteral("User");
inline const QString MainLeft = QStringLiteral("MainLeft");
inline const QString MainTop = QStringLiteral("MainTop");
inline const QString MainWidth = QStringLiteral("MainWidth");
inline const QString MainHeight = QStringLiteral("MainHeight");
inline const QString Statusbar = QStringLiteral("Statusbar");
inline const QString Ribbon = QStringLiteral("Ribbon");
} // namespace einstellung

// The per-user settings of the operating-system user: organisation "Korvella", application
// "Korvella", group "Settings". Key names are compared without regard to letter case.
class Benutzereinstellungen {
public:
    QVariant wert(const QString& schluessel, const QVariant& vorgabe = {}) const;
    QString text(const QString& schluessel, const QString& vorgabe) const;
    void setzen(const QString& schluessel, const QVariant& wert);
};

} // namespace korvella::shell
