#include "Werkzeugbibliothek.h"

#include "core/Programmordner.h"

#include <dlfcn.h>

namespace korvella::cli {
namespace {

// It lies beside the program's other libraries (lib/ of the build tree, or the private library
// folder of the installation). The folder is taken from where the core library was loaded, not
// left to the loader's search: a dlopen that a sanitizer's runtime intercepts searches with the
// runtime's run path instead of the program's.
constexpr char Bibliothek[] = "libkorvella_cli_werkzeuge.so";

QByteArray bibliothekspfad()
{
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void*>(&core::PrivateDateirechteSetzen), &info) == 0 || !info.dli_fname)
        return Bibliothek;
    const QByteArray kern(info.dli_fname);
    const qsizetype schnitt = kern.lastIndexOf('/');
    return schnitt < 0 ? QByteArray(Bibliothek) : kern.left(schnitt + 1) + Bibliothek;
}

[[noreturn]] void nichtLadbar(const char* grund)
{
    throw Abbruch(QStringLiteral("Die Bibliothek der Verwaltungsbefehle (%1) kann nicht geladen werden: %2")
                      .arg(QLatin1String(Bibliothek), QString::fromLocal8Bit(grund ? grund : "unbekannter Grund")));
}

Werkzeuge laden()
{
    void* h = ::dlopen(bibliothekspfad().constData(), RTLD_NOW | RTLD_LOCAL);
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
