#pragma once

#include "BerichtFehlerEreignis.h"
#include "BerichtParameter.h"

#include "data/Datenquelle.h"
#include "platform/BerichtDokument.h"
#include "platform/BerichtDrucker.h"

#include <memory>

namespace korvella::output {

// How a report reaches the user. Windows show a preview window and message boxes (output/ui);
// the command line writes to the terminal.
class BerichtAusgabe {
public:
    virtual ~BerichtAusgabe() = default;
    // A non-modal preview that stays open after the call; it keeps the document.
    virtual void vorschauZeigen(
        std::shared_ptr<const platform::BerichtDokument> dokument, const platform::BerichtDruckziel& druckziel)
        = 0;
    virtual void meldungZeigen(const BerichtMeldung& meldung) = 0;
    // The hourglass while the report is being built.
    virtual void beschaeftigt(bool an) = 0;
};

// Everything a call needs besides its fourteen values.
struct BerichtUmgebung {
    data::Datenquelle quelle;
    QString angemeldet; // the signed-in user, for the error log
    platform::BerichtDruckziel druckziel; // where printing goes
    std::shared_ptr<BerichtAusgabe> ausgabe;
};

// Builds the named report of the catalogue and prints it `kopien` times (one print job each) or
// shows its preview. A name outside the catalogue and a data test without rows do nothing and say
// nothing. Engine errors raise the report error event (its messages through the Ausgabe); any
// failure is written to the error log ("Fehler Bericht Drucken", "BerichtVorschauDrucken;<name>").
void BerichtVorschauDrucken(const BerichtUmgebung& umgebung, const QString& bericht, bool drucken, int kopien,
    qint64 nummer, int jahr, int monat, const QString& anwender, bool kopie, int reserviert, qint64 firma,
    qint64 personal, const QDate& datumVon, const QDate& datumBis, const QString& mitglied);
void BerichtVorschauDrucken(const BerichtUmgebung& umgebung, const BerichtParameter& p);

// The report error event: the program's message for the engine's code, then the engine's own
// message unless the program suppresses it.
void BerichtFehlerMelden(const platform::BerichtAusgabeFehler& fehler, BerichtAusgabe& ausgabe);

} // namespace korvella::output
