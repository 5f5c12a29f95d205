#pragma once
// A virtual X display for the window tests: Xvfb started on a free display number (it picks one
// itself and reports it), stopped when the test ends. Programs the test starts see it through
// DISPLAY. Where no Xvfb can be started the test is skipped with the reason.

#include <gtest/gtest.h>
#include "tests/support/DieWithParent.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace brisal::test {

class VirtualDisplay {
public:
    /// A display of `width` x `height` pixels.
    explicit VirtualDisplay(int width = 1280, int height = 800) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            reason_ = "no pipe for Xvfb";
            return;
        }
        const pid_t parent = ::getpid();
        pid_ = ::fork();
        if (pid_ == 0) {
            DieWithParent(parent);
            ::close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                     "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        if (pid_ < 0) {
            ::close(pipeFds[0]);
            reason_ = "fork failed";
            return;
        }
        std::string number;
        char c = 0;
        while (::read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        ::close(pipeFds[0]);
        if (number.empty()) {
            reason_ = "Xvfb did not start (is the xvfb package installed? scripts/setup.sh installs it)";
            Stop();
            return;
        }
        display_ = ":" + number;
    }
    ~VirtualDisplay() { Stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// ":N", or empty when there is none (see reason()).
    const std::string& Name() const { return display_; }
    const std::string& reason() const { return reason_; }

private:
    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }
    pid_t pid_ = -1;
    std::string display_;
    std::string reason_;
};

} // namespace brisal::test
