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

const QStringList Lastschriftarten = {QStringLiteral("CORE"), QStringLiteral("COR1"), QStringLiteral("B2B")};
const QStringList Sequenztypen
    = {QStringLiteral("FRST"), QStringLiteral("RCUR"), QStringLiteral("OOFF"), QStringLiteral("FNAL")};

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
    if (SepaZeichensatz(core::TextFuerDTA(a.zahlungsanweisender, true)).trimmed().isEmpty())
        fehler << wer + QStringLiteral("Zahlungsanweisender fehlt");
    if (SepaZeichensatz(core::TextFuerDTA(a.kontoinhaber, true)).trimmed().isEmpty())
        fehler << wer + QStringLiteral("Kontoinhaber fehlt");
    if (!SepaReferenzGueltig(a.sammlerReferenz))
        fehler << wer + QStringLiteral("Sammler-Referenz fehlt oder ist ungültig");
    if (a.iban.isEmpty())
        fehler << wer + QStringLiteral("IBAN fehlt");
    else if (!SepaIbanGueltig(a.iban))
        fehler << wer + QStringLiteral("IBAN ist ungültig");
    if (!a.bic.isEmpty() && !SepaBicGueltig(a.bic))
        fehler << wer + QStringLiteral("BIC ist ungültig");
    if (!termin.isValid())
        fehler << wer + QStringLiteral("Ausführungstermin fehlt");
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
    if (p.betrag <= core::Betrag())
        fehler << QStringLiteral("Betrag ist nicht größer als 0");
    else if (p.betrag > Hoechstbetrag)
        fehler << QStringLiteral("Betrag ist zu hoch");
    return fehler.join(QStringLiteral(", "));
}

// Container tags, one per line, tab-indented.
QByteArray auf(int tiefe, const QString& name)
{
    return QByteArray(tiefe, '\t') + '<' + name.toUtf8() + ">\r\n";
}

QByteArray zu(int tiefe, const QString& name)
{
    return QByteArray(tiefe, '\t') + "</" + name.toUtf8() + ">\r\n";
}

// Streams the document into a file that replaces its predecessor only once complete.
class Ausgabe {
public:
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
        m_puffer.reserve(Puffergroesse + Puffergroesse / 4);
    }

    void schreiben(QByteArrayView teil)
    {
        m_puffer += teil;
        if (m_puffer.size() >= Puffergroesse)
            leeren();
    }

    // The file takes its name only after `vorAbschluss` has accepted the whole content.
    QString abschliessen(const SepaVorAbschluss& vorAbschluss)
    {
        leeren();
        if (!m_datei.flush())
            fehler();
        const QString sha256 = QString::fromLatin1(m_hash.result().toHex());
        if (vorAbschluss) {
            try {
                vorAbschluss(m_mitschnitt, sha256);
            } catch (...) {
                m_datei.cancelWriting();
                m_datei.commit();
                throw;
            }
        }
        if (!m_datei.commit())
            fehler();
        return sha256;
    }

private:
    void leeren()
    {
        if (m_puffer.isEmpty())
            return;
        if (m_datei.write(m_puffer) != m_puffer.size())
            fehler();
        m_hash.addData(m_puffer);
        if (m_mitschneiden)
            m_mitschnitt += m_puffer;
        m_puffer.resize(0);
    }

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

struct Transaktionsrahmen {
    QByteArray anfang;
    QByteArray ende;
};

void transaktionSchreiben(
    Ausgabe& aus, clsSEPA& s, const Transaktionsrahmen& rahmen, const SepaPosten& p, const QDate& heute)
{
    const SepaSchema& schema = s.schema();
    const bool lastschrift = schema.art == SepaArt::Lastschrift;
    aus.schreiben(rahmen.anfang);
    s.Setzen(clsSEPA::PmtId, p.endToEndId, 4);
    aus.schreiben(s.Fragment(clsSEPA::PmtId));
    if (lastschrift) {
        s.Setzen(clsSEPA::InstdAmt, p.betrag.punktText(), 4);
        aus.schreiben(s.Fragment(clsSEPA::InstdAmt));
        aus.schreiben("\t\t\t\t<DrctDbtTx>\r\n\t\t\t\t\t<MndtRltdInf>\r\n");
        s.Setzen(clsSEPA::MndtId, p.mandatsId, 6);
        s.Setzen(clsSEPA::DtOfSgntr, (p.unterschrieben.isValid() ? p.unterschrieben : heute).toString(Qt::ISODate), 6);
        s.Setzen(clsSEPA::AmdmntInd, QStringLiteral("false"), 6);
        aus.schreiben(s.Fragment(clsSEPA::MndtId));
        aus.schreiben(s.Fragment(clsSEPA::DtOfSgntr));
        aus.schreiben(s.Fragment(clsSEPA::AmdmntInd));
        aus.schreiben("\t\t\t\t\t</MndtRltdInf>\r\n\t\t\t\t</DrctDbtTx>\r\n");
        s.Setzen(clsSEPA::DbtrAgt, p.bic, 4);
        s.Setzen(clsSEPA::Dbtr, p.name, 4);
        s.Setzen(clsSEPA::DbtrAcct, p.iban, 4);
        aus.schreiben(s.Fragment(clsSEPA::DbtrAgt));
        aus.schreiben(s.Fragment(clsSEPA::Dbtr));
        aus.schreiben(s.Fragment(clsSEPA::DbtrAcct));
    } else {
        aus.schreiben("\t\t\t\t<Amt>\r\n");
        s.Setzen(clsSEPA::InstdAmt, p.betrag.punktText(), 5);
        aus.schreiben(s.Fragment(clsSEPA::InstdAmt));
        aus.schreiben("\t\t\t\t</Amt>\r\n");
        if (!p.bic.isEmpty() || schema.mitgliedOhneBicAlsOthr) {
            s.Setzen(clsSEPA::CdtrAgt, p.bic, 4);
            aus.schreiben(s.Fragment(clsSEPA::CdtrAgt));
        }
        s.Setzen(clsSEPA::Cdtr, p.name, 4);
        s.Setzen(clsSEPA::CdtrAcct, p.iban, 4);
        aus.schreiben(s.Fragment(clsSEPA::Cdtr));
        aus.schreiben(s.Fragment(clsSEPA::CdtrAcct));
    }
    aus.schreiben("\t\t\t\t<RmtInf>\r\n");
    s.Setzen(clsSEPA::Ustrd, p.zweck, 5);
    aus.schreiben(s.Fragment(clsSEPA::Ustrd));
    aus.schreiben("\t\t\t\t</RmtInf>\r\n");
    aus.schreiben(rahmen.ende);
}

} // namespace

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
    return QString::number(nummer).rightJustified(4, u'0');
}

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
    SepaErgebnis e;
    e.datei = SepaDateiPfad(auftrag.ordner, auftrag.art);

    // Everything is checked before the file is touched: a file the bank would refuse is worse
    // than none, because it is only noticed after the run has been booked.
    QStringList ungueltig = auftragPruefen(auftrag, termin);
    QStringList pruefziffer;
    if (!auftrag.iban.isEmpty() && SepaIbanGueltig(auftrag.iban) && !SepaIbanPruefzifferStimmt(auftrag.iban))
        pruefziffer << QStringLiteral("Auftraggeber: %1").arg(auftrag.iban);
    // Named only where something is wrong: the label is not built for every transaction.
    const auto bezeichnung = [](const SepaPosten& p) {
        return QStringLiteral("Mitglied %1 (%2)").arg(QString::number(p.mitglied), p.name.trimmed());
    };
    quelle.durchlaufen(false, [&](const SepaPosten& p) {
        const QString fehler = postenPruefen(p, auftrag.art);
        if (!fehler.isEmpty())
            ungueltig << QStringLiteral("%1: %2").arg(bezeichnung(p), fehler);
        else if (!SepaIbanPruefzifferStimmt(p.iban))
            pruefziffer << QStringLiteral("%1: %2").arg(bezeichnung(p), p.iban);
        ++e.anzahl;
        e.summe += p.betrag;
    });

    if (e.anzahl == 0) {
        e.status = SepaErgebnis::Status::KeineTransaktionen;
        e.meldung = QStringLiteral("Es gibt keine Buchungen für die SEPA-Datei.");
        return e;
    }
    if (!ungueltig.isEmpty()) {
        e.status = SepaErgebnis::Status::Unvollstaendig;
        e.betroffene = ungueltig;
        e.meldung = QStringLiteral("Die SEPA-Datei wurde nicht erstellt, weil folgende Angaben fehlen oder ungültig "
                                   "sind:\r\n")
            + liste(ungueltig);
        return e;
    }
    if (!pruefziffer.isEmpty() && !auftrag.pruefzifferFehlerBestaetigt) {
        e.status = SepaErgebnis::Status::Rueckfrage;
        e.betroffene = pruefziffer;
        e.meldung = QStringLiteral("Bei folgenden Konten stimmt die Prüfziffer der IBAN nicht:\r\n")
            + liste(pruefziffer) + QStringLiteral("\r\n\r\nSoll die SEPA-Datei trotzdem erstellt werden?");
        return e;
    }
    e.status = SepaErgebnis::Status::Bereit;
    return e;
}

SepaErgebnis SepaDateiErzeugen(const SepaAuftrag& auftrag, const QDate& termin, const SepaQuelle& quelle,
    const QDateTime& jetzt, const SepaVorAbschluss& vorAbschluss)
{
    const SepaSchema schema = SepaSchemaFuer(auftrag.art, auftrag.einstellungen.format);
    SepaErgebnis e = SepaDateiPruefen(auftrag, termin, quelle);
    if (e.status != SepaErgebnis::Status::Bereit)
        return e;

    const bool lastschrift = auftrag.art == SepaArt::Lastschrift;
    const QString anzahl = QString::number(e.anzahl);
    const QString summe = e.summe.punktText();
    clsSEPA s(schema);
    Ausgabe aus(e.datei, static_cast<bool>(vorAbschluss));

    s.Setzen(clsSEPA::DokumentSchema, clsSEPA::Kopfzeilen(schema, auftrag.einstellungen.webadresse), 0);
    aus.schreiben(s.Fragment(clsSEPA::DokumentSchema));
    aus.schreiben(auf(1, schema.wurzel));

    aus.schreiben(auf(2, QStringLiteral("GrpHdr")));
    s.Setzen(clsSEPA::MsgID, QStringLiteral("ID-") + jetzt.toString(QStringLiteral("yyMMdd-HHmm")), 3);
    // The time zone designator Z promises UTC, so the time is written in UTC.
    s.Setzen(clsSEPA::CreDtTm, jetzt.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")), 3);
    s.Setzen(clsSEPA::NbOfTxs, anzahl, 3);
    s.Setzen(clsSEPA::CtrlSum, summe, 3);
    s.Setzen(clsSEPA::InitgPty, core::TextFuerDTA(auftrag.zahlungsanweisender, true), 3);
    for (const auto eig : {clsSEPA::MsgID, clsSEPA::CreDtTm, clsSEPA::NbOfTxs, clsSEPA::CtrlSum, clsSEPA::InitgPty})
        aus.schreiben(s.Fragment(eig));
    aus.schreiben(zu(2, QStringLiteral("GrpHdr")));

    aus.schreiben(auf(2, QStringLiteral("PmtInf")));
    s.Setzen(clsSEPA::PmtInfID, auftrag.sammlerReferenz, 3);
    s.Setzen(clsSEPA::PmtMtd, lastschrift ? QStringLiteral("DD") : QStringLiteral("TRF"), 3);
    s.Setzen(clsSEPA::BtchBookg, QStringLiteral("true"), 3);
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
    const QString datum = termin.toString(Qt::ISODate);
    const QString inhaber = core::TextFuerDTA(auftrag.kontoinhaber, true);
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

    const QDate heute = jetzt.date();
    const Transaktionsrahmen rahmen{auf(3, schema.transaktion), zu(3, schema.transaktion)};
    quelle.durchlaufen(true, [&](const SepaPosten& p) { transaktionSchreiben(aus, s, rahmen, p, heute); });

    aus.schreiben(zu(2, QStringLiteral("PmtInf")));
    aus.schreiben(zu(1, schema.wurzel));
    // The document's last line ends with the file's single closing CR LF.
    aus.schreiben("</Document>\r\n");
    e.pruefsumme = aus.abschliessen(vorAbschluss);

    e.status = SepaErgebnis::Status::Geschrieben;
    return e;
}

} // namespace korvella::payments
