#pragma once

#include "BerichtParameter.h"

#include "data/Backend.h"
#include "platform/BerichtDokument.h"
#include "platform/BerichtLayout.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace korvella::data {
class Verbindung;
}

namespace korvella::output {

// Every report of the catalogue, in the order of the catalogue.
QStringList BerichtNamen();
bool IstBericht(const QString& name);

// A report with its rows fetched and its labels filled, ready to be set into pages.
struct BerichtVorbereitet {
    platform::BerichtLayout layout;
    data::Ergebnis daten;
};

// Runs the report's data command with the parameters the catalogue gives it ("*" where a value
// means all), then its data test, and fills the labels the program computes. Nothing (nullopt)
// for a name that is not in the catalogue or a data test without rows. Throws on database and
// layout failures.
std::optional<BerichtVorbereitet> BerichtVorbereiten(data::Verbindung& v, const BerichtParameter& p);

// BerichtVorbereiten, then set into pages.
std::optional<platform::BerichtDokument> BerichtErstellen(
    data::Verbindung& v, const BerichtParameter& p, const QDateTime& druckzeit = QDateTime::currentDateTime());

} // namespace korvella::output
