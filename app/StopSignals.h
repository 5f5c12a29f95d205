#pragma once
// SIGINT and SIGTERM as a request to stop: the handler only records the signal, the main loop ends
// after the frame in progress and the program shuts down as after a quit (saves written, exit 0).
// A second stop signal ends the process at once, as the default action would.

namespace brisal {

class StopSignals {
public:
    /// Installs the handlers for SIGINT and SIGTERM.
    StopSignals();
    /// Puts the previous handlers back.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// The first stop signal received (SIGINT or SIGTERM), 0 while none came.
    static int Received();
    /// "SIGINT", "SIGTERM", or the number.
    static const char* Name(int signal);
};

} // namespace brisal
