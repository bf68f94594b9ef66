// sepa-erneut: writes the payment file of an archived run again.

#include "SepaBefehle.h"

#include "core/Logbuch.h"
#include "core/Programmordner.h"
#include "data/Recordset.h"
#include "payments/SepaErneutErstellen.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace korvella::cli {
namespace {

using payments::SepaErgebnis;

QString pflicht(const Argumente& a, const QString& name)
{
    const QString w = a.wert(name).trimmed();
    if (w.isEmpty())
        throw Abbruch(QStringLiteral("Die Option --%1 fehlt.").arg(name));
    return w;
}

int sepaErneut(const Argumente& a)
{
    bool ok = false;
    const qint64 lauf = pflicht(a, QStringLiteral("run")).toLongLong(&ok);
    if (!ok || lauf <= 0)
        throw Abbruch(QStringLiteral("--run erwartet die Nummer eines Laufs."));
    const QString ordner = pflicht(a, QStringLiteral("ordner"));
    if (!QFileInfo(ordner).isDir())
        throw Abbruch(QStringLiteral("Das Verzeichnis %1 gibt es nicht.").arg(ordner));

    const core::Programmordner programmordner = core::Programmordner::ermitteln(a.wert(QStringLiteral("datadir")));
    if (!QFileInfo(programmordner.iniPfad()).isFile() && !QFileInfo(programmordner.datenbankPfad()).isFile())
        throw Abbruch(QStringLiteral("Im Programmordner %1 gibt es keinen Datenbestand (zuerst korvella-admin init).")
                          .arg(programmordner.wurzel()));

    payments::SepaAuftrag auftrag;
    auftrag.einstellungen = payments::SepaEinstellungen::lesen(programmordner);
    if (a.hat(QStringLiteral("format"))) {
        const auto format = payments::SepaFormatAusText(a.wert(QStringLiteral("format")));
        if (!format)
            throw Abbruch(QStringLiteral("--format erwartet alt oder aktuell."));
        auftrag.einstellungen.format = *format;
    }

    data::Verbindung v(core::Installationseinstellungen(programmordner).datenquelle());
    data::Recordset archiv = data::Recordset::Tabelle(v, QStringLiteral("DTA_Archiv"), data::Recordset::Modus::NurLesen,
        QStringLiteral("DTAIndex = :lauf"), {{QStringLiteral("lauf"), lauf}});
    if (archiv.RecordCount() == 0)
        throw Abbruch(QStringLiteral("Den Lauf %1 gibt es nicht im Archiv.").arg(lauf));
    const auto feld
        = [&archiv](const char* name) { return archiv.Feld(QString::fromLatin1(name)).alsText().trimmed(); };

    // What the run overview hands to the SEPA window for a re-creation.
    auftrag.art = feld("Art") == u"G" ? payments::SepaArt::Ueberweisung : payments::SepaArt::Lastschrift;
    auftrag.ordner = ordner;
    auftrag.kontoinhaber = feld("Kontoinhaber");
    auftrag.iban = feld("IBAN");
    auftrag.bic = feld("BIC");
    auftrag.glaeubigerId = feld("SepaID");
    const data::Ergebnis firma
        = v.Abfragen(QStringLiteral("SELECT Name FROM FirmenstammExtern WHERE FirmenID = :firma"),
            {{QStringLiteral("firma"), archiv.Feld(QStringLiteral("FirmenID"))}});
    auftrag.zahlungsanweisender = firma.zeilen.empty() ? QString() : firma.zeilen.front().front().alsText().trimmed();
    if (auftrag.zahlungsanweisender.isEmpty())
        auftrag.zahlungsanweisender = auftrag.kontoinhaber;
    auftrag.sammlerReferenz = a.wert(QStringLiteral("referenz"), QStringLiteral("ID-0001"));
    auftrag.lastschriftArt = a.wert(QStringLiteral("lastschriftart"), QStringLiteral("CORE")).toUpper();
    auftrag.sequenzTyp = a.wert(QStringLiteral("sequenz"), QStringLiteral("FRST")).toUpper();
    auftrag.pruefzifferFehlerBestaetigt = a.hat(QStringLiteral("trotzdem"));

    QTextStream fehler(stderr);
    const QString hinweis = payments::SepaFormatHinweis(auftrag.einstellungen.format);
    if (!hinweis.isEmpty())
        fehler << "Hinweis: " << hinweis << Qt::endl;

    const SepaErgebnis e
        = payments::SEPAErneutErstellen(v, core::KeinAnwender, auftrag, lauf, QDateTime::currentDateTime());
    switch (e.status) {
    case SepaErgebnis::Status::Geschrieben:
        QTextStream(stdout) << "Datei wurde erneut erstellt: " << QDir::toNativeSeparators(e.datei) << " (" << e.anzahl
                            << " Buchungen, Summe " << e.summe.textMitEuro() << ")" << Qt::endl;
        return 0;
    case SepaErgebnis::Status::Rueckfrage:
        fehler << QString(e.meldung).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << Qt::endl
               << "Mit --trotzdem wird die Datei dennoch erstellt." << Qt::endl;
        return 1;
    case SepaErgebnis::Status::KeineTransaktionen:
    case SepaErgebnis::Status::Unvollstaendig:
    case SepaErgebnis::Status::Fehler:
        break;
    }
    fehler << QString(e.meldung).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << Qt::endl;
    return 1;
}

} // namespace

QList<Befehl> SepaBefehle()
{
    return {
        {QStringLiteral("sepa-erneut"),
            QStringLiteral(
                "sepa-erneut --run N --ordner ORDNER [--format alt|aktuell] [--referenz ID-0001] "
                "[--lastschriftart CORE] [--sequenz FRST] [--trotzdem]  schreibt die SEPA-Datei eines Laufs neu"),
            {QStringLiteral("run"), QStringLiteral("ordner"), QStringLiteral("format"), QStringLiteral("referenz"),
                QStringLiteral("lastschriftart"), QStringLiteral("sequenz")},
            {QStringLiteral("trotzdem")}, sepaErneut},
    };
}

} // namespace korvella::cli
