#pragma once

#include <QString>

namespace korvella::shell {

// The computer's own name as the operating system gives it, without a domain part.
QString ComputernameErmitteln();

// The name of the logged-on operating-system user.
QString BenutzernameErmitteln();

} // namespace korvella::shell
