/*
 * Sets up the header-and-footer window as a Textfenster over KopfFusstexte, with two text columns
 * edited in two fields, and passes both texts of the row shown to a Textempfaenger.
 */
#include "frmKopfFusstexte.h"

namespace korvella::refdata {
namespace {

Textfensterbeschreibung fensterbeschreibung()
{
    Textfensterbeschreibung b;
    b.name = QStringLiteral("frmKopfFusstexte");
    b.titel = QStringLiteral("Kopf, - & Fußtexte");
    b.tabelle.tabelle = QStringLiteral("KopfFusstexte");
    b.tabelle.schluessel = QStringLiteral("KopfFusstextID");
    b.tabelle.vergabe = Schluesselvergabe::Datenbank;
    // Every save, new or changed, stamps the day and the user into the same two columns.
    b.tabelle.protokoll = {QStringLiteral("DatumAenderung"), QStringLiteral("Anwender"),
        QStringLiteral("DatumAenderung"), QStringLiteral("Anwender"), true};
    // The header column comes first and the footer second, matching the order of felder.
    b.tabelle.spalten = {{QStringLiteral("Kopftext")}, {QStringLiteral("Fusstext")}};
    b.felder = {{QStringLiteral("txtKopftext"), QStringLiteral("Kopftexte"), QStringLiteral("Kopftext"),
                    QStringLiteral("Text über den Rechnungspositionen")},
        {QStringLiteral("txtFusstext"), QStringLiteral("Fusstexte"), QStringLiteral("Fusstext"),
            QStringLiteral("Text unter den Rechnungspositionen")}};
    return b;
}

} // namespace

frmKopfFusstexte::frmKopfFusstexte(const StammdatenUmgebung& umgebung, Textempfaenger* empfaenger, QWidget* eltern)
    : Textfenster(umgebung, fensterbeschreibung(), empfaenger, eltern)
{
}

void frmKopfFusstexte::uebernehmen(Textempfaenger& empfaenger, const QStringList& texte)
{
    // A missing entry is passed as an empty string, since QStringList::value falls back to a
    // default value.
    empfaenger.KopfFusstextUebernehmen(texte.value(0), texte.value(1));
}

} // namespace korvella::refdata
