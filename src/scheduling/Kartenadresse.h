#pragma once

#include "core/Programmordner.h"
#include "data/Datenquelle.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace korvella::scheduling {

// What the web window works with: the database of the stored addresses, the signed-in user and
// the map service's host.
struct KartenUmgebung {
    data::Datenquelle quelle;
    QString anwender;
    QString kartenHost = core::StandardKartenHost;

    // The host from the installation settings.
    static KartenUmgebung aus(
        const core::Programmordner& ordner, const data::Datenquelle& quelle, const QString& anwender);
};

// The text the record windows hand to the map: "postcode town street", or "postcode town" when
// the street is empty. "" when postcode or town is empty: then the windows open no map.
QString KartenText(const QString& plz, const QString& ort, const QString& strasse);

// The route-planning address of the map service for an address text: the host (scheme, host,
// optionally a path; a host without scheme is reached over HTTPS) plus the path /maps and the
// query f=d, source=s_d, saddr=<text>. The text is percent-encoded completely, so "&", "#", "+"
// or blanks in it stay part of saddr.
QUrl KartenAdresse(const QString& host, const QString& text);

// A typed or stored address as the web window may open it: http or https with a host. Text
// without a scheme gets "https://". Nothing for any other scheme (file:, javascript:, ...).
std::optional<QUrl> Webadresse(const QString& text);
bool IstWebadresse(const QUrl& adresse);

// The German message for an address Webadresse refuses.
QString KeineWebadresseMeldung(const QString& text);

} // namespace korvella::scheduling
