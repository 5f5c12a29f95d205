// Input scripts at the sizes a broken or generated file reaches: a frame of a long timeline costs
// the events due in it, and reading a file of bad lines costs its length, not a log line a line.

#include "app/GameTypes.h"
#include "bench/support/BenchMain.h"
#include "engine/base/Log.h"
#include "engine/input/InputScript.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <map>
#include <string>

namespace bench {

constexpr int kTimelineEvents = 200000;

std::string Timeline() {
    // One event a frame, and every tenth one at a time instead, as hand-written scripts mix them.
    std::string text;
    for (int i = 1; i <= kTimelineEvents; ++i)
        text += i % 10 == 0 ? fmt::format("{}s key up A\n", i / 60.0) : fmt::format("f{} key down A\n", i);
    return text;
}

void BM_TakeDueOfALongTimeline(benchmark::State& state) {
    static const std::string text = Timeline();
    engine::InputScript script = engine::InputScript::Parse(text);
    int frame = 0;
    for (auto _ : state) {
        if (++frame > kTimelineEvents) {
            state.PauseTiming();
            script = engine::InputScript::Parse(text);
            frame = 1;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(script.TakeDue(frame, frame / 60.0));
    }
}
BENCHMARK(BM_TakeDueOfALongTimeline)->Unit(benchmark::kMicrosecond);

void BM_ParseAMillionBadLines(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 1000000; ++i)
        text += "f1 teleport 1 2\n";
    engine::Log::SetPrintLevel(engine::LogLevel::None);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::InputScript::Parse(text, "bad.input").ErrorCount());
    engine::Log::SetPrintLevel(engine::LogLevel::Warning);
}
BENCHMARK(BM_ParseAMillionBadLines)->Unit(benchmark::kMicrosecond);

} // namespace bench

int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    // Goals: a frame of a 200,000-event script (one or two events due in it) under 5 us, and a
    // million bad lines read in under a second.
    static const std::map<std::string, std::pair<double, const char*>> goals = {
        {"BM_TakeDueOfALongTimeline", {5, "us per frame with 200,000 events pending"}},
        {"BM_ParseAMillionBadLines", {1000000, "us to read 1,000,000 bad lines"}},
    };
    return bench::RunBenchmarks(argc, argv, [](const std::string& name, double us) {
        auto goal = goals.find(name);
        if (goal == goals.end())
            return fmt::format("{}: {:.1f} us", name, us);
        return fmt::format("{}: {:.1f} {} (goal: under {:.0f})", name, us, goal->second.second,
                           goal->second.first);
    });
}
