/*
 * Describes the collection-mandate window for Stammdatenfenster: the Einzugsermaechtigung table
 * with keys from its number range, a name field and an integer interval in months, plus the usual
 * functions and messages.
 */
#include "frmEinzugsermaechtigung.h"

namespace korvella::refdata {
namespace {

Fensterbeschreibung fensterbeschreibung()
{
    Fensterbeschreibung b;
    b.name = QStringLiteral("frmEinzugsermaechtigung");
    b.titel = QStringLiteral("Einzugsermächtigungen");
    b.tabelle.tabelle = QStringLiteral("Einzugsermaechtigung");
    b.tabelle.schluessel = QStringLiteral("EinzugsID");
    b.tabelle.nummernkreis = QStringLiteral("Einzugsermaetigung");
    b.schluesselBeschriftung = QStringLiteral("Einzugs-ID:");
    // The interval accepts at most three digits, and the unit label Monat(n) is shown beside it.
    Feldbeschreibung intervall{QStringLiteral("Intervall:"), QStringLiteral("Intervall"),
        QStringLiteral("Abstand der Einzüge in Monaten"), Feldart::Ganzzahl, 3};
    intervall.nummerBeimVerlassen = true;
    intervall.einheit = QStringLiteral("Monat(n)");
    b.felder = {{QStringLiteral("Bezeichnung:"), QStringLiteral("Einzugsbezeichnung"),
                    QStringLiteral("Bezeichnung der Einzugsermächtigung"), Feldart::Text, 100},
        intervall};
    // The functions are offered in this order, starting with the Bitte wählen placeholder.
    b.funktionen = {BitteWaehlen, FktHinzufuegen, FktBearbeiten, FktLoeschen, FktPflichtfelder};
    // Adding requires both fields; Bearbeiten and pflichtZeigen also include index 0.
    b.pflichtHinzufuegen = {1, 2};
    b.pflichtBearbeiten = {0, 1, 2};
    b.pflichtZeigen = {0, 1, 2};
    b.meldungHinzugefuegt = QStringLiteral("Daten erfolgreich angelegt!");
    b.meldungGeaendert = QStringLiteral("Daten erfolgreich geändert!");
    b.frageLoeschen = QStringLiteral("Datensatz aus dem System wirklich entfernen?");
    b.meldungGeloescht = QStringLiteral("Daten wurden aus dem System entfernt!");
    b.meldungInVerwendung
        = QStringLiteral("Sie können diese Einzugermächtigung nicht löschen, da sie im Programm verwendet wird!");
    return b;
}

} // namespace

frmEinzugsermaechtigung::frmEinzugsermaechtigung(const StammdatenUmgebung& umgebung, QWidget* eltern)
    : Stammdatenfenster(umgebung, fensterbeschreibung(), eltern)
{
}

} // namespace korvella::refdata
