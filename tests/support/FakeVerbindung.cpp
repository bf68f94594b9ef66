/*
 * Implements a test engine connection where every data call throws and the transaction calls only
 * flip an open flag and count into the shared FakeProtokoll. A test keeps its own pointer to that
 * protocol, sets rollbackScheitert to make rollbacks fail, and reads the counters and the closed
 * flag afterwards. Only beginnen checks call order: a second begin while a transaction is open
 * throws, while commit accepts any state.
 */
#include "FakeVerbindung.h"

namespace korvella::test {

using data::DbFehler;

FakeVerbindung::FakeVerbindung(std::shared_ptr<FakeProtokoll> protokoll)
    : m_protokoll(std::move(protokoll))
{
}

FakeVerbindung::~FakeVerbindung()
{
    // The test reads this through its own copy of the shared protocol to tell that the pool or
    // adapter destroyed this connection.
    m_protokoll->geschlossen = true;
}

void FakeVerbindung::keineDaten(const QString& vorgang)
{
    // Every data operation ends here, with the SQL text, script or table name carried as the
    // failed operation so a test can see which call reached the engine.
    throw DbFehler(data::fehlernr::Allgemein, QStringLiteral("Die Testverbindung hält keine Daten."), vorgang);
}

data::Ergebnis FakeVerbindung::abfragen(const QString& sql, const data::Parameter&)
{
    // No return statement is needed here or in the other value-returning methods below, because
    // keineDaten is declared noreturn.
    keineDaten(sql);
}

void FakeVerbindung::abfragen(const QString& sql, const data::Parameter&, data::Zeilenspeicher&)
{
    keineDaten(sql);
}

void FakeVerbindung::abfragenZeilenweise(const QString& sql, const data::Parameter&, data::ZeilenStrom&)
{
    keineDaten(sql);
}

qint64 FakeVerbindung::ausfuehren(const QString& sql, const data::Parameter&)
{
    keineDaten(sql);
}

void FakeVerbindung::skriptAusfuehren(const QString& skript)
{
    keineDaten(skript);
}

std::unique_ptr<data::Anweisung> FakeVerbindung::vorbereiten(const QString& sql)
{
    keineDaten(sql);
}

void FakeVerbindung::beginnen(bool)
{
    // The counter is not raised when this throws, so begonnen counts only transactions that were
    // actually opened.
    if (m_offen)
        throw DbFehler(data::fehlernr::Allgemein, QStringLiteral("cannot start a transaction within a transaction"));
    m_offen = true;
    ++m_protokoll->begonnen;
}

void FakeVerbindung::festschreiben()
{
    // Commit does not check that a transaction is open, so a commit without a begin is still
    // counted.
    m_offen = false;
    ++m_protokoll->festgeschrieben;
}

void FakeVerbindung::zuruecksetzen()
{
    // While rollbackScheitert is set, every rollback throws before m_offen is cleared. The
    // connection therefore stays inside its transaction, zurueckgesetzt is not raised, and a later
    // beginnen on the same connection throws as nested.
    if (m_protokoll->rollbackScheitert)
        throw DbFehler(
            data::fehlernr::DatentraegerFehler, QStringLiteral("disk I/O error"), QStringLiteral("ROLLBACK"));
    m_offen = false;
    ++m_protokoll->zurueckgesetzt;
}

void FakeVerbindung::tabelleLesen(
    const QString& tabelle, const QString&, const data::Parameter&, const QString&, data::Zeilenspeicher&)
{
    keineDaten(tabelle);
}

std::vector<data::Wert> FakeVerbindung::zeileLesen(const QString& tabelle, const data::ZeilenId&)
{
    keineDaten(tabelle);
}

data::ZeilenId FakeVerbindung::zeileEinfuegen(
    const QString& tabelle, const QStringList&, const std::vector<data::Wert>&)
{
    keineDaten(tabelle);
}

data::ZeilenId FakeVerbindung::zeileAendern(
    const QString& tabelle, const data::ZeilenId&, const QStringList&, const std::vector<data::Wert>&)
{
    keineDaten(tabelle);
}

void FakeVerbindung::zeileLoeschen(const QString& tabelle, const data::ZeilenId&)
{
    keineDaten(tabelle);
}

std::unique_ptr<data::BlobSchreibziel> FakeVerbindung::blobSchreiben(
    const QString& tabelle, const QString&, const QString&, const data::Wert&, qint64)
{
    keineDaten(tabelle);
}

std::unique_ptr<data::BlobLesequelle> FakeVerbindung::blobLesen(
    const QString& tabelle, const QString&, const QString&, const data::Wert&)
{
    keineDaten(tabelle);
}

} // namespace korvella::test
