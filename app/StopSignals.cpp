#include "app/StopSignals.h"

#include <atomic>
#include <chrono>
#include <cstring>

#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

namespace brisal {

namespace {

// Interrupts a call the main thread waits in; ignored by default, so a late one does nothing.
const int kNudge = SIGURG;

// Lock-free atomics: the handler may set them, and the watch thread reads them.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> received{0};
std::atomic<bool> seen{false};
std::atomic<bool> closing{false};
sem_t wake; // posted by the handler (sem_post may be called from one) and by the destructor
struct sigaction previousInt {};
struct sigaction previousTerm {};
struct sigaction previousNudge {};

void EndAsTheDefaultActionWould(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::kill(::getpid(), signal);
}

// Only async-signal-safe calls: sigaction, kill, sem_post and lock-free atomics.
extern "C" void OnStopSignal(int signal) {
    if (received.load() != 0) {
        // Blocked while this handler runs; it ends the process as soon as the handler returns.
        EndAsTheDefaultActionWould(signal);
        return;
    }
    received = signal;
    ::sem_post(&wake);
}

// The line goes straight to the descriptor, and only when it would not wait: the main thread may
// hold the standard error's lock, blocked on a full pipe.
void SayWhyItEnds(int signal) {
    char line[160] = "brisal: ";
    std::strcat(line, StopSignals::Name(signal));
    std::strcat(line, seen.load() ? ": the stop did not finish in time; the program ends at once\n"
                                  : " was not answered within half a second; the program ends at once\n");
    pollfd out{STDERR_FILENO, POLLOUT, 0};
    if (::poll(&out, 1, 0) == 1 && (out.revents & POLLOUT) != 0) {
        const ssize_t ignored = ::write(STDERR_FILENO, line, std::strlen(line));
        (void)ignored;
    }
}

extern "C" void OnNudge(int) {}

// Waits for a stop signal; from then on nudges the main thread until the program ends, so that
// every call it waits in returns (EINTR) and its stop goes on, and ends the process when the
// program has not looked at the stop in time, or has not finished it in time.
void Watch(pthread_t main) {
    while (::sem_wait(&wake) != 0) {
    }
    const auto start = std::chrono::steady_clock::now();
    while (!closing.load()) {
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited > (seen.load() ? std::chrono::milliseconds(StopSignals::kFinishMilliseconds)
                                  : std::chrono::milliseconds(StopSignals::kAnswerMilliseconds))) {
            SayWhyItEnds(received.load());
            EndAsTheDefaultActionWould(received.load());
            return;
        }
        ::pthread_kill(main, kNudge);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace

StopSignals::StopSignals() {
    received = 0;
    seen = false;
    closing = false;
    ::sem_init(&wake, 0, 0);
    // The watch takes no stop signal itself: each goes to a thread that may be waiting on it.
    sigset_t stops, before;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, kNudge);
    ::pthread_sigmask(SIG_BLOCK, &stops, &before);
    watch_ = std::thread(Watch, ::pthread_self());
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a call that waits returns at the signal (EINTR) instead of waiting on, and
    // the caller's failure path leads to the stop.
    action.sa_flags = 0;
    ::sigaction(SIGINT, &action, &previousInt);
    ::sigaction(SIGTERM, &action, &previousTerm);
    action.sa_handler = OnNudge;
    ::sigaction(kNudge, &action, &previousNudge);
}

StopSignals::~StopSignals() {
    ::sigaction(SIGINT, &previousInt, nullptr);
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    closing = true;
    ::sem_post(&wake);
    watch_.join();
    ::sem_destroy(&wake);
    ::sigaction(kNudge, &previousNudge, nullptr);
}

int StopSignals::Received() {
    const int signal = received;
    if (signal != 0)
        seen = true;
    return signal;
}

const char* StopSignals::Name(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "a signal";
    }
}

} // namespace brisal
