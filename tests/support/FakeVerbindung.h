#pragma once

#include "data/Backend.h"
#include "data/DbFehler.h"

#include <memory>

namespace korvella::test {

// What a FakeVerbindung did, kept outside it so that a test can still read it after the
// adapter has closed (destroyed) the connection.
struct FakeProtokoll {
    int begonnen = 0;
    int festgeschrieben = 0;
    int zurueckgesetzt = 0;
    bool geschlossen = false;
    bool rollbackScheitert = false; // the next rollbacks fail as a dropped engine's would
};

// An engine connection that only keeps transactions: enough to drive Verbindung's pool and
// transaction handling into states a real engine reaches only by failing.
class FakeVerbindung : public data::BackendVerbindung {
public:
    explicit FakeVerbindung(std::shared_ptr<FakeProtokoll> protokoll);
    ~FakeVerbindung() override;

    data::Ergebnis abfragen(const QString& sql, const data::Parameter& werte) override;
    void abfragen(const QString& sql, const data::Parameter& werte, data::Zeilenspeicher& ziel) override;
    void abfragenZeilenweise(const QString& sql, const data::Parameter& werte, data::ZeilenStrom& ziel) override;
    qint64 ausfuehren(const QString& sql, const data::Parameter& werte) override;
    void skriptAusfuehren(const QString& skript) override;
    std::unique_ptr<data::Anweisung> vorbereiten(const QString& sql) override;

    void beginnen(bool schreibsperre) override;
    void festschreiben() override;
    void zuruecksetzen() override;

    void tabelleLesen(const QString& tabelle, const QString& bedingung, const data::Parameter& werte,
        const QString& sortierung, data::Zeilenspeicher& ziel) override;
    std::vector<data::Wert> zeileLesen(const QString& tabelle, const data::ZeilenId& id) override;
    data::ZeilenId zeileEinfuegen(
        const QString& tabelle, const QStringList& spalten, const std::vector<data::Wert>& werte) override;
    data::ZeilenId zeileAendern(const QString& tabelle, const data::ZeilenId& id, const QStringList& spalten,
        const std::vector<data::Wert>& werte) override;
    void zeileLoeschen(const QString& tabelle, const data::ZeilenId& id) override;
    std::unique_ptr<data::BlobSchreibziel> blobSchreiben(const QString& tabelle, const QString& spalte,
        const QString& schluesselSpalte, const data::Wert& schluessel, qint64 groesse) override;
    std::unique_ptr<data::BlobLesequelle> blobLesen(const QString& tabelle, const QString& spalte,
        const QString& schluesselSpalte, const data::Wert& schluessel) override;

    QStringList tabellen() override { return {}; }
    QStringList spalten(const QString&) override { return {}; }
    bool istServer() const override { return false; }
    bool nurLesen() const override { return false; }
    void setzeNurLesen(bool) override { }

private:
    [[noreturn]] static void keineDaten(const QString& vorgang);

    std::shared_ptr<FakeProtokoll> m_protokoll;
    bool m_offen = false;
};

} // namespace korvella::test
