/*
 * Fills the window register with every window the main window can open, each key paired with a
 * factory and, where needed, an Aufruf callback. Small templates build the recurring shapes of
 * entry, such as reference windows, text windows, windows built from the environment alone and
 * single-debit editors. Factories read the source, the signed-in user, folders and the opener from
 * Programmumgebung. Aufruf callbacks read modus, nummern and werte from the Fensterargumente. The
 * order of the eintragen calls is the order schluessel() reports.
 */
#include "Fenstertabelle.h"

#include "Fensterregister.h"
#include "frmAbout.h"

#include "admin/ui/frmAnwender.h"
#include "admin/ui/frmDatenbank.h"

#include "admin/ui/frmDatensicherung.h"
#include "admin/ui/frmDatenverknuepfung.h"
#include "admin/ui/frmUpdate.h"
#include "invoicing/ui/frmBuchungsjournal.h"
#include "invoicing/ui/frmRechnung.h"
#include "invoicing/ui/frmRechnungGesamt.h"
#include "invoicing/ui/frmRechnungsberichtNachdruck.h"
#include "members/ui/frmAusweisDruck.h"
#include "members/ui/frmFirmen.h"
#include "members/ui/frmFirmenstammBanken.h"
#include "members/ui/frmMahnungUebersicht.h"
#include "members/ui/frmMitglieder.h"
#include "members/ui/frmMitgliederAktiv.h"
#include "members/ui/frmMitgliederFibu.h"
#include "members/ui/frmPersonal.h"

#include "members/ui/frmMitgliederStatistik.h"
#include "members/ui/frmMitgliederUebersicht.h"
#include "output/ui/BerichtFensterAusgabe.h"
#include "output/ui/BriefFensterAusgabe.h"
#include "output/ui/frmSchnittstelle.h"
#include "payments/ui/frmDTAEinzelsatz.h"
#include "payments/ui/frmDTAUebersicht.h"
#include "payments/ui/frmSEPA.h"
#include "payments/ui/frmSEPAEinzelsatz.h"
#include "refdata/Textempfaenger.h"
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
#include "scheduling/ui/frmDokumentenmanagement.h"
#include "scheduling/ui/frmKalender.h"
#include "scheduling/ui/frmMap.h"
#include "scheduling/ui/frmPlanungen.h"
#include "shell/Benutzereinstellungen.h"

#include "shell/Anmeldung.h"
#include "shell/Programmumgebung.h"

namespace korvella::shell {
namespace {

using Argumente = core::Fensterargumente;
using Eintrag = Fensterregister::Eintrag;

// Hands the texts chosen with "&Verwenden" to the receiver of the window that asked for them.
class Textweitergabe : public QObject, public refdata::Textempfaenger {
public:
    // The receiver gets a list: one element for a text block, two (header, then footer) for a
    // header and footer pair.
    explicit Textweitergabe(core::Wertempfaenger empfaenger)
        : m_empfaenger(std::move(empfaenger))
    {
    }
    void BausteinUebernehmen(const QString& baustein) override { m_empfaenger({baustein}); }
    void KopfFusstextUebernehmen(const QString& kopftext, const QString& fusstext) override
    {
        m_empfaenger({kopftext, fusstext});
    }

private:
    core::Wertempfaenger m_empfaenger;
};

// Every reference and text window gets the program's source and the signed-in user, nothing else.
refdata::StammdatenUmgebung stammdatenUmgebung(const Programmumgebung& u)
{
    return {u.quelle, u.anmeldung.Anwender};
}

// Its Aufruf with the mode where the window takes one, else without arguments.
template <typename T> bool aufrufMitModus(QWidget* fenster, const Argumente& a)
{
    // The static_cast relies on the window having been built by the same entry's erzeugen.
    auto* f = static_cast<T*>(fenster);
    // Decided at compile time: a window with Aufruf(QString) gets a.modus, one with only Aufruf()
    // is called bare. Either way the result is true, so these windows never refuse their
    // arguments.
    if constexpr (requires(T & t) { t.Aufruf(QString()); })
        f->Aufruf(a.modus);
    else
        f->Aufruf();
    return true;
}

// A reference window on the program's database.
template <typename T> Eintrag stammdaten()
{
    // Ignores the arguments and the receiver; no frame flags, and a second opening brings the open
    // window to the front.
    return {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
                return new T(stammdatenUmgebung(u));
            },
        aufrufMitModus<T>};
}

// A text window: opened for choosing ("Verwenden") it hands the chosen texts to the receiver.
template <typename T> Eintrag textfenster()
{
    return {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger& empfaenger) -> QWidget* {
                // The relay exists only when a receiver was given, so a window opened normally
                // gets nullptr. Parenting it to the window ties its lifetime to the window's.
                auto* weitergabe = empfaenger ? new Textweitergabe(empfaenger) : nullptr;
                auto* f = new T(stammdatenUmgebung(u), weitergabe);
                if (weitergabe)
                    weitergabe->setParent(f);
                return f;
            },
        aufrufMitModus<T>};
}

// A window built from the program's environment alone.
template <typename T> Eintrag einfach(Qt::WindowFlags rahmen, std::function<T*(Programmumgebung&)> bauen)
{
    // Leaves aufrufen empty, so bauen must do any setup the window needs (frmDokumentenmanagement
    // calls its Aufruf there).
    return {
        [bauen](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* { return bauen(u); },
        {}, rahmen};
}

// The web window for postcode, town and street (werte 0 to 2). One window serves every address;
// without postcode or town nothing is opened.
Eintrag karte()
{
    Eintrag e;
    e.erzeugen = [](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
        return new scheduling::frmMap(scheduling::KartenUmgebung::aus(u.ordner, u.quelle, u.anmeldung.Anwender));
    };
    e.aufrufen = [](QWidget* fenster, const Argumente& a) {
        // QStringList::value gives an empty text for a missing element, so a short werte list is
        // not an error.
        QString adresse = scheduling::KartenText(a.werte.value(0), a.werte.value(1), a.werte.value(2));
        // false makes the caller treat the arguments as refused, as the register's Aufrufen rule
        // describes.
        if (adresse.isEmpty())
            return false;
        static_cast<scheduling::frmMap*>(fenster)->Aufruf(adresse, scheduling::frmMap::StartKarte);
        return !adresse.isEmpty();
    };
    // Erneut: the one open map window takes each new address instead of a second window being
    // opened.
    e.oeffnung = Fensterregister::Oeffnung::Erneut;
    return e;
}

// A single-debit editor; a second opening shows the rows it is asked for now.
template <typename T> Eintrag einzelsatz()
{
    return {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
                return new T(payments::EinzelsatzUmgebung{u.quelle, u.anmeldung.Anwender});
            },
        [](QWidget* fenster, const Argumente& a) {
            // A missing run or member becomes 0 through value(); member 0 means every row of the
            // run.
            static_cast<T*>(fenster)->Aufruf(a.modus, a.nummern.value(0), a.nummern.value(1));
            return true;
        },
        FesterRahmen, Fensterregister::Oeffnung::Erneut};
}

} // namespace

// Each key is entered once here; a repeated key would replace the earlier entry but keep its first
// place in schluessel().
void StandardfensterEintragen(Fensterregister& r)
{
    // Reference data.
    r.eintragen(QStringLiteral("frmAnreden"), stammdaten<refdata::frmAnreden>());
    r.eintragen(QStringLiteral("frmBerufe"), stammdaten<refdata::frmBerufe>());
    r.eintragen(QStringLiteral("frmBranchen"), stammdaten<refdata::frmBranchen>());
    r.eintragen(QStringLiteral("frmBeitraege"), stammdaten<refdata::frmBeitraege>());
    r.eintragen(QStringLiteral("frmEinzugsermaechtigung"), stammdaten<refdata::frmEinzugsermaechtigung>());
    r.eintragen(QStringLiteral("frmErloeskonten"), stammdaten<refdata::frmErloeskonten>());
    r.eintragen(QStringLiteral("frmNummerkreise"), stammdaten<refdata::frmNummerkreise>());
    r.eintragen(QStringLiteral("frmPlanungstypen"), stammdaten<refdata::frmPlanungstypen>());
    r.eintragen(QStringLiteral("frmBLZ"), stammdaten<refdata::frmBLZ>());
    r.eintragen(QStringLiteral("frmDokumententypen"), stammdaten<refdata::frmDokumententypen>());
    r.eintragen(QStringLiteral("frmPLZ"), stammdaten<refdata::frmPLZ>());
    r.eintragen(QStringLiteral("frmBausteine"), textfenster<refdata::frmBausteine>());
    r.eintragen(QStringLiteral("frmKopfFusstexte"), textfenster<refdata::frmKopfFusstexte>());

    // Scheduling.
    r.eintragen(QStringLiteral("frmKalender"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             return new scheduling::frmKalender(
                 scheduling::KalenderUmgebung{scheduling::KalenderOrdner(u.ordner), u.quelle, u.anmeldung.Anwender});
         },
            aufrufMitModus<scheduling::frmKalender>});
    r.eintragen(QStringLiteral("frmMap"), karte());
    r.eintragen(QStringLiteral("frmPlanungen"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             // Starts from the program's report environment and overrides source and user with the
             // current sign-in.
             output::BerichtUmgebung bericht = u.bericht;
             bericht.quelle = u.quelle;
             bericht.angemeldet = u.anmeldung.Anwender;
             auto* fenster = new scheduling::frmPlanungen({u.quelle, u.anmeldung.Anwender, bericht});
             // The window gets a report output that is created for it, so reports show in windows
             // belonging to this window.
             fenster->BerichtAusgabeSetzen(std::make_shared<output::BerichtFensterAusgabe>(fenster));
             return fenster;
         },
            aufrufMitModus<scheduling::frmPlanungen>});

    // Invoicing.
    r.eintragen(QStringLiteral("frmRechnung"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             // Captures copies of folder, source and user, so the callback holds no reference to
             // the environment; the window passes itself in when it needs a report environment.
             const auto berichte
                 = [ordner = u.ordner, quelle = u.quelle, anwender = u.anmeldung.Anwender](
                       QWidget* fenster) { return output::FensterBerichtUmgebung(fenster, ordner, quelle, anwender); };
             return new invoicing::frmRechnung({u.quelle, u.anmeldung.Anwender, berichte, u.oeffner});
         },
            aufrufMitModus<invoicing::frmRechnung>});
    r.eintragen(QStringLiteral("frmRechnungsberichtNachdruck"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             const auto berichte
                 = [ordner = u.ordner, quelle = u.quelle, anwender = u.anmeldung.Anwender](
                       QWidget* fenster) { return output::FensterBerichtUmgebung(fenster, ordner, quelle, anwender); };
             // The appointment place is read from the installation settings once, when the window
             // is built.
             return new invoicing::frmRechnungsberichtNachdruck(
                 {u.quelle, u.anmeldung.Anwender, scheduling::KalenderOrdner(u.ordner),
                     core::Installationseinstellungen(u.ordner).terminOrt(), berichte});
         },
            aufrufMitModus<invoicing::frmRechnungsberichtNachdruck>});
    r.eintragen(QStringLiteral("frmRechnungGesamt"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             const auto berichte
                 = [ordner = u.ordner, quelle = u.quelle, anwender = u.anmeldung.Anwender](
                       QWidget* fenster) { return output::FensterBerichtUmgebung(fenster, ordner, quelle, anwender); };
             return new invoicing::frmRechnungGesamt(
                 {u.quelle, u.anmeldung.Anwender, u.anmeldung.AdminRechte, berichte});
         },
            aufrufMitModus<invoicing::frmRechnungGesamt>});

    r.eintragen(QStringLiteral("frmDokumentenmanagement"),
        einfach<scheduling::frmDokumentenmanagement>(FesterRahmen, [](Programmumgebung& u) {
            // Called here because entries from einfach have no aufrufen.
            auto* f = new scheduling::frmDokumentenmanagement({u.quelle, u.anmeldung.Anwender});
            f->Aufruf();
            return f;
        }));

    // Members: the card sheet for company and member (nummern 0 and 1).
    r.eintragen(QStringLiteral("frmAusweisDruck"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             return new members::frmAusweisDruck(output::StandardBriefUmgebung(u.ordner, u.quelle, nullptr));
         },
            [](QWidget* f, const Argumente& a) {
                // Both numbers are narrowed to qint32; a missing one becomes 0.
                static_cast<members::frmAusweisDruck*>(f)->Aufruf(
                    qint32(a.nummern.value(0)), qint32(a.nummern.value(1)));
                return true;
            }});

    // Companies: the kind in nummern 0; the bank accounts with the flag and the company in nummern 0 and 1.
    r.eintragen(QStringLiteral("frmFirmen"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             return new members::frmFirmen({u.quelle, u.anmeldung.Anwender, u.oeffner});
         },
            [](QWidget* f, const Argumente& a) {
                // The kind is the first number, narrowed to int; missing gives 0.
                static_cast<members::frmFirmen*>(f)->Aufruf(a.modus, int(a.nummern.value(0)));
                return true;
            },
            FesterRahmen, Fensterregister::Oeffnung::Erneut});
    r.eintragen(QStringLiteral("frmFirmenstammBanken"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             return new members::frmFirmenstammBanken({u.quelle, u.anmeldung.Anwender});
         },
            [](QWidget* f, const Argumente& a) {
                // Any non-zero first number sets the flag; the second is the company.
                static_cast<members::frmFirmenstammBanken*>(f)->Aufruf(
                    a.nummern.value(0) != 0, qint32(a.nummern.value(1)));
                return true;
            },
            FesterRahmen, Fensterregister::Oeffnung::Erneut});

    // Invoicing: the booking journal ("Spende"); its letters and reports talk through the window.
    r.eintragen(QStringLiteral("frmBuchungsjournal"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             // Captures the environment by reference, unlike the copied captures of the other
             // report callbacks, so folder, source and user are read each time the window asks for
             // its outputs.
             return new invoicing::frmBuchungsjournal({u.ordner, u.quelle, u.anmeldung.Anwender}, [&u](QWidget* f) {
                 return invoicing::JournalAusgaben{output::FensterBriefUmgebung(f, u.ordner, u.quelle),
                     output::FensterBerichtUmgebung(f, u.ordner, u.quelle, u.anmeldung.Anwender)};
             });
         },
            aufrufMitModus<invoicing::frmBuchungsjournal>});

    // The member record: mode, member and company (nummern 0 and 1), staff name (werte 0).
    r.eintragen(QStringLiteral("frmMitglieder"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             return new members::frmMitglieder(members::MitgliederUmgebung::aus(u.quelle, u.anmeldung.Anwender,
                                                   output::StandardBriefUmgebung(u.ordner, u.quelle, nullptr)),
                 u.oeffner);
         },
            [](QWidget* f, const Argumente& a) {
                static_cast<members::frmMitglieder*>(f)->Aufruf(
                    a.modus, qint32(a.nummern.value(0)), qint32(a.nummern.value(1)), a.werte.value(0));
                return true;
            }});

    // Staff: mode and kind (nummern 0); the commission window opens members and shows its report.
    r.eintragen(QStringLiteral("frmPersonal"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             return new members::frmPersonal({u.quelle, u.anmeldung.Anwender, u.oeffner});
         },
            [](QWidget* f, const Argumente& a) {
                // Without a number the kind defaults to 2.
                static_cast<members::frmPersonal*>(f)->Aufruf(a.modus, int(a.nummern.value(0, 2)));
                return true;
            },
            FesterRahmen, Fensterregister::Oeffnung::Erneut});
    r.eintragen(QStringLiteral("frmMitgliederAktiv"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             const auto berichte
                 = [ordner = u.ordner, quelle = u.quelle, anwender = u.anmeldung.Anwender](
                       QWidget* fenster) { return output::FensterBerichtUmgebung(fenster, ordner, quelle, anwender); };
             return new members::frmMitgliederAktiv({u.quelle, u.anmeldung.Anwender, u.oeffner, berichte});
         },
            aufrufMitModus<members::frmMitgliederAktiv>});

    // Members: statistics, overview and the dunning list; they open the member window and the
    // single-debit editors through the opener.
    r.eintragen(QStringLiteral("frmMitgliederStatistik"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             // The report callback reads the environment by reference, each time the window asks
             // for a report environment.
             return new members::frmMitgliederStatistik({u.quelle, u.anmeldung.Anwender, u.oeffner, [&u](QWidget* f) {
                                                             return output::FensterBerichtUmgebung(
                                                                 f, u.ordner, u.quelle, u.anmeldung.Anwender);
                                                         }});
         },
            aufrufMitModus<members::frmMitgliederStatistik>, FesterRahmen});
    r.eintragen(QStringLiteral("frmMitgliederUebersicht"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             return new members::frmMitgliederUebersicht({u.quelle, u.anmeldung.Anwender, u.oeffner, [&u](QWidget* f) {
                                                              return output::FensterBerichtUmgebung(
                                                                  f, u.ordner, u.quelle, u.anmeldung.Anwender);
                                                          }});
         },
            aufrufMitModus<members::frmMitgliederUebersicht>, FesterRahmen});
    r.eintragen(QStringLiteral("frmMahnungUebersicht"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             // Gets two callbacks, one for report output and one for letter output, each built for
             // the window that asks.
             return new members::frmMahnungUebersicht({u.quelle, u.anmeldung.Anwender, u.oeffner,
                 [&u](QWidget* f) {
                     return output::FensterBerichtUmgebung(f, u.ordner, u.quelle, u.anmeldung.Anwender);
                 },
                 [&u](QWidget* f) { return output::FensterBriefUmgebung(f, u.ordner, u.quelle); }});
         },
            aufrufMitModus<members::frmMahnungUebersicht>, FesterRahmen});

    // Data exchange.
    r.eintragen(QStringLiteral("frmSchnittstelle"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             // The window works in the data exchange folder taken from the program folders.
             return new output::frmSchnittstelle({u.ordner.datenaustauschOrdner(), u.quelle, u.anmeldung.Anwender});
         },
            aufrufMitModus<output::frmSchnittstelle>});

    // Contributions: the due members, and the SEPA run they are handed to (numbers and texts of
    // payments::SepaUebergabe).
    r.eintragen(QStringLiteral("frmMitgliederFibu"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             return new members::frmMitgliederFibu(u.quelle, u.anmeldung.Anwender, u.oeffner);
         },
            aufrufMitModus<members::frmMitgliederFibu>, FesterRahmen});
    r.eintragen(QStringLiteral("frmSEPA"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             return new payments::frmSEPA({u.ordner, u.quelle, u.anmeldung.Anwender});
         },
            [](QWidget* f, const Argumente& a) {
                // SepaUebergabe::aus builds the run from all of nummern and werte, not just the
                // first elements.
                static_cast<payments::frmSEPA*>(f)->Aufruf(payments::SepaUebergabe::aus(a.nummern, a.werte));
                return true;
            },
            FesterRahmen});

    // Debit runs: the overview, and the single-debit editors with their mode in modus, the run in
    // nummern 0 and the member in nummern 1 (0 or missing: every row of the run).
    r.eintragen(QStringLiteral("frmDTAUebersicht"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             const auto berichte
                 = [ordner = u.ordner, quelle = u.quelle, anwender = u.anmeldung.Anwender](
                       QWidget* fenster) { return output::FensterBerichtUmgebung(fenster, ordner, quelle, anwender); };
             return new payments::frmDTAUebersicht({u.quelle, u.anmeldung.Anwender, berichte, u.oeffner});
         },
            aufrufMitModus<payments::frmDTAUebersicht>});
    // Both editors share one template, so they take the same arguments and both open again with
    // new rows.
    r.eintragen(QStringLiteral("frmSEPAEinzelsatz"), einzelsatz<payments::frmSEPAEinzelsatz>());
    r.eintragen(QStringLiteral("frmDTAEinzelsatz"), einzelsatz<payments::frmDTAEinzelsatz>());

    // Administration; the linking window opened by the start-up gets the mode "Start".
    r.eintragen(QStringLiteral("frmAnwender"), einfach<admin::frmAnwender>(FesterRahmen, [](Programmumgebung& u) {
        // Passes the user's admin rights along with the name.
        return new admin::frmAnwender(u.quelle, {u.anmeldung.Anwender, u.anmeldung.AdminRechte});
    }));
    r.eintragen(
        QStringLiteral("frmDatensicherung"), einfach<admin::frmDatensicherung>(FesterRahmen, [](Programmumgebung& u) {
            // The window gets the same title the main window has for this user.
            return new admin::frmDatensicherung(
                {u.ordner, u.quelle, u.anmeldung.Anwender, HauptfensterTitel(u.anmeldung.Anwender)});
        }));
    r.eintragen(QStringLiteral("frmDatenverknuepfung"),
        {[](Programmumgebung& u, const Argumente& a, const core::Wertempfaenger&) -> QWidget* {
             // modus is read only here, since the entry has no aufrufen; with Einmalig a second
             // opening in another mode brings the open window forward unchanged.
             return new admin::frmDatenverknuepfung(u.ordner, a.modus == QLatin1String("Start"));
         },
            {}, FesterRahmen});

    r.eintragen(QStringLiteral("frmDatenbank"),
        {[](Programmumgebung& u, const Argumente&, const core::Wertempfaenger&) -> QWidget* {
             return new admin::frmDatenbank(u.quelle, u.anmeldung.Anwender, u.anmeldung.AdminRechte);
         },
            [](QWidget* f, const Argumente&) { return static_cast<admin::frmDatenbank*>(f)->Aufruf(); }});
    r.eintragen(QStringLiteral("frmUpdate"), einfach<admin::frmUpdate>(FesterRahmen, [](Programmumgebung& u) {
        // "LastUpdate" is kept as the German date text in the per-user settings.
        const QString stand = Benutzereinstellungen().text(QStringLiteral("LastUpdate"), QString());
        return new admin::frmUpdate({u.ordner, u.quelle, u.anmeldung.Anwender,
            QDate::fromString(stand, QStringLiteral("dd.MM.yyyy")), [](const QDate& tag) {
                Benutzereinstellungen().setzen(
                    QStringLiteral("LastUpdate"), tag.toString(QStringLiteral("dd.MM.yyyy")));
            }});
    }));

    r.eintragen(
        QStringLiteral("frmAbout"), einfach<frmAbout>(FesterRahmen, [](Programmumgebung&) { return new frmAbout; }));
}

} // namespace korvella::shell
