#pragma once

#include "Backend.h"

namespace korvella::data {

// Lets an engine's reading loop fill an Ergebnis through the same calls it makes on a record
// set's Zeilenspeicher.
struct ErgebnisZiel {
    Ergebnis& e;

    void spaltenSetzen(const QStringList& spalten) { e.spalten = spalten; }
    void zeileBeginnen()
    {
        e.zeilen.emplace_back();
        e.zeilen.back().reserve(static_cast<size_t>(e.spalten.size()));
    }
    void null() { e.zeilen.back().emplace_back(); }
    void ganzzahl(qint64 v) { e.zeilen.back().emplace_back(v); }
    void zahl(double v) { e.zeilen.back().emplace_back(v); }
    void wahrheitswert(bool v) { e.zeilen.back().emplace_back(v); }
    void text(QByteArrayView utf8) { e.zeilen.back().emplace_back(QString::fromUtf8(utf8)); }
    void bytes(QByteArrayView daten) { e.zeilen.back().emplace_back(daten.toByteArray()); }
    void datum(QDate d) { e.zeilen.back().emplace_back(d); }
    void wert(const Wert& w) { e.zeilen.back().push_back(w); }
};

} // namespace korvella::data
