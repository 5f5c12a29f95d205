// A message by name (SendMessage) against a direct virtual call to the same handler, and the same
// message named by text at the call site. Prints the ratios after the runs, beside their goals.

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

/// The receiver: its handler is virtual so the direct call pays a virtual dispatch. Kept out of
/// line: the compiler would otherwise guess the target and inline it, timing no call at all.
class BenchReceiver : public engine::Behaviour {
    ENGINE_COMPONENT(BenchReceiver, engine::Behaviour)
public:
    long sum = 0;
    // Registered as game code registers its handlers.
    static void Reflect(engine::TypeBuilder<BenchReceiver>& t) { ENGINE_HANDLER(OnHit); }
    [[gnu::noinline]] virtual void OnHit(int amount) { sum += amount; }
};
ENGINE_REGISTER_COMPONENT(BenchReceiver)

/// Components without the handler, so delivery looks past a few, as on a real object.
class BenchBystander : public engine::Behaviour {
    ENGINE_COMPONENT(BenchBystander, engine::Behaviour)
};
ENGINE_REGISTER_COMPONENT(BenchBystander)

engine::GameObject* target = nullptr;
BenchReceiver* receiver = nullptr;

void BM_SendMessage(benchmark::State& state) {
    static const engine::Name kOnHit("OnHit"); // interned once, as per-frame code does
    for (auto _ : state)
        target->SendMessage(kOnHit, 1);
    benchmark::DoNotOptimize(receiver->sum);
}
BENCHMARK(BM_SendMessage);

void BM_SendMessageByText(benchmark::State& state) {
    for (auto _ : state)
        target->SendMessage("OnHit", 1); // as game code writes it: the text at the call site
    benchmark::DoNotOptimize(receiver->sum);
}
BENCHMARK(BM_SendMessageByText);

void BM_VirtualCall(benchmark::State& state) {
    BenchReceiver* r = receiver;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r); // keeps the call virtual
        r->OnHit(1);
    }
    benchmark::DoNotOptimize(receiver->sum);
}
BENCHMARK(BM_VirtualCall);

} // namespace bench

int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    engine::RegisterTypes<bench::BenchReceiver, bench::BenchBystander>();
    engine::Log::SetPrintLevel(engine::LogLevel::Warning);
    engine::Engine engine(engine::EngineConfig{.dataPath = "/nonexistent"});
    bench::target = engine::GameObject::Create("Target");
    bench::target->AddComponent<bench::BenchBystander>();
    bench::target->AddComponent<bench::BenchBystander>();
    bench::receiver = bench::target->AddComponent<bench::BenchReceiver>();
    bench::target->AddComponent<bench::BenchBystander>();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto& t = reporter.times;
    if (t.count("BM_VirtualCall") && t["BM_VirtualCall"] > 0) {
        double direct = t["BM_VirtualCall"];
        if (t.count("BM_SendMessage"))
            std::printf("%s\n",
                        fmt::format("SendMessage / virtual call: {:.1f}x ({:.1f} ns against {:.2f} ns); "
                                    "goal <= 4x",
                                    t["BM_SendMessage"] / direct, t["BM_SendMessage"], direct)
                            .c_str());
        if (t.count("BM_SendMessageByText"))
            std::printf(
                "%s\n",
                fmt::format("SendMessage by text / virtual call: {:.1f}x ({:.1f} ns); goal <= 8x (4x by 2x)",
                            t["BM_SendMessageByText"] / direct, t["BM_SendMessageByText"])
                    .c_str());
        if (t.count("BM_SendMessageByText") && t.count("BM_SendMessage") && t["BM_SendMessage"] > 0)
            std::printf("%s\n", fmt::format("SendMessage by text / interned: {:.2f}x; goal <= 2x",
                                            t["BM_SendMessageByText"] / t["BM_SendMessage"])
                                    .c_str());
    }
    return 0;
}
