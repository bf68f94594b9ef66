// kennwort-aendern: a new password for the installation's database file.

#include "Werkzeuge.h"

#include "admin/Datenbankschluessel.h"

#include <QFileInfo>
#include <QTextStream>

namespace korvella::cli {
namespace {

// Unlike the CSV commands, this command needs the ini file itself, because the link setting and
// the current installation are read from it.
int kennwortAendern(const Argumente& a)
{
    const core::Programmordner ordner = core::Programmordner::ermitteln(a.wert(QStringLiteral("datadir")));
    if (!QFileInfo(ordner.iniPfad()).isFile())
        throw Abbruch(QStringLiteral("Im Programmordner %1 gibt es keine Installation (zuerst korvella-admin init).")
                          .arg(ordner.wurzel()));
    const bool vorgegeben = a.hat(QStringLiteral("kennwort-datei"));
    // The installation counts as linked to a shared file when its setting "Server/Datei" is not
    // empty.
    const bool verknuepft
        = !core::Installationseinstellungen(ordner).wert(QStringLiteral("Server/Datei")).toString().isEmpty();
    // The other workstations linked to a shared file need its new password: it must come from
    // a file the administrator can hand on.
    if (verknuepft && !vorgegeben)
        throw Abbruch(QStringLiteral("Die Installation ist mit einer gemeinsamen Datenbankdatei verknüpft; das neue "
                                     "Kennwort bitte mit --kennwort-datei DATEI angeben."));
    // Without --kennwort-datei the password comes from NeuesDatenbankKennwort, which the help text
    // describes as random.
    const QString neu
        = vorgegeben ? KennwortLesen(a.wert(QStringLiteral("kennwort-datei"))) : core::NeuesDatenbankKennwort();
    const admin::Umschluesselung u = admin::DatenbankKennwortAendern(ordner, neu);
    QTextStream out(stdout);
    out << "Datenbankkennwort geändert: " << u.datei << '\n';
    // Whether other workstations are affected comes from the re-keying result, not from the check
    // above; only then is the link command printed, with the file path filled in.
    if (u.verknuepft)
        out << "Die anderen Arbeitsplätze brauchen das neue Kennwort: korvella-admin link --datei " << u.datei
            << " --kennwort-datei DATEI\n";
    out.flush();
    return 0;
}

} // namespace

// The single option takes a value; "-" reads the password from standard input through
// KennwortLesen.
QList<Befehl> KennwortBefehle()
{
    return {
        {QStringLiteral("kennwort-aendern"),
            QStringLiteral("kennwort-aendern [--kennwort-datei DATEI|-]  gibt der Datenbankdatei ein neues Kennwort "
                           "(ohne Angabe ein zufälliges)"),
            {QStringLiteral("kennwort-datei")}, {}, kennwortAendern},
    };
}

} // namespace korvella::cli
