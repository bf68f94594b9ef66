#include "frmBranchen.h"

#include "core/Logbuch.h"
#include "core/Nachschlagen.h"
#include "core/ui/Meldung.h"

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

bool frmBranchen::frei(const QString& meldung)
{
    QString fehler;
    bool vorhanden = false;
    try {
        vorhanden = core::WertVorhanden(umgebung().quelle, QStringLiteral("Branchen"), QStringLiteral("BranchenID"),
            QStringLiteral("Bezeichnung"), feldText(1), &fehler);
    } catch (const std::exception& f) {
        FehlerMelden(this, f);
        return false;
    }
    if (!fehler.isEmpty()) {
        core::Meldung::fehler(this, fehler);
        return false;
    }
    if (vorhanden) {
        core::Meldung::information(this, meldung);
        return false;
    }
    return true;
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
