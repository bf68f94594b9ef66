// sepa-erneut: writes the payment file of an archived run again (or hands out the archived
// original); beitragslauf: the contribution run of all due members of a selection, as the
// contribution and SEPA windows do it, for scheduled collections.

#include "SepaBefehle.h"

#include "core/Logbuch.h"
#include "core/Programmordner.h"
#include "data/Recordset.h"
#include "payments/FibuUebergabeSEPA.h"
#include "payments/SepaArchiv.h"
#include "payments/SepaErneutErstellen.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

namespace korvella::cli {
namespace {

using payments::SepaErgebnis;

// The value is trimmed first, so an option given as only spaces counts as missing just like an
// absent one.
QString pflicht(const Argumente& a, const QString& name)
{
    const QString w = a.wert(name).trimmed();
    if (w.isEmpty())
        throw Abbruch(QStringLiteral("Die Option --%1 fehlt.").arg(name));
    return w;
}

// This applies the same presence test as opening a database for query or tables, but it returns
// the folder, because the settings and the data source are both read from it later.
core::Programmordner datenbestand(const Argumente& a)
{
    const core::Programmordner programmordner = core::Programmordner::ermitteln(a.wert(QStringLiteral("datadir")));
    if (!QFileInfo(programmordner.iniPfad()).isFile() && !QFileInfo(programmordner.datenbankPfad()).isFile())
        throw Abbruch(QStringLiteral("Im Programmordner %1 gibt es keinen Datenbestand (zuerst korvella-admin init).")
                          .arg(programmordner.wurzel()));
    return programmordner;
}

QString zielordner(const Argumente& a)
{
    // The target directory must already exist; it is never created here.
    const QString ordner = pflicht(a, QStringLiteral("ordner"));
    if (!QFileInfo(ordner).isDir())
        throw Abbruch(QStringLiteral("Das Verzeichnis %1 gibt es nicht.").arg(ordner));
    return ordner;
}

// The command starts from the installation's stored SEPA settings, and only the format can be
// overridden; a text that SepaFormatAusText does not recognise stops the command.
payments::SepaEinstellungen einstellungen(const Argumente& a, const core::Programmordner& programmordner)
{
    payments::SepaEinstellungen e = payments::SepaEinstellungen::lesen(programmordner);
    if (a.hat(QStringLiteral("format"))) {
        const auto format = payments::SepaFormatAusText(a.wert(QStringLiteral("format")));
        if (!format)
            throw Abbruch(QStringLiteral("--format erwartet alt oder aktuell."));
        e.format = *format;
    }
    return e;
}

// The collection date of --termin (DD.MM.YYYY), else none.
QDate termin(const Argumente& a)
{
    // Without --termin this returns an invalid date, which callers test with isValid.
    if (!a.hat(QStringLiteral("termin")))
        return {};
    // A date that does not exist, such as 31.02.2025, parses invalid and is rejected.
    const QDate d = QDate::fromString(a.wert(QStringLiteral("termin")).trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        throw Abbruch(QStringLiteral("--termin erwartet ein Datum TT.MM.JJJJ."));
    return d;
}

// This turns CRLF pairs into single newlines so that stored messages print without carriage
// returns.
QString einzeilig(const QString& text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The run number, the target folder and the data root are all checked before any connection is
// opened.
int sepaErneut(const Argumente& a)
{
    bool ok = false;
    // "abc", "0" and "-2" are all refused as run numbers.
    const qint64 lauf = pflicht(a, QStringLiteral("run")).toLongLong(&ok);
    if (!ok || lauf <= 0)
        throw Abbruch(QStringLiteral("--run erwartet die Nummer eines Laufs."));
    const QString ordner = zielordner(a);
    const core::Programmordner programmordner = datenbestand(a);

    payments::SepaAuftrag auftrag;
    auftrag.einstellungen = einstellungen(a, programmordner);
    auftrag.ausfuehrungstermin = termin(a);

    data::Verbindung v(core::Installationseinstellungen(programmordner).datenquelle());
    // The archive row for the run is read through a read-only recordset with the run number bound
    // as a parameter.
    data::Recordset archiv = data::Recordset::Tabelle(v, QStringLiteral("DTA_Archiv"), data::Recordset::Modus::NurLesen,
        QStringLiteral("DTAIndex = :lauf"), {{QStringLiteral("lauf"), lauf}});
    if (archiv.RecordCount() == 0)
        throw Abbruch(QStringLiteral("Den Lauf %1 gibt es nicht im Archiv.").arg(lauf));
    // Every archive field is read as trimmed text.
    const auto feld
        = [&archiv](const char* name) { return archiv.Feld(QString::fromLatin1(name)).alsText().trimmed(); };

    // What the run overview hands to the SEPA window for a re-creation.
    auftrag.art = feld("Art") == u"G" ? payments::SepaArt::Ueberweisung : payments::SepaArt::Lastschrift;
    auftrag.ordner = ordner;
    auftrag.kontoinhaber = feld("Kontoinhaber");
    auftrag.iban = feld("IBAN");
    auftrag.bic = feld("BIC");
    auftrag.glaeubigerId = feld("SepaID");
    // The payer's name comes from the association named in the archive row; when that lookup finds
    // no row or an empty name, the account holder stands in (738).
    const data::Ergebnis firma
        = v.Abfragen(QStringLiteral("SELECT Name FROM FirmenstammExtern WHERE FirmenID = :firma"),
            {{QStringLiteral("firma"), archiv.Feld(QStringLiteral("FirmenID"))}});
    auftrag.zahlungsanweisender = firma.zeilen.empty() ? QString() : firma.zeilen.front().front().alsText().trimmed();
    if (auftrag.zahlungsanweisender.isEmpty())
        auftrag.zahlungsanweisender = auftrag.kontoinhaber;
    // These defaults match the usage text, and the upper-casing lets "core" or "frst" be typed as
    // well.
    auftrag.sammlerReferenz = a.wert(QStringLiteral("referenz"), QStringLiteral("ID-0001"));
    auftrag.lastschriftArt = a.wert(QStringLiteral("lastschriftart"), QStringLiteral("CORE")).toUpper();
    auftrag.sequenzTyp = a.wert(QStringLiteral("sequenz"), QStringLiteral("FRST")).toUpper();
    // No dialog can ask here, so --trotzdem confirms check-digit warnings in advance.
    auftrag.pruefzifferFehlerBestaetigt = a.hat(QStringLiteral("trotzdem"));

    QTextStream fehler(stderr);
    // With --original, the archived file is written out as it stands and the command returns
    // before any format hint or re-creation.
    if (a.hat(QStringLiteral("original"))) {
        const SepaErgebnis o = payments::SepaOriginalAusgeben(v, core::KeinAnwender, lauf, ordner);
        if (!o.geschrieben()) {
            fehler << einzeilig(o.meldung) << Qt::endl;
            return 1;
        }
        QTextStream(stdout) << "Originaldatei ausgegeben: " << QDir::toNativeSeparators(o.datei) << " (SHA-256 "
                            << o.pruefsumme << ")" << Qt::endl;
        return 0;
    }
    // The format hint goes to stderr but never stops the run.
    const QString hinweis = payments::SepaFormatHinweis(auftrag.einstellungen.format);
    if (!hinweis.isEmpty())
        fehler << "Hinweis: " << hinweis << Qt::endl;

    const SepaErgebnis e
        = payments::SEPAErneutErstellen(v, core::KeinAnwender, auftrag, lauf, QDateTime::currentDateTime());
    // Only Geschrieben counts as success; Rueckfrage adds how to go ahead, and every other status
    // falls through to the plain message with exit code 1.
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
    case SepaErgebnis::Status::Bereit:
        break;
    }
    fehler << einzeilig(e.meldung) << Qt::endl;
    return 1;
}

// What the contribution window takes from the association and its collecting account: the
// account marked as standard, or the one with the IBAN of --konto.
void verbandLesen(data::Verbindung& v, int firma, const QString& kontoIban, payments::BeitragslaufAuftrag& auftrag)
{
    // The association's name becomes the payer and its SepaID the creditor id; an unknown number
    // stops the command before any account is read.
    const data::Ergebnis verband
        = v.Abfragen(QStringLiteral("SELECT Name, SepaID FROM FirmenstammExtern WHERE FirmenID = :firma"),
            {{QStringLiteral("firma"), firma}});
    if (verband.zeilen.empty())
        throw Abbruch(QStringLiteral("Den Verband %1 gibt es nicht.").arg(firma));
    // The IBAN filter is added only when --konto is given, and its value is bound as a parameter
    // while the fixed condition text is spliced in.
    data::Parameter werte{{QStringLiteral("firma"), firma}};
    QString bedingung;
    if (!kontoIban.isEmpty()) {
        bedingung = QStringLiteral(" AND IBAN = :iban");
        werte.emplace_back(QStringLiteral("iban"), kontoIban);
    }
    // Sorting StandardkontoJN descending puts the standard account first, then the lowest BankID;
    // front() takes that one, so with --konto the first matching account wins.
    const data::Ergebnis konten = v.Abfragen(QStringLiteral("SELECT Kontoinhaber, IBAN, BIC, Bankname FROM "
                                                            "FirmenstammBanken WHERE FirmenIDExtern = :firma%1 "
                                                            "ORDER BY StandardkontoJN DESC, BankID")
                                                 .arg(bedingung),
        werte);
    if (konten.zeilen.empty())
        throw Abbruch(kontoIban.isEmpty()
                ? QStringLiteral("Der Verband %1 hat kein Bankkonto.").arg(firma)
                : QStringLiteral("Der Verband %1 hat kein Bankkonto mit der IBAN %2.").arg(firma).arg(kontoIban));
    const auto& k = konten.zeilen.front();
    auftrag.sepa.zahlungsanweisender = verband.zeilen.front()[0].alsText().trimmed();
    auftrag.sepa.glaeubigerId = verband.zeilen.front()[1].alsText().trimmed();
    auftrag.sepa.kontoinhaber = k[0].alsText().trimmed();
    auftrag.sepa.iban = k[1].alsText().trimmed();
    auftrag.sepa.bic = k[2].alsText().trimmed();
    auftrag.bankname = k[3].alsText().trimmed();
}

// All arguments are checked first, then the folder and data root, and the database is read only
// after that.
int beitragslauf(const Argumente& a)
{
    bool ok = false;
    const int firma = pflicht(a, QStringLiteral("firma")).toInt(&ok);
    if (!ok || firma <= 0)
        throw Abbruch(QStringLiteral("--firma erwartet die Nummer eines Verbands."));
    // "*" passes through as a wildcard; any other value must be a whole number in range and is
    // written back in normal form, so "07" becomes "7", while 13 for --monat or 2000 for --jahr
    // stops the command.
    const auto periode = [&a](const QString& name, int von, int bis) {
        const QString w = pflicht(a, name);
        bool zahl = false;
        const int n = w.toInt(&zahl);
        if (w != u"*" && (!zahl || n < von || n > bis))
            throw Abbruch(QStringLiteral("--%1 erwartet eine Zahl von %2 bis %3 oder *.").arg(name).arg(von).arg(bis));
        return w == u"*" ? w : QString::number(n);
    };
    const QString jahr = periode(QStringLiteral("jahr"), 2001, 2099);
    const QString monat = periode(QStringLiteral("monat"), 1, 12);
    const QString intervall = a.wert(QStringLiteral("intervall"), QStringLiteral("*")).trimmed();
    // An interval other than "*" must be a positive whole number; unlike jahr and monat it is kept
    // as typed, only trimmed.
    if (intervall != u"*" && (intervall.toInt(&ok) <= 0 || !ok))
        throw Abbruch(QStringLiteral("--intervall erwartet den Schlüssel eines Einzugsintervalls."));
    const QString ordner = zielordner(a);
    const core::Programmordner programmordner = datenbestand(a);

    payments::BeitragslaufAuftrag auftrag;
    auftrag.sepa.art = payments::SepaArt::Lastschrift;
    auftrag.sepa.ordner = ordner;
    auftrag.sepa.einstellungen = einstellungen(a, programmordner);
    auftrag.sepa.sammlerReferenz = a.wert(QStringLiteral("referenz"), QStringLiteral("ID-0001"));
    auftrag.sepa.lastschriftArt = a.wert(QStringLiteral("lastschriftart"), QStringLiteral("CORE")).toUpper();
    auftrag.sepa.sequenzTyp = a.wert(QStringLiteral("sequenz"), QStringLiteral("FRST")).toUpper();
    auftrag.sepa.pruefzifferFehlerBestaetigt = a.hat(QStringLiteral("trotzdem"));
    auftrag.auswahl.firmenId = firma;
    auftrag.auswahl.abbuchung = a.hat(QStringLiteral("abbuchung"));
    auftrag.auswahl.jahr = jahr;
    auftrag.auswahl.monat = monat;
    auftrag.auswahl.intervall = intervall;
    auftrag.testlauf = a.hat(QStringLiteral("test"));
    // The run is recorded under the login name from USER, or under KeinAnwender when that is
    // unset.
    auftrag.anwender = qEnvironmentVariable("USER", core::KeinAnwender);
    auftrag.jetzt = QDateTime::currentDateTime();
    auftrag.sepa.ausfuehrungstermin = termin(a);
    // Without --termin the collection date is proposed from the direct-debit type and today's
    // date.
    if (!auftrag.sepa.ausfuehrungstermin.isValid())
        auftrag.sepa.ausfuehrungstermin
            = payments::SepaTerminVorschlag(auftrag.sepa.lastschriftArt, auftrag.jetzt.date());
    // Lets a test stop the run between staging and commit, to kill it there.
    if (qEnvironmentVariableIsSet("KORVELLA_TEST_HALT_VOR_COMMIT")) {
        // With the variable set, the run prints a marker and then sleeps 600 seconds between
        // staging and commit.
        auftrag.vorDemFestschreiben = [] {
            QTextStream(stdout) << "Lauf bereit zum Festschreiben" << Qt::endl;
            QThread::sleep(600);
        };
    }

    // The data source is read once and serves both the account lookup and the run itself.
    const data::Datenquelle quelle = core::Installationseinstellungen(programmordner).datenquelle();
    {
        // This connection is destroyed at the closing brace, before the run is started with the
        // data source.
        data::Verbindung v(quelle);
        verbandLesen(v, firma, a.wert(QStringLiteral("konto")).trimmed(), auftrag);
    }

    QTextStream fehler(stderr);
    const QString hinweis = payments::SepaFormatHinweis(auftrag.sepa.einstellungen.format);
    if (!hinweis.isEmpty())
        fehler << "Hinweis: " << hinweis << Qt::endl;

    const payments::BeitragslaufErgebnis e = payments::FibuUebergabeSEPA(quelle, auftrag);
    using Status = payments::BeitragslaufErgebnis::Status;
    // Only Erstellt returns 0, with the run index, count, sum, file and hash; Fehler falls through
    // to the message that points to the log book.
    switch (e.status) {
    case Status::Erstellt:
        QTextStream(stdout) << (auftrag.testlauf ? "Testlauf " : "Lauf ") << e.dtaIndex << ": " << e.anzahl
                            << " Buchungen, Summe " << e.summe.textMitEuro() << ", Datei "
                            << QDir::toNativeSeparators(e.datei) << " (SHA-256 " << e.sha256 << ")" << Qt::endl;
        return 0;
    case Status::KeineDaten:
        fehler << "Keine fälligen Mitglieder in dieser Auswahl." << Qt::endl;
        return 1;
    case Status::Rueckfrage:
        fehler << einzeilig(e.meldung) << Qt::endl << "Mit --trotzdem wird die Datei dennoch erstellt." << Qt::endl;
        return 1;
    case Status::KeineAuswahl:
    case Status::Unvollstaendig:
        fehler << einzeilig(e.meldung) << Qt::endl;
        return 1;
    case Status::Fehler:
        break;
    }
    fehler << einzeilig(e.meldung) << " Der Grund steht im Logbuch." << Qt::endl;
    return 1;
}

} // namespace

QList<Befehl> SepaBefehle()
{
    return {
        {QStringLiteral("sepa-erneut"),
            QStringLiteral("sepa-erneut --run N --ordner ORDNER [--format alt|aktuell] [--referenz ID-0001] "
                           "[--lastschriftart CORE] [--sequenz FRST] [--termin TT.MM.JJJJ] [--trotzdem] [--original]  "
                           "schreibt die SEPA-Datei eines Laufs neu (--original: die archivierte Originaldatei)"),
            {QStringLiteral("run"), QStringLiteral("ordner"), QStringLiteral("format"), QStringLiteral("referenz"),
                QStringLiteral("lastschriftart"), QStringLiteral("sequenz"), QStringLiteral("termin")},
            {QStringLiteral("trotzdem"), QStringLiteral("original")}, sepaErneut},
        {QStringLiteral("beitragslauf"),
            QStringLiteral("beitragslauf --firma F --jahr J --monat M [--intervall N] --ordner ORDNER [--test] "
                           "[--format alt|aktuell] [--konto IBAN] [--termin TT.MM.JJJJ] [--lastschriftart CORE] "
                           "[--sequenz FRST] [--referenz ID-0001] [--abbuchung] [--trotzdem]  zieht die Beiträge "
                           "aller fälligen Mitglieder ein"),
            {QStringLiteral("firma"), QStringLiteral("jahr"), QStringLiteral("monat"), QStringLiteral("intervall"),
                QStringLiteral("ordner"), QStringLiteral("format"), QStringLiteral("konto"), QStringLiteral("termin"),
                QStringLiteral("lastschriftart"), QStringLiteral("sequenz"), QStringLiteral("referenz")},
            {QStringLiteral("test"), QStringLiteral("abbuchung"), QStringLiteral("trotzdem")}, beitragslauf},
    };
}

} // namespace korvella::cli
