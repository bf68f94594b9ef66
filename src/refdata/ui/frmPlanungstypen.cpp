/*
 * Describes the master-data window for planning types as a single Fensterbeschreibung and hands it
 * to Stammdatenfenster, which builds and runs the window from it. The file adds no behaviour of
 * its own.
 */
#include "frmPlanungstypen.h"

namespace korvella::refdata {
namespace {

Fensterbeschreibung fensterbeschreibung()
{
    Fensterbeschreibung b;
    b.name = QStringLiteral("frmPlanungstypen");
    b.titel = QStringLiteral("Planungstypen");
    b.tabelle.tabelle = QStringLiteral("Planungstypen");
    b.tabelle.schluessel = QStringLiteral("PlanungsTypID");
    b.tabelle.nummernkreis = QStringLiteral("Plantyp");
    b.schluesselBeschriftung = QStringLiteral("Planungstyp-ID:");
    // Both fields are text columns: the designation is limited to 100 characters and the remarks
    // to 255.
    b.felder = {{QStringLiteral("Bezeichnung:"), QStringLiteral("PlanungsTyp"),
                    QStringLiteral("Bezeichnung des Planungstyps"), Feldart::Text, 100},
        {QStringLiteral("Bemerkungen:"), QStringLiteral("Bemerkungen"), QStringLiteral("Bemerkungen zum Planungstyp"),
            Feldart::Text, 255}};
    b.funktionen = {BitteWaehlen, FktHinzufuegen, FktBearbeiten, FktLoeschen, FktPflichtfelder};
    // The same list {1} is used for adding, editing and showing, so the mandatory-field rule is
    // identical in all three modes.
    b.pflichtHinzufuegen = {1};
    b.pflichtBearbeiten = {1};
    b.pflichtZeigen = {1};
    b.meldungHinzugefuegt = QStringLiteral("Daten erfolgreich angelegt!");
    b.meldungGeaendert = QStringLiteral("Daten erfolgreich geändert!");
    b.frageLoeschen = QStringLiteral("Datensatz aus dem System wirklich entfernen?");
    b.meldungGeloescht = QStringLiteral("Daten wurden aus dem System entfernt!");
    b.meldungInVerwendung
        = QStringLiteral("Der Datensatz kann nicht gelöscht werden, da dieser Planungstyp bereits verwendet wird!");
    return b;
}

} // namespace

// fensterbeschreibung() runs anew for each window, so every instance gets its own copy of the
// description.
frmPlanungstypen::frmPlanungstypen(const StammdatenUmgebung& umgebung, QWidget* eltern)
    : Stammdatenfenster(umgebung, fensterbeschreibung(), eltern)
{
}

} // namespace korvella::refdata
