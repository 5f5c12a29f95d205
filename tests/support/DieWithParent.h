#pragma once
// For a child a test forks (a virtual display, a windowed brisal): it is killed when the test
// process ends, however that ends. A test stopped at its time limit kills only itself, and a
// windowed brisal left behind plays on for good, on the cores the next tests need.

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace brisal::test {

/// Call in the child, right after fork and before exec: the setting outlives the exec.
inline void DieWithParent(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the call took hold.
    if (::getppid() != parent)
        ::_exit(1);
}

} // namespace brisal::test
