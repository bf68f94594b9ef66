/*
 * Checks a sign-in against the user table, copies a successful result into the sign-in state and
 * builds the main window title. AnwenderPruefen only reads and logs; AnmeldungUebernehmen then
 * writes the state.
 */
#include "Anmeldung.h"

#include "core/Kennwort.h"
#include "core/Logbuch.h"
#include "core/Programmordner.h"
#include "data/DbFehler.h"
#include "data/Verbindung.h"

namespace korvella::shell {
namespace {

const QString Beschreibung = QStringLiteral("Fehler beim Anmelden");
const QString Funktionsname = QStringLiteral("AnwenderLogin");

// A null or empty stored hash matches only an empty input; any other hash goes to KennwortPruefen.
bool kennwortPasst(const data::Wert& gespeichert, const QString& eingabe)
{
    const QString hash = gespeichert.istNull() ? QString() : gespeichert.alsText();
    if (hash.isEmpty())
        return eingabe.isEmpty();
    return core::KennwortPruefen(hash, eingabe);
}

} // namespace

// The name is matched ignoring case, and the first row whose password passes gives the listed name
// and admin flag (null means none). No match logs a missing record; an exception logs its number
// and text; both return nothing.
std::optional<Anwenderdaten> AnwenderPruefen(
    const data::Datenquelle& quelle, const QString& name, const QString& kennwort, const QDateTime& jetzt)
{
    try {
        data::Verbindung v(quelle);
        const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT Anwender, Passwort, AdminRechte FROM Anwender "
                                                           "WHERE lower(Anwender) = lower(:name)"),
            {{QStringLiteral("name"), name}});
        for (const auto& zeile : e.zeilen) {
            if (kennwortPasst(zeile[1], kennwort))
                return Anwenderdaten{zeile[0].alsText(), !zeile[2].istNull() && zeile[2].alsBool()};
        }
        core::FehlerProtokollieren(quelle, data::fehlernr::KeinAktuellerDatensatz,
            QStringLiteral("Kein aktueller Datensatz."), Beschreibung, Funktionsname, jetzt, name);
    } catch (const std::exception& f) {
        core::FehlerProtokollieren(
            quelle, core::FehlerNummer(f), core::FehlerText(f), Beschreibung, Funktionsname, jetzt, name);
    }
    return std::nullopt;
}

void AnmeldungUebernehmen(Anmeldezustand& zustand, const QString& gelisteterName, const QString& kennwort,
    const Anwenderdaten& daten, const QDateTime& jetzt)
{
    zustand.Anwender = gelisteterName;
    // An unshared copy: the wipe at the end skips buffers that other strings still hold.
    zustand.KennwortLoeschen();
    zustand.Kennwort = QString(kennwort.constData(), kennwort.size());
    zustand.AdminRechte = daten.adminRechte;
    zustand.Angemeldet = true;
    // Setting it to now makes the first appointment check due at once.
    zustand.NaechsteTerminpruefung = jetzt;
}

QString HauptfensterTitel(const QString& anwender)
{
    // The user name is shown in capitals after the program title.
    return core::Programmtitel + QStringLiteral(" - Anwender: ") + anwender.toUpper();
}

} // namespace korvella::shell
