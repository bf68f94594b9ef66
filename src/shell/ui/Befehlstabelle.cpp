#include "Befehlstabelle.h"

#include "Befehlsregister.h"
#include "frmAbout.h"
#include "frmMDI.h"

#include "admin/ui/frmAnwender.h"
#include "core/Logbuch.h"
#include "core/ui/Programmstarter.h"
#include "core/ui/Warten.h"
#include "platform/Handbuch.h"
#include "refdata/ui/frmAnreden.h"
#include "refdata/ui/frmBLZ.h"
#include "refdata/ui/frmBausteine.h"
#include "refdata/ui/frmBeitraege.h"
#include "refdata/ui/frmBerufe.h"
#include "refdata/ui/frmBranchen.h"
#include "refdata/ui/frmDokumententypen.h"
#include "refdata/ui/frmEinzugsermaechtigung.h"
#include "refdata/ui/frmErloeskonten.h"
#include "refdata/ui/frmKopfFusstexte.h"
#include "refdata/ui/frmNummerkreise.h"
#include "refdata/ui/frmPLZ.h"
#include "refdata/ui/frmPlanungstypen.h"
#include "scheduling/Kalenderoperationen.h"
#include "scheduling/ui/frmKalender.h"

#include <QDir>
#include <QFileInfo>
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

// The manual: the one shipped with the program is written into the Hilfe folder when it is not
// there yet, then the desktop's PDF viewer opens it.
void HandbuchOeffnen(frmMDI& mdi)
{
    Programmumgebung& u = mdi.umgebung();
    const QString hilfe = u.ordner.hilfeOrdner();
    if (!QFileInfo::exists(QDir(hilfe).filePath(QStringLiteral("Benutzerhandbuch.pdf")))) {
        try {
            core::Sanduhr sanduhr;
            platform::HandbuchBereitstellen(hilfe);
        } catch (const std::exception& f) {
            core::FehlschlagProtokollieren(u.quelle, f, QStringLiteral("Benutzerhandbuch konnte nicht erzeugt werden"),
                QStringLiteral("HandbuchOeffnen"), u.anmeldung.Anwender);
        }
    }
    core::HandbuchAnzeigen(u.ordner, &mdi);
}

} // namespace

void StandardbefehleEintragen(Befehlsregister& r)
{
    r.eintragen(QStringLiteral("Druckereinstellung"), QStringLiteral("Druckereinstellung"),
        [](frmMDI& mdi) { mdi.DruckerEinrichten(); });
    r.eintragen(QStringLiteral("Sperren"), QStringLiteral("frmProgrammSperren"),
        [](frmMDI& mdi) { mdi.ProgrammSperren(); });
    r.eintragen(QStringLiteral("Beenden"), QStringLiteral("Beenden"), [](frmMDI& mdi) { mdi.close(); });

    // Reference data.
    r.eintragen(QStringLiteral("Anreden"), QStringLiteral("frmAnreden"),
        einmalig(QStringLiteral("frmAnreden"), [](frmMDI& mdi) {
            auto* f = new refdata::frmAnreden({mdi.umgebung().quelle, mdi.umgebung().anmeldung.Anwender});
            mdi.KindfensterZeigen(f);
            f->Aufruf();
        }));
    r.eintragen(QStringLiteral("Berufe"), QStringLiteral("frmBerufe"),
        einmalig(QStringLiteral("frmBerufe"), [](frmMDI& mdi) {
            auto* f = new refdata::frmBerufe({mdi.umgebung().quelle, mdi.umgebung().anmeldung.Anwender});
            mdi.KindfensterZeigen(f);
            f->Aufruf();
        }));
    r.eintragen(QStringLiteral("Branchen"), QStringLiteral("frmBranchen"),
        einmalig(QStringLiteral("frmBranchen"), [](frmMDI& mdi) {
            auto* f = new refdata::frmBranchen({mdi.umgebung().quelle, mdi.umgebung().anmeldung.Anwender});
            mdi.KindfensterZeigen(f);
            f->Aufruf();
        }));
    r.eintragen(QStringLiteral("Beitragsstufen"), QStringLiteral("frmBeitraege"),
        einmalig(QStringLiteral("frmBeitraege"), [](frmMDI& mdi) {
            auto* f = new refdata::frmBeitraege({mdi.umgebung().quelle, mdi.umgebung().anmeldung.Anwender});
            mdi.KindfensterZeigen(f);
            f->Aufruf();
        }));
    r.eintragen(QStringLiteral("Einzugsermächtigungen"), QStringLiteral("frmEinzugsermaechtigung"),
        einmalig(QStringLiteral("frmEinzugsermaechtigung"), [](frmMDI& mdi) {
            auto* f = new refdata::frmEinzugsermaechtigung({mdi.umgebung().quelle, mdi.umgebung().anmeldung.Anwender});
            mdi.KindfensterZeigen(f);
            f->Aufruf();
        }));
    r.eintragen(QStringLiteral("Erlöskonten"), QStringLiteral("frmErloeskonten"),
        einmalig(QStringLiteral("frmErloeskonten"), [](frmMDI& mdi) {
            auto* f = new refdata::frmErloeskonten({mdi.umgebung().quelle, mdi.umgebung().anmeldung.Anwender});
            mdi.KindfensterZeigen(f);
            f->Aufruf();
        }));
    r.eintragen(QStringLiteral("Nummernkreise"), QStringLiteral("frmNummerkreise"),
        einmalig(QStringLiteral("frmNummerkreise"), [](frmMDI& mdi) {
            auto* f = new refdata::frmNummerkreise({mdi.umgebung().quelle, mdi.umgebung().anmeldung.Anwender});
            mdi.KindfensterZeigen(f);
            f->Aufruf();
        }));
    r.eintragen(QStringLiteral("PlanTyp"), QStringLiteral("frmPlanungstypen"),
        einmalig(QStringLiteral("frmPlanungstypen"), [](frmMDI& mdi) {
            auto* f = new refdata::frmPlanungstypen({mdi.umgebung().quelle, mdi.umgebung().anmeldung.Anwender});
            mdi.KindfensterZeigen(f);
            f->Aufruf();
        }));
    r.eintragen(QStringLiteral("Banken"), QStringLiteral("frmBLZ"),
        einmalig(QStringLiteral("frmBLZ"), [](frmMDI& mdi) {
            auto* f = new refdata::frmBLZ({mdi.umgebung().quelle, mdi.umgebung().anmeldung.Anwender});
            mdi.KindfensterZeigen(f);
            f->Aufruf();
        }));
    r.eintragen(QStringLiteral("Dokumententypen"), QStringLiteral("frmDokumententypen"),
        einmalig(QStringLiteral("frmDokumententypen"), [](frmMDI& mdi) {
            auto* f = new refdata::frmDokumententypen({mdi.umgebung().quelle, mdi.umgebung().anmeldung.Anwender});
            mdi.KindfensterZeigen(f);
            f->Aufruf();
        }));
    r.eintragen(QStringLiteral("PLZ"), QStringLiteral("frmPLZ"),
        einmalig(QStringLiteral("frmPLZ"), [](frmMDI& mdi) {
            auto* f = new refdata::frmPLZ({mdi.umgebung().quelle, mdi.umgebung().anmeldung.Anwender});
            mdi.KindfensterZeigen(f);
            f->Aufruf(QStringLiteral("Bearbeiten"));
        }));
    r.eintragen(QStringLiteral("Textbausteine"), QStringLiteral("frmBausteine"),
        einmalig(QStringLiteral("frmBausteine"), [](frmMDI& mdi) {
            auto* f = new refdata::frmBausteine({mdi.umgebung().quelle, mdi.umgebung().anmeldung.Anwender});
            mdi.KindfensterZeigen(f);
            f->Aufruf(QStringLiteral("*"));
        }));
    r.eintragen(QStringLiteral("KopfFusstexte"), QStringLiteral("frmKopfFusstexte"),
        einmalig(QStringLiteral("frmKopfFusstexte"), [](frmMDI& mdi) {
            auto* f = new refdata::frmKopfFusstexte({mdi.umgebung().quelle, mdi.umgebung().anmeldung.Anwender});
            mdi.KindfensterZeigen(f);
            f->Aufruf(QStringLiteral("*"));
        }));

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
    r.eintragen(QStringLiteral("Anwender"), QStringLiteral("frmAnwender"),
        einmalig(QStringLiteral("frmAnwender"), [](frmMDI& mdi) {
            const Anmeldezustand& a = mdi.umgebung().anmeldung;
            mdi.KindfensterZeigen(
                new admin::frmAnwender(mdi.umgebung().quelle, {a.Anwender, a.AdminRechte}), FesterRahmen);
        }));
    r.eintragen(QStringLiteral("Datensicherung"), QStringLiteral("frmDatensicherung"));
    r.eintragen(QStringLiteral("Datenbank"), QStringLiteral("frmDatenbank"));
    r.eintragen(QStringLiteral("Schnittstelle"), QStringLiteral("frmSchnittstelle"));
    r.eintragen(QStringLiteral("Update BLZ"), QStringLiteral("frmUpdate"));

    r.eintragen(QStringLiteral("Taschenrechner"), QStringLiteral("Taschenrechner"),
        [](frmMDI& mdi) { core::RechnerStarten(&mdi); });
    r.eintragen(QStringLiteral("Hilfe"), QStringLiteral("Benutzerhandbuch"),
        [](frmMDI& mdi) { HandbuchOeffnen(mdi); });
    r.eintragen(QStringLiteral("Info"), QStringLiteral("frmAbout"),
        einmalig(QStringLiteral("frmAbout"), [](frmMDI& mdi) { mdi.KindfensterZeigen(new frmAbout, FesterRahmen); }));

    for (const QString& name :
        {QStringLiteral("Blau"), QStringLiteral("Schwarz"), QStringLiteral("Silber"), QStringLiteral("Grün")})
        r.eintragen(name, QStringLiteral("Thema"), thema(name));
}

} // namespace korvella::shell
