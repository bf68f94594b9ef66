/*
 * Carries out the member window's function-box actions by combining a save through
 * MitgliedSpeichern, each with its own Speichervorgang, and a letter through a Briefdrucker, then
 * folding the outcome into a Funktionsergebnis. Kuendigen and Anschreiben save first and print
 * only after a successful save. Einzugsermaechtigung prints first and saves only after the letter
 * succeeded. Stornieren only saves, and Infoschreiben only prints. The letter calls share one
 * helper that parses the member number and turns a failed or absent printer into the given error
 * message.
 */
#include "Mitgliedsfunktionen.h"

#include <memory>

namespace korvella::members {
namespace {

// Copies the message, the list position and the missing required fields of a save; ausgefuehrt
// stays false, so each caller sets it itself.
Funktionsergebnis ausSpeichern(const Speicherergebnis& s)
{
    Funktionsergebnis r;
    r.meldung = s.meldung;
    r.positionieren = s.positionieren;
    r.fehlendePflichtfelder = s.fehlendePflichtfelder;
    return r;
}

// The letter of the member in `f`; a number that is not one gives the wrong-type message.
bool drucken(const Briefdrucker& drucker, const Mitgliedsfelder& f, const QString& vorlage, const QString& pfad,
    Funktionsergebnis& r, const QString& fehler)
{
    const std::optional<qint32> nr = MitgliedsnummerLesen(f.mitgliederID);
    if (!nr) {
        r.meldung = Fehlermeldung(UnzulaessigeDaten);
        return false;
    }
    // An empty std::function counts as a failed print instead of being called, which would throw
    // std::bad_function_call; the label number is always 1.
    if (!drucker || !drucker(vorlage, f.firmenID, *nr, 1, pfad)) {
        r.meldung = Fehlermeldung(fehler);
        return false;
    }
    return true;
}

} // namespace

Briefdrucker BriefdruckerFuer(output::BriefUmgebung umgebung)
{
    // The environment is moved into one shared const object, so copies of the returned function
    // share it instead of each holding their own.
    auto u = std::make_shared<const output::BriefUmgebung>(std::move(umgebung));
    return [u](const QString& vorlage, qint32 firmenID, qint32 mitgliederID, int etikett, const QString& pfad) {
        return output::BriefDrucken(*u, vorlage, firmenID, mitgliederID, etikett, pfad);
    };
}

Funktionsergebnis Kuendigen(const Mitgliedskontext& k, const Mitgliedsfelder& f, const Briefdrucker& drucker)
{
    const Speicherergebnis s = MitgliedSpeichern(k, Speichervorgang::Kuendigen, f);
    Funktionsergebnis r = ausSpeichern(s);
    if (!s.gespeichert)
        return r;
    r.ausgefuehrt = drucken(drucker, f, QStringLiteral("Kündigung.doc"), {}, r, KuendigungNichtGedruckt);
    return r;
}

Funktionsergebnis Stornieren(const Mitgliedskontext& k, const Mitgliedsfelder& f)
{
    const Speicherergebnis s = MitgliedSpeichern(k, Speichervorgang::Stornieren, f);
    Funktionsergebnis r = ausSpeichern(s);
    if (s.gespeichert) {
        r.ausgefuehrt = true;
        r.meldung = Information(StornoErfolgreich);
    }
    return r;
}

Funktionsergebnis Anschreiben(const Mitgliedskontext& k, const Mitgliedsfelder& f, const Briefdrucker& drucker)
{
    const Speicherergebnis s = MitgliedSpeichern(k, Speichervorgang::Begruessung, f);
    Funktionsergebnis r = ausSpeichern(s);
    if (!s.gespeichert)
        return r;
    r.ausgefuehrt = drucken(drucker, f, QStringLiteral("Anschreiben.doc"), {}, r, AnschreibenNichtGedruckt);
    return r;
}

Funktionsergebnis Infoschreiben(const Mitgliedsfelder& f, const Briefdrucker& drucker)
{
    Funktionsergebnis r;
    if (!f.infoSchreiben) {
        r.meldung = Information(KeinInfoschreiben);
        return r;
    }
    // A member's own document is passed as the path with no template name; a txt(23) holding only
    // blanks falls back to the standard template.
    const bool eigenes = !f.infoDatei.trimmed().isEmpty();
    r.ausgefuehrt = drucken(drucker, f, eigenes ? QString() : QStringLiteral("Infoschreiben.doc"),
        eigenes ? f.infoDatei : QString(), r, InfoschreibenNichtGedruckt);
    return r;
}

Funktionsergebnis Einzugsermaechtigung(const Mitgliedskontext& k, const Mitgliedsfelder& f, const Briefdrucker& drucker)
{
    Funktionsergebnis r;
    // On a failed print, r keeps the print error and the save never runs, so the status is not
    // raised.
    if (!drucken(drucker, f, QStringLiteral("Einzugsermächtigung.doc"), {}, r, EinzugsermaechtigungNichtGedruckt))
        return r;
    const Speicherergebnis s = MitgliedSpeichern(k, Speichervorgang::Einzug, f);
    // r is replaced by the save's outcome, so the successful print leaves no message of its own.
    r = ausSpeichern(s);
    r.ausgefuehrt = s.gespeichert;
    return r;
}

} // namespace korvella::members
