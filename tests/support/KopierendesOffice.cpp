#include "KopierendesOffice.h"

#include <QFile>

namespace korvella::test {

QString kopierendesOffice(const QTemporaryDir& dir)
{
    const QString pfad = dir.filePath(QStringLiteral("office"));
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\nwhile [ $# -gt 0 ]; do case \"$1\" in --outdir) shift; out=\"$1\";; --convert-to) shift; "
            "ext=\"${1%%:*}\";; esac; last=\"$1\"; shift; done\nb=$(basename \"$last\"); cp \"$last\" "
            "\"$out/${b%.*}.$ext\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return pfad;
}

} // namespace korvella::test
