/*
 * Describes the profession window for Stammdatenfenster: the Berufe table keyed from the Berufe
 * number range, one text field for the job title, and the functions offered with their messages.
 */
#include "frmBerufe.h"

namespace korvella::refdata {
namespace {

Fensterbeschreibung fensterbeschreibung()
{
    Fensterbeschreibung b;
    b.name = QStringLiteral("frmBerufe");
    b.titel = QStringLiteral("Berufe");
    b.tabelle.tabelle = QStringLiteral("Berufe");
    b.tabelle.schluessel = QStringLiteral("BerufID");
    b.tabelle.nummernkreis = QStringLiteral("Berufe");
    b.schluesselBeschriftung = QStringLiteral("Berufs-ID:");
    b.felder = {{QStringLiteral("Berufsbezeichnung:"), QStringLiteral("Berufsbezeichnung"),
        QStringLiteral("Bezeichnung des Berufes"), Feldart::Text, 100}};
    // Bearbeiten is listed before Hinzufügen here, so the function box shows them in that order.
    b.funktionen = {BitteWaehlen, FktBearbeiten, FktHinzufuegen, FktLoeschen, FktPflichtfelder};
    // Adding checks index 1 only, while Bearbeiten and pflichtZeigen also include index 0.
    b.pflichtHinzufuegen = {1};
    b.pflichtBearbeiten = {0, 1};
    b.pflichtZeigen = {0, 1};
    b.meldungHinzugefuegt = QStringLiteral("Daten erfolgreich angehängt!");
    b.meldungGeaendert = QStringLiteral("Daten erfolgreich geändert!");
    b.frageLoeschen = QStringLiteral("Datensatz aus dem System wirklich entfernen?");
    b.meldungGeloescht = QStringLiteral("Daten wurden aus dem System entfernt!");
    b.meldungInVerwendung
        = QStringLiteral("Der Datensatz kann nicht gelöscht werden, da dieser Beruf bereits verwendet wird!");
    return b;
}

} // namespace

frmBerufe::frmBerufe(const StammdatenUmgebung& umgebung, QWidget* eltern)
    : Stammdatenfenster(umgebung, fensterbeschreibung(), eltern)
{
}

} // namespace korvella::refdata
