/*
 * Maps error codes raised by the report engine to the program's own message boxes, and turns an
 * engine failure into a warning text. BerichtFehlerEreignis picks a text and an icon for each
 * code, and also decides whether the engine's own message should follow. BerichtEngineMeldung
 * builds that follow-up text from the failure's code and detail.
 */
#include "BerichtFehlerEreignis.h"

namespace korvella::output {

BerichtFehlerAntwort BerichtFehlerEreignis(int code, const QString& schrift)
{
    namespace f = platform::berichtfehler;
    using S = BerichtMeldung::Symbol;
    // Lets each case read as its text, its icon and the flag saying whether the engine's message
    // follows.
    const auto antwort = [](const QString& text, S symbol, bool engine) {
        return BerichtFehlerAntwort{BerichtMeldung{text, symbol}, engine};
    };
    // Both printer codes share one text. Printer problems suppress the engine's own message
    // (false), while memory, file and format problems let it follow (true).
    switch (code) {
    case f::DruckenFehlgeschlagen:
    case f::DruckerNichtErreichbar:
        return antwort(
            QStringLiteral("Drucken fehlgeschlagen!\nBitte kontrollieren Sie die Verbindung zu Ihrem Drucker!"),
            S::Fehler, false);
    case f::ZuWenigSpeicher:
        return antwort(
            QStringLiteral("Sie verfügen über zu wenig Speicher um den Vorgang fortzusetzten"), S::Fehler, true);
    case f::DateiVorhanden:
        return antwort(
            QStringLiteral("Beim exportieren trat ein Fehler auf!\nDie Datei ist bereits vorhanden!"), S::Fehler, true);
    case f::ZugriffVerweigert:
        return antwort(
            QStringLiteral("Der Zugriff wurde verweigert!\nBitte wenden Sie sich an den Systemadministrator!"),
            S::Fehler, true);
    case f::DateiInBenutzung:
        return antwort(QStringLiteral("Auf die Datei kann nicht zugegriffen werden, da sie von einem anderen"
                                      "verwendet wird!"),
            S::Fehler, true);
    case f::UngueltigeVorlage:
        return antwort(
            QStringLiteral("Sie haben eine ungültige Format-Vorlage beim exportieren angegeben!"), S::Fehler, true);
    case f::Druckfehler:
        return antwort(QStringLiteral("Ein Druckfehler trat auf. \nBitte kontrollieren Sie die Verbindung zu Ihrem "
                                      "Drucker!Gegebenfalls ist eine Neuinstallation nötig!"),
            S::Fehler, false);
    // The missing font name fills %1; an empty schrift leaves "()" in the text. This case uses the
    // information icon rather than the error icon.
    case f::SchriftFehlt:
        return antwort(QStringLiteral("Ihr System verfügt nicht über die benötigte Schriftart (%1)\n"
                                      "Bitte installieren Sie diese nach!")
                           .arg(schrift),
            S::Information, true);
    case f::DruckerInitialisierung:
        return antwort(QStringLiteral("Beim initalisieren Ihres Druckers trat ein Fehler auf!\n"
                                      "Bitte kontrollieren Sie die Verbindung zu Ihrem Drucker!"),
            S::Information, false);
    // Codes not listed get no message of the program's own, and the engine's message still
    // follows.
    default:
        return {std::nullopt, true};
    }
}

BerichtMeldung BerichtEngineMeldung(const platform::BerichtAusgabeFehler& fehler)
{
    // A missing font is only a warning, and the text tells the user that output goes on with a
    // substitute font named by nothing but the missing one.
    if (fehler.code() == platform::berichtfehler::SchriftFehlt)
        return {QStringLiteral("Die Schriftart %1 ist nicht installiert; der Bericht wird mit einer Ersatzschrift "
                               "ausgegeben.")
                    .arg(fehler.detail()),
            BerichtMeldung::Symbol::Warnung};
    // Other failures show the numeric code on the first line and the detail on the next; code 5
    // with detail "x" gives "Berichtsausgabe, Fehler 5:" followed by "x".
    return {QStringLiteral("Berichtsausgabe, Fehler %1:\n%2").arg(fehler.code()).arg(fehler.detail()),
        BerichtMeldung::Symbol::Warnung};
}

} // namespace korvella::output
