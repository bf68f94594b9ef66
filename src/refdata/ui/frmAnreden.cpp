/*
 * Sets up the salutation window as a Stammdatenfenster with a single required text field for the
 * salutation name, limited to 50 characters. Modes are numbered add 1, edit 2, delete 3, so the
 * execute button reaches hinzufuegen for Hinzufügen.
 */
#include "frmAnreden.h"

namespace korvella::refdata {
namespace {

Fensterbeschreibung fensterbeschreibung()
{
    Fensterbeschreibung b;
    b.name = QStringLiteral("frmAnreden");
    b.titel = QStringLiteral("Anreden");
    b.tabelle.tabelle = QStringLiteral("Anreden");
    b.tabelle.schluessel = QStringLiteral("AnredeID");
    b.tabelle.nummernkreis = QStringLiteral("Anrede");
    b.schluesselBeschriftung = QStringLiteral("Anrede-ID:");
    b.felder = {{QStringLiteral("Bezeichnung:"), QStringLiteral("Anrede"), QStringLiteral("Bezeichnung der Anrede"),
        Feldart::Text, 50}};
    b.funktionen = {BitteWaehlen, FktHinzufuegen, FktBearbeiten, FktLoeschen};
    b.pflichtHinzufuegen = {1};
    b.pflichtBearbeiten = {1};
    b.meldungHinzugefuegt = QStringLiteral("Daten erfolgreich gespeichert!");
    b.meldungGeaendert = QStringLiteral("Daten erfolgreich geändert!");
    b.meldungGeloescht = QStringLiteral("Daten wurden aus dem System entfernt!");
    b.meldungInVerwendung
        = QStringLiteral("Der Datensatz kann nicht gelöscht werden, da diese Anredeform bereits verwendet wird!");
    // Replaces the default numbering, which is add 2, edit 1, delete 3.
    b.modi = {1, 2, 3};
    return b;
}

} // namespace

frmAnreden::frmAnreden(const StammdatenUmgebung& umgebung, QWidget* eltern)
    : Stammdatenfenster(umgebung, fensterbeschreibung(), eltern)
{
}

} // namespace korvella::refdata
