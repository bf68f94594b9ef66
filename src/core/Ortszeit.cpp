#include "Ortszeit.h"

#include <QFileInfo>
#include <QtGlobal>

namespace korvella::core {

void OrtszeitEinmalLesen()
{
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    // The leading colon names a zone file; the time functions of the C library and of Qt both
    // read this value as "the system's default zone".
    qputenv("TZ", ":/etc/localtime");
}

} // namespace korvella::core
