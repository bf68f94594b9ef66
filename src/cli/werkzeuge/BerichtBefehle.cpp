// bericht: renders a report of the catalogue into a PDF file through the same code as the
// program's preview and printing.

#include "BerichtBefehle.h"

#include "core/Programmordner.h"
#include "data/Verbindung.h"
#include "output/BerichtFehlerEreignis.h"
#include "output/BerichtKatalog.h"
#include "platform/BerichtFehler.h"
#include "platform/BerichtZeichnen.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace korvella::cli {
namespace {

// Returns the default when the option is absent. A value that is present but does not parse is
// refused, so "--jahr 2024x" and "--jahr=" both end in Abbruch.
qint64 zahl(const Argumente& a, const QString& name, qint64 vorgabe)
{
    if (!a.hat(name))
        return vorgabe;
    bool ok = false;
    const qint64 n = a.wert(name).toLongLong(&ok);
    if (!ok)
        throw Abbruch(QStringLiteral("--%1 erwartet eine ganze Zahl, nicht \"%2\".").arg(name, a.wert(name)));
    return n;
}

// An absent option gives an invalid QDate, which the report takes as "no limit". A present but
// unreadable date is refused.
QDate datum(const Argumente& a, const QString& name)
{
    if (!a.hat(name))
        return {};
    const QDate d = data::datumAusText(a.wert(name));
    if (!d.isValid())
        throw Abbruch(QStringLiteral("--%1 erwartet ein Datum TT.MM.JJJJ, nicht \"%2\".").arg(name, a.wert(name)));
    return d;
}

// Builds the terminal text for a report error code: the event's message and, when the event asks
// for it, the engine's message for the same code and detail, one per line. If neither is set, the
// result is empty.
QString meldungstext(int code, const QString& detail)
{
    const output::BerichtFehlerAntwort antwort = output::BerichtFehlerEreignis(code, detail);
    QStringList zeilen;
    if (antwort.meldung)
        zeilen << antwort.meldung->text;
    if (antwort.engineMeldung)
        zeilen << output::BerichtEngineMeldung(platform::BerichtAusgabeFehler(code, detail)).text;
    return zeilen.join(u'\n');
}

int bericht(const Argumente& a)
{
    // Exactly one report name and --pdf are required; extra names are refused rather than ignored.
    if (a.positionen.size() != 1 || !a.hat(QStringLiteral("pdf")))
        throw Abbruch(QStringLiteral("Aufruf: korvella-admin bericht NAME --pdf DATEI [Optionen]"));
    // main creates a QGuiApplication only when the first argument is bericht, brief or init; any
    // other path reaching here gets this error instead of a crash over missing fonts.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw Abbruch(QStringLiteral("Berichte brauchen die grafische Anwendung (Schriften)."));
    output::BerichtParameter p;
    p.bericht = a.positionen.first();
    if (!output::IstBericht(p.bericht))
        throw Abbruch(QStringLiteral("Unbekannter Bericht: %1\nBerichte: %2")
                          .arg(p.bericht, output::BerichtNamen().join(QStringLiteral(", "))));
    p.nummer = zahl(a, QStringLiteral("nummer"), 0);
    p.jahr = static_cast<int>(zahl(a, QStringLiteral("jahr"), 0));
    p.monat = static_cast<int>(zahl(a, QStringLiteral("monat"), 0));
    p.firma = zahl(a, QStringLiteral("firma"), 0);
    p.personal = zahl(a, QStringLiteral("personal"), 0);
    p.datumVon = datum(a, QStringLiteral("von"));
    p.datumBis = datum(a, QStringLiteral("bis"));
    // With no --mitglied, the member filter is "%".
    p.mitglied = a.wert(QStringLiteral("mitglied"), QStringLiteral("%"));
    p.anwender = a.wert(QStringLiteral("anwender"));
    p.kopie = a.hat(QStringLiteral("kopie"));
    const QString pdf = a.wert(QStringLiteral("pdf"));

    const core::Programmordner ordner = core::Programmordner::ermitteln(a.wert(QStringLiteral("datadir")));
    // A data root with only a database file and no ini file is accepted here, unlike backup and
    // brief, which need the ini file.
    if (!QFileInfo(ordner.iniPfad()).isFile() && !QFileInfo(ordner.datenbankPfad()).isFile())
        throw Abbruch(QStringLiteral("Im Programmordner %1 gibt es keinen Datenbestand (zuerst korvella-admin init).")
                          .arg(ordner.wurzel()));
    std::optional<platform::BerichtDokument> doc;
    {
        // The connection lives only inside this block, so it is destroyed before the PDF is
        // rendered.
        data::Verbindung v(core::Installationseinstellungen(ordner).datenquelle());
        doc = output::BerichtErstellen(v, p);
    }
    if (!doc)
        throw Abbruch(
            QStringLiteral("Der Bericht %1 hat mit diesen Angaben keine Daten; es wurde keine Datei geschrieben.")
                .arg(p.bericht));
    QTextStream fehler(stderr);
    // Missing fonts are only warnings, one line each; the PDF is still written with whatever the
    // renderer substitutes.
    for (const QString& schrift : doc->fehlendeSchriften)
        fehler << meldungstext(platform::berichtfehler::SchriftFehlt, schrift) << Qt::endl;
    try {
        platform::BerichtAlsPdf(*doc, pdf, false);
    } catch (const platform::BerichtAusgabeFehler& f) {
        // A rendering failure becomes the same text the error event would show, so the command
        // exits 1 with that message.
        throw Abbruch(meldungstext(f.code(), f.detail()));
    }
    QTextStream(stdout) << QStringLiteral("%1: %2 Seite(n) nach %3")
                               .arg(p.bericht)
                               .arg(doc->seitenzahl())
                               .arg(QDir::toNativeSeparators(QFileInfo(pdf).absoluteFilePath()))
                        << Qt::endl;
    return 0;
}

} // namespace

QList<Befehl> BerichtBefehle()
{
    // kopie is the only switch; all other options take a value.
    return {
        {QStringLiteral("bericht"),
            QStringLiteral("bericht NAME --pdf DATEI [--nummer N] [--jahr J] [--monat M] [--firma F] [--personal P] "
                           "[--von TT.MM.JJJJ] [--bis TT.MM.JJJJ] [--mitglied X] [--anwender U] [--kopie]  "
                           "schreibt einen Bericht als PDF"),
            {QStringLiteral("pdf"), QStringLiteral("nummer"), QStringLiteral("jahr"), QStringLiteral("monat"),
                QStringLiteral("firma"), QStringLiteral("personal"), QStringLiteral("von"), QStringLiteral("bis"),
                QStringLiteral("mitglied"), QStringLiteral("anwender")},
            {QStringLiteral("kopie")}, bericht},
    };
}

} // namespace korvella::cli
