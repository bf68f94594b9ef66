/*
 * Describes the document-type window and guards the type name against duplicates. Adding always
 * asks bezeichnungFrei, while editing first lets a row keep its own name. The two refusal texts
 * come from constants in the header.
 */
#include "frmDokumententypen.h"

namespace korvella::refdata {
namespace {

Fensterbeschreibung fensterbeschreibung()
{
    Fensterbeschreibung b;
    b.name = QStringLiteral("frmDokumententypen");
    b.titel = QStringLiteral("Dokumententypen");
    b.tabelle.tabelle = QStringLiteral("Dokumententypen");
    b.tabelle.schluessel = QStringLiteral("DokumententypID");
    b.tabelle.nummernkreis = QStringLiteral("DokuTyp");
    b.schluesselBeschriftung = QStringLiteral("Doku.-Typ-ID:");
    b.felder = {{QStringLiteral("Dokuemtentyp:"), QStringLiteral("Dokumententyp"),
        QStringLiteral("Bezeichnung des Dokumententyps"), Feldart::Text, 100}};
    b.funktionen = {BitteWaehlen, FktHinzufuegen, FktBearbeiten, FktLoeschen, FktPflichtfelder};
    b.pflichtHinzufuegen = {1};
    b.pflichtBearbeiten = {1};
    b.pflichtZeigen = {1};
    b.meldungHinzugefuegt = QStringLiteral("Daten erfolgreich angelegt!");
    b.meldungGeaendert = QStringLiteral("Daten erfolgreich geändert!");
    b.frageLoeschen = QStringLiteral("Datensatz aus dem System wirklich entfernen?");
    b.meldungGeloescht = QStringLiteral("Daten wurden aus dem System entfernt!");
    b.meldungInVerwendung
        = QStringLiteral("Der Datensatz kann nicht gelöscht werden, da dieser Dokumententyp bereits verwendet wird!");
    return b;
}

} // namespace

frmDokumententypen::frmDokumententypen(const StammdatenUmgebung& umgebung, QWidget* eltern)
    : Stammdatenfenster(umgebung, fensterbeschreibung(), eltern)
{
}

bool frmDokumententypen::frei(const QString& meldung)
{
    // The same lookup serves both checks; the final argument is true, unlike the call in
    // frmBranchen.
    return bezeichnungFrei(QStringLiteral("Dokumententypen"), QStringLiteral("DokumententypID"),
        QStringLiteral("Dokumententyp"), meldung, true);
}

bool frmDokumententypen::hinzufuegenPruefen()
{
    return frei(DokumententypVorhanden);
}

bool frmDokumententypen::bearbeitenPruefen()
{
    // Keeping the row's own name (or changing only its letter case) is no duplicate.
    const QString eigener = daten()->wert(QStringLiteral("Dokumententyp")).alsText();
    // Example: the row holds Rechnung and the field reads rechnung, so compare returns 0 and the
    // edit passes without a lookup. Any other text, such as Vertrag, goes on to frei.
    if (feldText(1).compare(eigener, Qt::CaseInsensitive) == 0)
        return true;
    return frei(DokumententypAenderungVorhanden);
}

} // namespace korvella::refdata
