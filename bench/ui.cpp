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
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <system_error>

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

/// The game's data folder: beside the sources, found from the program's own place.
std::string DataDir() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::canonical("/proc/self/exe", ec).parent_path();
    for (; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (std::filesystem::exists(dir / "data" / "build.json"))
            return (dir / "data").string();
    return "data";
}

/// Saves go to a fresh folder, removed at exit.
class SaveFolder {
public:
    SaveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brisal-bench-ui-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
    }
    ~SaveFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

/// An engine with the game's data, as brisal makes it.
std::unique_ptr<engine::Engine> MakeEngine(const SaveFolder& saves) {
    std::string data = DataDir();
    engine::Platform::SetDataPath(data);
    engine::Platform::SetPersistentDataPath(saves.Path());
    engine::EngineConfig config;
    config.dataPath = data;
    return std::make_unique<engine::Engine>(config);
}

/// A pointer over the middle of the screen, or moving across it a little each frame.
void PointerFrame(engine::Engine& engine, bool moving, int frame) {
    if (moving) {
        float x = static_cast<float>(engine::Screen::width()) *
                  (0.25f + 0.5f * static_cast<float>(frame % 60) / 60.0f);
        engine::InputModule::Current().SetMousePosition({x, engine::Screen::height() * 0.5f});
    }
    engine.Step();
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
        PointerFrame(engine, moving, frame++);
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
    brisal::Serializer::OnSave("CurrentGameState", 3);
    brisal::Serializer::OnSave("FinishedIntroVideo", true);
    engine::SceneManager::LoadScene(0);
    using brisal::GameManager;
    if (!engine->RunUntil([] { return GameManager::Instance && GameManager::Instance->isActiveAndEnabled(); },
                          600)) {
        state.SkipWithError("no GameManager came up");
        return;
    }
    engine->RunFrames(14);
    GameManager& gm = *GameManager::Instance;
    if (!gm.ThisMenuController) {
        state.SkipWithError("no menu controller");
        return;
    }
    gm.CurrentGameState = brisal::GameState::IsMainMenu;
    gm.ThisMenuController->OnGotoGame();
    if (!engine->RunUntil([&] { return gm.CurrentGameState == brisal::GameState::IsGame; }, 1800)) {
        state.SkipWithError("the game did not reach play");
        return;
    }
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene || scene->name() != "3. Meadows") {
        state.SkipWithError("play began outside 3. Meadows");
        return;
    }
    engine->RunFrames(300); // the region's fades and prompts have settled
    TimeFrames(state, *engine);
}
BENCHMARK(BM_MeadowsFrame)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMicrosecond);

} // namespace bench

int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    return bench::RunBenchmarks(argc, argv, [](const std::string& name, double us) {
        return fmt::format("{}: {:.1f} us per frame (goal <= 20 us)", name, us);
    });
}
