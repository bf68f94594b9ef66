/*
 * Helpers that the single-debit editors use to read and store amounts, bank digits and dunning
 * levels, plus Lastschriftsaetze, which owns its own connection and an updatable record set over
 * the rows of one run. The constructor opens both, mitgliedFinden moves the current row, and
 * aendern writes one change into that row as a single edit that is either updated or cancelled.
 */
#include "Lastschriftsatz.h"

#include "core/Stammdaten.h"
#include "data/Verbindung.h"

#include <stdexcept>

namespace korvella::payments {
namespace {

// Every query of this file reads and writes this table.
const QString Tabelle = QStringLiteral("tblDaten");
// The order of the run's file: TransaktionsID as a number (shorter first).
const QString Dateireihenfolge = QStringLiteral("length(TransaktionsID), TransaktionsID, MitgliederID");

} // namespace

std::optional<core::Betrag> LastschriftBetragLesen(const QString& text)
{
    // Blanks are trimmed first; the parsing itself is left to core::BetragLesen.
    const std::optional<double> euro = core::BetragLesen(text.trimmed());
    if (!euro)
        return std::nullopt;
    try {
        // ausEuro can throw for values it cannot hold in cents, and that is mapped to nullopt like
        // unreadable text.
        return core::Betrag::ausEuro(*euro);
    } catch (const std::exception&) {
        // Beyond any amount a run can hold: no number the field can take.
        return std::nullopt;
    }
}

bool NurZiffern(const QString& text)
{
    // Blanks around the digits are allowed, but an empty or blank-only text is refused.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool RueckbelastungZulaessig(core::Betrag rueckbelastung, core::Betrag buchung)
{
    // Equal amounts pass, so a full return of the booked amount is allowed.
    return rueckbelastung <= buchung;
}

QString StufeSpeichern(const QString& stufe)
{
    // Anything outside the three levels, including the empty choice, is stored as "0".
    return Mahnstufen.contains(stufe) ? stufe : QStringLiteral("0");
}

QString StufeAnzeigen(const data::Wert& gespeichert)
{
    // A Null value and the stored "0" both end up empty, because neither is in Mahnstufen.
    const QString stufe = gespeichert.istNull() ? QString() : gespeichert.alsText().trimmed();
    return Mahnstufen.contains(stufe) ? stufe : QString();
}

Lastschriftsaetze::Lastschriftsaetze(const data::Datenquelle& quelle, qint64 lauf, qint64 mitglied)
    : m_verbindung(std::make_unique<data::Verbindung>(quelle))
{
    const data::Parameter werte{{QStringLiteral("lauf"), lauf}, {QStringLiteral("mitglied"), mitglied}};
    // Both forms bind the same two parameters; with member 0 the second clause is true for every
    // row, so only the run filters.
    const QString bedingung = mitglied != 0 ? QStringLiteral("DTAIndex = :lauf AND MitgliederID = :mitglied")
                                            : QStringLiteral("DTAIndex = :lauf AND :mitglied = 0");
    m_datensatz.emplace(data::Recordset::Tabelle(
        *m_verbindung, Tabelle, data::Recordset::Modus::Aenderbar, bedingung, werte, Dateireihenfolge));
}

Lastschriftsaetze::~Lastschriftsaetze()
{
    // The set goes before the connection it reads through.
    m_datensatz.reset();
}

core::Betrag Lastschriftsaetze::buchungsbetrag() const
{
    // With no current row the amount is a default-constructed Betrag instead of a read from the
    // set.
    return hatDatensatz() ? core::Betrag::ausWert(wert(QStringLiteral("Betrag"))) : core::Betrag();
}

bool Lastschriftsaetze::mitgliedFinden(qint64 mitglied)
{
    // The member id is bound as a parameter, not pasted into the filter text.
    return m_datensatz->FindFirst(QStringLiteral("MitgliederID = :m"), {{QStringLiteral("m"), mitglied}});
}

void Lastschriftsaetze::aendern(const LastschriftsatzAenderung& a)
{
    // The editor must have a current row; without one nothing is opened for editing.
    if (!hatDatensatz())
        throw std::logic_error("Kein Buchungssatz zum Ändern.");
    data::Recordset& rs = *m_datensatz;
    // Edit opens the row. Any throw from a field or from Update cancels it and passes the
    // exception on, so the stored values stay as they were.
    rs.Edit();
    try {
        rs.SetzeFeld(QStringLiteral("BLZ"), a.blz);
        rs.SetzeFeld(QStringLiteral("Konto"), a.konto);
        rs.SetzeFeld(QStringLiteral("Bank"), a.bank);
        rs.SetzeFeld(QStringLiteral("Verw1"), a.verw1);
        rs.SetzeFeld(QStringLiteral("Verw2"), a.verw2);
        if (a.sepa) {
            rs.SetzeFeld(QStringLiteral("SepaZweck"), a.sepaZweck);
            rs.SetzeFeld(QStringLiteral("BIC"), a.bic);
            rs.SetzeFeld(QStringLiteral("IBAN"), a.iban);
        } else {
            // value(i) gives an empty text beyond the list's end, so a shorter list clears the
            // remaining extension lines.
            for (int i = 0; i < 6; ++i)
                rs.SetzeFeld(QStringLiteral("Erw%1").arg(i + 1), a.erweiterungen.value(i));
        }
        rs.SetzeFeld(QStringLiteral("RueckbuchungJN"), a.rueckbuchung);
        rs.SetzeFeld(QStringLiteral("MahnungJN"), a.mahnung);
        // Amounts are stored in euros from the whole-cent values.
        rs.SetzeFeld(QStringLiteral("RueckbuchungsBetrag"), a.rueckbuchungsBetrag.euro());
        rs.SetzeFeld(QStringLiteral("ZusatzBetrag"), a.zusatzBetrag.euro());
        // The stored level is always one of the three levels or "0".
        rs.SetzeFeld(QStringLiteral("Stufe"), StufeSpeichern(a.stufe));
        rs.Update();
    } catch (...) {
        rs.CancelUpdate();
        throw;
    }
}

} // namespace korvella::payments
