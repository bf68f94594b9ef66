// The entry points korvella-admin looks up when it loads this library.

#include "BerichtBefehle.h"
#include "BriefBefehle.h"
#include "CsvBefehle.h"
#include "SicherungBefehle.h"
#include "Werkzeuge.h"
#include "cli/Werkzeugbibliothek.h"

#include <QGuiApplication>

using namespace korvella::cli;

extern "C" __attribute__((visibility("default"))) void korvella_cli_werkzeugbefehle(Werkzeugbefehle& befehle)
{
    befehle.vorne = DatenbestandBefehle();
    befehle.vorne += ServerBefehle();
    befehle.vorne += BerichtBefehle();
    befehle.hinten = BriefBefehle();
    befehle.hinten += KennwortBefehle();
    befehle.hinten += CsvBefehle();
    befehle.hinten += SicherungBefehle();
}

extern "C" __attribute__((visibility("default"))) QCoreApplication* korvella_cli_grafische_anwendung(
    int& argc, char** argv)
{
    return new QGuiApplication(argc, argv);
}

// The names and types the program looks up and the definitions above must not drift apart.
namespace {
constexpr bool gleich(const char* a, const char* b)
{
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}
static_assert(gleich(WerkzeugbefehleName, "korvella_cli_werkzeugbefehle"));
static_assert(gleich(GrafischeAnwendungName, "korvella_cli_grafische_anwendung"));
[[maybe_unused]] constexpr WerkzeugbefehleHolen befehleTyp = &korvella_cli_werkzeugbefehle;
[[maybe_unused]] constexpr GrafischeAnwendungErstellen anwendungTyp = &korvella_cli_grafische_anwendung;
} // namespace
