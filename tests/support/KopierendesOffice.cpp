/*
 * Writes an executable shell script named office into the temporary directory and returns its
 * path. An empty result means the file could not be opened for writing.
 */
#include "KopierendesOffice.h"

#include <QFile>

namespace korvella::test {

QString kopierendesOffice(const QTemporaryDir& dir)
{
    const QString pfad = dir.filePath(QStringLiteral("office"));
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // Options are read in order, so --outdir must come before the files. For example, --convert-to
    // pdf:x gives the extension pdf, and a/b.odt is copied to OUT/b.pdf.
    f.write("#!/bin/sh\n"
            "while [ $# -gt 0 ]; do\n"
            "  case \"$1\" in\n"
            "    --outdir) shift; out=\"$1\";;\n"
            "    --convert-to) shift; ext=\"${1%%:*}\";;\n"
            "    -*) ;;\n"
            "    *) b=$(basename \"$1\"); cp \"$1\" \"$out/${b%.*}.$ext\" || exit 1;\n"
            "       echo \"convert $1 -> $out/${b%.*}.$ext\";;\n"
            "  esac\n"
            "  shift\n"
            "done\n");
    f.close();
    // Only the owner may execute the script, which is enough for a process started by the same
    // user.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return pfad;
}

} // namespace korvella::test
