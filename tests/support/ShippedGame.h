#pragma once
// The shipped game played the way the brisal program plays an input script: the stores a shipped
// flow (data/flows) starts from, or stores written by hand, in the test's own save folder; the
// shipped data, the first scene of the build list, and the script's events handed to the input
// layer before the frame they are due in.

#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include "engine/input/InputScript.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brisal::test {

class ShippedGameTest : public EngineTest {
protected:
    /// Writes the progress store, and the settings store when one is given, into the save folder.
    void WriteStores(std::string_view progress, std::string_view settings = {});
    /// A new program on the save folder (the stores of the one before written and let go).
    void StartProgram();
    /// Ends the current program as a quit does: the saves it still has pending are written.
    void EndProgram();
    /// Ends the program before, writes the stores, then starts the program: a save the one
    /// before still had pending must not land over the stores written here.
    void StartWith(std::string_view progress, std::string_view settings = {}) {
        EndProgram();
        WriteStores(progress, settings);
        StartProgram();
    }
    /// The stores the first run of data/flows/`name`.flow starts from (the progress store's text
    /// alone for `ProgressOf`); a flow that does not read fails the test.
    static std::string ProgressOf(const std::string& name);
    static std::string SettingsOf(const std::string& name);
    /// Writes the stores of the flow's first run, then starts the program: the usual SetUp of a
    /// shipped-game test, on the same stores as the flow that plays the same script.
    void StartFromFlow(const std::string& name) { StartWith(ProgressOf(name), SettingsOf(name)); }

    /// Starts data/scripts/`name` (or the script at an absolute path) from the first scene; false
    /// when that scene cannot load.
    bool StartScript(const std::string& name);
    /// Steps frames until unscaled time `until` or the script's quit line, calling `eachFrame`
    /// after every frame; true once the script has quit.
    template <class EachFrame>
    bool PlayUntil(double until, EachFrame eachFrame);
    bool PlayUntil(double until) {
        return PlayUntil(until, [] {});
    }
    /// StartScript, then PlayUntil(limit): true when the script reached its quit line.
    template <class EachFrame>
    bool Play(const std::string& name, double limit, EachFrame eachFrame) {
        return StartScript(name) && PlayUntil(limit, eachFrame);
    }
    bool Play(const std::string& name, double limit) {
        return Play(name, limit, [] {});
    }

    /// Where the current program's log begins: searches below look at its lines only.
    size_t RunStart() const { return runStart_; }
    /// The index of the first line at or after `from` holding `needle`, or the line count.
    size_t Find(std::string_view needle, size_t from) const;
    size_t Find(std::string_view needle) const { return Find(needle, runStart_); }
    /// The current program's lines holding `needle`.
    int Count(std::string_view needle) const;
    /// The current program's lines hold `steps` in this order (a failure names the first missing).
    void ExpectInOrder(const std::vector<std::string>& steps) const;
    /// The current program's error lines.
    int ErrorsOfRun() const;
    /// Nothing in the shipped data was refused or missing: no error or warning since the start.
    void ExpectNoErrorsOrWarnings() const;

    TempFolder temp_;

private:
    bool StepScript();
    std::optional<engine::InputScript> script_;
    size_t runStart_ = 0;
};

template <class EachFrame>
bool ShippedGameTest::PlayUntil(double until, EachFrame eachFrame) {
    while (Eng().Clock().unscaledTime < until) {
        if (StepScript())
            return true;
        eachFrame();
    }
    return false;
}

} // namespace brisal::test
