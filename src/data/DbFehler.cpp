#include "DbFehler.h"

namespace korvella::data {

DbFehler::DbFehler(int nummer, const QString& text, const QString& vorgang, const QString& tabelle)
    : std::runtime_error(QStringLiteral("%1: %2").arg(nummer).arg(text).toStdString())
    , m_nummer(nummer)
    , m_text(text)
    , m_vorgang(vorgang)
    , m_tabelle(tabelle)
{
}

} // namespace korvella::data
