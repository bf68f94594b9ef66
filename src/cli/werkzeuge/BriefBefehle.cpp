// brief: turns a letter (member letter, membership card, dunning letter, donation receipt) into PDF
// through the same code as the windows.

#include "BriefBefehle.h"

#include "core/Programmordner.h"
#include "output/Briefe.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace korvella::cli {
namespace {

// Messages of the letter go to the terminal.
class TerminalAusgabe : public output::BriefAusgabe {
public:
    // Sets gemeldet so that brief does not add its generic "no data" line after the letter code
    // has already said why it stopped.
    void meldungZeigen(const output::BriefMeldung& meldung) override
    {
        QTextStream(stderr) << meldung.text << Qt::endl;
        gemeldet = true;
    }
    bool gemeldet = false;
};

// The value is trimmed first, so " 12 " gives 12. An empty value is an error when pflicht is set
// and otherwise gives vorgabe; text that is not an integer is always an error.
qint32 zahl(const Argumente& a, const QString& name, bool pflicht, qint32 vorgabe = 0)
{
    const QString w = a.wert(name).trimmed();
    if (w.isEmpty()) {
        if (pflicht)
            throw Abbruch(QStringLiteral("Die Option --%1 fehlt.").arg(name));
        return vorgabe;
    }
    bool ok = false;
    const qint32 n = w.toInt(&ok);
    if (!ok)
        throw Abbruch(QStringLiteral("--%1 erwartet eine Zahl.").arg(name));
    return n;
}

// The letters of the data root named by --datadir, their messages on the terminal.
output::BriefUmgebung briefUmgebung(const Argumente& a, const std::shared_ptr<TerminalAusgabe>& ausgabe)
{
    // Only the ini file counts as a data root here; a bare database file is refused.
    const core::Programmordner ordner = core::Programmordner::ermitteln(a.wert(QStringLiteral("datadir")));
    if (!QFileInfo(ordner.iniPfad()).isFile())
        throw Abbruch(QStringLiteral("Im Programmordner %1 gibt es keinen Datenbestand (zuerst korvella-admin init).")
                          .arg(ordner.wurzel()));
    // The same terminal output object is shared with the environment, so brief can read gemeldet
    // afterwards.
    return output::StandardBriefUmgebung(ordner, core::Installationseinstellungen(ordner).datenquelle(), ausgabe);
}

int brief(const Argumente& a)
{
    const qint32 firma = zahl(a, QStringLiteral("firma"), true);
    const qint32 mitglied = zahl(a, QStringLiteral("mitglied"), true);
    const QString pdf = a.wert(QStringLiteral("pdf")).trimmed();
    if (pdf.isEmpty())
        throw Abbruch(QStringLiteral("Die Option --pdf fehlt."));
    // --dta selects a dunning letter and --spende a donation receipt; they cannot be combined.
    // Only the plain letter requires exactly one template, so with either option any positional
    // arguments go unchecked.
    const bool mahnung = a.hat(QStringLiteral("dta"));
    const bool spende = a.hat(QStringLiteral("spende"));
    if (mahnung && spende)
        throw Abbruch(QStringLiteral("--dta und --spende schließen einander aus."));
    if (!mahnung && !spende && a.positionen.size() != 1)
        throw Abbruch(QStringLiteral("Bitte genau eine Vorlage angeben, zum Beispiel Anschreiben.doc."));
    // The position defaults to 1 and must lie in 1..10, so "--position 0" and "--position 11" are
    // refused.
    const qint32 position = zahl(a, QStringLiteral("position"), false, 1);
    if (position < 1 || position > 10)
        throw Abbruch(QStringLiteral("--position erwartet 1 bis 10."));

    auto ausgabe = std::make_shared<TerminalAusgabe>();
    output::BriefUmgebung u = briefUmgebung(a, ausgabe);
    // The PDF path is made absolute against the current directory before the letter code sees it.
    u.pdfDatei = QFileInfo(pdf).absoluteFilePath();

    bool ok = false;
    // Because --dta is present, zahl with pflicht refuses an empty value as well as a non-number.
    // --stufe is passed through as text, empty when absent.
    if (mahnung)
        ok = output::MahnungDrucken(
            u, firma, mitglied, zahl(a, QStringLiteral("dta"), true), a.wert(QStringLiteral("stufe")));
    else if (spende)
        ok = output::SpendenquittungDrucken(u, zahl(a, QStringLiteral("spende"), true), firma, mitglied);
    else
        ok = output::BriefDrucken(u, a.positionen.first(), firma, mitglied, position, {});
    if (ok) {
        QTextStream(stdout) << "Brief geschrieben: " << QDir::toNativeSeparators(u.pdfDatei) << Qt::endl;
        return 0;
    }
    // A false result with no message from the letter code is reported as missing data; either way
    // the exit code is 1.
    if (!ausgabe->gemeldet)
        QTextStream(stderr) << "Für diese Angaben gibt es keine Daten; es wurde kein Brief erstellt." << Qt::endl;
    return 1;
}

// briefe: the same member letter for several members, in one call of the office program.
int briefe(const Argumente& a)
{
    const qint32 firma = zahl(a, QStringLiteral("firma"), true);
    if (a.positionen.size() != 1)
        throw Abbruch(QStringLiteral("Bitte genau eine Vorlage angeben, zum Beispiel Anschreiben.doc."));
    QList<qint32> mitglieder;
    // Empty parts are skipped, so "3,,5" gives members 3 and 5 and "," gives none, which is then
    // refused as missing. "3,x" is refused. Repeated IDs are kept and produce repeated jobs.
    for (const QString& teil : a.wert(QStringLiteral("mitglieder")).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint32 n = teil.trimmed().toInt(&ok);
        if (!ok)
            throw Abbruch(QStringLiteral("--mitglieder erwartet Mitglieds-IDs, durch Kommas getrennt."));
        mitglieder << n;
    }
    if (mitglieder.isEmpty())
        throw Abbruch(QStringLiteral("Die Option --mitglieder fehlt."));
    const QString zielordner = a.wert(QStringLiteral("ordner")).trimmed();
    if (zielordner.isEmpty())
        throw Abbruch(QStringLiteral("Die Option --ordner fehlt."));

    auto ausgabe = std::make_shared<TerminalAusgabe>();
    output::BriefUmgebung u = briefUmgebung(a, ausgabe);
    // Output goes to a PDF folder target (absolute path) instead of one file; the letter code
    // chooses the file names and reports them in ergebnis.ausgaben.
    u.druckziel = {platform::BerichtDruckziel::Art::PdfOrdner, {}, QFileInfo(zielordner).absoluteFilePath()};

    QList<output::Briefauftrag> auftraege;
    // One job per listed member, all with the same company and template.
    for (const qint32 m : mitglieder) {
        output::Briefauftrag b;
        b.firmenID = firma;
        b.mitgliederID = m;
        b.vorlage = a.positionen.first();
        auftraege << b;
    }
    const output::Briefstapel ergebnis = output::BriefeDrucken(u, auftraege);
    for (const QString& datei : ergebnis.ausgaben)
        QTextStream(stdout) << "Brief geschrieben: " << QDir::toNativeSeparators(datei) << Qt::endl;
    if (ergebnis.ohneDaten > 0)
        QTextStream(stderr) << ergebnis.ohneDaten << " Mitglied(er) ohne Daten; für sie wurde kein Brief erstellt."
                            << Qt::endl;
    // Members without data only produce a warning. The exit code is 1 on an error or when not a
    // single letter was printed, so a run where some members lacked data but others were printed
    // still returns 0.
    return ergebnis.fehler || ergebnis.gedruckt == 0 ? 1 : 0;
}

} // namespace

QList<Befehl> BriefBefehle()
{
    // Both commands take values only and have no switches; --dta and --spende carry numbers, not
    // flags.
    return {
        {QStringLiteral("brief"),
            QStringLiteral("brief VORLAGE --firma F --mitglied M [--position N] [--dta N --stufe \"Stufe 1\"] "
                           "[--spende 1|2] --pdf DATEI  schreibt einen Brief als PDF"),
            {QStringLiteral("firma"), QStringLiteral("mitglied"), QStringLiteral("position"), QStringLiteral("dta"),
                QStringLiteral("stufe"), QStringLiteral("spende"), QStringLiteral("pdf")},
            {}, brief},
        {QStringLiteral("briefe"),
            QStringLiteral("briefe VORLAGE --firma F --mitglieder M1,M2,… --ordner ORDNER  schreibt denselben Brief "
                           "für mehrere Mitglieder als PDF-Dateien in den Ordner (ein Aufruf des Office-Programms)"),
            {QStringLiteral("firma"), QStringLiteral("mitglieder"), QStringLiteral("ordner")}, {}, briefe},
    };
}

} // namespace korvella::cli
