#include "Werkzeugbibliothek.h"

#include <dlfcn.h>

namespace korvella::cli {
namespace {

// Found like the program's other libraries: through its run path (lib/ of the build tree, or
// the private library folder of the installation).
constexpr char Bibliothek[] = "libkorvella_cli_werkzeuge.so";

[[noreturn]] void nichtLadbar(const char* grund)
{
    throw Abbruch(QStringLiteral("Die Bibliothek der Verwaltungsbefehle (%1) kann nicht geladen werden: %2")
                      .arg(QLatin1String(Bibliothek), QString::fromLocal8Bit(grund ? grund : "unbekannter Grund")));
}

Werkzeuge laden()
{
    void* h = ::dlopen(Bibliothek, RTLD_NOW | RTLD_LOCAL);
    if (!h)
        nichtLadbar(::dlerror());
    Werkzeuge w;
    w.befehle = reinterpret_cast<WerkzeugbefehleHolen>(::dlsym(h, WerkzeugbefehleName));
    w.grafischeAnwendung = reinterpret_cast<GrafischeAnwendungErstellen>(::dlsym(h, GrafischeAnwendungName));
    if (!w.befehle || !w.grafischeAnwendung)
        nichtLadbar(::dlerror());
    return w;
}

} // namespace

const Werkzeuge& WerkzeugeLaden()
{
    static const Werkzeuge w = laden();
    return w;
}

} // namespace korvella::cli
