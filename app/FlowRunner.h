#pragma once
// Plays a flow: a fresh save folder, the stores written, each run in turn in this process (the
// process-wide services reset between two, as between two programs), and each run's checks. The
// flow runs strict: a malformed input-script line, a run that fails, and an error or warning line
// that no `expect` of its run names are unmet too.

#include "app/Flow.h"

#include <set>
#include <string>
#include <vector>

namespace brisal {

struct FlowOptions {
    std::string dataDir;    // the game's data folder
    std::string scriptsDir; // where the runs' scripts are
    /// The save folder; empty: a temporary one, removed once the flow is over.
    std::string saveDir;
    std::string logLevel = "info";
    unsigned seed = 1;
    /// Where to write the component types that woke in any of the runs; empty: nowhere.
    std::string reportTypesPath;
};

class FlowRunner {
public:
    FlowRunner(const Flow& flow, FlowOptions options) : flow_(flow), options_(std::move(options)) {}

    /// Plays every run and checks it; true when nothing is unmet. Each unmet expectation is printed
    /// to stderr as it is found, with the flow's file and the directive's line.
    bool Play();

    /// "FILE:LINE: what was not met", in the order found.
    const std::vector<std::string>& Unmet() const { return unmet_; }
    /// The checks the flow asked for and the runs' own (status, script, unexpected lines).
    int CheckCount() const { return checks_; }
    /// The component types that woke in any run played, sorted.
    const std::set<std::string>& WokeTypes() const { return wokeTypes_; }

    /// The closing line: passed, or how many checks are unmet.
    std::string Summary() const;

private:
    struct Line;
    void PlayRun(const FlowRun& run, int index, const std::string& saveDir);
    void CheckLog(const FlowRun& run, int index, const std::vector<Line>& lines);
    void CheckStore(const FlowCheck& check, const std::string& saveDir);
    void Unmet(int line, const std::string& what);

    const Flow& flow_;
    FlowOptions options_;
    std::vector<std::string> unmet_;
    int checks_ = 0;
    std::set<std::string> wokeTypes_; // over every run played
};

} // namespace brisal
