#pragma once

#include "Programmordner.h"

#include <QLockFile>

#include <memory>
#include <stdexcept>

namespace korvella::core {

// Another process holds the data root; the text is German.
struct OrdnerGesperrt : std::runtime_error {
    explicit OrdnerGesperrt(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

// Exclusive use of a data root while it is created, moved, linked or backed up: a lock file
// beside the root (it must outlive a root that a failed creation removes again). A lock left by
// a process that has ended is taken over; a live one is never taken over, however long it runs.
class Ordnersperre {
public:
    // Throws OrdnerGesperrt when another process holds the root, std::runtime_error when the
    // lock file cannot be made.
    explicit Ordnersperre(const Programmordner& ordner);
    ~Ordnersperre();
    Ordnersperre(const Ordnersperre&) = delete;
    Ordnersperre& operator=(const Ordnersperre&) = delete;

    static QString sperrdatei(const Programmordner& ordner);

private:
    std::unique_ptr<QLockFile> m_sperre;
};

} // namespace korvella::core
