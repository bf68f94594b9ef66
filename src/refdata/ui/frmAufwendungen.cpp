/*
 * Sets up the expense window as a Stammdatenfenster with three fields: a required name of up to
 * 100 characters, a multi-line description of up to 255 characters, and a currency price. The
 * price uses the pattern "0.00" for display and shows "0.00" when emptied. Modes are numbered add
 * 1, edit 2, delete 3, and the function box lists Bearbeiten before Hinzufügen.
 */
#include "frmAufwendungen.h"

namespace korvella::refdata {
namespace {

Fensterbeschreibung fensterbeschreibung()
{
    Fensterbeschreibung b;
    b.name = QStringLiteral("frmAufwendungen");
    b.titel = QStringLiteral("Aufwendungen");
    b.tabelle.tabelle = QStringLiteral("Aufwendungen");
    b.tabelle.schluessel = QStringLiteral("AufwendungID");
    b.tabelle.nummernkreis = QStringLiteral("Aufwendungen");
    b.schluesselBeschriftung = QStringLiteral("Aufwendungs-ID:");
    Feldbeschreibung beschreibung{QStringLiteral("Beschreibung:"), QStringLiteral("Beschreibung"),
        QStringLiteral("Beschreibung der Aufwendung"), Feldart::Text, 255};
    beschreibung.mehrzeilig = true;
    Feldbeschreibung preis{
        QStringLiteral("Preis:"), QStringLiteral("Preis"), QStringLiteral("Preis der Aufwendung"), Feldart::Betrag, 15};
    // Both the display pattern and the empty text are "0.00", so a stored 7 shows as "7.00" and an
    // emptied field shows "0.00".
    preis.muster = QStringLiteral("0.00");
    preis.leer = QStringLiteral("0.00");
    b.felder = {{QStringLiteral("Aufwendung:"), QStringLiteral("Aufwendung"),
                    QStringLiteral("Bezeichnung der Aufwendung"), Feldart::Text, 100},
        beschreibung, preis};
    // ausfuehren matches functions by their text, so this order changes only how the box reads.
    b.funktionen = {BitteWaehlen, FktBearbeiten, FktHinzufuegen, FktLoeschen};
    b.pflichtHinzufuegen = {1};
    b.pflichtBearbeiten = {1};
    b.meldungHinzugefuegt = QStringLiteral("Daten erfolgreich gespeichert!");
    b.meldungGeaendert = QStringLiteral("Daten erfolgreich geändert!");
    b.meldungGeloescht = QStringLiteral("Daten wurden aus dem System entfernt!");
    b.meldungInVerwendung = QStringLiteral(
        "Der Datensatz kann nicht gelöscht werden, da dieser in Beziehung zu anderen Einträgen in der DB ist!");
    b.modi = {1, 2, 3};
    return b;
}

} // namespace

frmAufwendungen::frmAufwendungen(const StammdatenUmgebung& umgebung, QWidget* eltern)
    : Stammdatenfenster(umgebung, fensterbeschreibung(), eltern)
{
}

} // namespace korvella::refdata
