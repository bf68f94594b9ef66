/*
 * Collects measured values and summarises them: each value is appended to a list, and min, median
 * and max are computed from that list when asked, each returning 0 for an empty list.
 * Millisekunden turns a running QElapsedTimer into fractional milliseconds.
 */
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <vector>

// The timings of repeated rounds of one measurement, reported as min / median / max.
struct Messreihe {
    std::vector<double> werte;

    void hinzufuegen(double wert) { werte.push_back(wert); }
    double min() const { return werte.empty() ? 0 : *std::min_element(werte.begin(), werte.end()); }
    double max() const { return werte.empty() ? 0 : *std::max_element(werte.begin(), werte.end()); }
    double median() const
    {
        if (werte.empty())
            return 0;
        std::vector<double> w = werte;
        std::sort(w.begin(), w.end());
        // Sorts a copy so the stored order stays untouched; 5 values give w[2], 4 values give
        // (w[1] + w[2]) / 2.
        return w.size() % 2 ? w[w.size() / 2] : (w[w.size() / 2 - 1] + w[w.size() / 2]) / 2;
    }
    // "min / median / max" with `stellen` decimals.
    QString text(int stellen = 1) const
    {
        return QStringLiteral("%1 / %2 / %3")
            .arg(min(), 0, 'f', stellen)
            .arg(median(), 0, 'f', stellen)
            .arg(max(), 0, 'f', stellen);
    }
};

inline double Millisekunden(const QElapsedTimer& uhr)
{
    return static_cast<double>(uhr.nsecsElapsed()) / 1e6;
}
