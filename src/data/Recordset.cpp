/*
 * Opens a set of rows and walks and edits them. A factory fills in the source, and laden reads
 * every row into a Zeilenspeicher and builds the name lookups. Navigation then moves m_pos over
 * the stored rows. Edits go through a buffer: AddNew or Edit fills m_puffer, SetzeFeld marks the
 * columns it changes, and Update sends only those columns to the backend. After a write the set
 * keeps just the row's id, and zeileNachladen reads the full row back on its next access. Rows of
 * a table set carry the row id in storage column 0, so field indexes are shifted by m_erste.
 */
#include "Recordset.h"

#include "Bedingung.h"
#include "DbFehler.h"

namespace korvella::data {
namespace {

// Raises the no-current-record error and names the operation that found no row.
[[noreturn]] void keinDatensatz(const QString& vorgang)
{
    throw DbFehler(fehlernr::KeinAktuellerDatensatz, QStringLiteral("Kein aktueller Datensatz."), vorgang);
}

} // namespace

// Loading happens here, so the returned set is either open with its rows or the call has thrown.
Recordset Recordset::Tabelle(Verbindung& v, const QString& tabelle, Modus modus, const QString& bedingung,
    const Parameter& werte, const QString& sortierung)
{
    Recordset rs;
    rs.m_verbindung = &v;
    rs.m_modus = modus;
    rs.m_tabelle = v.TabellenName(tabelle);
    rs.m_bedingung = bedingung;
    rs.m_werte = werte;
    rs.m_sortierung = sortierung;
    rs.laden();
    return rs;
}

// No table name is set, so laden takes the SQL path, m_erste ends up 0, and m_modus keeps its
// read-only default.
Recordset Recordset::Sql(Verbindung& v, const QString& sql, const Parameter& werte)
{
    Recordset rs;
    rs.m_verbindung = &v;
    rs.m_sql = sql;
    rs.m_werte = werte;
    rs.laden();
    return rs;
}

Recordset Recordset::Abfrage(Verbindung& v, const QString& name, const Parameter& werte)
{
    // The stored query's text is looked up by name and then opened like any SQL text.
    return Sql(v, v.AbfrageText(name), werte);
}

void Recordset::laden()
{
    // Read completely before anything of the set changes: a failed Requery keeps the old rows.
    Zeilenspeicher neu;
    // A non-empty table name is what marks a set whose rows start with the engine's row id.
    const bool mitId = !m_tabelle.isEmpty();
    if (mitId)
        m_verbindung->backend().tabelleLesen(m_tabelle, m_bedingung, m_werte, m_sortierung, neu);
    else
        m_verbindung->backend().abfragen(m_sql, m_werte, neu);
    // The old rows are replaced only once the read has succeeded; a throwing backend call leaves
    // the set as it was.
    m_zeilen = std::move(neu);
    m_erste = mitId ? 1 : 0;
    m_spalten = m_zeilen.spalten();
    if (mitId)
        m_spalten.removeFirst();
    m_index.clear();
    m_exakt.clear();
    // Cached name-to-column pairs may be stale after Requery, so the cache and the last Update
    // mask start over.
    m_zuletzt.fill(Zuletzt{});
    m_letzteMaske.clear();
    // When names repeat, the first column wins because contains is checked before insert: for
    // columns "Id" and "ID", m_exakt maps each spelling, while m_index maps "id" to 0.
    for (int i = 0; i < m_spalten.size(); ++i) {
        const QString key = m_spalten[i].toLower();
        if (!m_index.contains(key))
            m_index.insert(key, i);
        if (!m_exakt.contains(m_spalten[i]))
            m_exakt.insert(m_spalten[i], i);
    }
    // On an empty set, position 0 equals the row count, so both Eof and Bof are true.
    m_pos = 0;
    m_geloescht = false;
    m_keinTreffer = false;
    m_bearbeitung = Bearbeitung::Keine;
    m_offen = true;
}

void Recordset::pruefeOffen() const
{
    if (!m_offen)
        throw DbFehler(
            fehlernr::ObjektGeschlossen, QStringLiteral("Die Datensatzgruppe ist geschlossen."), QString(), m_tabelle);
}

void Recordset::pruefeAenderbar() const
{
    pruefeOffen();
    if (m_modus != Modus::Aenderbar)
        throw DbFehler(fehlernr::NurLesen, QStringLiteral("Die Datensatzgruppe kann nicht geändert werden."), QString(),
            m_tabelle);
}

bool Recordset::Eof() const
{
    pruefeOffen();
    // After the last row is deleted, m_pos equals the new count, so Eof reports true.
    return m_pos >= anzahl();
}

bool Recordset::Bof() const
{
    pruefeOffen();
    // An empty set counts as Bof wherever m_pos stands.
    return m_pos < 0 || m_zeilen.anzahl() == 0;
}

int Recordset::AbsolutePosition() const
{
    pruefeOffen();
    // A deleted current row counts as no position, just like a position before or after the rows.
    return (m_geloescht || m_pos < 0 || m_pos >= anzahl()) ? -1 : m_pos;
}

void Recordset::SetzePosition(int index)
{
    pruefeOffen();
    if (index < 0 || index >= anzahl())
        keinDatensatz(QStringLiteral("Position"));
    // Moving drops any pending AddNew or Edit buffer without writing it.
    CancelUpdate();
    m_pos = index;
    m_geloescht = false;
}

void Recordset::MoveFirst()
{
    pruefeOffen();
    if (m_zeilen.anzahl() == 0)
        keinDatensatz(QStringLiteral("MoveFirst"));
    CancelUpdate();
    m_pos = 0;
    m_geloescht = false;
}

void Recordset::MoveLast()
{
    pruefeOffen();
    if (m_zeilen.anzahl() == 0)
        keinDatensatz(QStringLiteral("MoveLast"));
    CancelUpdate();
    // With 5 rows the position becomes 4.
    m_pos = anzahl() - 1;
    m_geloescht = false;
}

void Recordset::MoveNext()
{
    // Eof also checks that the set is open; from the last row MoveNext reaches Eof, and from Eof
    // it throws.
    if (Eof())
        keinDatensatz(QStringLiteral("MoveNext"));
    CancelUpdate();
    // After Delete the position already stands on the row that followed the deleted one.
    if (m_geloescht)
        m_geloescht = false;
    else
        ++m_pos;
}

void Recordset::MovePrevious()
{
    pruefeOffen();
    // MovePrevious may reach -1, which is Bof, and throws only when already there. After deleting
    // row 2, m_pos is still 2, so MovePrevious lands on row 1, the row before the deleted one.
    if (m_pos < 0)
        keinDatensatz(QStringLiteral("MovePrevious"));
    CancelUpdate();
    m_geloescht = false;
    --m_pos;
}

void Recordset::zeileNachladen(size_t zeile) const
{
    // Only rows written by Update lack their values. They are fetched by their id in column 0, and
    // the id is put back in front so the layout matches what laden stored.
    if (m_zeilen.vollstaendig(zeile))
        return;
    std::vector<Wert> werte = m_verbindung->backend().zeileLesen(m_tabelle, m_zeilen.feld(zeile, 0));
    werte.insert(werte.begin(), m_zeilen.feld(zeile, 0));
    m_zeilen.zeileSetzen(zeile, werte);
}

size_t Recordset::aktuelleZeile() const
{
    pruefeOffen();
    // The deleted state is checked before the range, so a deleted row reports DatensatzGeloescht
    // and not a missing record.
    if (m_geloescht)
        throw DbFehler(
            fehlernr::DatensatzGeloescht, QStringLiteral("Der Datensatz wurde gelöscht."), QString(), m_tabelle);
    if (m_pos < 0 || m_pos >= anzahl())
        keinDatensatz(QStringLiteral("Feld"));
    const auto zeile = static_cast<size_t>(m_pos);
    zeileNachladen(zeile);
    return zeile;
}

int Recordset::spaltenIndex(const QString& name) const
{
    // Loops read the same few fields per row: comparing a handful of short names costs less
    // than hashing. The names are compared by content, never by the caller's buffer address.
    for (const Zuletzt& z : m_zuletzt)
        if (z.name.size() == name.size() && !z.name.isNull() && z.name == name)
            return z.spalte;
    // An unknown name throws here, before anything is cached.
    const int spalte = spaltenIndexSuchen(name);
    m_zuletzt[m_naechsterPlatz] = Zuletzt{QString(name.constData(), name.size()), spalte};
    // The 8 slots are reused in a ring, so the ninth new name overwrites the first.
    m_naechsterPlatz = (m_naechsterPlatz + 1) % m_zuletzt.size();
    return spalte;
}

int Recordset::spaltenIndexSuchen(const QString& name) const
{
    // The exact spelling is tried first; "NAME" misses m_exakt and is then found through "name" in
    // m_index.
    const auto exakt = m_exakt.constFind(name);
    if (exakt != m_exakt.constEnd())
        return *exakt;
    const auto it = m_index.constFind(name.toLower());
    if (it == m_index.constEnd())
        throw DbFehler(
            fehlernr::UnbekannterName, QStringLiteral("Feld nicht gefunden: %1").arg(name), QString(), m_tabelle);
    return *it;
}

bool Recordset::HatSpalte(const QString& name) const
{
    // Unlike Feld, this never throws, not even on a closed set.
    return m_exakt.contains(name) || m_index.contains(name.toLower());
}

Wert Recordset::Feld(const QString& name) const
{
    return Feld(spaltenIndex(name));
}

Wert Recordset::Feld(int index) const
{
    pruefeOffen();
    if (index < 0 || index >= m_spalten.size())
        throw DbFehler(
            fehlernr::UnbekannterName, QStringLiteral("Feld %1 nicht vorhanden").arg(index), QString(), m_tabelle);
    // While editing, reads come from the buffer, so values set by SetzeFeld show before Update;
    // after AddNew, unset fields read as null.
    if (m_bearbeitung != Bearbeitung::Keine)
        return m_puffer[static_cast<size_t>(index)];
    return m_zeilen.feld(aktuelleZeile(), index + m_erste);
}

void Recordset::SetzeFeld(const QString& name, const Wert& wert)
{
    pruefeAenderbar();
    // The name is resolved before the edit state is checked, so an unknown name is reported first.
    const int i = spaltenIndex(name);
    if (m_bearbeitung == Bearbeitung::Keine)
        throw DbFehler(fehlernr::UpdateOhneAddNewEdit, QStringLiteral("Feld gesetzt ohne AddNew oder Edit."), QString(),
            m_tabelle);
    m_puffer[static_cast<size_t>(i)] = wert;
    m_geaendert[static_cast<size_t>(i)] = true;
}

void Recordset::AddNew()
{
    pruefeAenderbar();
    m_bearbeitung = Bearbeitung::Neu;
    // An AddNew whose fields are never set sends an empty column list at Update.
    m_puffer.assign(static_cast<size_t>(m_spalten.size()), Wert());
    m_geaendert.assign(static_cast<size_t>(m_spalten.size()), false);
}

void Recordset::Edit()
{
    pruefeAenderbar();
    // aktuelleZeile reads a written row back first; the copy starts at m_erste so the row id is
    // left out.
    m_puffer = m_zeilen.werte(aktuelleZeile(), m_erste);
    m_geaendert.assign(static_cast<size_t>(m_spalten.size()), false);
    m_bearbeitung = Bearbeitung::Aendern;
}

void Recordset::CancelUpdate()
{
    m_bearbeitung = Bearbeitung::Keine;
    m_puffer.clear();
    m_geaendert.clear();
    m_aenderWerte.clear();
}

void Recordset::Update()
{
    pruefeAenderbar();
    if (m_bearbeitung == Bearbeitung::Keine)
        throw DbFehler(
            fehlernr::UpdateOhneAddNewEdit, QStringLiteral("Update ohne AddNew oder Edit."), QString(), m_tabelle);
    // The changed columns and their values go to the engine; a run of AddNew/Update with the same
    // fields reuses the column list and the value buffer, so bulk writes allocate nothing per row.
    if (m_geaendert != m_letzteMaske) {
        m_letzteMaske = m_geaendert;
        m_letzteSpalten.clear();
        for (size_t i = 0; i < m_geaendert.size(); ++i)
            if (m_geaendert[i])
                m_letzteSpalten << m_spalten[static_cast<int>(i)];
    }
    m_aenderWerte.clear();
    // The values are gathered in the same order as m_letzteSpalten.
    for (size_t i = 0; i < m_geaendert.size(); ++i)
        if (m_geaendert[i])
            m_aenderWerte.push_back(m_puffer[i]);
    BackendVerbindung& b = m_verbindung->backend();
    // A written row is read back on its next access (defaults, triggers, generated keys), so the
    // set keeps only its id until then.
    if (m_bearbeitung == Bearbeitung::Neu) {
        const ZeilenId id = b.zeileEinfuegen(m_tabelle, m_letzteSpalten, m_aenderWerte);
        // A new row joins the end of the set; the current row stays where it was.
        const bool warEof = Eof();
        m_zeilen.kopfzeileAnhaengen(id);
        if (warEof && !m_geloescht)
            m_pos = anzahl() - 1;
    } else {
        const auto zeile = static_cast<size_t>(m_pos);
        // The engine's returned id replaces the row's contents, so the row counts as incomplete
        // and is read back when next accessed.
        m_zeilen.kopfzeileSetzen(
            zeile, b.zeileAendern(m_tabelle, m_zeilen.feld(zeile, 0), m_letzteSpalten, m_aenderWerte));
    }
    CancelUpdate();
}

void Recordset::Delete()
{
    pruefeAenderbar();
    const size_t zeile = aktuelleZeile();
    // The engine deletes first; storage changes only if that call returns, so a failing delete
    // keeps the row.
    m_verbindung->backend().zeileLoeschen(m_tabelle, m_zeilen.feld(zeile, 0));
    m_zeilen.entfernen(zeile);
    // The flag makes field access throw and keeps the next MoveNext from skipping the following
    // row.
    m_geloescht = true;
    CancelUpdate();
}

void Recordset::Requery()
{
    pruefeOffen();
    laden();
}

void Recordset::Close()
{
    m_offen = false;
    // Assigning empty storage frees the rows, while Spalten keeps the names.
    m_zeilen = Zeilenspeicher();
    CancelUpdate();
}

bool Recordset::FindFirst(const QString& bedingung, const Parameter& werte)
{
    pruefeOffen();
    // The condition is parsed before the scan, so a parse error leaves the position unchanged.
    const Bedingung b = Bedingung::parsen(bedingung);
    for (size_t i = 0; i < m_zeilen.anzahl(); ++i) {
        // Written rows are read back so the condition tests stored values, defaults included.
        zeileNachladen(i);
        const auto feld = [&](const QString& name) { return m_zeilen.feld(i, spaltenIndex(name) + m_erste); };
        if (b.erfuellt(feld, werte)) {
            CancelUpdate();
            m_pos = static_cast<int>(i);
            m_geloescht = false;
            m_keinTreffer = false;
            return true;
        }
    }
    // Without a match, the position and any pending edit stay as they were.
    m_keinTreffer = true;
    return false;
}

} // namespace korvella::data
