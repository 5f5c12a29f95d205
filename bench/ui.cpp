// The UI's cost in a frame: the persistent root's HUD on its own, the main menu, and a frame of play
// in "3. Meadows" reached the way the game gets there. Each with the pointer still and moving; the
// still runs also count the heap allocations one frame makes (operator new is replaced below).

#include "core/flow/GameManager.h"
#include "core/menus/MenuController.h"
#include "core/save/Serializer.h"

#include "app/GameTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputModule.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

#include "bench/support/BenchMain.h"
#include "bench/support/MeadowsGame.h"
#include "bench/support/ReferenceLoop.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace {
std::atomic<long long> allocations{0};
} // namespace

// Counting every heap allocation of the program: a frame's count is the difference across it.
// Only operator new is replaced; kept out of line so the compiler pairs it with the library's delete.
__attribute__((noinline)) void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void* operator new[](std::size_t size) {
    return ::operator new(size);
}
__attribute__((noinline)) void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
__attribute__((noinline)) void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
// The library's operator delete frees with free(), which matches the malloc above.

namespace bench {

/// A pointer over the middle of the screen, or moving across it a little each frame.
void PointerFrame(engine::Engine& engine, bool moving, int frame) {
    if (moving) {
        float x = static_cast<float>(engine::Screen::width()) *
                  (0.25f + 0.5f * static_cast<float>(frame % 60) / 60.0f);
        engine::InputModule::Current().SetMousePosition({x, engine::Screen::height() * 0.5f});
    }
    engine.Step();
}

/// One timed frame; out of line so that callgrind can count these frames alone, without the
/// settling ones (--toggle-collect='bench::MeasuredFrame*', divided by its calls).
[[gnu::noinline]] void MeasuredFrame(engine::Engine& engine, bool moving, int frame) {
    PointerFrame(engine, moving, frame);
}

/// Times whole frames; with the pointer still, also the allocations per frame.
void TimeFrames(benchmark::State& state, engine::Engine& engine) {
    const bool moving = state.range(0) != 0;
    engine::InputModule::Current().SetMousePosition(
        {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f});
    for (int i = 0; i < 120; ++i)
        PointerFrame(engine, moving, i); // settled: every Start ran, caches are warm
    int frame = 0;
    long long before = allocations.load();
    std::uint64_t revision = engine::RectTransform::Revision();
    for (auto _ : state)
        MeasuredFrame(engine, moving, frame++);
    state.counters["ui changes/frame"] = static_cast<double>(engine::RectTransform::Revision() - revision) /
                                         static_cast<double>(std::max(frame, 1));
    if (!moving)
        state.counters["allocs/frame"] =
            static_cast<double>(allocations.load() - before) / static_cast<double>(std::max(frame, 1));
    state.counters["ui members"] =
        static_cast<double>(engine.GetModule<engine::UiModule>()->Graphics().size());
}

void BM_HudFrame(benchmark::State& state) {
    SaveFolder saves;
    auto engine = MakeEngine(saves);
    auto prefab = engine::Assets::Load<engine::Prefab>("DontDestroyOnLoad");
    if (!prefab) {
        state.SkipWithError("no DontDestroyOnLoad prefab");
        return;
    }
    engine::Instantiate(*prefab);
    TimeFrames(state, *engine);
}
BENCHMARK(BM_HudFrame)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrame(benchmark::State& state) {
    SaveFolder saves;
    auto engine = MakeEngine(saves);
    engine::SceneManager::LoadScene("1. MainMenu");
    TimeFrames(state, *engine);
}
BENCHMARK(BM_MainMenuFrame)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMicrosecond);

/// The game as brisal runs it, continued from a save into its first region.
void BM_MeadowsFrame(benchmark::State& state) {
    SaveFolder saves;
    auto engine = MakeEngine(saves);
    if (const std::string fault = EnterMeadows(*engine); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    TimeFrames(state, *engine);
    // Of the region's renderers, those whose boxes stood still and were tested four at a time.
    const auto& world = *engine->GetModule<engine::RenderWorld>();
    state.counters["renderers"] = static_cast<double>(world.renderers.Items().size());
    state.counters["still renderers"] = static_cast<double>(world.stillRenderers());
}
BENCHMARK(BM_MeadowsFrame)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMicrosecond);

/// The regions after Meadows, by their scene's number: the game continued from a save into each,
/// as EnterMeadows enters Meadows.
struct Region {
    int scene;
    const char* name;
};
constexpr Region kRegions[] = {{4, "4. PinkHills"}, {5, "5. Beach"},        {6, "6. Jungle"},
                               {7, "7. Desert"},    {8, "8. MachineWorld"}};

std::string EnterRegion(engine::Engine& engine, const Region& region) {
    return EnterRegion(engine, region.scene, region.name);
}

/// A frame of play in another region, counted like the Meadows frame (--frames=N only).
void BM_RegionFrame(benchmark::State& state) {
    SaveFolder saves;
    auto engine = MakeEngine(saves);
    if (const std::string fault = EnterRegion(*engine, kRegions[static_cast<size_t>(state.range(1))]); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    TimeFrames(state, *engine);
}

} // namespace bench

int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    // With --frames=N the Meadows frame also runs as BM_MeadowsFrameCounted for exactly N timed
    // frames: the frames of play are the same in every run, so two builds' callgrind counts of it
    // compare frame for frame (the timed runs' counts follow the machine's speed).
    std::vector<char*> args;
    const int frames = bench::TakeFramesFlag(argc, argv, args);
    if (frames > 0)
        benchmark::RegisterBenchmark("BM_MeadowsFrameCounted", bench::BM_MeadowsFrame)
            ->Arg(0)
            ->ArgName("moving")
            ->Iterations(frames)
            ->Unit(benchmark::kMicrosecond);
    // The other regions the same way, one at a time: BM_RegionFrameCounted/moving:0/region:0 is
    // Pink Hills, 1 Beach, 2 Jungle, 3 Desert, 4 Machine World.
    if (frames > 0) {
        auto* regions = benchmark::RegisterBenchmark("BM_RegionFrameCounted", bench::BM_RegionFrame);
        for (size_t i = 0; i < std::size(bench::kRegions); ++i)
            regions->Args({0, static_cast<long>(i)});
        regions->ArgNames({"moving", "region"})->Iterations(frames)->Unit(benchmark::kMicrosecond);
    }
    const int count = static_cast<int>(args.size()) - 1;
    // The Meadows frame is also given against the reference loop timed in the same run, which
    // moves less with the machine's load than the time; its goal is counted in instructions
    // (callgrind, as docs/performance.md shows).
    const double reference = bench::ReferenceSeconds();
    return bench::RunBenchmarks(count, args.data(), [reference](const std::string& name, double us) {
        if (name.rfind("BM_MeadowsFrame", 0) == 0 || name.rfind("BM_RegionFrame", 0) == 0)
            return fmt::format("{}: {:.1f} us per frame, {:.2f}x the reference loop of {:.0f} instructions "
                               "(goal <= 150,000 instructions a frame, by callgrind)",
                               name, us, us * 1e-6 / reference, bench::kReferenceInstructions);
        return fmt::format("{}: {:.1f} us per frame (goal <= 20 us)", name, us);
    });
}
