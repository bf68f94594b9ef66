#pragma once

#include "Backend.h"

namespace korvella::data {

// A date-time column's text as a value: the date-time, or the text itself when it is none.
inline Wert datumZeitWert(QByteArrayView utf8)
{
    if (const QDateTime d = datumZeitAusUtf8(utf8); d.isValid())
        return Wert(d);
    return Wert(QString::fromUtf8(utf8));
}

// Lets an engine's reading loop fill an Ergebnis through the same calls it makes on a record
// set's Zeilenspeicher: the result keeps its rows in one (values converted when read).
struct ErgebnisZiel {
    Ergebnis& e;

    Zeilenspeicher& s() { return e.zeilen.speicher(); }
    void spaltenSetzen(const QStringList& spalten)
    {
        e.spalten = spalten;
        e.zeilen.spaltenSetzen(spalten);
    }
    void zeileBeginnen() { s().zeileBeginnen(); }
    void null() { s().null(); }
    void ganzzahl(qint64 v) { s().ganzzahl(v); }
    void zahl(double v) { s().zahl(v); }
    void wahrheitswert(bool v) { s().wahrheitswert(v); }
    void text(QByteArrayView utf8) { s().text(utf8); }
    void bytes(QByteArrayView daten) { s().bytes(daten); }
    void datum(QDate d) { s().datum(d); }
    void datumZeitText(QByteArrayView utf8) { s().datumZeitText(utf8); }
    void wert(const Wert& w) { s().wert(w); }
};

// Lets an engine's reading loop hand each row to a ZeilenStrom; a row is complete when the
// next begins or the loop ends (abschliessen).
struct StromZiel {
    explicit StromZiel(ZeilenStrom& s)
        : strom(s)
    {
    }

    ZeilenStrom& strom;
    std::vector<Wert> z;
    bool offen = false;

    void spaltenSetzen(const QStringList& spalten) { strom.spalten(spalten); }
    void zeileBeginnen()
    {
        abschliessen();
        offen = true;
    }
    void abschliessen()
    {
        if (offen)
            strom.zeile(z);
        z.clear();
        offen = false;
    }
    void null() { z.emplace_back(); }
    void ganzzahl(qint64 v) { z.emplace_back(v); }
    void zahl(double v) { z.emplace_back(v); }
    void wahrheitswert(bool v) { z.emplace_back(v); }
    void text(QByteArrayView utf8) { z.emplace_back(QString::fromUtf8(utf8)); }
    void bytes(QByteArrayView daten) { z.emplace_back(daten.toByteArray()); }
    void datum(QDate d) { z.emplace_back(d); }
    void datumZeitText(QByteArrayView utf8) { z.push_back(datumZeitWert(utf8)); }
    void wert(const Wert& w) { z.push_back(w); }
};

} // namespace korvella::data
