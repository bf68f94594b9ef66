#pragma once

#include "shell/Programmumgebung.h"
#include "shell/ui/frmMDI.h"

#include <QSize>

namespace korvella::test {

// The main window on a data root as the user meets it once signed in: loaded without the splash,
// sized and shown.
class Hauptfenster {
public:
    Hauptfenster(const core::Programmordner& ordner, const QString& anwender, QSize groesse)
        : m_umgebung(angemeldet(ordner, anwender))
        , m_mdi(m_umgebung)
    {
        m_mdi.laden(false);
        m_mdi.resize(groesse);
        m_mdi.show();
    }
    Hauptfenster(const Hauptfenster&) = delete;
    Hauptfenster& operator=(const Hauptfenster&) = delete;

    shell::frmMDI& mdi() { return m_mdi; }

private:
    static shell::Programmumgebung angemeldet(const core::Programmordner& ordner, const QString& anwender)
    {
        shell::Programmumgebung u(ordner);
        u.anmeldung.Anwender = anwender;
        return u;
    }

    shell::Programmumgebung m_umgebung;
    shell::frmMDI m_mdi;
};

} // namespace korvella::test
