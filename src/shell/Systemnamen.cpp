#include "Systemnamen.h"

#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace korvella::shell {

QString ComputernameErmitteln()
{
    const QString name = QSysInfo::machineHostName();
    return name.section(u'.', 0, 0);
}

QString BenutzernameErmitteln()
{
    // The account of the process, not what the environment claims.
    if (const passwd* konto = getpwuid(geteuid()); konto && konto->pw_name)
        return QString::fromLocal8Bit(konto->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("LOGNAME") : user;
}

} // namespace korvella::shell
