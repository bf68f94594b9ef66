/*
 * Holds the ribbon's whole content as one nested constant table of tabs, groups and buttons and
 * feeds it to a Ribbon in order. Each tab is added before its groups and each group before its
 * buttons, because AddCat and AddButton find their parent by key and drop entries whose parent is
 * not there yet. The table uses UTF-16 literals so that keys and captions with umlauts pass
 * unchanged into QString.
 */
#include "Ribbonaufbau.h"

#include "Ribbon.h"

namespace korvella::shell {
namespace {

// A null hinweis becomes an empty tool tip, and AddButton then shows the caption as the tool tip.
struct Knopf {
    const char16_t* schluessel;
    const char16_t* beschriftung;
    int bild;
    const char16_t* hinweis;
};

struct Gruppe {
    const char16_t* schluessel;
    const char16_t* beschriftung;
    std::initializer_list<Knopf> knoepfe;
};

struct Reiter {
    const char16_t* schluessel;
    const char16_t* beschriftung;
    std::initializer_list<Gruppe> gruppen;
};

// Turns null into an empty QString, which is what lets nullptr stand for "no tool tip" in the
// table.
QString t(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace

void RibbonInhaltAufbauen(Ribbon& ribbon)
{
    // Group keys must be unique across all tabs, not per tab, since the ribbon keeps one group
    // lookup. That is why each "Allgemein" group has its own key ("0", "1", "5", "8", "10").
    // Button keys are likewise global: the two SEPA buttons are "DTA" and "DTAÜ". The theme
    // buttons use picture 0, which AddButton treats as no picture.
    const std::initializer_list<Reiter> inhalt = {
        {u"tab_Datei", u"Datei",
            {{u"0", u"Allgemein",
                {{u"Druckereinstellung", u"Druckereinstellung", 4, nullptr},
                    {u"Sperren", u"Sperren", 19, u"Sperrt die Anwendung"},
                    {u"Beenden", u"Beenden", 20, u"Beendet das Programm"}}}}},
        {u"tab_Stammdaten", u"Stammdaten",
            {{u"1", u"Allgemein",
                 {{u"Anreden", u"Anreden", 31, u"Anreden"}, {u"Banken", u"Banken", 27, nullptr},
                     {u"Branchen", u"Branchen", 28, nullptr}, {u"Berufe", u"Berufe", 29, nullptr},
                     {u"PLZ", u"Postleitzahlen", 30, nullptr}, {u"Kalender", u"Kalender", 51, nullptr}}},
                {u"3", u"Finanzen",
                    {{u"Beitragsstufen", u"Beitragsstufen", 33, nullptr},
                        {u"Einzugsermächtigungen", u"Einzugsermächtigungen", 35, nullptr},
                        {u"Erlöskonten", u"Erlöskonten", 34, nullptr},
                        {u"Textbausteine", u"Textbausteine", 46, nullptr},
                        {u"KopfFusstexte", u"Kopf und Fußtexte", 49, nullptr}}}}},
        {u"tab_Mandant", u"Mandant",
            {{u"45", u"Verband",
                 {{u"AdresseNeuIntern", u"NEU", 9, nullptr}, {u"AdresseBearbeitenIntern", u"BEARBEITEN", 11, nullptr}}},
                {u"60", u"Personalstamm",
                    {{u"PersonalNeu", u"NEU", 12, nullptr}, {u"PersonalBearbeiten", u"BEARBEITEN", 13, nullptr}}},
                {u"50", u"Mitgliederstamm",
                    {{u"MitgliederNeu", u"NEU", 3, nullptr}, {u"MitgliederBearbeiten", u"BEARBEITEN", 5, nullptr}}}}},
        {u"tab_Finanzen", u"Finanzen",
            {{u"5", u"Allgemein",
                 {{u"DTA", u"SEPA", 14, nullptr}, {u"Spende", u"Spendenbuchung", 21, nullptr},
                     {u"Provision", u"Provision", 44, nullptr}}},
                {u"55", u"Ausgangsrechnungen",
                    {{u"Rechnung erstellen", u"Rechnung erstellen", 33, nullptr},
                        {u"Rechnung bearbeiten", u"Rechnung bearbeiten", 45, nullptr}}}}},
        {u"tab_PlanungenDoku", u"Planungen / Dokumentenmanagement",
            {{u"6", u"Planungen",
                 {{u"PlanTyp", u"Planungstypen", 23, nullptr}, {u"Planungen", u"Planungen", 22, nullptr}}},
                {u"7", u"Dokumentenmanagement",
                    {{u"Dokumententypen", u"Dokumententypen", 7, nullptr},
                        {u"Dokumentenmanagement", u"Dokumentenmanagement", 6, nullptr}}}}},
        {u"tab_Übersicht", u"Übersicht",
            {{u"8", u"Allgemein", {{u"DTAÜ", u"SEPA", 2, nullptr}, {u"Mahnungen", u"Mahnungen", 24, nullptr}}},
                {u"9", u"Mitglieder",
                    {{u"MitgliederAktive", u"Aktive", 25, nullptr}, {u"MitgliederGesamt", u"Gesamt", 26, nullptr}}},
                {u"95", u"Rechnungen",
                    {{u"Rechnungsübersicht", u"Rechnungsübersicht", 47, nullptr},
                        {u"Rechnungsstatistik", u"Rechnungsstatistik", 53, nullptr}}}}},
        {u"tab_Optionen", u"Optionen",
            {{u"10", u"Allgemein",
                 {{u"Anwender", u"Anwender", 36, nullptr}, {u"Datensicherung", u"Datensicherung", 10, nullptr},
                     {u"Datenbank", u"Datenbank", 43, nullptr}, {u"Nummernkreise", u"Nummernkreise", 37, nullptr},
                     {u"Schnittstelle", u"Schnittstelle", 38, u"Im,- Export von/zu CSV-Dateien"},
                     {u"Taschenrechner", u"Taschenrechner", 40, u"Ruft den Windows Taschenrechner auf"}}},
                {u"11", u"KRV",
                    {{u"Update BLZ", u"Update BLZ", 16, nullptr}, {u"Hilfe", u"Hilfe", 8, nullptr},
                        {u"Info", u"Info über", 15, nullptr}}},
                {u"12", u"Themen",
                    {{u"Blau", u"Blau", 0, nullptr}, {u"Schwarz", u"Schwarz", 0, nullptr},
                        {u"Silber", u"Silber", 0, nullptr}, {u"Grün", u"Grün", 0, nullptr}}}}},
    };
    // Traced for the first entry: tab "tab_Datei" is added, then group "0" under it, then its
    // three buttons in the listed order, which is also their order on screen.
    for (const Reiter& r : inhalt) {
        ribbon.AddTab(t(r.schluessel), t(r.beschriftung));
        for (const Gruppe& g : r.gruppen) {
            // The group is attached by the tab's key, not its caption, so AddCat finds the page
            // that AddTab has just made.
            ribbon.AddCat(t(g.schluessel), t(r.schluessel), t(g.beschriftung));
            for (const Knopf& k : g.knoepfe)
                ribbon.AddButton(t(k.schluessel), t(g.schluessel), t(k.beschriftung), k.bild, t(k.hinweis));
        }
    }
}

} // namespace korvella::shell
