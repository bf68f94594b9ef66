/*
 * Describes the number-range window: the NummernKreise table with no key drawing, a read-only
 * description and an integer value field. Bearbeiten is the only function offered, so ranges are
 * changed but never added or deleted here.
 */
#include "frmNummerkreise.h"

namespace korvella::refdata {
namespace {

Fensterbeschreibung fensterbeschreibung()
{
    Fensterbeschreibung b;
    b.name = QStringLiteral("frmNummerkreise");
    b.titel = QStringLiteral("Nummerkreise");
    b.tabelle.tabelle = QStringLiteral("NummernKreise");
    b.tabelle.schluessel = QStringLiteral("Schluessel");
    b.tabelle.vergabe = Schluesselvergabe::Ohne;
    // The creation date and user columns are cleared, while the change entries keep their
    // defaults.
    b.tabelle.protokoll.anlageDatum.clear();
    b.tabelle.protokoll.anlageAnwender.clear();
    b.schluesselBeschriftung = QStringLiteral("Schlüssel:");
    Feldbeschreibung bezeichnung{QStringLiteral("Bezeichnung:"), QStringLiteral("Bezeichnung"),
        QStringLiteral("Wofür der Nummernkreis Nummern vergibt")};
    // The description can be read but not typed into; only Wert is edited.
    bezeichnung.nurLesen = true;
    Feldbeschreibung wert{QStringLiteral("Wert:"), QStringLiteral("Wert"), QStringLiteral("Zuletzt vergebene Nummer"),
        Feldart::Ganzzahl, 5};
    wert.nummerBeimVerlassen = true;
    b.felder = {bezeichnung, wert};
    b.funktionen = {BitteWaehlen, FktBearbeiten};
    // Wert may not stay empty: a range without a value could issue no number.
    b.pflichtBearbeiten = {1, 2};
    b.meldungGeaendert = QStringLiteral("Daten erfolgreich geändert!");
    return b;
}

} // namespace

frmNummerkreise::frmNummerkreise(const StammdatenUmgebung& umgebung, QWidget* eltern)
    : Stammdatenfenster(umgebung, fensterbeschreibung(), eltern)
{
}

} // namespace korvella::refdata
