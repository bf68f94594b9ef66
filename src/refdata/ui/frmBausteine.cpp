/*
 * Sets up the text-module window as a Textfenster over the Textbausteine table with one text
 * column, and passes the text of the module shown to a Textempfaenger.
 */
#include "frmBausteine.h"

namespace korvella::refdata {
namespace {

Textfensterbeschreibung fensterbeschreibung()
{
    Textfensterbeschreibung b;
    b.name = QStringLiteral("frmBausteine");
    b.titel = QStringLiteral("Textbausteine");
    b.tabelle.tabelle = QStringLiteral("Textbausteine");
    b.tabelle.schluessel = QStringLiteral("BausteinID");
    // Keys are assigned by the database rather than from a number range.
    b.tabelle.vergabe = Schluesselvergabe::Datenbank;
    b.tabelle.protokoll = {QString(), QString(), QString(), QString(), false};
    b.tabelle.spalten = {{QStringLiteral("Baustein")}};
    b.felder = {{QStringLiteral("txt"), QString(), QStringLiteral("Baustein"),
        QStringLiteral("Text des Bausteins für eine Rechnungsposition")}};
    b.pflichtfeld = true;
    b.hoheWartung = true;
    return b;
}

} // namespace

frmBausteine::frmBausteine(const StammdatenUmgebung& umgebung, Textempfaenger* empfaenger, QWidget* eltern)
    : Textfenster(umgebung, fensterbeschreibung(), empfaenger, eltern)
{
}

void frmBausteine::uebernehmen(Textempfaenger& empfaenger, const QStringList& texte)
{
    // Only the first text is handed over; QStringList::value yields an empty string if the list is
    // empty.
    empfaenger.BausteinUebernehmen(texte.value(0));
}

} // namespace korvella::refdata
