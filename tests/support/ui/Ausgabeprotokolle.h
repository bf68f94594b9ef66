#pragma once

#include "output/BerichtVorschauDrucken.h"
#include "output/Briefe.h"

#include <QList>
#include <QStringList>

#include <memory>

namespace korvella::test {

// Keeps the report documents a window would show in preview, and the texts of the report
// messages, instead of opening preview windows and message boxes.
class Berichtsprotokoll : public output::BerichtAusgabe {
public:
    void vorschauZeigen(std::shared_ptr<const platform::BerichtDokument> d, const platform::BerichtDruckziel&) override
    {
        vorschauen << std::move(d);
    }
    void meldungZeigen(const output::BerichtMeldung& m) override { meldungen << m.text; }
    void beschaeftigt(bool) override { }

    QList<std::shared_ptr<const platform::BerichtDokument>> vorschauen;
    QStringList meldungen;
};

// Keeps the texts of the letter messages instead of showing them.
class Briefprotokoll : public output::BriefAusgabe {
public:
    void meldungZeigen(const output::BriefMeldung& m) override { meldungen << m.text; }

    QStringList meldungen;
};

} // namespace korvella::test
