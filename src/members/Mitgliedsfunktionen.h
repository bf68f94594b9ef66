#pragma once

#include "MitgliedSpeichern.h"

#include "output/Briefe.h"

#include <functional>

namespace korvella::members {

// The functions of the member window's function box that change data or print letters. The
// window checks cmbFirma and cmbPersonal, asks the questions below and calls these after "Ja".

inline const QString FrageKuendigung = QStringLiteral("Das Mitglied hat die Teilnahme gekündigt?");
inline const QString FrageStorno = QStringLiteral("Das Mitglied wünscht einen Storno?");
inline const QString StornoErfolgreich = QStringLiteral("Stornierung erfolgreich durchgeführt!");
inline const QString KuendigungNichtGedruckt = QStringLiteral("Fehler beim Drucken des Kündigungsschreiben");
inline const QString AnschreibenNichtGedruckt = QStringLiteral("Fehler beim Drucken des Anschreiben");
inline const QString InfoschreibenNichtGedruckt = QStringLiteral("Fehler beim Drucken des Infoschreiben");
inline const QString EinzugsermaechtigungNichtGedruckt = QStringLiteral("Fehler beim Drucken der Einzugsermächtigung");
inline const QString KeinInfoschreiben = QStringLiteral("Dieses Mitglied wünscht kein Infoschreiben!");

// Prints a member letter: (template name, company id, member id, label number, document path)
// → true on success, as BriefDrucken.
using Briefdrucker = std::function<bool(
    const QString& vorlage, qint32 firmenID, qint32 mitgliederID, int etikett, const QString& dokumentPfad)>;

// The installation's letters (BriefDrucken on that environment).
Briefdrucker BriefdruckerFuer(output::BriefUmgebung umgebung);

struct Funktionsergebnis {
    bool ausgefuehrt = false; // the function ran to its end
    Mitgliedsmeldung meldung; // empty: nothing to show
    qint32 positionieren = 0; // re-run the list and position it on this member; 0: don't
    QStringList fehlendePflichtfelder; // controls to mark
};

// "Kündigung" (after "Ja"): status 200 with "Beendet am" as leaving date, then the letter
// "Kündigung.doc" to the member's association.
Funktionsergebnis Kuendigen(const Mitgliedskontext& k, const Mitgliedsfelder& f, const Briefdrucker& drucken);
// "Stornieren" (after "Ja"): status 150, leaving date today.
Funktionsergebnis Stornieren(const Mitgliedskontext& k, const Mitgliedsfelder& f);
// "Anschreiben": status 20 from 20 or below (a higher status stays), then "Anschreiben.doc".
Funktionsergebnis Anschreiben(const Mitgliedskontext& k, const Mitgliedsfelder& f, const Briefdrucker& drucken);
// "Infoschreiben": the member's own document (txt(23)) or "Infoschreiben.doc", only when
// "Information senden" is ticked; the status stays.
Funktionsergebnis Infoschreiben(const Mitgliedsfelder& f, const Briefdrucker& drucken);
// "Einzugsermächtigung": the letter "Einzugsermächtigung.doc", then status 30 from 30 or below.
Funktionsergebnis Einzugsermaechtigung(
    const Mitgliedskontext& k, const Mitgliedsfelder& f, const Briefdrucker& drucken);

} // namespace korvella::members
