#pragma once

#include "Backend.h"
#include "Datenquelle.h"

#include <memory>

namespace korvella::data {

// One connection to the configured database, held for one operation (or, by a maintenance
// window, from load to close). Connections are pooled per data source, so opening one is cheap
// after the first; an open transaction is rolled back when the Verbindung goes away.
class Verbindung {
public:
    enum class Modus { Oeffnen, Anlegen };

    explicit Verbindung(const Datenquelle& quelle, Modus modus = Modus::Oeffnen);
    // Takes an engine connection opened elsewhere; it joins the source's pool when this one
    // goes, as any other would (the layout is not checked).
    Verbindung(const Datenquelle& quelle, std::unique_ptr<BackendVerbindung> backend);
    ~Verbindung();
    Verbindung(Verbindung&&) noexcept;
    Verbindung& operator=(Verbindung&&) noexcept;
    Verbindung(const Verbindung&) = delete;
    Verbindung& operator=(const Verbindung&) = delete;

    const Datenquelle& quelle() const { return m_quelle; }

    Ergebnis Abfragen(const QString& sql, const Parameter& werte = {});
    qint64 Ausfuehren(const QString& sql, const Parameter& werte = {});
    std::unique_ptr<Anweisung> Vorbereiten(const QString& sql);

    // Stored queries: the text kept in the database for this engine.
    QString AbfrageText(const QString& name);
    Ergebnis AbfrageLesen(const QString& name, const Parameter& werte = {});
    // Hands the rows to `ziel` one at a time instead of holding them all.
    void AbfrageZeilenweise(const QString& name, const Parameter& werte, ZeilenStrom& ziel);
    qint64 AbfrageAusfuehren(const QString& name, const Parameter& werte = {});
    QStringList Abfragen();

    // Transactions span every record set of this connection.
    void Begin(bool schreibsperre = false);
    void Commit();
    void Rollback();
    bool InTransaktion() const { return m_transaktion; }

    // The catalogue; TabellenName/SpaltenName return the stored spelling of a name given in any
    // letter case and throw DbFehler 3265 when there is none, so that names coming from lists
    // can be checked before they become part of SQL text.
    QStringList Tabellen();
    QStringList Spalten(const QString& tabelle);
    QString TabellenName(const QString& name);
    QString SpaltenName(const QString& tabelle, const QString& spalte);

    bool NurLesen() const;
    BackendVerbindung& backend();

    // Closes every pooled connection of this process (before a file is copied or replaced).
    static void PoolLeeren();
    // How many idle connections the pool holds for a source.
    static size_t PoolGroesse(const Datenquelle& quelle);

private:
    void pruefeOffen() const;

    Datenquelle m_quelle;
    std::unique_ptr<BackendVerbindung> m_backend;
    bool m_transaktion = false;
    bool m_verwerfen = false; // a rollback failed: the engine's state is unknown, never reuse it
};

// Rolls back in its destructor unless committed; committing twice is an error.
class Transaktion {
public:
    explicit Transaktion(Verbindung& verbindung, bool schreibsperre = false);
    ~Transaktion();
    Transaktion(const Transaktion&) = delete;
    Transaktion& operator=(const Transaktion&) = delete;

    void Commit();
    void Rollback();

private:
    Verbindung& m_verbindung;
    bool m_offen = true;
};

} // namespace korvella::data
