/*
 * Describes the contribution-level window for Stammdatenfenster. It uses the Beitraege table with
 * keys from the Beitraege number range, two text fields and a money field for the monthly amount.
 * It also sets the function list, the mandatory fields and the messages. All behaviour comes from
 * Stammdatenfenster; this file only fills in the description.
 */
#include "frmBeitraege.h"

namespace korvella::refdata {
namespace {

Fensterbeschreibung fensterbeschreibung()
{
    Fensterbeschreibung b;
    b.name = QStringLiteral("frmBeitraege");
    b.titel = QStringLiteral("Beiträge");
    b.tabelle.tabelle = QStringLiteral("Beitraege");
    b.tabelle.schluessel = QStringLiteral("BeitragsID");
    b.tabelle.nummernkreis = QStringLiteral("Beitraege");
    b.schluesselBeschriftung = QStringLiteral("Beitrags-ID:");
    Feldbeschreibung beitrag{QStringLiteral("Beitrag:"), QStringLiteral("Monatsbeitrag"),
        QStringLiteral("Monatlicher Beitrag dieser Stufe"), Feldart::Betrag, 15};
    // The display pattern has four decimal places and a euro sign; leer is set to the matching
    // zero amount.
    beitrag.muster = QStringLiteral("#,##0.0000 €");
    beitrag.leer = QStringLiteral("0,0000 €");
    b.felder = {{QStringLiteral("Beitragsstufe:"), QStringLiteral("Beitragsstufe"),
                    QStringLiteral("Bezeichnung der Beitragsstufe"), Feldart::Text, 100},
        {QStringLiteral("Bezeichnung:"), QStringLiteral("Dienstbezeichnung"),
            QStringLiteral("Dienstbezeichnung zur Beitragsstufe"), Feldart::Text, 100},
        beitrag};
    b.funktionen = {BitteWaehlen, FktHinzufuegen, FktBearbeiten, FktLoeschen, FktPflichtfelder};
    // With three fields the mandatory lists use indices 0 to 3: Hinzufügen checks 1 to 3,
    // Bearbeiten checks 0 to 2, and pflichtZeigen covers all four.
    b.pflichtHinzufuegen = {1, 2, 3};
    b.pflichtBearbeiten = {0, 1, 2};
    b.pflichtZeigen = {0, 1, 2, 3};
    b.meldungHinzugefuegt = QStringLiteral("Daten erfolgreich angelegt!");
    b.meldungGeaendert = QStringLiteral("Daten erfolgreich geändert!");
    b.frageLoeschen = QStringLiteral("Datensatz aus dem System wirklich entfernen?");
    b.meldungGeloescht = QStringLiteral("Daten wurden aus dem System entfernt!");
    b.meldungInVerwendung
        = QStringLiteral("Sie können diesen Beitrag nicht löschen, da er im Programm verwendet wird!");
    b.neuLesen = false;
    return b;
}

} // namespace

frmBeitraege::frmBeitraege(const StammdatenUmgebung& umgebung, QWidget* eltern)
    : Stammdatenfenster(umgebung, fensterbeschreibung(), eltern)
{
}

} // namespace korvella::refdata
