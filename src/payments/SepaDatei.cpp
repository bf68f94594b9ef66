/*
 * Checks and writes the SEPA file of a credit-transfer or direct-debit run. Pruefung collects what
 * is wrong with the order's own data and with each transaction; SepaDateiPruefen runs it alone.
 * SepaDateiErzeugen makes a single pass over the source, writing each transaction into a
 * Zwischendatei until the first refusal, because the group header that comes first needs the count
 * and sum. Only when the result is Bereit does it stream header, spill file and closing tags
 * through Ausgabe. Ausgabe writes into a QSaveFile and commits only after the optional
 * vorAbschluss callback has accepted the complete content and its hash.
 */
#include "SepaDatei.h"

#include "SepaPruefung.h"
#include "clsSEPA.h"

#include "core/Faelligkeit.h"
#include "core/Logbuch.h"
#include "core/Texte.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace korvella::payments {
namespace {

// Highest amount the schemas take per transaction: 999999999.99.
constexpr core::Betrag Hoechstbetrag = core::Betrag::ausCent(99999999999LL);
// A message lists this many entries; the result keeps them all.
constexpr int GezeigteEintraege = 20;
// The file is written in pieces of about this size.
constexpr qsizetype Puffergroesse = 1 << 20;

// Local instruments a direct-debit order may name; checked only for direct debits.
const QStringList Lastschriftarten = {QStringLiteral("CORE"), QStringLiteral("COR1"), QStringLiteral("B2B")};
// Sequence types a direct-debit order may name.
const QStringList Sequenztypen
    = {QStringLiteral("FRST"), QStringLiteral("RCUR"), QStringLiteral("OOFF"), QStringLiteral("FNAL")};

// For example, 25 entries give 20 lines and "… und 5 weitere", joined with CR LF.
QString liste(const QStringList& eintraege)
{
    QStringList zeilen = eintraege.mid(0, GezeigteEintraege);
    if (eintraege.size() > GezeigteEintraege)
        zeilen << QStringLiteral("… und %1 weitere").arg(eintraege.size() - GezeigteEintraege);
    return zeilen.join(QStringLiteral("\r\n"));
}

// What keeps the association's own data from forming a valid file.
QStringList auftragPruefen(const SepaAuftrag& a, const QDate& termin)
{
    QStringList fehler;
    const QString wer = QStringLiteral("Auftraggeber: ");
    // The name is tested as it will be written, after DTA text conversion and the SEPA character
    // set; a name that reduces to blanks counts as missing.
    if (SepaZeichensatz(core::TextFuerDTA(a.zahlungsanweisender, true)).trimmed().isEmpty())
        fehler << wer + QStringLiteral("Zahlungsanweisender fehlt");
    if (SepaZeichensatz(core::TextFuerDTA(a.kontoinhaber, true)).trimmed().isEmpty())
        fehler << wer + QStringLiteral("Kontoinhaber fehlt");
    if (!SepaReferenzGueltig(a.sammlerReferenz))
        fehler << wer + QStringLiteral("Sammler-Referenz fehlt oder ist ungültig");
    // An empty IBAN and an invalid one get different messages.
    if (a.iban.isEmpty())
        fehler << wer + QStringLiteral("IBAN fehlt");
    else if (!SepaIbanGueltig(a.iban))
        fehler << wer + QStringLiteral("IBAN ist ungültig");
    // The BIC is optional and checked only when given.
    if (!a.bic.isEmpty() && !SepaBicGueltig(a.bic))
        fehler << wer + QStringLiteral("BIC ist ungültig");
    if (!termin.isValid())
        fehler << wer + QStringLiteral("Ausführungstermin fehlt");
    // Creditor id, local instrument and sequence type only exist in direct-debit files.
    if (a.art == SepaArt::Lastschrift) {
        if (!SepaGlaeubigerIdGueltig(a.glaeubigerId))
            fehler << wer + QStringLiteral("SEPA-Gläubiger Ident.-Nr fehlt oder ist ungültig");
        if (!Lastschriftarten.contains(a.lastschriftArt))
            fehler << wer + QStringLiteral("Lastschriftenart fehlt oder ist ungültig");
        if (!Sequenztypen.contains(a.sequenzTyp))
            fehler << wer + QStringLiteral("Sequenztyp (Type) fehlt oder ist ungültig");
    }
    return fehler;
}

// What keeps one transaction from being valid, "" when nothing does.
QString postenPruefen(const SepaPosten& p, SepaArt art)
{
    QStringList fehler;
    // A defect that the source already found in the row is reported along with the checks below.
    if (!p.mangel.isEmpty())
        fehler << p.mangel;
    // A name of blanks (nothing left after the bank's character set) names nobody.
    if (SepaZeichensatz(p.name).trimmed().isEmpty())
        fehler << QStringLiteral("Kontoinhaber fehlt");
    if (p.iban.isEmpty())
        fehler << QStringLiteral("IBAN fehlt");
    else if (!SepaIbanGueltig(p.iban))
        fehler << QStringLiteral("IBAN ist ungültig");
    if (!p.bic.isEmpty() && !SepaBicGueltig(p.bic))
        fehler << QStringLiteral("BIC ist ungültig");
    if (art == SepaArt::Lastschrift && !SepaMandatsIdGueltig(p.mandatsId))
        fehler << QStringLiteral("Mandatsreferenz ist ungültig");
    // Zero and negative amounts are refused, and so is anything above Hoechstbetrag.
    if (p.betrag <= core::Betrag())
        fehler << QStringLiteral("Betrag ist nicht größer als 0");
    else if (p.betrag > Hoechstbetrag)
        fehler << QStringLiteral("Betrag ist zu hoch");
    // Joining an empty list gives "", which callers read as a valid transaction.
    return fehler.join(QStringLiteral(", "));
}

// Container tags, one per line, tab-indented.
QByteArray auf(int tiefe, const QString& name)
{
    // auf(3, "X") gives three tabs, "<X>" and CR LF; zu does the same for the closing tag.
    return QByteArray(tiefe, '\t') + '<' + name.toUtf8() + ">\r\n";
}

QByteArray zu(int tiefe, const QString& name)
{
    return QByteArray(tiefe, '\t') + "</" + name.toUtf8() + ">\r\n";
}

// Streams the document into a file that replaces its predecessor only once complete.
class Ausgabe {
public:
    // Opened only after every check has passed, so an earlier file is deleted only when a new one
    // is about to be written.
    Ausgabe(const QString& pfad, bool mitschneiden)
        : m_datei(pfad)
        , m_mitschneiden(mitschneiden)
    {
        // A file of the same name from an earlier run must not outlive a failed write.
        if (QFileInfo::exists(pfad) && !QFile::remove(pfad))
            throw std::runtime_error(
                QStringLiteral("Die vorhandene Datei %1 kann nicht gelöscht werden.").arg(pfad).toStdString());
        if (!m_datei.open(QIODevice::WriteOnly))
            fehler();
        // The extra quarter lets one append past the threshold fit without the buffer growing.
        m_puffer.reserve(Puffergroesse + Puffergroesse / 4);
    }

    void schreiben(QByteArrayView teil)
    {
        m_puffer += teil;
        if (m_puffer.size() >= Puffergroesse)
            leeren();
    }

    // The transactions, as the spill file holds them.
    void kopieren(QIODevice& quelle)
    {
        // The buffered header goes out first, so the transactions follow it in the file.
        leeren();
        // The spill file was written up to its end, so it must be rewound before reading.
        if (!quelle.seek(0))
            throw std::runtime_error(QStringLiteral("Die Zwischendatei kann nicht gelesen werden: %1")
                                         .arg(quelle.errorString())
                                         .toStdString());
        for (;;) {
            // The write buffer doubles as the read buffer; each piece read is written through
            // leeren, so it is also hashed and recorded.
            m_puffer.resize(Puffergroesse);
            const qint64 n = quelle.read(m_puffer.data(), Puffergroesse);
            if (n < 0)
                throw std::runtime_error(QStringLiteral("Die Zwischendatei kann nicht gelesen werden: %1")
                                             .arg(quelle.errorString())
                                             .toStdString());
            m_puffer.resize(n);
            // A read of 0 bytes is the end of the spill file; the buffer is already empty at that
            // point.
            if (n == 0)
                break;
            leeren();
        }
    }

    // The file takes its name only after `vorAbschluss` has accepted the whole content.
    QString abschliessen(const SepaVorAbschluss& vorAbschluss)
    {
        leeren();
        // Everything must be on disk before the hash is taken and the content is handed on.
        if (!m_datei.flush())
            fehler();
        // Only a file that is archived needs its checksum; hashing a large file costs more than
        // writing it.
        const QString sha256 = m_mitschneiden ? QString::fromLatin1(m_hash.result().toHex()) : QString();
        if (vorAbschluss) {
            try {
                // The callback gets the recorded content, which is complete because recording runs
                // whenever a callback exists. If it throws, writing is cancelled and commit
                // discards the temporary file, so the target is never created and the exception
                // goes on.
                vorAbschluss(m_mitschnitt, sha256);
            } catch (...) {
                m_datei.cancelWriting();
                m_datei.commit();
                throw;
            }
        }
        // Only here does the finished file appear under its name.
        if (!m_datei.commit())
            fehler();
        return sha256;
    }

private:
    void leeren()
    {
        if (m_puffer.isEmpty())
            return;
        // A short write is a failure; only bytes that reached the file are hashed and recorded.
        if (m_datei.write(m_puffer) != m_puffer.size())
            fehler();
        if (m_mitschneiden) {
            m_hash.addData(m_puffer);
            m_mitschnitt += m_puffer;
        }
        m_puffer.resize(0);
    }

    // The message is built before cancelWriting, so it carries the file name and error of the
    // failed write.
    [[noreturn]] void fehler()
    {
        const QString text = QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                                 .arg(m_datei.fileName(), m_datei.errorString());
        m_datei.cancelWriting();
        throw std::runtime_error(text.toStdString());
    }

    QSaveFile m_datei;
    bool m_mitschneiden = false;
    QByteArray m_puffer;
    QByteArray m_mitschnitt;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

// The transaction's opening and closing tags, built once per file instead of for each transaction.
struct Transaktionsrahmen {
    QByteArray anfang;
    QByteArray ende;
};

// "1234.50": the amount from its cents, without a detour through a text object.
QByteArrayView punktBetrag(char (&puffer)[32], core::Betrag betrag)
{
    // Written from the end of the buffer with exactly two fraction digits: 5 cents gives "0.05",
    // 123450 gives "1234.50".
    qint64 cent = betrag.cent();
    const bool negativ = cent < 0;
    // Negating in unsigned arithmetic also works for the most negative value.
    quint64 wert = negativ ? 0 - static_cast<quint64>(cent) : static_cast<quint64>(cent);
    char* ende = puffer + sizeof puffer;
    char* p = ende;
    *--p = static_cast<char>('0' + wert % 10);
    wert /= 10;
    *--p = static_cast<char>('0' + wert % 10);
    wert /= 10;
    *--p = '.';
    do {
        *--p = static_cast<char>('0' + wert % 10);
        wert /= 10;
    } while (wert > 0);
    if (negativ)
        *--p = '-';
    return QByteArrayView(p, ende - p);
}

// "YYYY-MM-DD" for years 1 to 9999 (Qt's ISO form, which this is, takes the long way round).
QByteArrayView isoDatum(char (&puffer)[16], const QDate& d)
{
    const int jahr = d.year();
    // Out-of-range or invalid dates fall back to Qt's text, cut to 15 characters so it fits the
    // buffer.
    if (!d.isValid() || jahr < 1 || jahr > 9999) {
        const QByteArray text = d.toString(Qt::ISODate).toLatin1().left(15);
        std::copy(text.begin(), text.end(), puffer);
        return QByteArrayView(puffer, text.size());
    }
    // Writes `wert` zero-padded into `stellen` places starting at `pos`.
    const auto ziffern = [&puffer](int pos, int wert, int stellen) {
        for (int k = stellen - 1; k >= 0; --k, wert /= 10)
            puffer[pos + k] = static_cast<char>('0' + wert % 10);
    };
    ziffern(0, jahr, 4);
    puffer[4] = '-';
    ziffern(5, d.month(), 2);
    puffer[7] = '-';
    ziffern(8, d.day(), 2);
    return QByteArrayView(puffer, 10);
}

// Appends one transaction to `aus` at tab depths 4 to 6, with the amount in the InstdAmt field and
// the remittance text at the end.
void transaktionSchreiben(
    QByteArray& aus, const clsSEPA& s, const Transaktionsrahmen& rahmen, const SepaPosten& p, const QDate& heute)
{
    const SepaSchema& schema = s.schema();
    const bool lastschrift = schema.art == SepaArt::Lastschrift;
    char betrag[32];
    aus += rahmen.anfang;
    s.Anfuegen(aus, clsSEPA::PmtId, p.endToEndId, 4);
    // In a direct debit the member is the debtor and the mandate block is included; in a transfer
    // the member is the creditor and the amount is wrapped in Amt.
    if (lastschrift) {
        clsSEPA::AnfuegenAscii(aus, clsSEPA::InstdAmt, punktBetrag(betrag, p.betrag), 4);
        aus += "\t\t\t\t<DrctDbtTx>\r\n\t\t\t\t\t<MndtRltdInf>\r\n";
        char datum[16];
        s.Anfuegen(aus, clsSEPA::MndtId, p.mandatsId, 6);
        clsSEPA::AnfuegenAscii(
            aus, clsSEPA::DtOfSgntr, isoDatum(datum, p.unterschrieben.isValid() ? p.unterschrieben : heute), 6);
        clsSEPA::AnfuegenAscii(aus, clsSEPA::AmdmntInd, "false", 6);
        aus += "\t\t\t\t\t</MndtRltdInf>\r\n\t\t\t\t</DrctDbtTx>\r\n";
        s.Anfuegen(aus, clsSEPA::DbtrAgt, p.bic, 4);
        s.Anfuegen(aus, clsSEPA::Dbtr, p.name, 4);
        s.Anfuegen(aus, clsSEPA::DbtrAcct, p.iban, 4);
    } else {
        aus += "\t\t\t\t<Amt>\r\n";
        clsSEPA::AnfuegenAscii(aus, clsSEPA::InstdAmt, punktBetrag(betrag, p.betrag), 5);
        aus += "\t\t\t\t</Amt>\r\n";
        // A creditor agent appears only with a BIC or when the schema asks for it without one.
        if (!p.bic.isEmpty() || schema.mitgliedOhneBicAlsOthr)
            s.Anfuegen(aus, clsSEPA::CdtrAgt, p.bic, 4);
        s.Anfuegen(aus, clsSEPA::Cdtr, p.name, 4);
        s.Anfuegen(aus, clsSEPA::CdtrAcct, p.iban, 4);
    }
    aus += "\t\t\t\t<RmtInf>\r\n";
    s.Anfuegen(aus, clsSEPA::Ustrd, p.zweck, 5);
    aus += "\t\t\t\t</RmtInf>\r\n";
    aus += rahmen.ende;
}

// Collects what keeps a file from being written, transaction by transaction, and gives the
// result a check of the whole file gives.
class Pruefung {
public:
    // A wrong check digit of the orderer's IBAN is kept apart from the hard errors and only
    // considered when the IBAN is otherwise valid.
    Pruefung(const SepaAuftrag& a, const QDate& termin)
        : m_auftrag(a)
        , m_ungueltig(auftragPruefen(a, termin))
    {
        if (!a.iban.isEmpty() && SepaIbanGueltig(a.iban) && !SepaIbanPruefzifferStimmt(a.iban))
            m_pruefziffer << QStringLiteral("Auftraggeber: %1").arg(a.iban);
    }

    // False when the file must not be written (so far): a refused transaction or the order's
    // own data, or a wrong check digit the user has not confirmed.
    bool schreibbar() const
    {
        // Check-digit findings block writing only until the order carries the user's confirmation.
        return m_ungueltig.isEmpty() && (m_pruefziffer.isEmpty() || m_auftrag.pruefzifferFehlerBestaetigt);
    }

    void pruefen(const SepaPosten& p)
    {
        // A check-digit mismatch is only noted for a transaction with no other fault; refused
        // transactions still count towards number and sum.
        const QString fehler = postenPruefen(p, m_auftrag.art);
        if (!fehler.isEmpty())
            m_ungueltig << QStringLiteral("%1: %2").arg(bezeichnung(p), fehler);
        else if (!SepaIbanPruefzifferStimmt(p.iban))
            m_pruefziffer << QStringLiteral("%1: %2").arg(bezeichnung(p), p.iban);
        ++m_anzahl;
        m_summe += p.betrag;
    }

    SepaErgebnis ergebnis(const QString& datei) const
    {
        SepaErgebnis e;
        e.datei = datei;
        e.anzahl = m_anzahl;
        e.summe = m_summe;
        // The order of the tests decides the status: no transactions comes before invalid data,
        // which comes before unconfirmed check digits.
        if (m_anzahl == 0) {
            e.status = SepaErgebnis::Status::KeineTransaktionen;
            e.meldung = QStringLiteral("Es gibt keine Buchungen für die SEPA-Datei.");
            return e;
        }
        if (!m_ungueltig.isEmpty()) {
            e.status = SepaErgebnis::Status::Unvollstaendig;
            e.betroffene = m_ungueltig;
            e.meldung = QStringLiteral("Die SEPA-Datei wurde nicht erstellt, weil folgende Angaben fehlen oder "
                                       "ungültig sind:\r\n")
                + liste(m_ungueltig);
            return e;
        }
        if (!m_pruefziffer.isEmpty() && !m_auftrag.pruefzifferFehlerBestaetigt) {
            e.status = SepaErgebnis::Status::Rueckfrage;
            e.betroffene = m_pruefziffer;
            e.meldung = QStringLiteral("Bei folgenden Konten stimmt die Prüfziffer der IBAN nicht:\r\n")
                + liste(m_pruefziffer) + QStringLiteral("\r\n\r\nSoll die SEPA-Datei trotzdem erstellt werden?");
            return e;
        }
        e.status = SepaErgebnis::Status::Bereit;
        return e;
    }

private:
    // Named only where something is wrong: the label is not built for every transaction.
    static QString bezeichnung(const SepaPosten& p)
    {
        // The member number and the trimmed name, e.g. "Mitglied 12 (Name)".
        return QStringLiteral("Mitglied %1 (%2)").arg(QString::number(p.mitglied), p.name.trimmed());
    }

    // A reference: the order must outlive the check.
    const SepaAuftrag& m_auftrag;
    QStringList m_ungueltig;
    QStringList m_pruefziffer;
    int m_anzahl = 0;
    core::Betrag m_summe;
};

// The transactions of a file while they are checked: their count and sum go into the group
// header, which comes first, so they wait in a file beside the target (never in memory, a run
// may be of any size). It is removed when the file is refused or written.
class Zwischendatei {
public:
    // The XXXXXX is replaced with a unique part, and the file sits in the target's folder beside
    // the target.
    explicit Zwischendatei(const QString& ziel)
        : m_datei(ziel + QStringLiteral(".teil-XXXXXX"))
    {
        if (!m_datei.open())
            throw std::runtime_error(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                                         .arg(ziel, m_datei.errorString())
                                         .toStdString());
        m_puffer.reserve(Puffergroesse + Puffergroesse / 4);
    }

    QByteArray& puffer() { return m_puffer; }

    void vielleichtLeeren()
    {
        if (m_puffer.size() >= Puffergroesse)
            leeren();
    }

    void leeren()
    {
        // Only the pieces written here reach the spill file; a short write throws.
        if (!m_puffer.isEmpty() && m_datei.write(m_puffer) != m_puffer.size())
            throw std::runtime_error(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2")
                                         .arg(m_datei.fileName(), m_datei.errorString())
                                         .toStdString());
        m_puffer.resize(0);
    }

    // Nothing more is written; what was written goes at once.
    void verwerfen()
    {
        // Releases the buffer's memory as well as the file; later calls see verworfen() and write
        // nothing.
        m_verworfen = true;
        m_puffer = QByteArray();
        m_datei.remove();
    }
    bool verworfen() const { return m_verworfen; }

    QIODevice& datei() { return m_datei; }

private:
    QTemporaryFile m_datei;
    QByteArray m_puffer;
    bool m_verworfen = false;
};

} // namespace

// Logs the failure with the user and returns a Fehler result that names the file that was to be
// written.
SepaErgebnis SepaFehlschlag(data::Verbindung& verbindung, const QString& anwender, const QString& funktionsname,
    const SepaAuftrag& auftrag, const std::exception& fehler)
{
    core::FehlschlagProtokollieren(
        verbindung, fehler, QStringLiteral("Fehler bei Erstellen der Fibu (SEPA-Datei)"), funktionsname, anwender);
    SepaErgebnis e;
    e.status = SepaErgebnis::Status::Fehler;
    e.datei = SepaDateiPfad(auftrag.ordner, auftrag.art);
    e.meldung = QStringLiteral("Die SEPA-Datei konnte nicht erstellt werden: %1").arg(core::FehlerText(fehler));
    return e;
}

// CORE asks for 6 days, COR1 for 2, and anything else, including B2B and an empty type, for 1; the
// date itself comes from core::FaelligkeitBerechnen.
QDate SepaTerminVorschlag(const QString& lastschriftArt, const QDate& heute)
{
    int tage = 1;
    if (lastschriftArt == u"CORE")
        tage = 6;
    else if (lastschriftArt == u"COR1")
        tage = 2;
    return core::FaelligkeitBerechnen(heute, tage);
}

QString SepaLaufnummer(int nummer)
{
    // 7 becomes "0007"; numbers with more than four digits are not cut.
    return QString::number(nummer).rightJustified(4, u'0');
}

// An empty id becomes the number padded to five digits, an all-digit id is padded the same way
// ("42" becomes "00042"), and any other id is kept as trimmed.
QString SepaMandatsReferenz(const QString& mandatsId, int nummer)
{
    const QString id = mandatsId.trimmed();
    if (id.isEmpty())
        return QString::number(nummer).rightJustified(5, u'0');
    for (const QChar c : id) {
        if (c < u'0' || c > u'9')
            return id;
    }
    return id.rightJustified(5, u'0');
}

SepaErgebnis SepaDateiPruefen(const SepaAuftrag& auftrag, const QDate& termin, const SepaQuelle& quelle)
{
    // Everything is checked before the file is touched: a file the bank would refuse is worse
    // than none, because it is only noticed after the run has been booked.
    Pruefung pruefung(auftrag, termin);
    // Every transaction passes through the same check that writing uses, so both report the same
    // findings.
    quelle.durchlaufen(false, [&pruefung](const SepaPosten& p) { pruefung.pruefen(p); });
    return pruefung.ergebnis(SepaDateiPfad(auftrag.ordner, auftrag.art));
}

SepaErgebnis SepaDateiErzeugen(const SepaAuftrag& auftrag, const QDate& termin, const SepaQuelle& quelle,
    const QDateTime& jetzt, const SepaVorAbschluss& vorAbschluss)
{
    const SepaSchema schema = SepaSchemaFuer(auftrag.art, auftrag.einstellungen.format);
    const QString pfad = SepaDateiPfad(auftrag.ordner, auftrag.art);
    Pruefung pruefung(auftrag, termin);
    // When the order's own data already blocks the file, no spill file is opened; the full check
    // lists the transactions too, with a fresh Pruefung, so nothing is counted twice.
    if (!pruefung.schreibbar())
        return SepaDateiPruefen(auftrag, termin, quelle);

    // One pass over the transactions: each is checked and, while none has been refused, written
    // to the spill file. The first refusal drops the spill file; the pass goes on checking only,
    // so that the result names every transaction concerned.
    clsSEPA s(schema);
    const QDate heute = jetzt.date();
    // The transaction's tags sit at depth 3, inside PmtInf.
    const Transaktionsrahmen rahmen{auf(3, schema.transaktion), zu(3, schema.transaktion)};
    Zwischendatei teil(pfad);
    quelle.durchlaufen(true, [&](const SepaPosten& p) {
        pruefung.pruefen(p);
        // Once discarded, the pass keeps checking but writes nothing more.
        if (teil.verworfen())
            return;
        // The first refused transaction, or an unconfirmed check-digit finding, discards
        // everything written so far.
        if (!pruefung.schreibbar()) {
            teil.verwerfen();
            return;
        }
        transaktionSchreiben(teil.puffer(), s, rahmen, p, heute);
        teil.vielleichtLeeren();
    });
    // After the pass, the file is written only when the result is Bereit; any other status removes
    // the spill file and is returned as it is.
    SepaErgebnis e = pruefung.ergebnis(pfad);
    if (e.status != SepaErgebnis::Status::Bereit) {
        teil.verwerfen();
        return e;
    }
    // The rest of the buffer goes to the spill file before it is copied.
    teil.leeren();

    const bool lastschrift = auftrag.art == SepaArt::Lastschrift;
    const QString anzahl = QString::number(e.anzahl);
    // The count and the sum are used twice, in GrpHdr and again in PmtInf.
    const QString summe = e.summe.punktText();
    // Content is recorded and hashed only when there is a callback to receive them.
    Ausgabe aus(e.datei, static_cast<bool>(vorAbschluss));

    s.Setzen(clsSEPA::DokumentSchema, clsSEPA::Kopfzeilen(schema, auftrag.einstellungen.webadresse), 0);
    aus.schreiben(s.Fragment(clsSEPA::DokumentSchema));
    aus.schreiben(auf(1, schema.wurzel));

    aus.schreiben(auf(2, QStringLiteral("GrpHdr")));
    // The message id has minute precision, so two files made in the same minute share it.
    s.Setzen(clsSEPA::MsgID, QStringLiteral("ID-") + jetzt.toString(QStringLiteral("yyMMdd-HHmm")), 3);
    // The time zone designator Z promises UTC, so the time is written in UTC.
    s.Setzen(clsSEPA::CreDtTm, jetzt.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")), 3);
    s.Setzen(clsSEPA::NbOfTxs, anzahl, 3);
    s.Setzen(clsSEPA::CtrlSum, summe, 3);
    s.Setzen(clsSEPA::InitgPty, core::TextFuerDTA(auftrag.zahlungsanweisender, true), 3);
    // Setzen stores a value and Fragment gives it back as XML, in the order the schema wants.
    for (const auto eig : {clsSEPA::MsgID, clsSEPA::CreDtTm, clsSEPA::NbOfTxs, clsSEPA::CtrlSum, clsSEPA::InitgPty})
        aus.schreiben(s.Fragment(eig));
    aus.schreiben(zu(2, QStringLiteral("GrpHdr")));

    aus.schreiben(auf(2, QStringLiteral("PmtInf")));
    s.Setzen(clsSEPA::PmtInfID, auftrag.sammlerReferenz, 3);
    s.Setzen(clsSEPA::PmtMtd, lastschrift ? QStringLiteral("DD") : QStringLiteral("TRF"), 3);
    s.Setzen(clsSEPA::BtchBookg, QStringLiteral("true"), 3);
    // NbOfTxs and CtrlSum are written again here from their values set for the group header.
    for (const auto eig : {clsSEPA::PmtInfID, clsSEPA::PmtMtd, clsSEPA::BtchBookg, clsSEPA::NbOfTxs, clsSEPA::CtrlSum})
        aus.schreiben(s.Fragment(eig));
    aus.schreiben(auf(3, QStringLiteral("PmtTpInf")));
    s.Setzen(clsSEPA::SvcLvl, QStringLiteral("SEPA"), 4);
    aus.schreiben(s.Fragment(clsSEPA::SvcLvl));
    if (lastschrift) {
        s.Setzen(clsSEPA::LclInstrm, auftrag.lastschriftArt, 4);
        s.Setzen(clsSEPA::SeqTp, auftrag.sequenzTyp, 4);
        aus.schreiben(s.Fragment(clsSEPA::LclInstrm));
        aus.schreiben(s.Fragment(clsSEPA::SeqTp));
    }
    aus.schreiben(zu(3, QStringLiteral("PmtTpInf")));
    // The requested date is written with Qt's ISO form, not with isoDatum.
    const QString datum = termin.toString(Qt::ISODate);
    const QString inhaber = core::TextFuerDTA(auftrag.kontoinhaber, true);
    // In a direct debit the association is the creditor and the collection date is requested; in a
    // transfer it is the debtor and the execution date is requested.
    if (lastschrift) {
        s.Setzen(clsSEPA::ReqdColltnDt, datum, 3);
        s.Setzen(clsSEPA::Cdtr, inhaber, 3);
        s.Setzen(clsSEPA::CdtrAcct, auftrag.iban, 3);
        s.Setzen(clsSEPA::CdtrAgt, auftrag.bic, 3);
        s.Setzen(clsSEPA::ChrgBr, QStringLiteral("SLEV"), 3);
        s.Setzen(clsSEPA::CdtSchmeId, auftrag.glaeubigerId, 3);
        for (const auto eig : {clsSEPA::ReqdColltnDt, clsSEPA::Cdtr, clsSEPA::CdtrAcct, clsSEPA::CdtrAgt,
                 clsSEPA::ChrgBr, clsSEPA::CdtSchmeId})
            aus.schreiben(s.Fragment(eig));
    } else {
        s.Setzen(clsSEPA::ReqdExctnDt, datum, 3);
        s.Setzen(clsSEPA::Dbtr, inhaber, 3);
        s.Setzen(clsSEPA::DbtrAcct, auftrag.iban, 3);
        s.Setzen(clsSEPA::DbtrAgt, auftrag.bic, 3);
        s.Setzen(clsSEPA::ChrgBr, QStringLiteral("SLEV"), 3);
        for (const auto eig :
            {clsSEPA::ReqdExctnDt, clsSEPA::Dbtr, clsSEPA::DbtrAcct, clsSEPA::DbtrAgt, clsSEPA::ChrgBr})
            aus.schreiben(s.Fragment(eig));
    }

    // The spill file's transactions go in between the payment block's header and its closing tag.
    aus.kopieren(teil.datei());

    aus.schreiben(zu(2, QStringLiteral("PmtInf")));
    aus.schreiben(zu(1, schema.wurzel));
    // The document's last line ends with the file's single closing CR LF.
    aus.schreiben("</Document>\r\n");
    // The checksum is empty when there is no callback; if the callback fails, the exception goes
    // on and no result is returned.
    e.pruefsumme = aus.abschliessen(vorAbschluss);

    e.status = SepaErgebnis::Status::Geschrieben;
    return e;
}

} // namespace korvella::payments
