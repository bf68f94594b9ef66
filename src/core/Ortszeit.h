#pragma once

namespace korvella::core {

// Has the C library read the system's time zone once for this process instead of at every
// local date-time: while TZ is unset, each conversion of a local date-time (every date-time
// value read from the database, every "now") checks /etc/localtime again with a file-status
// call, about 5 µs a value. Sets TZ to that same file when TZ is unset and the file exists, so
// the zone stays the system's; a change of the system's zone is then seen at the next start.
// An explicit TZ is left as it is. Call first thing in main(), before any thread is started.
void OrtszeitEinmalLesen();

} // namespace korvella::core
