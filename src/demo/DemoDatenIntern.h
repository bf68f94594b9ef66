#pragma once

// Shared by the two halves of the example data (master data; runs, invoices and journal).

#include "data/Verbindung.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <memory>
#include <random>
#include <vector>

namespace korvella::demo::intern {

// A fixed-seed source of numbers; the same on every platform (no library distributions).
class Zufall {
public:
    explicit Zufall(quint32 saat)
        : m_gen(saat)
    {
    }
    int zahl(int von, int bis) { return von + static_cast<int>(m_gen() % static_cast<quint32>(bis - von + 1)); }
    bool prozent(int p) { return zahl(1, 100) <= p; }
    template <typename T, size_t N> const T& aus(const T (&liste)[N])
    {
        return liste[zahl(0, static_cast<int>(N) - 1)];
    }

private:
    std::mt19937 m_gen;
};

// One prepared INSERT with a fixed column list. With `buendel` > 1 rows are collected and written
// that many to a statement (fewer round trips to a server); fertig() writes what is left.
class Einfuegen {
public:
    Einfuegen(data::Verbindung& v, const QString& tabelle, const QStringList& spalten, int buendel = 1);
    void operator()(const std::vector<data::Wert>& werte);
    void fertig();

private:
    std::unique_ptr<data::Anweisung> anweisung(size_t zeilen);

    data::Verbindung& m_v;
    QString m_tabelle;
    QStringList m_spalten;
    size_t m_buendel;
    std::unique_ptr<data::Anweisung> m_einzeln;
    std::unique_ptr<data::Anweisung> m_block;
    data::Parameter m_puffer;
};

struct Konto {
    QString blz, bankname, bic, konto, iban, inhaber;
};

struct Verband {
    int id = 0;
    QString name, kurz, ort;
    Konto konto; // the standard account, the one the runs collect onto
    QString sepaId;
    std::vector<int> personal;
};

struct Mitglied {
    int id = 0;
    int firma = 0;
    QString name, vorname, strasse, plz, ort;
    double betrag = 0;
    double gebuehr = 0;
    int intervall = 1;
    int status = 10;
    bool erstAbbuchung = false;
    bool bankeinzug = false;
    bool rechnung = false;
    bool gesperrt = false;
    Konto konto;
    QString sepaZweck, verw1;
    QDate faellig;
};

struct Kontext {
    data::Verbindung& v;
    QString anwender;
    QDate heute;
    QDateTime jetzt; // audit time of every row: today at a fixed hour, so reruns match
    Zufall zufall;
    std::vector<Verband> verbaende;
    std::vector<Mitglied> mitglieder;
};

QString datumText(const QDate& d); // "DD.MM.YYYY"
QString monatsname(int monat);
QString wochentag(const QDate& d);

// Runs, invoices, journal, plans and appointments, built on the master data in `k`.
void VorgaengeAnlegen(Kontext& k);

} // namespace korvella::demo::intern
