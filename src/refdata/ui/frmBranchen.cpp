/*
 * Describes the trade window and adds a duplicate check on the name. Both the add check and the
 * edit check ask bezeichnungFrei whether the Bezeichnung is already used in Branchen, each with
 * its own refusal text. Hinzufügen is the first function listed.
 */
#include "frmBranchen.h"

namespace korvella::refdata {
namespace {

Fensterbeschreibung fensterbeschreibung()
{
    Fensterbeschreibung b;
    b.name = QStringLiteral("frmBranchen");
    b.titel = QStringLiteral("Branchen");
    b.tabelle.tabelle = QStringLiteral("Branchen");
    b.tabelle.schluessel = QStringLiteral("BranchenID");
    b.tabelle.nummernkreis = QStringLiteral("Branche");
    b.schluesselBeschriftung = QStringLiteral("Branchen-ID:");
    b.felder = {{QStringLiteral("Bezeichnung:"), QStringLiteral("Bezeichnung"),
        QStringLiteral("Bezeichnung der Branche"), Feldart::Text, 100}};
    b.funktionen = {FktHinzufuegen, BitteWaehlen, FktBearbeiten, FktLoeschen};
    b.pflichtHinzufuegen = {1};
    b.pflichtBearbeiten = {1};
    b.meldungHinzugefuegt = QStringLiteral("Branche erfolgreich angelegt!");
    b.nachHinzufuegen = NachHinzufuegen::BezeichnungLeeren;
    b.meldungGeaendert = QStringLiteral("Daten erfolgreich geändert!");
    b.frageLoeschen = QStringLiteral("Datensatz wirklich aus dem System entfernen?");
    b.meldungGeloescht = QStringLiteral("Datensatz erfolgreich gelöscht!");
    // Deleting is set not to clear the form, while adding clears only the name field.
    b.nachLoeschenLeeren = false;
    b.meldungInVerwendung
        = QStringLiteral("Der Datensatz kann nicht gelöscht werden, da diese Branche bereits verwendet wird!");
    b.leerMeldungBeimOeffnen = true;
    return b;
}

} // namespace

frmBranchen::frmBranchen(const StammdatenUmgebung& umgebung, QWidget* eltern)
    : Stammdatenfenster(umgebung, fensterbeschreibung(), eltern)
{
}

// Both checks share the table, key and name columns, and only the message differs. The last
// argument is false here, while frmDokumententypen passes true.
bool frmBranchen::frei(const QString& meldung)
{
    return bezeichnungFrei(
        QStringLiteral("Branchen"), QStringLiteral("BranchenID"), QStringLiteral("Bezeichnung"), meldung, false);
}

bool frmBranchen::hinzufuegenPruefen()
{
    return frei(QStringLiteral("Diese Branche wurde schon angelegt!"));
}

bool frmBranchen::bearbeitenPruefen()
{
    return frei(QStringLiteral("Änderung nicht möglich, da diese Branche schon vorhanden ist!"));
}

} // namespace korvella::refdata
