// backup: compacts and backs up the installation's database (for scheduled backups).

#include "SicherungBefehle.h"

#include "admin/BackupSenden.h"
#include "admin/Datensicherung.h"
#include "core/Logbuch.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>

namespace korvella::cli {
namespace {

// Tests only: the process ends at once, as by a power cut, after the step named here.
const char* const AbbruchVariable = "KORVELLA_TEST_SICHERUNG_ABBRUCH";

// Turns the CRLF pairs of a multi-line message into single spaces so it fits on one terminal line;
// a lone LF is left as it is.
QString einzeilig(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

// Returns 0 when the backup was made and, if asked for, mailed; 1 when the backup was made but the
// mail failed. Any failure of the backup itself leaves as Abbruch.
int backup(const Argumente& a)
{
    // Without --datadir, ermitteln gets an empty value; the installation must already hold its ini
    // file.
    const core::Programmordner ordner = core::Programmordner::ermitteln(a.wert(QStringLiteral("datadir")));
    if (!QFileInfo(ordner.iniPfad()).isFile())
        throw Abbruch(QStringLiteral("Im Programmordner %1 gibt es keine Installation (zuerst korvella-admin init).")
                          .arg(ordner.wurzel()));
    const admin::Absenderinformationen info = admin::AbsenderinformationenErmitteln();
    // The user name defaults to the operating-system account from the sender information; the
    // target stays empty unless --ziel sets it.
    admin::Sicherungsauftrag auftrag{ordner, core::Installationseinstellungen(ordner).datenquelle(),
        a.wert(QStringLiteral("anwender"), info.betriebssystemAnwender), {}, QDateTime::currentDateTime()};
    if (a.hat(QStringLiteral("ziel"))) {
        auftrag.ziel = a.wert(QStringLiteral("ziel"));
        // "--ziel=" reaches here with an empty value, while a bare "--ziel" with nothing after it
        // is already refused when the options are parsed.
        if (auftrag.ziel.isEmpty())
            throw Abbruch(QStringLiteral("Die Option --ziel braucht einen Ordner."));
    }

    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString abbruch = qEnvironmentVariable(AbbruchVariable);
    bool mailFehlgeschlagen = false;
    admin::Sicherungsbegleitung begleitung;
    // Called for each backup step; when the test variable names that step, SIGKILL ends the
    // process at once, with no cleanup or unwinding.
    begleitung.schritt = [&](admin::Sicherungsschritt schritt, const QString&) {
        if (!abbruch.isEmpty() && admin::SchrittName(schritt) == abbruch)
            std::raise(SIGKILL);
    };
    if (a.hat(QStringLiteral("mail"))) {
        // Only set with --mail. A failed send is reported and remembered but does not stop the
        // backup, so the file still exists and the success line is still printed.
        begleitung.senden = [&](const QString& datei) {
            const admin::Sicherungsmailergebnis m
                = admin::BackupSenden(ordner, auftrag.anwender, core::Programmtitel, datei, info);
            if (!m.gesendet) {
                mailFehlgeschlagen = true;
                err << (m.verbunden ? QStringLiteral("Die Sicherung wurde nicht versendet: %1")
                                    : QStringLiteral("Der Mailserver wurde nicht erreicht: %1"))
                           .arg(m.fehlertext)
                    << Qt::endl;
            }
        };
    }
    QString datei;
    try {
        datei = admin::DatensicherungDurchfuehren(auftrag, begleitung);
    } catch (const admin::Sicherungsfehler& f) {
        // The failure is logged with the data source and user before it becomes the command's
        // error.
        core::FehlerProtokollieren(auftrag.quelle, f.nummer, f.text, admin::SicherungBeschreibung,
            admin::SicherungFunktionsname, QDateTime::currentDateTime(), auftrag.anwender);
        QString text = einzeilig(f.meldung());
        // For every kind except Sonstiges, the detail text is appended to the user-facing message.
        if (f.art != admin::Sicherungsfehlerart::Sonstiges)
            text += u' ' + f.text;
        throw Abbruch(text);
    }
    // The success text differs depending on whether a copy went to --ziel.
    out << einzeilig(auftrag.ziel.isEmpty() ? admin::SicherungErfolgMeldung : admin::SicherungKopiertMeldung) << ' '
        << QDir::toNativeSeparators(datei) << Qt::endl;
    return mailFehlgeschlagen ? 1 : 0;
}

} // namespace

QList<Befehl> SicherungBefehle()
{
    // ziel and anwender take values, mail is a switch.
    return {
        {QStringLiteral("backup"),
            QStringLiteral("backup [--ziel ORDNER] [--mail] [--anwender NAME]  verdichtet und sichert die Datenbank "
                           "nach Backup/ (und in ORDNER); --mail sendet die Sicherung an den Sicherungsdienst"),
            {QStringLiteral("ziel"), QStringLiteral("anwender")}, {QStringLiteral("mail")}, backup},
    };
}

} // namespace korvella::cli
