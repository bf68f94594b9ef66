#include "Befehlstabelle.h"

#include "Befehlsregister.h"
#include "frmAbout.h"
#include "frmMDI.h"

#include "core/ui/Programmstarter.h"
#include "scheduling/Kalenderoperationen.h"
#include "scheduling/ui/frmKalender.h"

#include <QMdiArea>

namespace korvella::shell {
namespace {

// Opens the window once; a second click brings the open one to the front.
template <typename F> Befehlsausfuehrung einmalig(const QString& name, F oeffnen)
{
    return [name, oeffnen](frmMDI& mdi) {
        if (!mdi.KindfensterAktivieren(name))
            oeffnen(mdi);
    };
}

// A child window of fixed size: no maximise button.
constexpr Qt::WindowFlags FesterRahmen
    = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

Befehlsausfuehrung thema(const QString& name)
{
    return [name](frmMDI& mdi) { mdi.ThemaSetzen(name); };
}

} // namespace

void StandardbefehleEintragen(Befehlsregister& r)
{
    r.eintragen(QStringLiteral("Druckereinstellung"), QStringLiteral("Druckereinstellung"),
        [](frmMDI& mdi) { mdi.DruckerEinrichten(); });
    r.eintragen(QStringLiteral("Sperren"), QStringLiteral("frmProgrammSperren"));
    r.eintragen(QStringLiteral("Beenden"), QStringLiteral("Beenden"), [](frmMDI& mdi) { mdi.close(); });

    // Reference data.
    r.eintragen(QStringLiteral("Anreden"), QStringLiteral("frmAnreden"));
    r.eintragen(QStringLiteral("Berufe"), QStringLiteral("frmBerufe"));
    r.eintragen(QStringLiteral("Branchen"), QStringLiteral("frmBranchen"));
    r.eintragen(QStringLiteral("Beitragsstufen"), QStringLiteral("frmBeitraege"));
    r.eintragen(QStringLiteral("Einzugsermächtigungen"), QStringLiteral("frmEinzugsermaechtigung"));
    r.eintragen(QStringLiteral("Erlöskonten"), QStringLiteral("frmErloeskonten"));
    r.eintragen(QStringLiteral("Nummernkreise"), QStringLiteral("frmNummerkreise"));
    r.eintragen(QStringLiteral("PlanTyp"), QStringLiteral("frmPlanungstypen"));
    r.eintragen(QStringLiteral("Banken"), QStringLiteral("frmBLZ"));
    r.eintragen(QStringLiteral("Dokumententypen"), QStringLiteral("frmDokumententypen"));
    r.eintragen(QStringLiteral("PLZ"), QStringLiteral("frmPLZ"));
    r.eintragen(QStringLiteral("Textbausteine"), QStringLiteral("frmBausteine"));
    r.eintragen(QStringLiteral("KopfFusstexte"), QStringLiteral("frmKopfFusstexte"));

    r.eintragen(QStringLiteral("Kalender"), QStringLiteral("frmKalender"),
        einmalig(QStringLiteral("frmKalender"), [](frmMDI& mdi) {
            Programmumgebung& u = mdi.umgebung();
            auto* fenster = new scheduling::frmKalender(
                scheduling::KalenderUmgebung{scheduling::KalenderOrdner(u.ordner), u.quelle, u.anmeldung.Anwender});
            mdi.KindfensterZeigen(fenster);
            fenster->Aufruf();
        }));

    // Members, companies, staff.
    r.eintragen(QStringLiteral("AdresseNeuIntern"), QStringLiteral("frmFirmen"));
    r.eintragen(QStringLiteral("AdresseBearbeitenIntern"), QStringLiteral("frmFirmen"));
    r.eintragen(QStringLiteral("PersonalNeu"), QStringLiteral("frmPersonal"));
    r.eintragen(QStringLiteral("PersonalBearbeiten"), QStringLiteral("frmPersonal"));
    r.eintragen(QStringLiteral("MitgliederNeu"), QStringLiteral("frmMitglieder"));
    r.eintragen(QStringLiteral("MitgliederBearbeiten"), QStringLiteral("frmMitglieder"));
    r.eintragen(QStringLiteral("DTA"), QStringLiteral("frmMitgliederFibu"));
    r.eintragen(QStringLiteral("Provision"), QStringLiteral("frmMitgliederAktiv"));
    r.eintragen(QStringLiteral("Mahnungen"), QStringLiteral("frmMahnungUebersicht"));
    r.eintragen(QStringLiteral("MitgliederAktive"), QStringLiteral("frmMitgliederStatistik"));
    r.eintragen(QStringLiteral("MitgliederGesamt"), QStringLiteral("frmMitgliederUebersicht"));

    // Invoices, journal, payments.
    r.eintragen(QStringLiteral("Spende"), QStringLiteral("frmBuchungsjournal"));
    r.eintragen(QStringLiteral("Rechnung erstellen"), QStringLiteral("frmRechnung"));
    r.eintragen(QStringLiteral("Rechnung bearbeiten"), QStringLiteral("frmRechnung"));
    r.eintragen(QStringLiteral("Rechnungsübersicht"), QStringLiteral("frmRechnungsberichtNachdruck"));
    r.eintragen(QStringLiteral("Rechnungsstatistik"), QStringLiteral("frmRechnungGesamt"));
    r.eintragen(QStringLiteral("DTAÜ"), QStringLiteral("frmDTAUebersicht"));

    // Planning and documents.
    r.eintragen(QStringLiteral("Planungen"), QStringLiteral("frmPlanungen"));
    r.eintragen(QStringLiteral("Dokumentenmanagement"), QStringLiteral("frmDokumentenmanagement"));

    // Administration and data exchange.
    r.eintragen(QStringLiteral("Anwender"), QStringLiteral("frmAnwender"));
    r.eintragen(QStringLiteral("Datensicherung"), QStringLiteral("frmDatensicherung"));
    r.eintragen(QStringLiteral("Datenbank"), QStringLiteral("frmDatenbank"));
    r.eintragen(QStringLiteral("Schnittstelle"), QStringLiteral("frmSchnittstelle"));
    r.eintragen(QStringLiteral("Update BLZ"), QStringLiteral("frmUpdate"));

    r.eintragen(QStringLiteral("Taschenrechner"), QStringLiteral("Taschenrechner"),
        [](frmMDI& mdi) { core::RechnerStarten(&mdi); });
    r.eintragen(QStringLiteral("Hilfe"), QStringLiteral("Benutzerhandbuch"),
        [](frmMDI& mdi) { core::HandbuchAnzeigen(mdi.umgebung().ordner, &mdi); });
    r.eintragen(QStringLiteral("Info"), QStringLiteral("frmAbout"),
        einmalig(QStringLiteral("frmAbout"), [](frmMDI& mdi) { mdi.KindfensterZeigen(new frmAbout, FesterRahmen); }));

    for (const QString& name :
        {QStringLiteral("Blau"), QStringLiteral("Schwarz"), QStringLiteral("Silber"), QStringLiteral("Grün")})
        r.eintragen(name, QStringLiteral("Thema"), thema(name));
}

} // namespace korvella::shell
