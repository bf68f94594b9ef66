#pragma once

namespace korvella::core {

// Waits that many seconds while the windows keep answering.
void Warten(int sekunden);

// The hourglass pointer for the lifetime of the object.
class Sanduhr {
public:
    Sanduhr();
    ~Sanduhr();
    Sanduhr(const Sanduhr&) = delete;
    Sanduhr& operator=(const Sanduhr&) = delete;
};

} // namespace korvella::core
