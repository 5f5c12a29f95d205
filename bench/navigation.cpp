// A carving obstacle (a cart) sliding across a 100 x 100 floor with 40 blocks on it: each iteration
// moves it a step and asks for a position, which rebuilds the tiles under where it was and where it
// is, as the Machine World's cart and elevator blockers do. Two ways:
//  - BM_ObstacleRebuild: moved before a frame, asked after it, as a game moves its obstacles. The
//    frame's end starts the rebuild on a worker and the query takes it: the main thread waits
//    rather than builds.
//  - BM_ObstacleRebuildInTheQuery: moved and asked within a frame, so the query builds the tiles.
// Prints the time per rebuild and the main thread's own CPU time in the query (its waits not
// counted) beside the goal. The goal is in instructions of a frame's main thread, counted with
//   valgrind --tool=callgrind --toggle-collect='engine::NavigationWorld::RebuildTiles*'
//     build/release/bench/bench_navigation (one line)
// (the worker's builds are not under that function, so only the main thread's part is collected;
// divide by the iterations run).

#include "app/GameTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"

#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace bench {

namespace {

// The main thread's CPU time in the queries, per iteration, by benchmark.
std::map<std::string, double> queryCpuUs;

double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void Block(const engine::Vector3& position, const engine::Vector3& size, const char* area) {
    engine::GameObject* go = engine::GameObject::Create("Block");
    go->transform()->SetPosition(position);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    go->AddComponent<engine::NavMeshSource>()->area = area;
}

void Slide(benchmark::State& state, const char* name, bool aheadOfTheQuery) {
    engine::Engine engine(engine::EngineConfig{.dataPath = "/nonexistent"});
    std::mt19937 rng{3};
    Block({0, -0.5f, 0}, {100, 1, 100}, "Walkable");
    std::uniform_real_distribution<float> across(-45.0f, 45.0f), side(1.0f, 4.0f);
    for (int i = 0; i < 40; ++i)
        Block({across(rng), 1.0f, across(rng)}, {side(rng), 2.0f, side(rng)}, "Not Walkable");
    engine::GameObject* cart = engine::GameObject::Create("Cart");
    cart->transform()->SetPosition({-10.0f, 0.5f, 3.0f});
    auto* obstacle = cart->AddComponent<engine::NavMeshObstacle>();
    obstacle->size = engine::Vector3(2.0f, 1.0f, 3.0f);
    engine::NavMesh::Rebuild();
    engine.Step();
    engine::NavigationWorld& world = *engine::NavigationWorld::Find();
    world.Refresh();
    float x = -10.0f;
    double cpu = 0.0;
    const uint64_t generation = world.Generation();
    const int taken = world.RebuildsTakenAhead();
    for (auto _ : state) {
        // Back and forth over 20 m, so the tiles it crosses come again as they would on a track.
        x = x >= 10.0f ? -10.0f : x + 0.5f;
        cart->transform()->SetPosition({x, 0.5f, 3.0f});
        if (aheadOfTheQuery)
            engine.Step();
        const double before = ThreadCpuUs();
        world.Refresh();
        cpu += ThreadCpuUs() - before;
        if (!aheadOfTheQuery)
            engine.Step();
    }
    const double rebuilds = double(world.Generation() - generation);
    state.counters["rebuilds"] = benchmark::Counter(rebuilds, benchmark::Counter::kAvgIterations);
    state.counters["ahead"] = rebuilds > 0 ? double(world.RebuildsTakenAhead() - taken) / rebuilds : 0.0;
    const double perIteration = cpu / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["query_cpu_us"] = perIteration;
    // The last run is the one timed longest (the first runs only size the iterations).
    queryCpuUs[name] = perIteration;
}

void BM_ObstacleRebuild(benchmark::State& state) {
    Slide(state, "BM_ObstacleRebuild", true);
}
BENCHMARK(BM_ObstacleRebuild)->Unit(benchmark::kMicrosecond);

void BM_ObstacleRebuildInTheQuery(benchmark::State& state) {
    Slide(state, "BM_ObstacleRebuildInTheQuery", false);
}
BENCHMARK(BM_ObstacleRebuildInTheQuery)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace bench

int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    return bench::RunBenchmarks(argc, argv, [](const std::string& name, double us) {
        const auto cpu = bench::queryCpuUs.find(name);
        return fmt::format("{}: {:.1f} us per moved obstacle's rebuild, {:.1f} us of it the main thread's own "
                           "work in the query (goal: no frame above 2 M instructions on the main thread; "
                           "count them with callgrind, see the file's head)",
                           name, us, cpu == bench::queryCpuUs.end() ? 0.0 : cpu->second);
    });
}
