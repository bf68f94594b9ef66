/*
 * Describes the revenue-account window: an integer account number and a multi-line remark of up to
 * 255 characters. Keys are counted on from the highest existing one instead of being drawn from a
 * number range.
 */
#include "frmErloeskonten.h"

namespace korvella::refdata {
namespace {

Fensterbeschreibung fensterbeschreibung()
{
    Fensterbeschreibung b;
    b.name = QStringLiteral("frmErloeskonten");
    b.titel = QStringLiteral("Erlöskonten");
    b.tabelle.tabelle = QStringLiteral("Erloeskonten");
    b.tabelle.schluessel = QStringLiteral("ErloeskontoID");
    b.tabelle.vergabe = Schluesselvergabe::HoechsterPlusEins;
    // The protocol keeps no change user and records dates only.
    b.tabelle.protokoll.aenderungAnwender.clear();
    b.tabelle.protokoll.nurDatum = true;
    b.schluesselBeschriftung = QStringLiteral("Erlöskonto-ID:");
    Feldbeschreibung bemerkungen{QStringLiteral("Bemerkungen:"), QStringLiteral("Bemerkung"),
        QStringLiteral("Bemerkungen zum Erlöskonto"), Feldart::Text, 255};
    bemerkungen.mehrzeilig = true;
    b.felder = {{QStringLiteral("Erlöskonto:"), QStringLiteral("Erloeskonto"), QStringLiteral("Nummer des Erlöskontos"),
                    Feldart::Ganzzahl, 10},
        bemerkungen};
    b.funktionen = {BitteWaehlen, FktHinzufuegen, FktBearbeiten, FktLoeschen};
    b.pflichtHinzufuegen = {1};
    b.pflichtBearbeiten = {1};
    // After an add, all fields are cleared.
    b.nachHinzufuegen = NachHinzufuegen::AlleLeeren;
    b.meldungGeaendert = QStringLiteral("Daten erfolgreich geändert!");
    b.frageLoeschen = QStringLiteral("Erlöskonto: %1 wirklich löschen?");
    // A separate message covers a delete request when no account is shown.
    b.meldungLoeschenOhneDatensatz = QStringLiteral("Kein Erlöskonto zum löschen vorhanden!");
    b.meldungInVerwendung
        = QStringLiteral("Der Datensatz kann nicht gelöscht werden, da dieses Erlöskonto bereits verwendet wird!");
    return b;
}

} // namespace

frmErloeskonten::frmErloeskonten(const StammdatenUmgebung& umgebung, QWidget* eltern)
    : Stammdatenfenster(umgebung, fensterbeschreibung(), eltern)
{
}

} // namespace korvella::refdata
