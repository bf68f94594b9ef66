/*
 * Builds one catalogue report and sends it to the printer or the preview. Every failure becomes a
 * log entry, and report-engine errors also become messages through the BerichtAusgabe. The work is
 * a fixed sequence of four steps run in a loop: open the connection with the busy indicator on,
 * check the name, prepare the report, then lay it out and print or preview it. A step ends the
 * sequence quietly by setting fertig, and each exception type decides whether the loop goes on or
 * stops.
 */
#include "BerichtVorschauDrucken.h"

#include "BerichtKatalog.h"

#include "core/Logbuch.h"
#include "data/DbFehler.h"
#include "data/Verbindung.h"
#include "platform/BerichtSatz.h"

#include <functional>
#include <optional>

namespace korvella::output {
namespace {

const QString Beschreibung = QStringLiteral("Fehler Bericht Drucken");

// Every log entry carries the fixed description and 'BerichtVorschauDrucken;' plus the report
// name; an empty signed-in name is logged as core::KeinAnwender.
void protokollieren(const BerichtUmgebung& u, const BerichtParameter& p, int nummer, const QString& text)
{
    core::FehlerProtokollieren(u.quelle, nummer, text, Beschreibung,
        QStringLiteral("BerichtVorschauDrucken;") + p.bericht, QDateTime::currentDateTime(),
        u.angemeldet.isEmpty() ? core::KeinAnwender : u.angemeldet);
}

} // namespace

void BerichtFehlerMelden(const platform::BerichtAusgabeFehler& fehler, BerichtAusgabe& ausgabe)
{
    // The event's answer controls the two messages independently: the program's message comes
    // first, then the engine's, each only when the answer asks for it.
    const BerichtFehlerAntwort antwort = BerichtFehlerEreignis(fehler.code(), fehler.detail());
    if (antwort.meldung)
        ausgabe.meldungZeigen(*antwort.meldung);
    if (antwort.engineMeldung)
        ausgabe.meldungZeigen(BerichtEngineMeldung(fehler));
}

void BerichtVorschauDrucken(const BerichtUmgebung& umgebung, const QString& bericht, bool drucken, int kopien,
    qint64 nummer, int jahr, int monat, const QString& anwender, bool kopie, int reserviert, qint64 firma,
    qint64 personal, const QDate& datumVon, const QDate& datumBis, const QString& mitglied)
{
    // The fourteen values go into BerichtParameter in its member order, so this argument order
    // must stay aligned with the struct's declaration.
    BerichtVorschauDrucken(umgebung,
        BerichtParameter{bericht, drucken, kopien, nummer, jahr, monat, anwender, kopie, reserviert, firma, personal,
            datumVon, datumBis, mitglied});
}

void BerichtVorschauDrucken(const BerichtUmgebung& u, const BerichtParameter& p)
{
    BerichtAusgabe& ausgabe = *u.ausgabe;
    std::optional<data::Verbindung> verbindung;
    std::optional<BerichtVorbereitet> bericht;
    // Records whether the busy indicator was actually switched on, so the reset at the end only
    // follows a real start.
    bool beschaeftigt = false;
    bool fertig = false;

    const std::function<void()> schritte[] = {
        [&] {
            ausgabe.beschaeftigt(true);
            beschaeftigt = true;
            // The connection is opened inside a step, so a connection failure goes through the
            // same handlers as every other step.
            verbindung.emplace(u.quelle);
        },
        [&] { fertig = !IstBericht(p.bericht); },
        [&] {
            // A nullopt result (no rows in the data test) sets fertig, so nothing is shown and
            // nothing is logged.
            bericht = BerichtVorbereiten(*verbindung, p);
            fertig = !bericht;
        },
        [&] {
            // The layout is moved out of the prepared report. The prepared data and the connection
            // are released right after setting, before the preview, which outlives this call and
            // keeps the document through the shared pointer.
            auto dokument = std::make_shared<platform::BerichtDokument>(
                platform::BerichtSetzen(std::move(bericht->layout), bericht->daten));
            bericht.reset();
            verbindung.reset();
            // Each missing font is reported through the report error event as SchriftFehlt, and
            // output still goes ahead.
            for (const QString& schrift : dokument->fehlendeSchriften)
                BerichtFehlerMelden(
                    platform::BerichtAusgabeFehler(platform::berichtfehler::SchriftFehlt, schrift), ausgabe);
            if (p.drucken)
                platform::BerichtDrucken(*dokument, u.druckziel, p.kopien);
            else
                ausgabe.vorschauZeigen(std::move(dokument), u.druckziel);
        },
    };

    for (const auto& schritt : schritte) {
        // fertig is checked before each step, so a step that sets it still runs to its end, and
        // the remaining steps are skipped.
        if (fertig)
            break;
        try {
            schritt();
        } catch (const data::DbFehler& f) {
            // A DbFehler numbered ObjektGeschlossen moves on to the next step. Any other database
            // error is logged without a message to the user.
            if (f.nummer() == data::fehlernr::ObjektGeschlossen)
                continue;
            protokollieren(u, p, f.nummer(), f.text());
            break;
        } catch (const platform::BerichtAusgabeFehler& f) {
            BerichtFehlerMelden(f, ausgabe);
            protokollieren(u, p, f.code(), f.detail());
            break;
        } catch (const std::bad_alloc&) {
            BerichtFehlerMelden(platform::BerichtAusgabeFehler(
                                    platform::berichtfehler::ZuWenigSpeicher, QStringLiteral("Zu wenig Speicher.")),
                ausgabe);
            protokollieren(u, p, platform::berichtfehler::ZuWenigSpeicher, QStringLiteral("Zu wenig Speicher."));
            break;
        } catch (const std::exception& e) {
            // Any other exception is logged with the number and text that core::FehlerNummer and
            // core::FehlerText derive from it; no message is shown.
            protokollieren(u, p, core::FehlerNummer(e), core::FehlerText(e));
            break;
        }
    }
    if (beschaeftigt)
        ausgabe.beschaeftigt(false);
}

} // namespace korvella::output
