#pragma once

#include "platform/BerichtFehler.h"

#include <QString>

#include <optional>

namespace korvella::output {

// A message box of the report output: its text and icon (the caption is the program's).
struct BerichtMeldung {
    enum class Symbol { Fehler, Information, Warnung };
    QString text;
    Symbol symbol = Symbol::Fehler;
    bool operator==(const BerichtMeldung&) const = default;
};

// The program's answer to an error the report engine raises: its own message (none for codes it
// does not know) and whether the engine's own message follows.
struct BerichtFehlerAntwort {
    std::optional<BerichtMeldung> meldung;
    bool engineMeldung = true;
};

// `schrift` names the missing font for SchriftFehlt.
BerichtFehlerAntwort BerichtFehlerEreignis(int code, const QString& schrift = {});

// The engine's own message about a failure: what exactly went wrong, for the user or an admin.
// For SchriftFehlt the failure's detail is the missing font family.
BerichtMeldung BerichtEngineMeldung(const platform::BerichtAusgabeFehler& fehler);

} // namespace korvella::output
