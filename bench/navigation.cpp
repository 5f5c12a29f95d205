// A carving obstacle (a cart) sliding across a 100 x 100 floor with 40 blocks on it: each iteration
// moves it a step and asks for a position, which rebuilds the tiles under where it was and where it
// is, as the Machine World's cart and elevator blockers do. Prints the time per rebuild beside the
// goal; the goal is in instructions, counted with
//   valgrind --tool=callgrind --toggle-collect='engine::NavigationWorld::RebuildTiles*'
//     build/release/bench/bench_navigation (one line)
// (the collected total divided by the iterations run).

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

#include <memory>
#include <random>

namespace bench {

namespace {

void Block(const engine::Vector3& position, const engine::Vector3& size, const char* area) {
    engine::GameObject* go = engine::GameObject::Create("Block");
    go->transform()->SetPosition(position);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    go->AddComponent<engine::NavMeshSource>()->area = area;
}

void BM_ObstacleRebuild(benchmark::State& state) {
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
    float x = -10.0f;
    for (auto _ : state) {
        // Back and forth over 20 m, so the tiles it crosses come again as they would on a track.
        x = x >= 10.0f ? -10.0f : x + 0.5f;
        cart->transform()->SetPosition({x, 0.5f, 3.0f});
        engine.Step();
        world.Refresh();
    }
    state.counters["generation"] = double(world.Generation());
}
BENCHMARK(BM_ObstacleRebuild)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace bench

int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    return bench::RunBenchmarks(argc, argv, [](const std::string& name, double us) {
        return fmt::format("{}: {:.1f} us per moved obstacle's rebuild (goal: no frame above 2 M "
                           "instructions; count them with callgrind, see the file's head)",
                           name, us);
    });
}
