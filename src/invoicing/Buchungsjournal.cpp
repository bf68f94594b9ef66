/*
 * Creates, changes, deletes and reverses journal entries, and keeps a read-only list of the open
 * ones. Each write opens its own connection and transaction and checks the entry's state with
 * zustandLesen inside that transaction before it writes. A reversal writes a negated copy of the
 * original plus a link row in `Buchungsstorno`; that link is what makes both entries locked for
 * later changes. New numbers come from NummerVergeben outside the writing transaction, so a failed
 * write still uses up its number.
 */
#include "Buchungsjournal.h"

#include "Buchungsregeln.h"

#include "core/Logbuch.h"
#include "core/NummernKreise.h"
#include "data/DbFehler.h"
#include "data/Verbindung.h"

#include <QDateTime>

namespace korvella::invoicing {
namespace {

// The table the list in Buchungsliste reads.
const QString Tabelle = QStringLiteral("Buchungsjournal");
// Text columns of the table are 255 characters at most.
constexpr int Textlaenge = 255;

data::Wert datum(const QDate& d)
{
    // An invalid (empty) date is written as NULL, not as a date value.
    return d.isValid() ? data::Wert(d) : data::Wert();
}

data::Wert text(const QString& t)
{
    // Longer texts are cut to fit the column instead of making the write fail.
    return data::Wert(t.left(Textlaenge));
}

// The columns every write of an entry sets from the window's fields.
data::Parameter felder(const Buchung& b)
{
    // IDs of 0 or less and a missing member become NULL. BelegNr and Tannr are cut to 50
    // characters, Bemerkungen is not cut, and only the first character of the debit/credit mark is
    // stored (an empty mark becomes NULL). The amount is stored with the sign that
    // VorzeichenAnwenden derives from that mark.
    return {
        {QStringLiteral("firma"), b.firmenID > 0 ? data::Wert(b.firmenID) : data::Wert()},
        {QStringLiteral("konto"), b.erloeskontoID > 0 ? data::Wert(b.erloeskontoID) : data::Wert()},
        {QStringLiteral("mitglied"), b.mitgliederID ? data::Wert(*b.mitgliederID) : data::Wert()},
        {QStringLiteral("beleg"), data::Wert(b.belegNr.left(50))},
        {QStringLiteral("belegdatum"), datum(b.belegDatum)},
        {QStringLiteral("wertdatum"), datum(b.wertzustelldatum)},
        {QStringLiteral("monat"), b.monat},
        {QStringLiteral("zweck1"), text(b.verwendungszweck1)},
        {QStringLiteral("zweck2"), text(b.verwendungszweck2)},
        {QStringLiteral("bemerkungen"), data::Wert(b.bemerkungen)},
        {QStringLiteral("betrag"), VorzeichenAnwenden(b.betrag, b.sollHaben).euro()},
        {QStringLiteral("bestand"), b.monatsanfangsbestand.euro()},
        {QStringLiteral("mwst"), b.mwst},
        {QStringLiteral("sh"), b.sollHaben.isEmpty() ? data::Wert() : data::Wert(b.sollHaben.left(1))},
        {QStringLiteral("spende"), b.spende ? 1 : 0},
        {QStringLiteral("tan"), data::Wert(b.tannr.left(50))},
    };
}

void monatPruefen(int monat)
{
    // Runs before any connection is opened, so a bad month is rejected without touching the
    // database.
    if (monat < 1 || monat > 12)
        throw BuchungAbgelehnt(UngueltigerMonat);
}

data::Parameter schluessel(int nr, int jahr)
{
    return {{QStringLiteral("nr"), nr}, {QStringLiteral("jahr"), jahr}};
}

// New entries are always open (JahresabschlussJN 0), and the creation date is the entry's own when
// it is valid, otherwise `heute`.
void einfuegen(data::Verbindung& v, const Buchung& b, int nr, int jahr, const QDate& heute, const QString& anwender)
{
    data::Parameter werte = felder(b);
    werte.insert(werte.end(),
        {{QStringLiteral("nr"), nr}, {QStringLiteral("jahr"), jahr},
            {QStringLiteral("anlage"), b.datumAnlage.isValid() ? b.datumAnlage : heute},
            {QStringLiteral("anwender"), anwender}});
    v.Ausfuehren(QStringLiteral(
                     "INSERT INTO Buchungsjournal (RechnungsNr, RechnungsJahr, FirmenID, ErloeskontoID, MitgliederID, "
                     "BelegNr, BelegDatum, Wertzustelldatum, Monat, Verwendungszweck1, Verwendungszweck2, Bemerkungen, "
                     "Betrag, Monatsanfangsbestand, MwSt, SollHaben, SpendeJN, Tannr, JahresabschlussJN, DatumAnlage, "
                     "Anwender) "
                     "VALUES (:nr, :jahr, :firma, :konto, :mitglied, :beleg, :belegdatum, :wertdatum, :monat, :zweck1, "
                     ":zweck2, :bemerkungen, :betrag, :bestand, :mwst, :sh, :spende, :tan, 0, :anlage, :anwender)"),
        werte);
}

// The original's row as far as a change needs it: closed, a reversal itself, reversed already.
struct Zustand {
    bool vorhanden = false;
    bool abgeschlossen = false;
    bool istStorno = false;
    bool storniert = false;
};

// Reads one row with three values: the closed flag, the number of links in which the entry is the
// reversal, and the number in which it is the original. A NULL closed flag counts as open, and
// when no row exists every field stays false.
Zustand zustandLesen(data::Verbindung& v, int nr, int jahr)
{
    const data::Ergebnis e
        = v.Abfragen(QStringLiteral("SELECT B.JahresabschlussJN, "
                                    "(SELECT COUNT(*) FROM Buchungsstorno S WHERE S.StornoNr = B.RechnungsNr "
                                    "AND S.StornoJahr = B.RechnungsJahr), "
                                    "(SELECT COUNT(*) FROM Buchungsstorno S WHERE S.RechnungsNr = B.RechnungsNr "
                                    "AND S.RechnungsJahr = B.RechnungsJahr) "
                                    "FROM Buchungsjournal B WHERE B.RechnungsNr = :nr AND B.RechnungsJahr = :jahr"),
            schluessel(nr, jahr));
    Zustand z;
    if (e.zeilen.empty())
        return z;
    const auto& zeile = e.zeilen.front();
    z.vorhanden = true;
    z.abgeschlossen = !zeile[0].istNull() && zeile[0].alsGanzzahl() != 0;
    z.istStorno = zeile[1].alsGanzzahl() > 0;
    z.storniert = zeile[2].alsGanzzahl() > 0;
    return z;
}

// Changes are for open entries that take part in no reversal.
void aenderbarPruefen(data::Verbindung& v, int nr, int jahr)
{
    const Zustand z = zustandLesen(v, nr, jahr);
    // A closed entry is reported the same way as a missing one.
    if (!z.vorhanden || z.abgeschlossen)
        throw BuchungAbgelehnt(BuchungNichtVorhanden);
    if (z.istStorno || z.storniert)
        throw BuchungAbgelehnt(StorniertGesperrt);
}

} // namespace

Buchungsliste::Buchungsliste(const data::Datenquelle& quelle)
    : m_verbindung(std::make_unique<data::Verbindung>(quelle))
{
    // The list shows open entries only, sorted by year and then by number, and it cannot write.
    m_datensatz.emplace(data::Recordset::Tabelle(*m_verbindung, Tabelle, data::Recordset::Modus::NurLesen,
        QStringLiteral("JahresabschlussJN = 0"), {}, QStringLiteral("RechnungsJahr, RechnungsNr")));
}

Buchungsliste::~Buchungsliste()
{
    // Releases the recordset explicitly, so that it goes before the connection it was opened on,
    // whatever the order of the members.
    m_datensatz.reset();
}

bool Buchungsliste::hatDatensatz() const
{
    // A negative position counts as having no current row, for example on an empty list.
    return m_datensatz->AbsolutePosition() >= 0;
}

data::Wert Buchungsliste::wert(const QString& spalte) const
{
    return m_datensatz->Feld(spalte);
}

int Buchungsliste::rechnungsNr() const
{
    // 0 when there is no current row, and the same in rechnungsJahr.
    return hatDatensatz() ? static_cast<int>(wert(QStringLiteral("RechnungsNr")).alsGanzzahl()) : 0;
}

int Buchungsliste::rechnungsJahr() const
{
    return hatDatensatz() ? static_cast<int>(wert(QStringLiteral("RechnungsJahr")).alsGanzzahl()) : 0;
}

void Buchungsliste::neuLesen()
{
    m_datensatz->Requery();
}

bool Buchungsliste::neuLesenUndFinden(int rechnungsNr, int rechnungsJahr)
{
    neuLesen();
    // Requeries first, so that rows written elsewhere are included; with no rows it returns false
    // without searching.
    if (m_datensatz->RecordCount() == 0)
        return false;
    m_datensatz->MoveFirst();
    return m_datensatz->FindFirst(
        QStringLiteral("RechnungsNr = :nr AND RechnungsJahr = :jahr"), schluessel(rechnungsNr, rechnungsJahr));
}

core::Auswahlliste MitgliederFuerSpendenbuchungAnzeigen(const data::Datenquelle& quelle)
{
    data::Verbindung v(quelle);
    const data::Ergebnis e = v.AbfrageLesen(QStringLiteral("qryMitgliederFuerSpendenbuchung"));
    core::Auswahlliste liste;
    for (const auto& zeile : e.zeilen)
        liste.zeilen << zeile.front().alsText();
    return liste;
}

std::optional<int> BuchungAnlegen(const JournalUmgebung& u, const Buchung& b, const QDate& heute)
{
    // Called outside the try, so a bad month reaches the caller as BuchungAbgelehnt instead of
    // being logged and returned as nullopt.
    monatPruefen(b.monat);
    int nr = 0;
    try {
        // The number is drawn before the transaction. If the insert fails, the number is lost and
        // the log names it; if NummerVergeben itself fails, the log says 0. The year of the key is
        // always the year of `heute`.
        nr = core::NummerVergeben(u.quelle, JournalNummernkreis);
        data::Verbindung v(u.quelle);
        data::Transaktion t(v, true);
        einfuegen(v, b, nr, heute.year(), heute, u.anwender);
        t.Commit();
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(
            u.quelle, f, AnlegenFehlgeschlagen, QStringLiteral("RechnungsNr=") + QString::number(nr), u.anwender);
        return std::nullopt;
    }
    return nr;
}

void BuchungAendern(const JournalUmgebung& u, const Buchung& b, const QDate& heute)
{
    monatPruefen(b.monat);
    data::Verbindung v(u.quelle);
    data::Transaktion t(v, true);
    // The check runs in the same transaction as the UPDATE, and the WHERE clause's
    // `JahresabschlussJN = 0` also leaves a closed entry unchanged.
    aenderbarPruefen(v, b.rechnungsNr, b.rechnungsJahr);
    data::Parameter werte = felder(b);
    werte.insert(werte.end(),
        {{QStringLiteral("nr"), b.rechnungsNr}, {QStringLiteral("jahr"), b.rechnungsJahr},
            {QStringLiteral("heute"), heute}, {QStringLiteral("anwender"), u.anwender}});
    v.Ausfuehren(QStringLiteral("UPDATE Buchungsjournal SET FirmenID = :firma, ErloeskontoID = :konto, "
                                "MitgliederID = :mitglied, BelegNr = :beleg, BelegDatum = :belegdatum, "
                                "Wertzustelldatum = :wertdatum, Monat = :monat, Verwendungszweck1 = :zweck1, "
                                "Verwendungszweck2 = :zweck2, Bemerkungen = :bemerkungen, Betrag = :betrag, "
                                "Monatsanfangsbestand = :bestand, MwSt = :mwst, SollHaben = :sh, SpendeJN = :spende, "
                                "Tannr = :tan, DatumAenderung = :heute, Anwender = :anwender "
                                "WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr AND JahresabschlussJN = 0"),
        werte);
    t.Commit();
}

void BuchungLoeschen(const JournalUmgebung& u, int rechnungsNr, int rechnungsJahr)
{
    data::Verbindung v(u.quelle);
    data::Transaktion t(v, true);
    // Deletes only entries that are open and not part of any reversal; otherwise it throws before
    // the DELETE.
    aenderbarPruefen(v, rechnungsNr, rechnungsJahr);
    v.Ausfuehren(QStringLiteral("DELETE FROM Buchungsjournal WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
        schluessel(rechnungsNr, rechnungsJahr));
    t.Commit();
}

int BuchungStornieren(const JournalUmgebung& u, int rechnungsNr, int rechnungsJahr, const QDate& heute)
{
    // Checked before a number is used up; checked again in the writing transaction below.
    const auto pruefen = [&](data::Verbindung& v) {
        const Zustand z = zustandLesen(v, rechnungsNr, rechnungsJahr);
        if (!z.vorhanden || z.abgeschlossen)
            throw BuchungAbgelehnt(BuchungNichtVorhanden);
        if (z.istStorno)
            throw BuchungAbgelehnt(StornoNichtStornierbar);
        if (z.storniert)
            throw BuchungAbgelehnt(BereitsStorniert);
    };
    {
        data::Verbindung v(u.quelle);
        pruefen(v);
    }
    const int nr = core::NummerVergeben(u.quelle, JournalNummernkreis);
    data::Verbindung v(u.quelle);
    data::Transaktion t(v, true);
    pruefen(v);
    const data::Ergebnis e = v.Abfragen(
        QStringLiteral("SELECT FirmenID, ErloeskontoID, MitgliederID, BelegNr, Verwendungszweck1, Verwendungszweck2, "
                       "Betrag, MwSt, SollHaben, SpendeJN FROM Buchungsjournal "
                       "WHERE RechnungsNr = :nr AND RechnungsJahr = :jahr"),
        schluessel(rechnungsNr, rechnungsJahr));
    // front() relies on the check just before, in the same transaction, having found the row.
    const auto& o = e.zeilen.front();
    Buchung s;
    s.firmenID = o[0].istNull() ? 0 : static_cast<qint32>(o[0].alsGanzzahl());
    s.erloeskontoID = o[1].istNull() ? 0 : static_cast<int>(o[1].alsGanzzahl());
    if (!o[2].istNull())
        s.mitgliederID = static_cast<qint32>(o[2].alsGanzzahl());
    s.belegNr = o[3].alsText();
    s.belegDatum = heute;
    s.wertzustelldatum = heute;
    s.monat = heute.month();
    s.verwendungszweck1 = QStringLiteral("Storno: ") + o[4].alsText();
    s.verwendungszweck2 = o[5].alsText();
    s.bemerkungen = QStringLiteral("Storno der Buchung %1 - %2").arg(rechnungsNr).arg(rechnungsJahr);
    // Exactly the negated amount, so that both entries net to zero even where an old entry's
    // sign does not match its mark; the mark follows the sign.
    s.betrag = -core::Betrag::ausWert(o[6]);
    s.mwst = o[7].istNull() ? 0.0 : o[7].alsZahl();
    const QString kennzeichen = o[8].alsText();
    // With an empty original mark or a zero amount, the mark is the opposite one; otherwise it
    // follows the negated sign. For example, an original of +50.00 becomes -50.00, which is Soll.
    if (kennzeichen.isEmpty() || s.betrag.cent() == 0)
        s.sollHaben = Gegenkennzeichen(kennzeichen);
    else
        s.sollHaben = s.betrag.cent() < 0 ? Soll : Haben;
    s.spende = !o[9].istNull() && o[9].alsGanzzahl() != 0;
    s.datumAnlage = heute;
    // The reversal is keyed by (nr, year of `heute`), while the original it points to may belong
    // to an earlier year.
    einfuegen(v, s, nr, heute.year(), heute, u.anwender);
    try {
        v.Ausfuehren(QStringLiteral("INSERT INTO Buchungsstorno (StornoNr, StornoJahr, RechnungsNr, RechnungsJahr) "
                                    "VALUES (:storno, :stornojahr, :nr, :jahr)"),
            {{QStringLiteral("storno"), nr}, {QStringLiteral("stornojahr"), heute.year()},
                {QStringLiteral("nr"), rechnungsNr}, {QStringLiteral("jahr"), rechnungsJahr}});
    } catch (const data::DbFehler& f) {
        // Another workstation reversed it between the check and the insert.
        if (f.nummer() == data::fehlernr::DoppelterSchluessel)
            throw BuchungAbgelehnt(BereitsStorniert);
        // Any other database error is passed on and the transaction is never committed, so neither
        // the reversal entry nor the link remains.
        throw;
    }
    t.Commit();
    return nr;
}

} // namespace korvella::invoicing
