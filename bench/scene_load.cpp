// Loading and unloading scenes of 1,000, 5,000 and 20,000 objects, flat (all roots) and nested
// (ten roots with wide, shallow trees). Each figure is printed beside its goal: 5,000 objects load
// in 50 ms at most, and unloading grows linearly (20,000 objects take at most four times 5,000).

#include "app/GameTypes.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneManager.h"

#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace bench {

class BenchSceneProp : public engine::Behaviour {
    ENGINE_COMPONENT(BenchSceneProp, engine::Behaviour)
public:
    float Speed = 1;
    int Count = 0;
    std::string Label;
    engine::Vector3 Offset{0, 0, 0};
    bool Loop = false;
    engine::Ref<engine::GameObject> Target;

    static void Reflect(engine::TypeBuilder<BenchSceneProp>& t) {
        t.Field("Speed", &BenchSceneProp::Speed);
        t.Field("Count", &BenchSceneProp::Count);
        t.Field("Label", &BenchSceneProp::Label);
        t.Field("Offset", &BenchSceneProp::Offset);
        t.Field("Loop", &BenchSceneProp::Loop);
        t.Field("Target", &BenchSceneProp::Target);
    }
};
ENGINE_REGISTER_COMPONENT(BenchSceneProp)

/// One object as a level designer writes it: pose, tag, layer and one component with six fields.
std::string ObjectJson(const std::string& name, const std::string& children) {
    return fmt::format(R"({{"name": "{0}", "tag": "Untagged", "layer": 0, "active": true,
 "position": [1.5, 0, -3.25], "rotation": [0, 90, 0], "scale": [1, 1, 1],
 "components": [{{"type": "BenchSceneProp", "enabled": true, "Speed": 2.5, "Count": 3,
   "Label": "prop {0}", "Offset": [0, 1, 0], "Loop": true, "Target": null}}],
 "children": [{1}]}})",
                       name, children);
}

/// Writes a scene of `objects` objects: all roots, or ten roots each holding a wide tree two deep.
std::string WriteScene(const std::filesystem::path& folder, int objects, bool nested) {
    std::string text = R"({"objects": [)";
    if (!nested) {
        // Names of one width at every size: a label one character longer than the string's own
        // room would give only the larger scenes' objects a heap block each.
        for (int i = 0; i < objects; ++i)
            text += fmt::format("{}{}", i ? ",\n" : "", ObjectJson(fmt::format("Obj{:05}", i), ""));
    } else {
        constexpr int kRoots = 10;
        const int perRoot = objects / kRoots; // the root, groups of ten, their leaves
        for (int r = 0; r < kRoots; ++r) {
            std::string groups;
            int made = 1;
            for (int g = 0; made < perRoot; ++g) {
                std::string leaves;
                ++made;
                for (int l = 0; l < 9 && made < perRoot; ++l, ++made)
                    leaves += fmt::format("{}{}", l ? "," : "", ObjectJson(fmt::format("Leaf{}", l), ""));
                groups += fmt::format("{}{}", g ? ",\n" : "", ObjectJson(fmt::format("Group{}", g), leaves));
            }
            text += fmt::format("{}{}", r ? ",\n" : "", ObjectJson(fmt::format("Root{}", r), groups));
        }
    }
    text += "]}";
    std::string name = fmt::format("{}_{}", nested ? "nested" : "flat", objects);
    std::ofstream(folder / "scenes" / (name + ".json")) << text;
    return name;
}

/// A data folder in the temp folder with the six scenes in its build list.
class BenchData {
public:
    BenchData() {
        folder_ = std::filesystem::temp_directory_path() / fmt::format("bench_scene_load_{}", getpid());
        std::filesystem::create_directories(folder_ / "scenes");
        std::string list;
        for (bool nested : {false, true})
            for (int n : {1000, 5000, 20000}) {
                std::string name = WriteScene(folder_, n, nested);
                list += fmt::format("{}\"scenes/{}.json\"", list.empty() ? "" : ", ", name);
            }
        std::ofstream(folder_ / "build.json") << "{\"scenes\": [" << list << "]}";
    }
    ~BenchData() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string Path() const { return folder_.string(); }

private:
    std::filesystem::path folder_;
};

BenchData& Data() {
    static BenchData data;
    return data;
}

std::string SceneName(const benchmark::State& state) {
    return fmt::format("{}_{}", state.range(1) ? "nested" : "flat", state.range(0));
}

/// An engine with an empty scene loaded, so the timed load replaces it.
std::unique_ptr<engine::Engine> MakeEngine() {
    auto engine = std::make_unique<engine::Engine>(engine::EngineConfig{.dataPath = Data().Path()});
    engine->Scenes().Build().Load(Data().Path());
    return engine;
}

/// Single load, from reading the file to the objects awake, over the frames it spreads across.
void BM_Load(benchmark::State& state) {
    auto engine = MakeEngine();
    const std::string name = SceneName(state);
    for (auto _ : state) {
        engine::SceneManager::LoadScene(name);
        engine->Step();
        state.PauseTiming();
        engine->Scenes().UnloadAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1}})
    ->ArgNames({"objects", "nested"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

/// Unload of a loaded scene: every object's OnDisable/OnDestroy and release.
void BM_Unload(benchmark::State& state) {
    auto engine = MakeEngine();
    const std::string name = SceneName(state);
    for (auto _ : state) {
        state.PauseTiming();
        engine::SceneManager::LoadScene(name);
        engine->Step();
        state.ResumeTiming();
        engine->Scenes().UnloadAll();
    }
}
BENCHMARK(BM_Unload)
    ->ArgsProduct({{1000, 5000, 20000}, {0, 1}})
    ->ArgNames({"objects", "nested"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace bench

int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    engine::RegisterTypes<bench::BenchSceneProp>();
    engine::Log::SetPrintLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The unload goal of 20,000 objects is four times the measured 5,000 of the same shape.
    auto time = [&reporter](const char* kind, int objects, int nested) {
        std::string name = fmt::format("BM_{}/objects:{}/nested:{}/", kind, objects, nested);
        for (const auto& [run, ms] : reporter.times)
            if (run.starts_with(name))
                return ms;
        return -1.0;
    };
    for (const char* kind : {"Load", "Unload"})
        for (int nested : {0, 1})
            for (int objects : {1000, 5000, 20000}) {
                double ms = time(kind, objects, nested);
                if (ms < 0)
                    continue;
                std::string goal = "no goal";
                if (std::string(kind) == "Load" && objects == 5000)
                    goal = "goal <= 50 ms";
                if (std::string(kind) == "Unload" && objects == 20000 && time(kind, 5000, nested) >= 0)
                    goal = fmt::format("goal <= {:.1f} ms (4 x 5,000)", 4 * time(kind, 5000, nested));
                std::printf("BM_%s %s %d objects: %.1f ms, %s\n", kind, nested ? "nested" : "flat", objects,
                            ms, goal.c_str());
            }
    return 0;
}
