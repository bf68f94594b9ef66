// Prepares and times the contribution run on a large data root.
//
//   bench_beitragslauf ORDNER [Mitglieder] [Lastschriften] [anlegen|messen]
//
// Builds the data root ORDNER (embedded engine) with one association, its account and
// `Mitglieder` (default 10 000) members due in January 2027, plus an archived run of
// `Lastschriften` (default 100 000) debits. Then it times, in this process, a test run and the
// booked run of all members ticked (staging, archive, file, booking, commit) and reports the
// process's peak memory; with "anlegen" it only builds the root, with "messen" it times the runs
// on a root built before (a copy of it: the booked run changes it). The root stays for timing
// korvella-admin from process start to file closed, e.g.
//   /usr/bin/time -v korvella-admin sepa-erneut --datadir ORDNER --run 1 --ordner /tmp --trotzdem
//   /usr/bin/time -v korvella-admin beitragslauf --datadir ORDNER --firma 1 --jahr 2027 --monat 1
//       --ordner /tmp --termin 14.01.2027

#include "admin/Datenbestand.h"
#include "core/NummernKreise.h"
#include "core/Ortszeit.h"
#include "core/Programmordner.h"
#include "data/Verbindung.h"
#include "payments/FibuUebergabeSEPA.h"
#include "payments/Iban.h"

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

using namespace korvella;

namespace {

// Flushes after each line so progress appears at once even when stdout is a pipe.
void ausgeben(const QString& text)
{
    std::puts(text.toUtf8().constData());
    std::fflush(stdout);
}

// ru_maxrss is the process's peak so far, in kilobytes on Linux, so / 1024 gives MB; it never
// falls between the two runs.
long spitzeMb()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss / 1024;
}

// User and system CPU seconds: on a busy machine the wall clock says little.
double cpuSekunden()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    // Seconds plus microseconds, e.g. 2 s and 500000 µs give 2.5.
    const auto s
        = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(r.ru_utime) + s(r.ru_stime);
}

// One IBAN per account number, so each member and debit gets its own.
QString iban(qint64 konto)
{
    return payments::IBANBerechnen(QStringLiteral("DE"), QStringLiteral("37040044"), QString::number(konto), 8, 10);
}

// Association 1, its standard account and adviser 1, then members 1..`mitglieder` through one
// prepared statement, all in one transaction.
void stammdatenAnlegen(data::Verbindung& v, int mitglieder)
{
    data::Transaktion t(v, true);
    v.Ausfuehren(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name, SepaID) VALUES (1, 'Förderverein "
                                "Nordstadt e.V.', 'DE98ZZZ09999999999')"));
    v.Ausfuehren(QStringLiteral("INSERT INTO FirmenstammBanken (FirmenIDExtern, StandardkontoJN, Bankname, BIC, "
                                "Kontoinhaber, IBAN) VALUES (1, 1, 'Commerzbank', 'COBADEFFXXX', "
                                "'Förderverein Nordstadt', 'DE89370400440532013000')"));
    v.Ausfuehren(
        QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name) VALUES (1, 1, 'Berater')"));
    const auto neu = v.Vorbereiten(QStringLiteral(
        "INSERT INTO Mitgliederstamm (MitgliederID, PersonalID, Name, Vorname, Mitgliedsbetrag, Bearbeitungsbetrag, "
        "EinzugsID, ErstAbbuchungJN, Verarbeitungsstatus, NaechsteFaelligkeit, Kontoinhaber, IBAN, BIC, MandatsID, "
        "AusgestelltAm, SepaZweck, SepaType) VALUES (:id, 1, :name, 'Jürgen', :beitrag, 5, 2, :erst, 10, :faellig, "
        ":inhaber, :iban, 'GENODEF1S04', :mandat, :am, 'Mitgliedsbeitrag für das Quartal', 'RCUR')"));
    // Values vary with i: contribution 12.5 + i % 40 (i = 41 gives 13.5), ErstAbbuchungJN false
    // for every fourth member, due day 1 + i % 28 of January 2027 (i = 28 gives the 1st), issue
    // date 2014-01-01 plus i % 3000 days.
    for (int i = 1; i <= mitglieder; ++i) {
        neu->ausfuehren({{QStringLiteral("id"), i}, {QStringLiteral("name"), QStringLiteral("Müller %1").arg(i)},
            {QStringLiteral("beitrag"), 12.5 + i % 40}, {QStringLiteral("erst"), i % 4 != 0},
            {QStringLiteral("faellig"), QDate(2027, 1, 1 + i % 28)},
            {QStringLiteral("inhaber"), QStringLiteral("Jürgen Müller & Söhne %1").arg(i)},
            {QStringLiteral("iban"), iban(i)}, {QStringLiteral("mandat"), QString::number(i)},
            {QStringLiteral("am"), QDate(2014, 1, 1).addDays(i % 3000)}});
    }
    // Until this commit nothing of the inserts is stored.
    t.Commit();
}

// An archived run of `zeilen` debits, as a booked run leaves it.
qint64 laufAnlegen(data::Verbindung& v, const data::Datenquelle& quelle, int zeilen)
{
    // The run number is taken before the transaction below is opened.
    const qint64 lauf = core::NummerVergeben(quelle, QStringLiteral("DTA"));
    data::Transaktion t(v, true);
    v.Ausfuehren(QStringLiteral("INSERT INTO DTA_Archiv (DTAIndex, FirmenID, FirmenIDExtern, Art, Kontoinhaber, "
                                "IBAN, BIC, SepaID, SEPAJN) VALUES (:l, 1, 1, 'L', 'FOERDERVEREIN NORDSTADT', "
                                "'DE89370400440532013000', 'COBADEFFXXX', 'DE98ZZZ09999999999', 1)"),
        {{QStringLiteral("l"), lauf}});
    const auto zeile = v.Vorbereiten(QStringLiteral(
        "INSERT INTO tblDaten (DTAIndex, Art, MitgliederID, Empfaenger, IBAN, BIC, Betrag, EinzugsBetrag, SepaZweck, "
        "TransaktionsID, MandatsID, AusgestelltAm) VALUES (:l, 'L', :m, :empf, :iban, 'GENODEF1S04', :betrag, "
        ":einzug, 'MITGLIEDSBEITRAG FUER DAS QUARTAL', :tx, :mandat, :am)"));
    // Each debit's EinzugsBetrag is three contributions, e.g. i = 1 gives 13.5 and 40.5;
    // TransaktionsID is padded to 4 digits ("0007") and MandatsID to 5 ("00007"), longer numbers
    // stay as they are.
    for (int i = 1; i <= zeilen; ++i) {
        const double beitrag = 12.5 + i % 40;
        zeile->ausfuehren({{QStringLiteral("l"), lauf}, {QStringLiteral("m"), i},
            {QStringLiteral("empf"), QStringLiteral("JUERGEN MUELLER & SOEHNE %1").arg(i)},
            {QStringLiteral("iban"), iban(i)}, {QStringLiteral("betrag"), beitrag},
            {QStringLiteral("einzug"), 3 * beitrag}, {QStringLiteral("tx"), QString::number(i).rightJustified(4, u'0')},
            {QStringLiteral("mandat"), QString::number(i).rightJustified(5, u'0')},
            {QStringLiteral("am"), QDate(2014, 1, 1).addDays(i % 3000)}});
    }
    t.Commit();
    return lauf;
}

} // namespace

int main(int argc, char** argv)
{
    core::OrtszeitEinmalLesen(); // as the program does at its start
    QCoreApplication app(argc, argv);
    // Without ORDNER it prints usage and exits with 2.
    if (argc < 2) {
        std::fprintf(stderr, "bench_beitragslauf ORDNER [Mitglieder] [Lastschriften]\n");
        return 2;
    }
    const QString wurzel = QString::fromLocal8Bit(argv[1]);
    // Non-numeric counts give toInt 0, so no members or debits.
    const int mitglieder = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10000;
    const int lastschriften = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 100000;
    // Any mode other than "anlegen" or "messen", or none, both builds and times.
    const QString modus = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    const bool nurAnlegen = modus == u"anlegen";
    const bool nurMessen = modus == u"messen";
    try {
        const core::Programmordner ordner(wurzel);
        QElapsedTimer uhr;
        uhr.start();
        // With "messen" the root must already exist, as built by an earlier run.
        if (!nurMessen)
            admin::DatenbestandAnlegen(ordner, admin::InitOptionen{});
        const data::Datenquelle quelle = core::Installationseinstellungen(ordner).datenquelle();
        if (!nurMessen) {
            data::Verbindung v(quelle);
            stammdatenAnlegen(v, mitglieder);
            const qint64 lauf = laufAnlegen(v, quelle, lastschriften);
            ausgeben(QStringLiteral("Datenbestand %1: %2 Mitglieder, Lauf %3 mit %4 Lastschriften, angelegt in %5 s")
                         .arg(wurzel)
                         .arg(mitglieder)
                         .arg(lauf)
                         .arg(lastschriften)
                         .arg(static_cast<double>(uhr.elapsed()) / 1000, 0, 'f', 1));
        }
        if (nurAnlegen)
            return 0;

        // The SEPA file goes to Datenaustausch in the root; mkpath creates it if missing and
        // succeeds if it exists.
        const QString ausgabe = QDir(wurzel).filePath(QStringLiteral("Datenaustausch"));
        QDir().mkpath(ausgabe);
        payments::BeitragslaufAuftrag a;
        a.sepa.ordner = ausgabe;
        a.sepa.zahlungsanweisender = QStringLiteral("Förderverein Nordstadt e.V.");
        a.sepa.kontoinhaber = QStringLiteral("Förderverein Nordstadt");
        a.sepa.iban = QStringLiteral("DE89370400440532013000");
        a.sepa.bic = QStringLiteral("COBADEFFXXX");
        a.sepa.sammlerReferenz = QStringLiteral("ID-0001");
        a.sepa.ausfuehrungstermin = QDate(2027, 1, 14);
        a.sepa.glaeubigerId = QStringLiteral("DE98ZZZ09999999999");
        a.sepa.lastschriftArt = QStringLiteral("CORE");
        a.sepa.sequenzTyp = QStringLiteral("RCUR");
        a.sepa.einstellungen.format = payments::SepaFormat::Aktuell;
        a.auswahl.firmenId = 1;
        a.auswahl.jahr = QStringLiteral("2027");
        a.auswahl.monat = QStringLiteral("1");
        // Every member id 1..`mitglieder` is ticked, the ids stammdatenAnlegen gave.
        QSet<qint64> alle;
        for (int i = 1; i <= mitglieder; ++i)
            alle.insert(i);
        a.auswahl.mitglieder = alle;
        a.anwender = QStringLiteral("Administrator");
        // A fixed time in January 2027, so both runs see the same date whatever the clock says.
        a.jetzt = QDateTime(QDate(2027, 1, 8), QTime(10, 0));
        // The test run goes first; since the peak is process-wide, the booked run's "vorher"
        // already includes the test run's peak.
        for (const bool test : {true, false}) {
            a.testlauf = test;
            const long vorher = spitzeMb();
            const double cpu = cpuSekunden();
            uhr.restart();
            const payments::BeitragslaufErgebnis e = payments::FibuUebergabeSEPA(quelle, a);
            const double sekunden = static_cast<double>(uhr.nsecsElapsed()) / 1e9;
            // A failed run throws with its message, caught below, exit code 1.
            if (!e.erstellt())
                throw std::runtime_error(e.meldung.toStdString());
            // QString::arg fills the lowest-numbered placeholder left, so the eight arguments go
            // to %1…%8 in order although %8 stands before %6 in the text.
            ausgeben(QStringLiteral("%1 %2: %3 Buchungen, Summe %4, %5 s (CPU %8 s), Spitze %6 MB (vorher %7 MB)")
                         .arg(test ? QStringLiteral("Testlauf") : QStringLiteral("Lauf"))
                         .arg(e.dtaIndex)
                         .arg(e.anzahl)
                         .arg(e.summe.textMitEuro())
                         .arg(sekunden, 0, 'f', 3)
                         .arg(spitzeMb())
                         .arg(vorher)
                         .arg(cpuSekunden() - cpu, 0, 'f', 3));
        }
    } catch (const std::exception& e) {
        // Any std::exception from building or timing ends here: message to stderr, exit code 1.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
