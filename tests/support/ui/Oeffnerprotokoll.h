#pragma once

#include "core/ui/Fensteroeffner.h"

#include <QList>
#include <QStringList>

namespace korvella::test {

// Records the windows a window asks its opener for, key and arguments, and opens none.
class Oeffnerprotokoll : public core::Fensteroeffner {
public:
    QWidget* oeffnen(const QString& schluessel_, const core::Fensterargumente& a, core::Wertempfaenger) override
    {
        schluessel << schluessel_;
        argumente << a;
        return nullptr;
    }
    void leeren()
    {
        schluessel.clear();
        argumente.clear();
    }
    int anzahl() const { return static_cast<int>(schluessel.size()); }

    QStringList schluessel;
    QList<core::Fensterargumente> argumente;
};

} // namespace korvella::test
