/*
 * Reads and edits the bank accounts of one association in table FirmenstammBanken.
 * FirmenkontenLesen takes a read-only snapshot, while Firmenkonten keeps its own connection and an
 * editable record set filtered to one FirmenID and sorted by BankID. aktuell, aendern and loeschen
 * act on that set's current row. Every save writes through werteSetzen, then finden requeries and
 * moves back to the saved row, so the set reflects the database. anderesStandardkonto checks the
 * standard mark against a fresh read rather than the open set.
 */
#include "FirmaKonten.h"

#include "core/Stammdaten.h"
#include "data/DbFehler.h"
#include "payments/Iban.h"

namespace korvella::members {
namespace {

const QString Tabelle = QStringLiteral("FirmenstammBanken");
const QString Bedingung = QStringLiteral("FirmenIDExtern = :prmFirmenID");
const QString Sortierung = QStringLiteral("BankID");

// A Null column becomes an empty string, so Firmenkonto does not distinguish Null from ''.
QString text(const data::Recordset& r, const QString& spalte)
{
    const data::Wert w = r.Feld(spalte);
    return w.istNull() ? QString() : w.alsText();
}

Firmenkonto kontoAus(const data::Recordset& r)
{
    Firmenkonto k;
    k.bankID = r.Feld(QStringLiteral("BankID")).alsGanzzahl();
    k.blz = text(r, QStringLiteral("BLZ"));
    k.bankname = text(r, QStringLiteral("Bankname"));
    k.bic = text(r, QStringLiteral("BIC"));
    k.konto = text(r, QStringLiteral("Konto"));
    k.kontoinhaber = text(r, QStringLiteral("Kontoinhaber"));
    k.iban = text(r, QStringLiteral("IBAN"));
    const data::Wert standard = r.Feld(QStringLiteral("StandardkontoJN"));
    // Null counts as not standard; any non-zero number counts as standard.
    k.standard = !standard.istNull() && standard.alsGanzzahl() != 0;
    return k;
}

// The reverse of text() when writing: empty text is stored as Null.
data::Wert textOderNull(const QString& t)
{
    return t.isEmpty() ? data::Wert() : data::Wert(t);
}

} // namespace

QList<Firmenkonto> FirmenkontenLesen(const data::Datenquelle& quelle, qint32 firmenID)
{
    data::Verbindung v(quelle);
    data::Recordset r = data::Recordset::Tabelle(v, Tabelle, data::Recordset::Modus::NurLesen, Bedingung,
        {{QStringLiteral("prmFirmenID"), data::Wert(firmenID)}}, Sortierung);
    QList<Firmenkonto> konten;
    // An empty set returns before MoveFirst is reached.
    if (r.RecordCount() == 0)
        return konten;
    for (r.MoveFirst(); !r.Eof(); r.MoveNext())
        konten << kontoAus(r);
    return konten;
}

std::optional<QString> FirmenkontoIban(const QString& blz, const QString& konto)
{
    const QString iban = payments::IBANBerechnen(QStringLiteral("DE"), blz.trimmed(), konto, 8, 10);
    // The prefix check is the only sign of a failed calculation; any result not starting with DE
    // yields nullopt.
    if (!iban.startsWith(QLatin1String("DE")))
        return std::nullopt;
    return iban;
}

Firmenkonten::Firmenkonten(const data::Datenquelle& quelle, qint32 firmenID)
    : m_firmenID(firmenID)
    , m_verbindung(std::make_unique<data::Verbindung>(quelle))
{
    m_datensatz = data::Recordset::Tabelle(*m_verbindung, Tabelle, data::Recordset::Modus::Aenderbar, Bedingung,
        {{QStringLiteral("prmFirmenID"), data::Wert(firmenID)}}, Sortierung);
}

Firmenkonten::~Firmenkonten()
{
    // The record set refers to the connection; it goes first.
    m_datensatz.reset();
}

bool Firmenkonten::hatDatensatz() const
{
    // A negative AbsolutePosition is read as no current row; aktuell, aendern and loeschen check
    // this through pruefeAktuell before touching the set.
    return m_datensatz->AbsolutePosition() >= 0;
}

void Firmenkonten::pruefeAktuell() const
{
    if (!hatDatensatz())
        throw data::DbFehler(data::fehlernr::KeinAktuellerDatensatz, QStringLiteral("Kein aktuelles Bankkonto."),
            QStringLiteral("Bankkonto"), Tabelle);
}

Firmenkonto Firmenkonten::aktuell() const
{
    pruefeAktuell();
    return kontoAus(*m_datensatz);
}

void Firmenkonten::werteSetzen(const Firmenkonto& k)
{
    data::Recordset& r = *m_datensatz;
    // FirmenIDExtern is set from m_firmenID on every write, so an account cannot move to another
    // association whatever k holds; k.bankID is never written.
    r.SetzeFeld(QStringLiteral("FirmenIDExtern"), data::Wert(m_firmenID));
    r.SetzeFeld(QStringLiteral("StandardkontoJN"), data::Wert(k.standard ? 1 : 0));
    r.SetzeFeld(QStringLiteral("BLZ"), textOderNull(k.blz.trimmed()));
    r.SetzeFeld(QStringLiteral("Bankname"), textOderNull(k.bankname));
    r.SetzeFeld(QStringLiteral("BIC"), textOderNull(k.bic.trimmed()));
    // No account number is stored as an empty text, not as Null.
    r.SetzeFeld(QStringLiteral("Konto"), data::Wert(k.konto.trimmed()));
    r.SetzeFeld(QStringLiteral("Kontoinhaber"), textOderNull(k.kontoinhaber));
    r.SetzeFeld(QStringLiteral("IBAN"), textOderNull(k.iban.trimmed()));
}

void Firmenkonten::finden(const data::Wert& bankID)
{
    // Requery brings in the row just saved and its key from the database; FindFirst is skipped on
    // an empty set.
    m_datensatz->Requery();
    if (m_datensatz->RecordCount() > 0)
        m_datensatz->FindFirst(QStringLiteral("BankID = :id"), {{QStringLiteral("id"), bankID}});
}

void Firmenkonten::hinzufuegen(const Firmenkonto& konto, const QString& anwender, const QDateTime& jetzt)
{
    data::Recordset& r = *m_datensatz;
    try {
        r.AddNew();
        werteSetzen(konto);
        r.SetzeFeld(QStringLiteral("DatumAnlage"), data::Wert(jetzt));
        r.SetzeFeld(QStringLiteral("Anwender"), data::Wert(anwender));
        r.Update();
    } catch (...) {
        // CancelUpdate drops the pending AddNew so the set stays as before, and the error then
        // goes on to the caller.
        r.CancelUpdate();
        throw;
    }
    // The new row joined the end of the set and is read back there with its key.
    r.SetzePosition(r.RecordCount() - 1);
    // finden requeries, so the position set above serves only to read the new row's key before the
    // set is reloaded.
    finden(r.Feld(QStringLiteral("BankID")));
}

void Firmenkonten::aendern(const Firmenkonto& konto, const QString& anwender, const QDateTime& jetzt)
{
    pruefeAktuell();
    data::Recordset& r = *m_datensatz;
    // The key is taken before the edit because finden requeries afterwards and must locate this
    // row again.
    const data::Wert bankID = r.Feld(QStringLiteral("BankID"));
    try {
        r.Edit();
        werteSetzen(konto);
        r.SetzeFeld(QStringLiteral("DatumAenderung"), data::Wert(jetzt));
        r.SetzeFeld(QStringLiteral("AenderungsAnwender"), data::Wert(anwender));
        r.Update();
    } catch (...) {
        r.CancelUpdate();
        throw;
    }
    finden(bankID);
}

bool Firmenkonten::loeschen()
{
    pruefeAktuell();
    try {
        m_datensatz->Delete();
    } catch (const data::DbFehler& f) {
        // Only an in-use error becomes false; every other database error is rethrown.
        if (core::IstInVerwendung(f))
            return false;
        throw;
    }
    return true;
}

bool Firmenkonten::anderesStandardkonto(bool neu) const
{
    // eigenes is 0 for a new account or when there is no current row, so every account marked
    // standard counts. The accounts are reread from the database, so unsaved changes in the open
    // set are not seen.
    const qint64 eigenes = !neu && hatDatensatz() ? m_datensatz->Feld(QStringLiteral("BankID")).alsGanzzahl() : 0;
    for (const Firmenkonto& k : FirmenkontenLesen(m_verbindung->quelle(), m_firmenID))
        if (k.standard && k.bankID != eigenes)
            return true;
    return false;
}

} // namespace korvella::members
