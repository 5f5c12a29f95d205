#pragma once
// One play of the game as the command line asks for it: the engine on the data folder, the first
// scene of the build list, frames until the budget ends, the game quits or a stop signal comes;
// then the save stores write what they hold. A flow plays several in turn in one process.

#include "app/CommandLine.h"

#include <string>
#include <vector>

namespace brisal {

class GameRun {
public:
    explicit GameRun(const CommandLine& options) : options_(options) {}

    /// The exit status of a game whose save folder another game is playing on.
    static constexpr int kFolderInUse = 2;

    /// Plays on the data folder the options name, and gives the exit status: 0 done, 1 the game could not run
    /// (or, strict, a malformed input-script line or an error line), kFolderInUse when another game holds the
    /// save folder (said in one line, nothing played). The process-wide services are set from the options
    /// first; the caller resets them between two runs.
    int Play();

    /// Lines of the input script that were skipped as malformed.
    int MalformedInputLines() const { return malformedInputLines_; }
    /// Error lines logged while the run played.
    int ErrorLines() const { return errorLines_; }
    /// The component types that woke while the run played, sorted.
    const std::vector<std::string>& WokeTypes() const { return wokeTypes_; }

private:
    int PlayFrames();

    const CommandLine& options_;
    int malformedInputLines_ = 0;
    int errorLines_ = 0;
    std::vector<std::string> wokeTypes_;
};

} // namespace brisal
