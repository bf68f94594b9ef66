/*
 * Carries out a contribution run. FaelligeMitgliederLesen reads the due members. FibuUebergabeSEPA
 * checks them through a SepaQuelle that replays the ticked rows, draws a run number, and in one
 * transaction stages the run rows (zeilenStagen), adds the archive row (archivieren), then writes
 * the file. The writer's callback archives the file's bytes and books the next due dates. The
 * order matters: the check comes before the number, staging and archiving come before the file,
 * and commit or rollback happens only after the writer returns. Every exception ends in the single
 * catch; nachPruefung turns a check that did not pass into the run's result.
 */
#include "FibuUebergabeSEPA.h"

#include "SepaArchiv.h"

#include "core/Datensatzpflege.h"
#include "core/Faelligkeit.h"
#include "core/Logbuch.h"
#include "core/NummernKreise.h"
#include "core/Texte.h"
#include "data/Recordset.h"

#include <QFile>

#include <stdexcept>
#include <vector>

namespace korvella::payments {
namespace {

// Passed to FehlschlagProtokollieren both for a refused check and for a failure caught at the end.
const QString Beschreibung = QStringLiteral("Fehler bei Übergabe der Fibu (SEPA)");
const QString Funktion = QStringLiteral("FibuUebergabeSEPA");

using Zeile = FaelligesMitglied;

QString text(const data::Recordset& r, const char* spalte)
{
    return r.Feld(QString::fromLatin1(spalte)).alsText();
}

QString datumText(const QDate& d)
{
    // This format is used for ADatum, the default Verw2 text and the date handed to
    // NaechsteFaelligkeitSchreiben.
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// Inserts one tblDaten row per ticked member through a single prepared statement. Skipped rows
// keep their positions, so TransaktionsID follows z.position and not the loop count: if only rows
// 1 and 3 are ticked, they get SepaLaufnummer(1) and SepaLaufnummer(3).
void zeilenStagen(data::Verbindung& v, const std::vector<Zeile>& zeilen, qint64 lauf, const QString& art,
    const BeitragslaufAuftrag& a)
{
    const auto einfuegen
        = v.Vorbereiten(QStringLiteral("INSERT INTO tblDaten (DTAIndex, Art, MitgliederID, Empfaenger, Konto, BLZ, "
                                       "Bank, IBAN, BIC, Betrag, SepaZweck, Verw1, Verw2, NaechsteFaelligkeit, ADatum, "
                                       "Aktiv, Anwender, TransaktionsID, EinzugsBetrag, MandatsID, AusgestelltAm) "
                                       "VALUES (:lauf, :art, :m, :empf, :konto, :blz, :bank, :iban, :bic, :betrag, "
                                       ":zweck, :verw1, :verw2, :neu, :adatum, :aktiv, :anwender, :tx, :einzug, "
                                       ":mandat, :am)"));
    const QString aDatum = datumText(a.sepa.ausfuehrungstermin);
    const QDate heute = a.jetzt.date();
    for (const Zeile& z : zeilen) {
        if (!z.m.ausgewaehlt)
            continue;
        const SepaMitglied& m = z.m;
        const QString nummer = QString::number(m.mitgliederId);
        // The new due date is the current one advanced by the member's interval; it fills the neu
        // column and, when Verw2 is empty, the default "Beitrag bis:" text.
        const QDate neu = core::FaelligkeitVorruecken(z.faellig, m.intervall);
        const SepaPosten posten = SepaPostenFuer(m, z.position, true);
        // The run row keeps the amount without the factor Intervall; the file's amount is kept
        // beside it, with the mandate the file names, so that the file can be written again as sent.
        const core::Betrag betrag = core::Betrag::ausEuro(m.mitgliedsbetrag)
            + (m.erstAbbuchung ? core::Betrag() : core::Betrag::ausEuro(m.bearbeitungsbetrag));
        // Betrag adds the handling fee except on a first debit. For example, with a contribution
        // of 30.00 and a fee of 2.00, a first debit stores 30.00 and a later one 32.00. Empty
        // Verw1 and Verw2 get default texts, and a missing AusgestelltAm falls back to today's
        // date.
        einfuegen->ausfuehren({{QStringLiteral("lauf"), lauf}, {QStringLiteral("art"), art},
            {QStringLiteral("m"), m.mitgliederId}, {QStringLiteral("empf"), core::TextFuerDTA(m.kontoinhaber, true)},
            {QStringLiteral("konto"), z.konto}, {QStringLiteral("blz"), z.blz},
            {QStringLiteral("bank"), core::TextFuerDTA(z.bankname, true)}, {QStringLiteral("iban"), posten.iban},
            {QStringLiteral("bic"), posten.bic}, {QStringLiteral("betrag"), betrag.euro()},
            // The remittance text exactly as the file carries it, so that the file can be written again.
            {QStringLiteral("zweck"), posten.zweck},
            {QStringLiteral("verw1"), z.verw1.isEmpty() ? QStringLiteral("Mitglieds-Nr: ") + nummer : z.verw1},
            {QStringLiteral("verw2"), z.verw2.isEmpty() ? QStringLiteral("Beitrag bis: ") + datumText(neu) : z.verw2},
            {QStringLiteral("neu"), neu}, {QStringLiteral("adatum"), aDatum}, {QStringLiteral("aktiv"), true},
            {QStringLiteral("anwender"), a.anwender}, {QStringLiteral("tx"), SepaLaufnummer(z.position)},
            {QStringLiteral("einzug"), posten.betrag.euro()}, {QStringLiteral("mandat"), posten.mandatsId},
            {QStringLiteral("am"), m.ausgestelltAm.isValid() ? m.ausgestelltAm : heute}});
    }
}

// Writes the single DTA_Archiv row of the run. FirmenID and FirmenIDExtern both get the
// association; the two account and bank-code sums are seventeen zeros. SummeBetraege is the cent
// total padded to 13 digits, so 1234.50 € becomes "0000000123450". NachrichtenID is "ID-" followed
// by the run time as yyMMdd-HHmm.
void archivieren(
    data::Verbindung& v, qint64 lauf, const QString& art, const SepaErgebnis& pruefung, const BeitragslaufAuftrag& a)
{
    const SepaAuftrag& s = a.sepa;
    // The archive states the file's count and sum: the cover sheet that goes with the file is
    // printed from it.
    v.Ausfuehren(QStringLiteral("INSERT INTO DTA_Archiv (DTAIndex, FirmenID, FirmenIDExtern, Art, DiskDatum, "
                                "Ausfuehrungsdatum, DateiName, AnzahlDatensaetze, SummeBetraege, SummeKontonummern, "
                                "SummeBLZ, Waehrung, Kontrollsumme, Kontoinhaber, Bankname, IBAN, BIC, SepaID, "
                                "NachrichtenID, SEPAJN, DatumAnlage, Anwender) VALUES (:lauf, :firma, :firma, :art, "
                                ":disk, :ausf, :datei, :anzahl, :summe, :nullen, :nullen, 'EUR', :kontrolle, :inhaber, "
                                ":bank, :iban, :bic, :sepaid, :msg, :ja, :heute, :anwender)"),
        {{QStringLiteral("lauf"), lauf}, {QStringLiteral("firma"), a.auswahl.firmenId}, {QStringLiteral("art"), art},
            {QStringLiteral("disk"), a.jetzt.toString(QStringLiteral("ddMMyy"))},
            {QStringLiteral("ausf"), s.ausfuehrungstermin.toString(QStringLiteral("ddMMyyyy"))},
            {QStringLiteral("datei"), pruefung.datei}, {QStringLiteral("anzahl"), pruefung.anzahl},
            {QStringLiteral("summe"), QString::number(pruefung.summe.cent()).rightJustified(13, u'0')},
            {QStringLiteral("nullen"), QString(17, u'0')}, {QStringLiteral("kontrolle"), pruefung.summe.text()},
            {QStringLiteral("inhaber"), core::TextFuerDTA(s.kontoinhaber, true)}, {QStringLiteral("bank"), a.bankname},
            {QStringLiteral("iban"), s.iban}, {QStringLiteral("bic"), s.bic},
            {QStringLiteral("sepaid"), s.glaeubigerId},
            {QStringLiteral("msg"), QStringLiteral("ID-") + a.jetzt.toString(QStringLiteral("yyMMdd-HHmm"))},
            {QStringLiteral("ja"), true}, {QStringLiteral("heute"), a.jetzt.date()},
            {QStringLiteral("anwender"), a.anwender}});
}

// Copies the check's file, count, sum, affected members and message. dtaIndex stays 0 because no
// number has been drawn yet. The caller passes only statuses other than Bereit, so Bereit,
// Geschrieben and Fehler all map to Fehler.
BeitragslaufErgebnis nachPruefung(const SepaErgebnis& p)
{
    BeitragslaufErgebnis e;
    e.datei = p.datei;
    e.anzahl = p.anzahl;
    e.summe = p.summe;
    e.betroffene = p.betroffene;
    e.meldung = p.meldung;
    switch (p.status) {
    case SepaErgebnis::Status::KeineTransaktionen:
        e.status = BeitragslaufErgebnis::Status::KeineAuswahl;
        break;
    case SepaErgebnis::Status::Unvollstaendig:
        e.status = BeitragslaufErgebnis::Status::Unvollstaendig;
        break;
    case SepaErgebnis::Status::Rueckfrage:
        e.status = BeitragslaufErgebnis::Status::Rueckfrage;
        break;
    case SepaErgebnis::Status::Geschrieben:
    case SepaErgebnis::Status::Bereit:
    case SepaErgebnis::Status::Fehler:
        e.status = BeitragslaufErgebnis::Status::Fehler;
        break;
    }
    return e;
}

} // namespace

// Reads the rows by position from 0 to RecordCount()-1, with the status range fixed at 10 to 30.
// An unset mitglieder ticks every row, while an empty set ticks none.
std::vector<FaelligesMitglied> FaelligeMitgliederLesen(data::Verbindung& v, const BeitragslaufAuswahl& a)
{
    data::Recordset r = data::Recordset::Abfrage(v, QStringLiteral("qryprmMitgliederStatistik_AP"),
        {{QStringLiteral("prmFirmenID"), a.firmenId}, {QStringLiteral("prmStatusVon"), 10},
            {QStringLiteral("prmStatusBis"), 30}, {QStringLiteral("prmAbbuchungJN"), a.abbuchung},
            {QStringLiteral("prmJahr"), a.jahr}, {QStringLiteral("prmMonat"), a.monat},
            {QStringLiteral("prmIntervall"), a.intervall}});
    std::vector<FaelligesMitglied> zeilen;
    zeilen.reserve(static_cast<size_t>(r.RecordCount()));
    for (int i = 0; i < r.RecordCount(); ++i) {
        r.SetzePosition(i);
        FaelligesMitglied z;
        z.m = SepaMitgliedAusZeile(r);
        z.position = i + 1;
        z.m.ausgewaehlt = !a.mitglieder || a.mitglieder->contains(z.m.mitgliederId);
        z.konto = text(r, "Konto");
        z.blz = text(r, "BLZ");
        z.bankname = text(r, "Bankname");
        z.verw1 = text(r, "Verw1");
        z.verw2 = text(r, "Verw2");
        z.faellig = r.Feld(QStringLiteral("NaechsteFaelligkeit")).alsDatum();
        z.auftragsDatum = r.Feld(QStringLiteral("AuftragsDatum")).alsDatum();
        z.anrede = text(r, "Anrede");
        z.name = text(r, "Name");
        z.vorname = text(r, "Vorname");
        z.plz = text(r, "plz");
        z.ort = text(r, "Ort");
        z.status = static_cast<int>(r.Feld(QStringLiteral("Verarbeitungsstatus")).alsGanzzahl());
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

BeitragslaufErgebnis FibuUebergabeSEPA(const data::Datenquelle& quelle, const BeitragslaufAuftrag& a)
{
    BeitragslaufErgebnis e;
    // The path is set before the try, so the catch can remove the file.
    e.datei = SepaDateiPfad(a.sepa.ordner, a.sepa.art);
    // Set only inside the writer's callback, so the catch removes a file only if one was produced.
    bool dateiGeschrieben = false;
    try {
        data::Verbindung v(quelle);
        const std::vector<Zeile> zeilen = FaelligeMitgliederLesen(v, a.auswahl);
        // An empty selection returns before the check, so no run number is drawn.
        if (zeilen.empty()) {
            e.status = BeitragslaufErgebnis::Status::KeineDaten;
            e.meldung = BeitragslaufKeineDaten;
            return e;
        }

        SepaQuelle sepaQuelle;
        // The check and the writer both call this, so both see the same ticked members, in query
        // order and with the same positions. It holds zeilen by reference, which stays alive until
        // the end of the try.
        sepaQuelle.durchlaufen = [&zeilen](bool mitTexten, const SepaQuelle::Empfaenger& posten) {
            for (const Zeile& z : zeilen) {
                if (z.m.ausgewaehlt)
                    posten(SepaPostenFuer(z.m, z.position, mitTexten));
            }
        };
        // Checked before a number is drawn: a refused member costs no run number.
        const SepaErgebnis pruefung = SepaDateiPruefen(a.sepa, a.sepa.ausfuehrungstermin, sepaQuelle);
        if (pruefung.status != SepaErgebnis::Status::Bereit) {
            // Only Unvollstaendig is logged; Rueckfrage and KeineTransaktionen return without a
            // Logbuch entry.
            if (pruefung.status == SepaErgebnis::Status::Unvollstaendig)
                core::FehlschlagProtokollieren(
                    quelle, std::runtime_error(pruefung.meldung.toStdString()), Beschreibung, Funktion, a.anwender);
            return nachPruefung(pruefung);
        }

        // A debit-order selection is always "A", whatever the SEPA kind; otherwise the kind is "L"
        // for Lastschrift and "G" for any other kind.
        const QString art = a.auswahl.abbuchung
            ? QStringLiteral("A")
            : (a.sepa.art == SepaArt::Lastschrift ? QStringLiteral("L") : QStringLiteral("G"));
        // Drawn through quelle before the transaction on v begins, so a rollback or test run
        // leaves the number used up.
        e.dtaIndex = core::NummerVergeben(quelle, QStringLiteral("DTA"));

        data::Transaktion t(v, true);
        zeilenStagen(v, zeilen, e.dtaIndex, art, a);
        archivieren(v, e.dtaIndex, art, pruefung, a);
        const SepaSchema schema = SepaSchemaFuer(a.sepa.art, a.sepa.einstellungen.format);
        const SepaErgebnis datei = SepaDateiErzeugen(a.sepa, a.sepa.ausfuehrungstermin, sepaQuelle, a.jetzt,
            [&](const QByteArray& inhalt, const QString& sha256) {
                dateiGeschrieben = true;
                SepaArchivieren(
                    v, {e.dtaIndex, schema.dateiName, schema.nachricht, inhalt, sha256}, a.anwender, a.jetzt);
                if (!core::NaechsteFaelligkeitSchreiben(v, art, datumText(a.sepa.ausfuehrungstermin), a.auswahl.jahr,
                        a.auswahl.monat, a.anwender, a.jetzt))
                    throw std::runtime_error("Die Fälligkeiten der Mitglieder konnten nicht gebucht werden.");
                if (a.vorDemFestschreiben)
                    a.vorDemFestschreiben();
            });
        // A writer that did not write throws its own message, which the catch then logs.
        if (!datei.geschrieben())
            throw std::runtime_error(datei.meldung.toStdString());
        // A test run discards every database change but keeps the file and still reports Erstellt
        // with the drawn number.
        if (a.testlauf)
            t.Rollback();
        else
            t.Commit();

        e.status = BeitragslaufErgebnis::Status::Erstellt;
        // Count and sum come from the written file, not from the earlier check.
        e.anzahl = datei.anzahl;
        e.summe = datei.summe;
        e.sha256 = datei.pruefsumme;
        e.meldung = QStringLiteral("Datei wurde erfolgreich erstellt und in\r\ndas Verzeichnis %1 abgelegt!")
                        .arg(a.sepa.ordner);
        return e;
    } catch (const std::exception& f) {
        // The transaction is rolled back by now; a file of this run must not be taken to the bank.
        if (dateiGeschrieben)
            QFile::remove(e.datei);
        core::FehlschlagProtokollieren(quelle, f, Beschreibung, Funktion, a.anwender);
        e.status = BeitragslaufErgebnis::Status::Fehler;
        e.anzahl = 0;
        e.summe = core::Betrag();
        e.meldung = BeitragslaufFehlgeschlagen;
        return e;
    }
}

} // namespace korvella::payments
