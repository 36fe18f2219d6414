// Runs a piece of a test in a child process whose address space is limited, so that an
// allocation failure can be brought about where it is wanted, and whose time may be too, so
// that a piece that waits for ever fails instead of holding up the run.
#pragma once

#include <functional>

namespace testkit {

// In a forked child: runs setUp, then limits the address space to what the child holds
// then plus headroom bytes, then runs body and exits with what it returns. Returns the
// child's exit code, or 128 + the signal that ended it.
int ExitCodeWithHeadroom(const std::function<void()>& setUp, long headroom,
                         const std::function<int()>& body);

// The same with no address-space limit when headroom is 0, and with the child ended by
// SIGALRM (128 + 14) when body has not returned within seconds.
int ExitCodeWithin(const std::function<void()>& setUp, long headroom, unsigned seconds,
                   const std::function<int()>& body);

// The most memory this process has held at once so far (its peak resident set), in bytes.
long PeakResidentBytes();

}  // namespace testkit
