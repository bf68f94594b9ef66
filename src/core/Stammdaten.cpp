/*
 * Turns typed field texts into stored values and keeps one record table open for a window.
 * Stammdaten owns a connection and an updatable record set built on it, sorted by the key column
 * when the table has one. hinzufuegen and aendern set the window's values and the audit columns
 * and save them in a single Update. On failure they cancel the row and rethrow. With neuLesen they
 * read the set again and return to the row by its key. New keys come from a number range, highest
 * plus one, or the database, as Stammtabelle::vergabe selects.
 */
#include "Stammdaten.h"

#include "NummernKreise.h"
#include "data/DbFehler.h"

#include <QDate>
#include <QRegularExpression>

namespace korvella::core {

bool IstGanzzahl(const QString& text)
{
    // Anchored at both ends: "  -12 " matches, "1.0" and "12a" do not.
    static const QRegularExpression muster(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    return muster.match(text).hasMatch();
}

std::optional<double> BetragLesen(const QString& text)
{
    QString t = text;
    // Removes the euro sign, spaces and non-breaking spaces before any parsing.
    t.remove(QChar(0x20AC)).remove(u' ').remove(QChar(0xA0));
    static const QRegularExpression gruppiert(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})+$"));
    // Example: "1.234,50 €" is reduced to "1.234,50", then made "1234.50", which gives 1234.5.
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    } else if (gruppiert.match(t).hasMatch()) {
        // "1.234" is a thousand and more to a German reader, not a decimal fraction.
        t.remove(u'.');
    }
    // Also accepts ".5" and "3."; a second decimal point, or grouping that did not fit the pattern
    // above (such as "1.23.4"), fails.
    static const QRegularExpression zahl(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!zahl.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}

std::optional<data::Wert> Spaltenwert(Feldart art, const QString& text)
{
    switch (art) {
    case Feldart::Text:
        // Stored exactly as typed, untrimmed, and an empty text included.
        return data::Wert(text);
    case Feldart::Ganzzahl:
        if (text.trimmed().isEmpty())
            return data::Wert();
        if (!IstGanzzahl(text))
            return std::nullopt;
        return data::Wert(text.trimmed().toLongLong());
    case Feldart::Betrag: {
        if (text.trimmed().isEmpty())
            return data::Wert();
        const auto betrag = BetragLesen(text);
        if (!betrag)
            return std::nullopt;
        return data::Wert(*betrag);
    }
    case Feldart::Datum: {
        if (text.trimmed().isEmpty())
            return data::Wert();
        const QDate datum = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
        if (!datum.isValid())
            return std::nullopt;
        return data::Wert(datum);
    }
    case Feldart::JaNein:
        // Only the exact texts "1", "0" and "" are accepted; " 1" or "ja" give nullopt.
        if (text == u"1")
            return data::Wert(true);
        if (text.isEmpty() || text == u"0")
            return data::Wert(false);
        return std::nullopt;
    }
    // Reached only by an enum value that none of the cases above handles.
    return std::nullopt;
}

int NaechsterSchluessel(data::Verbindung& verbindung, const QString& tabelle, const QString& schluessel)
{
    // Table and column names are resolved through the connection before they go into the SQL text.
    const QString t = verbindung.TabellenName(tabelle);
    const QString s = verbindung.SpaltenName(t, schluessel);
    const data::Ergebnis e = verbindung.Abfragen(QStringLiteral("SELECT MAX(%1) FROM %2").arg(s, t));
    // MAX over an empty table is NULL, hence 1. Keys 3 and 7 give 8.
    if (e.zeilen.empty() || e.zeilen.front().front().istNull())
        return 1;
    return static_cast<int>(e.zeilen.front().front().alsGanzzahl()) + 1;
}

bool IstInVerwendung(const std::exception& fehler)
{
    // Any exception that is not a DbFehler counts as "not in use".
    const auto* f = dynamic_cast<const data::DbFehler*>(&fehler);
    return f
        && (f->nummer() == data::fehlernr::DatensatzReferenziert || f->nummer() == data::fehlernr::BeziehungVerbietet);
}

Stammdaten::Stammdaten(const data::Datenquelle& quelle, Stammtabelle tabelle)
    : m_quelle(quelle)
    , m_tabelle(std::move(tabelle))
    , m_verbindung(std::make_unique<data::Verbindung>(quelle))
{
    QString sortierung;
    // Tables without a key column are read in stored order.
    if (!m_tabelle.schluessel.isEmpty())
        sortierung = m_verbindung->SpaltenName(m_tabelle.tabelle, m_tabelle.schluessel);
    m_datensatz = data::Recordset::Tabelle(
        *m_verbindung, m_tabelle.tabelle, data::Recordset::Modus::Aenderbar, {}, {}, sortierung);
}

Stammdaten::~Stammdaten()
{
    // The record set refers to the connection; it goes first.
    m_datensatz.reset();
}

bool Stammdaten::hatDatensatz() const
{
    // A negative position means there is no current row.
    return m_datensatz->AbsolutePosition() >= 0;
}

data::Wert Stammdaten::wert(const QString& spalte) const
{
    return m_datensatz->Feld(spalte);
}

data::Wert Stammdaten::schluesselwert() const
{
    if (m_tabelle.schluessel.isEmpty() || !hatDatensatz())
        return {};
    return m_datensatz->Feld(m_tabelle.schluessel);
}

data::Wert Stammdaten::zeitpunkt(const QDateTime& jetzt) const
{
    return m_tabelle.protokoll.nurDatum ? data::Wert(jetzt.date()) : data::Wert(jetzt);
}

void Stammdaten::werteSetzen(const QList<data::Wert>& werte)
{
    // Pairs values with columns by index. With 3 columns and 2 values the third column is not
    // written; values beyond the last column are ignored.
    for (int i = 0; i < m_tabelle.spalten.size() && i < werte.size(); ++i)
        m_datensatz->SetzeFeld(m_tabelle.spalten[i].name, werte[i]);
}

void Stammdaten::finden(const data::Wert& schluessel)
{
    if (m_tabelle.schluessel.isEmpty() || schluessel.istNull())
        return;
    const QString spalte = m_verbindung->SpaltenName(m_tabelle.tabelle, m_tabelle.schluessel);
    // The key is bound as the parameter :id, not written into the condition text.
    m_datensatz->FindFirst(spalte + QStringLiteral(" = :id"), {{QStringLiteral("id"), schluessel}});
}

data::Wert Stammdaten::hinzufuegen(
    const QList<data::Wert>& werte, const QString& anwender, const QDateTime& jetzt, bool neuLesen)
{
    data::Wert schluessel;
    // Range and highest-plus-one keys are issued before the row is opened. A database key can only
    // be read back after Update.
    switch (m_tabelle.vergabe) {
    case Schluesselvergabe::Nummernkreis:
        schluessel = NummerVergeben(m_quelle, m_tabelle.nummernkreis, 1);
        break;
    case Schluesselvergabe::HoechsterPlusEins:
        schluessel = NaechsterSchluessel(*m_verbindung, m_tabelle.tabelle, m_tabelle.schluessel);
        break;
    case Schluesselvergabe::Datenbank:
    case Schluesselvergabe::Ohne:
        break;
    }
    const Protokollspalten& p = m_tabelle.protokoll;
    try {
        m_datensatz->AddNew();
        if (!schluessel.istNull())
            m_datensatz->SetzeFeld(m_tabelle.schluessel, schluessel);
        werteSetzen(werte);
        if (!p.anlageDatum.isEmpty())
            m_datensatz->SetzeFeld(p.anlageDatum, zeitpunkt(jetzt));
        if (!p.anlageAnwender.isEmpty())
            m_datensatz->SetzeFeld(p.anlageAnwender, anwender);
        m_datensatz->Update();
    } catch (...) {
        // Discards the half-built row so the set is as before, then passes the error on.
        m_datensatz->CancelUpdate();
        throw;
    }
    // The new row joined the end of the set; the window shows it, so it is the current one.
    m_datensatz->SetzePosition(m_datensatz->RecordCount() - 1);
    if (m_tabelle.vergabe == Schluesselvergabe::Datenbank)
        schluessel = m_datensatz->Feld(m_tabelle.schluessel);
    // Tables without a key skip the re-read, because afterwards there is no key to find the new
    // row by.
    if (neuLesen && !m_tabelle.schluessel.isEmpty()) {
        m_datensatz->Requery();
        finden(schluessel);
    }
    return schluessel;
}

void Stammdaten::aendern(const QList<data::Wert>& werte, const QString& anwender, const QDateTime& jetzt, bool neuLesen)
{
    const Protokollspalten& p = m_tabelle.protokoll;
    // Taken before the edit, so that after Requery the same row can be found again.
    const data::Wert schluessel = schluesselwert();
    try {
        m_datensatz->Edit();
        werteSetzen(werte);
        if (!p.aenderungDatum.isEmpty())
            m_datensatz->SetzeFeld(p.aenderungDatum, zeitpunkt(jetzt));
        if (!p.aenderungAnwender.isEmpty())
            m_datensatz->SetzeFeld(p.aenderungAnwender, anwender);
        m_datensatz->Update();
    } catch (...) {
        m_datensatz->CancelUpdate();
        throw;
    }
    if (neuLesen && !m_tabelle.schluessel.isEmpty()) {
        m_datensatz->Requery();
        finden(schluessel);
    }
}

bool Stammdaten::loeschen()
{
    try {
        m_datensatz->Delete();
    } catch (const data::DbFehler& f) {
        // Only a refusal because of references gives false; any other database error is thrown on.
        if (IstInVerwendung(f))
            return false;
        throw;
    }
    return true;
}

void Stammdaten::neuLesen()
{
    m_datensatz->Requery();
}

} // namespace korvella::core
