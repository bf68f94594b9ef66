/*
 * Joins trimmed name and first name as "Name, Vorname", dropping the comma when either part is
 * empty.
 */
#include "Namen.h"

namespace korvella::core {

QString NameVorname(const QString& name, const QString& vorname)
{
    const QString n = name.trimmed();
    const QString v = vorname.trimmed();
    if (n.isEmpty())
        return v;
    if (v.isEmpty())
        return n;
    return n + QStringLiteral(", ") + v;
}

} // namespace korvella::core
