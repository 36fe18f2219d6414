// Runs a piece of a test in a child process whose address space is limited, so that an
// allocation failure can be brought about where it is wanted.
#pragma once

#include <functional>

namespace testkit {

// In a forked child: runs setUp, then limits the address space to what the child holds
// then plus headroom bytes, then runs body and exits with what it returns. Returns the
// child's exit code, or 128 + the signal that ended it.
int ExitCodeWithHeadroom(const std::function<void()>& setUp, long headroom,
                         const std::function<int()>& body);

}  // namespace testkit
