#pragma once

#include "data/DbFehler.h"
#include "data/Verbindung.h"

namespace korvella::data {

// The connection refuses every change while this lives; afterwards it is as writable as before,
// so that the pool gets it back as it lent it.
class NurLesend {
public:
    explicit NurLesend(Verbindung& v)
        : m_v(v)
        , m_vorher(v.NurLesen())
    {
        m_v.backend().setzeNurLesen(true);
    }
    ~NurLesend()
    {
        try {
            m_v.backend().setzeNurLesen(m_vorher);
        } catch (const DbFehler&) {
            // A connection the engine lost is opened again before its next use.
        }
    }
    NurLesend(const NurLesend&) = delete;
    NurLesend& operator=(const NurLesend&) = delete;

private:
    Verbindung& m_v;
    bool m_vorher;
};

} // namespace korvella::data
