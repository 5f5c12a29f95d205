// One frame of a scene of 10,000 components of which 1,000 have Update; prints the time per frame.
// A second run has the same components with none ticking, to show that those cost nothing.

#include "app/GameTypes.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace bench {

float total = 0;

class BenchTicker : public engine::Behaviour {
    ENGINE_COMPONENT(BenchTicker, engine::Behaviour)
public:
    float value = 1;

protected:
    void Update() override { total += value; }
};
ENGINE_REGISTER_COMPONENT(BenchTicker)

class BenchStill : public engine::Behaviour {
    ENGINE_COMPONENT(BenchStill, engine::Behaviour)
public:
    float value = 1;
};
ENGINE_REGISTER_COMPONENT(BenchStill)

constexpr int kObjects = 2000;
constexpr int kPerObject = 5; // 10,000 components

/// Builds the scene in a fresh engine; with `tickers`, one component on every second object has Update.
std::unique_ptr<engine::Engine> MakeScene(bool tickers) {
    auto engine = std::make_unique<engine::Engine>(engine::EngineConfig{.dataPath = "/nonexistent"});
    for (int i = 0; i < kObjects; ++i) {
        engine::GameObject* g = engine::GameObject::Create("Object" + std::to_string(i));
        for (int c = 0; c < kPerObject; ++c) {
            if (tickers && c == 0 && i % 2 == 0)
                g->AddComponent<BenchTicker>();
            else
                g->AddComponent<BenchStill>();
        }
    }
    engine->Step(); // every Start has run
    return engine;
}

void BM_Frame(benchmark::State& state) {
    auto engine = MakeScene(true);
    for (auto _ : state)
        engine->Step();
    benchmark::DoNotOptimize(total);
    state.counters["updates"] = static_cast<double>(kObjects / 2);
    state.counters["components"] = kObjects * kPerObject;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_FrameNothingTicks(benchmark::State& state) {
    auto engine = MakeScene(false);
    for (auto _ : state)
        engine->Step();
    state.counters["components"] = kObjects * kPerObject;
}
BENCHMARK(BM_FrameNothingTicks)->Unit(benchmark::kMicrosecond);

} // namespace bench

int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    engine::RegisterTypes<bench::BenchTicker, bench::BenchStill>();
    return bench::RunBenchmarks(argc, argv, [](const std::string& name, double us) {
        if (name == "BM_Frame")
            return fmt::format("{}: {:.1f} us per frame (1,000 ticking of 10,000 components); goal <= 5 us",
                               name, us);
        return fmt::format("{}: {:.1f} us per frame", name, us);
    });
}
