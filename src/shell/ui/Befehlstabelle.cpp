/*
 * Fills the ribbon's command register with the program's standard keys. Window keys name a window
 * in the window register, some with opening arguments. Action keys run a function on the main
 * window: printer setup, locking, closing, the calculator, the manual and the colour themes. Keys
 * go in in the order written here, and schluessel() returns them in that order.
 */
#include "Befehlstabelle.h"

#include "Befehlsregister.h"
#include "frmMDI.h"

#include "core/Logbuch.h"
#include "core/ui/Programmstarter.h"
#include "core/ui/Warten.h"
#include "platform/Handbuch.h"

#include <QDir>
#include <QFileInfo>

namespace korvella::shell {
namespace {

Befehlsausfuehrung thema(const QString& name)
{
    // The name is captured by value, so each theme's action keeps its own name after the loop
    // below has moved on.
    return [name](frmMDI& mdi) { mdi.ThemaSetzen(name); };
}

// The manual: the one shipped with the program is written into the Hilfe folder when it is not
// there yet, then the desktop's PDF viewer opens it.
void HandbuchOeffnen(frmMDI& mdi)
{
    Programmumgebung& u = mdi.umgebung();
    const QString hilfe = u.ordner.hilfeOrdner();
    // Only a missing file leads to a write; a manual already in the folder is never rewritten
    // here.
    if (!QFileInfo::exists(QDir(hilfe).filePath(QStringLiteral("Benutzerhandbuch.pdf")))) {
        try {
            core::Sanduhr sanduhr;
            platform::HandbuchBereitstellen(hilfe);
        } catch (const std::exception& f) {
            // A failed write is logged with the signed-in user, and the viewer is still asked to
            // open the manual below.
            core::FehlschlagProtokollieren(u.quelle, f, QStringLiteral("Benutzerhandbuch konnte nicht erzeugt werden"),
                QStringLiteral("HandbuchOeffnen"), u.anmeldung.Anwender);
        }
    }
    core::HandbuchAnzeigen(u.ordner, &mdi);
}

} // namespace

void StandardbefehleEintragen(Befehlsregister& r)
{
    r.aktion(QStringLiteral("Druckereinstellung"), QStringLiteral("Druckereinstellung"),
        [](frmMDI& mdi) { mdi.DruckerEinrichten(); });
    // "frmProgrammSperren" is only the name kept in the entry; the key runs ProgrammSperren and
    // opens no window itself.
    r.aktion(
        QStringLiteral("Sperren"), QStringLiteral("frmProgrammSperren"), [](frmMDI& mdi) { mdi.ProgrammSperren(); });
    r.aktion(QStringLiteral("Beenden"), QStringLiteral("Beenden"), [](frmMDI& mdi) { mdi.close(); });

    // Reference data.
    r.fenster(QStringLiteral("Anreden"), QStringLiteral("frmAnreden"));
    r.fenster(QStringLiteral("Berufe"), QStringLiteral("frmBerufe"));
    r.fenster(QStringLiteral("Branchen"), QStringLiteral("frmBranchen"));
    r.fenster(QStringLiteral("Beitragsstufen"), QStringLiteral("frmBeitraege"));
    r.fenster(QStringLiteral("Einzugsermächtigungen"), QStringLiteral("frmEinzugsermaechtigung"));
    r.fenster(QStringLiteral("Erlöskonten"), QStringLiteral("frmErloeskonten"));
    r.fenster(QStringLiteral("Nummernkreise"), QStringLiteral("frmNummerkreise"));
    r.fenster(QStringLiteral("PlanTyp"), QStringLiteral("frmPlanungstypen"));
    r.fenster(QStringLiteral("Banken"), QStringLiteral("frmBLZ"));
    r.fenster(QStringLiteral("Dokumententypen"), QStringLiteral("frmDokumententypen"));
    // The arguments hold the Aufruf text first, then numbers in braces, such as {"Erstellen", {1}}
    // for AdresseNeuIntern further down.
    r.fenster(QStringLiteral("PLZ"), QStringLiteral("frmPLZ"), {QStringLiteral("Bearbeiten")});
    // "*": maintenance, without "&Verwenden".
    r.fenster(QStringLiteral("Textbausteine"), QStringLiteral("frmBausteine"), {QStringLiteral("*")});
    r.fenster(QStringLiteral("KopfFusstexte"), QStringLiteral("frmKopfFusstexte"), {QStringLiteral("*")});
    r.fenster(QStringLiteral("Kalender"), QStringLiteral("frmKalender"));

    // Members, companies (kind 1), staff (kind 2); members as member 0 of company 0.
    r.fenster(QStringLiteral("AdresseNeuIntern"), QStringLiteral("frmFirmen"), {QStringLiteral("Erstellen"), {1}});
    // The two frmFirmen keys open the same window and differ only in the Aufruf text. The
    // frmPersonal and frmMitglieder pairs follow the same pattern.
    r.fenster(
        QStringLiteral("AdresseBearbeitenIntern"), QStringLiteral("frmFirmen"), {QStringLiteral("Bearbeiten"), {1}});
    r.fenster(QStringLiteral("PersonalNeu"), QStringLiteral("frmPersonal"), {QStringLiteral("Erstellen"), {2}});
    r.fenster(QStringLiteral("PersonalBearbeiten"), QStringLiteral("frmPersonal"), {QStringLiteral("Bearbeiten"), {2}});
    r.fenster(QStringLiteral("MitgliederNeu"), QStringLiteral("frmMitglieder"), {QStringLiteral("Erstellen"), {0, 0}});
    r.fenster(QStringLiteral("MitgliederBearbeiten"), QStringLiteral("frmMitglieder"),
        {QStringLiteral("Bearbeiten"), {0, 0}});
    // Key and window names need not match: "DTA" opens frmMitgliederFibu and "Provision" opens
    // frmMitgliederAktiv. Search by the key the ribbon sends, not by the window name.
    r.fenster(QStringLiteral("DTA"), QStringLiteral("frmMitgliederFibu"));
    r.fenster(QStringLiteral("Provision"), QStringLiteral("frmMitgliederAktiv"));
    r.fenster(QStringLiteral("Mahnungen"), QStringLiteral("frmMahnungUebersicht"));
    r.fenster(QStringLiteral("MitgliederAktive"), QStringLiteral("frmMitgliederStatistik"));
    r.fenster(QStringLiteral("MitgliederGesamt"), QStringLiteral("frmMitgliederUebersicht"));

    // Invoices, journal, payments.
    r.fenster(QStringLiteral("Spende"), QStringLiteral("frmBuchungsjournal"));
    // Keys may contain spaces and umlauts, as in "Rechnung erstellen" and "DTAÜ". finden compares
    // them exactly, so the ribbon has to send them spelt the same way.
    r.fenster(QStringLiteral("Rechnung erstellen"), QStringLiteral("frmRechnung"), {QStringLiteral("Erstellen")});
    r.fenster(QStringLiteral("Rechnung bearbeiten"), QStringLiteral("frmRechnung"), {QStringLiteral("Bearbeiten")});
    r.fenster(QStringLiteral("Rechnungsübersicht"), QStringLiteral("frmRechnungsberichtNachdruck"));
    r.fenster(QStringLiteral("Rechnungsstatistik"), QStringLiteral("frmRechnungGesamt"));
    r.fenster(QStringLiteral("DTAÜ"), QStringLiteral("frmDTAUebersicht"));

    // Planning and documents.
    r.fenster(QStringLiteral("Planungen"), QStringLiteral("frmPlanungen"));
    r.fenster(QStringLiteral("Dokumentenmanagement"), QStringLiteral("frmDokumentenmanagement"));

    // Administration and data exchange.
    r.fenster(QStringLiteral("Anwender"), QStringLiteral("frmAnwender"));
    r.fenster(QStringLiteral("Datensicherung"), QStringLiteral("frmDatensicherung"));
    r.fenster(QStringLiteral("Datenbank"), QStringLiteral("frmDatenbank"));
    r.fenster(QStringLiteral("Schnittstelle"), QStringLiteral("frmSchnittstelle"));
    r.fenster(QStringLiteral("Update BLZ"), QStringLiteral("frmUpdate"));

    // The calculator is started with the main window as parent.
    r.aktion(QStringLiteral("Taschenrechner"), QStringLiteral("Taschenrechner"),
        [](frmMDI& mdi) { core::RechnerStarten(&mdi); });
    // "Benutzerhandbuch" is only the name kept for the key; the action runs HandbuchOeffnen above.
    r.aktion(QStringLiteral("Hilfe"), QStringLiteral("Benutzerhandbuch"), [](frmMDI& mdi) { HandbuchOeffnen(mdi); });
    // Info opens a window, unlike the Taschenrechner and Hilfe actions next to it.
    r.fenster(QStringLiteral("Info"), QStringLiteral("frmAbout"));

    // Each theme's key is also the name handed to ThemaSetzen, and all four share the entry name
    // "Thema".
    for (const QString& name :
        {QStringLiteral("Blau"), QStringLiteral("Schwarz"), QStringLiteral("Silber"), QStringLiteral("Grün")})
        r.aktion(name, QStringLiteral("Thema"), thema(name));
}

} // namespace korvella::shell
