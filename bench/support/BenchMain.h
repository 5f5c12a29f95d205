#pragma once
// The shared main of the benchmark programs: Google Benchmark's usual console output, then one
// summary line a benchmark, so a CI log shows each figure on a line of its own. Run them with
// --benchmark_repetitions=N: the summary takes the fastest repetition.

#include "engine/base/Log.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

/// Prints as usual and keeps each benchmark's time per iteration, in the benchmark's own unit:
/// with --benchmark_repetitions, the fastest repetition, since on a shared machine the slower ones
/// measure the neighbours.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations <= 0)
                continue;
            const double time = run.GetAdjustedRealTime();
            auto [it, fresh] = times.emplace(run.benchmark_name(), time);
            if (!fresh)
                it->second = std::min(it->second, time);
        }
    }
    std::map<std::string, double> times;
};

/// Takes `--frames=N` out of the arguments: N (0 without it) and the rest, ending with a null as
/// main's argv does, for `RunBenchmarks` (`args.size() - 1` of them).
inline int TakeFramesFlag(int argc, char** argv, std::vector<char*>& args) {
    int frames = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::string_view(argv[i]).rfind("--frames=", 0) == 0)
            frames = std::atoi(argv[i] + 9);
        else
            args.push_back(argv[i]);
    }
    args.push_back(nullptr);
    return frames;
}

/// Runs the registered benchmarks; `summary` turns a name and its time into the closing line.
inline int RunBenchmarks(int argc, char** argv,
                         const std::function<std::string(const std::string&, double)>& summary) {
    engine::Log::SetPrintLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& [name, time] : reporter.times)
        std::printf("%s\n", summary(name, time).c_str());
    return 0;
}

} // namespace bench
