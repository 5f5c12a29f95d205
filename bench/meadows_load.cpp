// The cold load of the Meadows scene from the game's own data, beside simdjson's bare parse of the
// files that load reads, in one run: the goal is the load at most five times the parse. A third
// figure is the persistent root prefab built (as the main menu's first frame builds it).
// `--scene=scenes/N. Name.json` (before any other argument) loads that region instead; with --once it
// runs the parse and the cold load alone. The load takes each file's parse from its cooked file
// (data/cooked, scripts/cook_data.sh) where one is there: the cooked files' reads, digests and checks
// count in the load; the parse beside it stays simdjson's parse of the JSON files.
//
// Instruction counts, steadier than times on a shared machine, come from callgrind over one pass:
//   valgrind --tool=callgrind --toggle-collect='bench::Once*' ./bench_meadows_load --once
// counts the one cold build, the one parse of every file and the one persistent root (cold, then
// built again with its assets loaded: bench::OnceWarmRoot, and built again as a new game or a logout
// builds it, after the old one is gone and the unused assets unloaded: bench::OnceRootRebuilt).

#include "app/GameTypes.h"
#include "core/save/SerializerAPI.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench {

namespace fs = std::filesystem;

const char* const kPersistentRoot = "DontDestroyOnLoad";

/// The scene file loaded, inside the data folder.
std::string& SceneFile() {
    static std::string scene = "scenes/3. Meadows.json";
    return scene;
}

/// The scene's name as the game gives it: its file's name without the number and the extension.
std::string SceneName() {
    std::string name = fs::path(SceneFile()).stem().string();
    const size_t dot = name.find(". ");
    return dot == std::string::npos ? name : name.substr(dot + 2);
}

/// The data folder above the program, as brisal finds it.
std::string DataDir() {
    std::error_code ec;
    fs::path dir = fs::canonical("/proc/self/exe", ec).parent_path();
    for (; !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
        if (fs::exists(dir / "data" / "build.json"))
            return (dir / "data").string();
    return "data";
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The scene file and every asset file its strings name, followed through those files in turn:
/// the JSON files a cold load of the scene reads.
std::vector<std::string> FilesOfLoad(const std::string& data) {
    std::vector<std::string> files{data + "/" + SceneFile()};
    std::set<std::string> seen{files[0]};
    for (size_t i = 0; i < files.size(); ++i) {
        nlohmann::json json = nlohmann::json::parse(ReadText(files[i]), nullptr, false);
        std::vector<const nlohmann::json*> open{&json};
        while (!open.empty()) {
            const nlohmann::json* value = open.back();
            open.pop_back();
            if (value->is_string()) {
                std::string file = data + "/assets/" + value->get<std::string>() + ".json";
                if (fs::is_regular_file(file) && seen.insert(file).second)
                    files.push_back(file);
            } else if (value->is_structured()) {
                for (const auto& item : *value)
                    open.push_back(&item);
            }
        }
    }
    return files;
}

struct Files {
    Files() {
        data = DataDir();
        for (const std::string& file : FilesOfLoad(data)) {
            texts.emplace_back(ReadText(file));
            bytes += texts.back().size();
        }
        sceneText = ReadText(data + "/" + SceneFile());
    }
    std::string data;
    std::vector<simdjson::padded_string> texts;
    std::string sceneText;
    size_t bytes = 0;
};

Files& Data() {
    static Files files;
    return files;
}

/// An engine with the game's data and an empty asset cache, as brisal makes it.
std::unique_ptr<engine::Engine> MakeEngine(const std::string& saves) {
    engine::Platform::SetDataPath(Data().data);
    engine::Platform::SetPersistentDataPath(saves);
    engine::EngineConfig config;
    config.dataPath = Data().data;
    return std::make_unique<engine::Engine>(config);
}

struct SaveFolder {
    SaveFolder() : path((fs::temp_directory_path() / fmt::format("bench_meadows_{}", getpid())).string()) {
        fs::create_directories(path);
    }
    ~SaveFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string path;
};

SaveFolder& Saves() {
    static SaveFolder folder;
    return folder;
}

/// simdjson's parse of every file, nothing more.
[[gnu::noinline]] size_t OnceParse(simdjson::dom::parser& parser) {
    size_t elements = 0;
    for (const auto& text : Data().texts) {
        simdjson::dom::element top;
        if (parser.parse(text).get(top) == simdjson::SUCCESS)
            ++elements;
    }
    return elements;
}

/// The scene's text read and its objects built (not yet awake) into an engine whose asset cache is
/// empty, so that every prefab and material is read as well.
[[gnu::noinline]] size_t OnceColdBuild(engine::Engine& engine) {
    std::string text;
    const std::string file = Data().data + "/" + SceneFile();
    engine::SceneLoader::ReadSceneText(file, text);
    bool readable = false;
    engine::Scene* scene = engine.Scenes().CreateScene(SceneName());
    return engine::SceneLoader::BuildSceneText(text, file, scene, readable).size();
}

/// The persistent root prefab read and built, as the main menu does on its first frame.
[[gnu::noinline]] engine::GameObject* OncePersistentRoot() {
    auto prefab = engine::Assets::Load<engine::Prefab>(kPersistentRoot);
    return prefab ? engine::SceneLoader::BuildPrefab(*prefab, nullptr) : nullptr;
}

/// The persistent root built again: its prefab and every asset it names are loaded already, so this
/// is the build alone, as a second Instantiate of it pays.
[[gnu::noinline]] engine::GameObject* OnceWarmRoot(const engine::Prefab& prefab) {
    return engine::SceneLoader::BuildPrefab(prefab, nullptr);
}

/// The persistent root as a new game, the end of a game or a logout builds it: the old root is gone
/// and the unused assets were unloaded, so its prefab is loaded (from the cache, when kept) and
/// whatever its objects name is read again.
[[gnu::noinline]] engine::GameObject* OnceRootRebuilt() {
    auto prefab = engine::Assets::Load<engine::Prefab>(kPersistentRoot);
    return prefab ? engine::SceneLoader::BuildPrefab(*prefab, nullptr) : nullptr;
}

void BM_RawParse(benchmark::State& state) {
    simdjson::dom::parser parser;
    for (auto _ : state)
        benchmark::DoNotOptimize(OnceParse(parser));
    state.counters["files"] = static_cast<double>(Data().texts.size());
    state.counters["KB"] = static_cast<double>(Data().bytes) / 1024.0;
}
BENCHMARK(BM_RawParse)->Unit(benchmark::kMillisecond);

void BM_ColdBuild(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = MakeEngine(Saves().path);
        state.ResumeTiming();
        benchmark::DoNotOptimize(OnceColdBuild(*engine));
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColdBuild)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PersistentRoot(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = MakeEngine(Saves().path);
        state.ResumeTiming();
        benchmark::DoNotOptimize(OncePersistentRoot());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PersistentRoot)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WarmRoot(benchmark::State& state) {
    auto engine = MakeEngine(Saves().path);
    auto prefab = engine::Assets::Load<engine::Prefab>(kPersistentRoot);
    if (!prefab) {
        state.SkipWithError("no persistent root prefab");
        return;
    }
    OnceWarmRoot(*prefab);
    for (auto _ : state)
        benchmark::DoNotOptimize(OnceWarmRoot(*prefab));
}
BENCHMARK(BM_WarmRoot)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace bench

int main(int argc, char** argv) {
    // The stores the roots' builds open end as a quit ends them, at every return: a writer thread
    // left running would write on while the program's statics are torn down.
    struct EndStores {
        ~EndStores() {
            brisal::SerializerAPI::ShutdownAll();
            engine::Engine::ResetProcessState();
        }
    } endStores;
    brisal::RegisterGameTypes();
    // The types are numbered for their kind checks at the first check after they were declared,
    // once a process: part of the start-up (brisal's menu has loaded before any region or root
    // build), not of the loads counted here.
    (void)engine::Transform::StaticType().IsA(engine::Component::StaticType());
    engine::Log::SetPrintLevel(engine::LogLevel::Warning);
    const bool otherScene = argc > 1 && std::string(argv[1]).starts_with("--scene=");
    if (otherScene) {
        bench::SceneFile() = std::string(argv[1]).substr(std::string("--scene=").size());
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
        const std::string file = bench::DataDir() + "/" + bench::SceneFile();
        if (!std::filesystem::is_regular_file(file)) {
            std::fprintf(stderr, "no scene file '%s'\n", file.c_str());
            return 1;
        }
    }
    if (argc > 1 && std::string(argv[1]) == "--once") {
        // One pass of each, for callgrind (see the top of this file); the files are read first.
        bench::Data();
        simdjson::dom::parser parser;
        bench::OnceParse(parser);
        {
            auto engine = bench::MakeEngine(bench::Saves().path);
            bench::OnceColdBuild(*engine);
        }
        if (otherScene) {
            std::printf("%s: %zu files, %zu bytes\n", bench::SceneFile().c_str(), bench::Data().texts.size(),
                        bench::Data().bytes);
            return 0;
        }
        {
            auto engine = bench::MakeEngine(bench::Saves().path);
            engine::GameObject* first = bench::OncePersistentRoot();
            if (auto prefab = engine::Assets::Load<engine::Prefab>(bench::kPersistentRoot))
                engine::DestroyImmediate(bench::OnceWarmRoot(*prefab));
            engine::DestroyImmediate(first);
            engine::Assets::UnloadUnusedAssets();
            bench::OnceRootRebuilt();
        }
        std::printf("%zu files, %zu bytes\n", bench::Data().texts.size(), bench::Data().bytes);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto time = [&reporter](const std::string& name) {
        for (const auto& [run, ms] : reporter.times)
            if (run.starts_with(name))
                return ms;
        return -1.0;
    };
    const double parse = time("BM_RawParse");
    const double build = time("BM_ColdBuild");
    const double root = time("BM_PersistentRoot");
    const double warm = time("BM_WarmRoot");
    if (parse > 0)
        std::printf("BM_RawParse %zu files, %.0f KB: %.3f ms, the reference\n", bench::Data().texts.size(),
                    static_cast<double>(bench::Data().bytes) / 1024.0, parse);
    if (build > 0 && parse > 0)
        std::printf("BM_ColdBuild %s: %.3f ms, %.1f x the parse, goal <= 5 x\n", bench::SceneName().c_str(),
                    build, build / parse);
    if (root > 0)
        std::printf("BM_PersistentRoot cold: %.3f ms, goal <= 8 M instructions (run --once under callgrind)\n",
                    root);
    if (warm > 0)
        std::printf("BM_WarmRoot, its assets loaded: %.3f ms, no goal\n", warm);
    return 0;
}
