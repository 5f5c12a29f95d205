#pragma once
// SIGINT and SIGTERM as a request to stop: the handler only records the signal, the main loop ends
// after the frame in progress and the program shuts down as after a quit (saves written, exit 0).
// From the signal on, a call the main thread waits in (an open that waits for a pipe's writer, a
// write to a full pipe) returns (EINTR) rather than going on waiting, however often it comes back
// to one. A program that has not looked at the stop half a second after it came (it works on
// without asking), or has not finished its stop a few seconds after that, is ended as the signal's
// default action would end it, and so is one given a second stop signal: the save stores on the
// disk stay whole (each write goes to a file of its own and then a rename), only what they had not
// yet written is lost.

#include <thread>

namespace brisal {

class StopSignals {
public:
    /// How long after a stop signal the program may go without looking at it.
    static constexpr int kAnswerMilliseconds = 500;
    /// How long after a stop signal a program that looked at it may take to finish (unload its
    /// scenes, write its saves): far beyond what a stop takes.
    static constexpr int kFinishMilliseconds = 5000;

    /// Installs the handlers for SIGINT and SIGTERM and starts the watch on the answer.
    StopSignals();
    /// Puts the previous handlers back and ends the watch.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// The first stop signal received (SIGINT or SIGTERM), 0 while none came. A caller told of a
    /// signal has seen the stop: the program is answering it, and the watch lets it finish.
    static int Received();
    /// "SIGINT", "SIGTERM", or the number.
    static const char* Name(int signal);

private:
    std::thread watch_;
};

} // namespace brisal
