#pragma once

#include "Anmeldezustand.h"

#include "data/Datenquelle.h"
#include "scheduling/Terminholen.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvella::shell {

// How far ahead an appointment counts as due.
constexpr int VorlaufMinuten = 15;

// "Es steht ein Termin an! …" for the appointment.
QString TerminMeldung(const scheduling::FaelligerTermin& termin);

// One tick of the main window's appointment reminder.
class Terminerinnerung {
public:
    // Nothing before the next check time or when nothing is due. When an appointment of the
    // signed-in user is due within the next 15 minutes, the next check moves on by its reminder
    // interval and the message to show comes back. A look-ahead past midnight stops at 23:59; the
    // new day is looked at from midnight on. A failing look-up is logged once until a look-up
    // works again, and gives nothing.
    std::optional<QString> pruefen(Anmeldezustand& zustand, const data::Datenquelle& quelle, const QDateTime& jetzt);

private:
    bool m_fehlerProtokolliert = false;
};

} // namespace korvella::shell
