// 200 navigation agents walking a 100 x 100 floor with 40 blocks on it, each sent to a new random
// spot when it arrives: one frame (all agents steering and moving) per iteration. A second run
// times the path requests alone. Prints the time per frame.

#include "app/GameTypes.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"

#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace bench {

constexpr int kAgents = 200;

// The generator starts from a fixed seed, so one build draws the same blocks, starts and
// destinations in every run. Set-up and the timed loop share it, so an extra draw anywhere shifts
// all later ones.
struct World {
    std::unique_ptr<engine::Engine> engine;
    std::vector<engine::NavMeshAgent*> agents;
    std::mt19937 rng{3};

    /// A random point of the mesh (spots inside a block move out to its edge).
    engine::Vector3 Spot() {
        // The floor reaches 50 each way from the centre, so a draw stays at least 2 inside its
        // edge.
        std::uniform_real_distribution<float> across(-48.0f, 48.0f);
        engine::Vector3 p(across(rng), 0.0f, across(rng));
        engine::NavMeshHit hit;
        // When the mesh has no point within 5 of the draw, the raw draw is returned, so the result
        // is not certain to lie on the mesh.
        return engine::NavMesh::SamplePosition(p, hit, 5.0f, engine::NavMesh::AllAreas) ? hit.position : p;
    }
};

void Block(const engine::Vector3& position, const engine::Vector3& size, const char* area) {
    engine::GameObject* go = engine::GameObject::Create("Block");
    go->transform()->SetPosition(position);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    go->AddComponent<engine::NavMeshSource>()->area = area;
}

World MakeWorld() {
    World w;
    w.engine = std::make_unique<engine::Engine>(engine::EngineConfig{.dataPath = "/nonexistent"});
    // Centred at -0.5 and 1 high, the floor has its top at y 0, where the agents are placed.
    Block({0, -0.5f, 0}, {100, 1, 100}, "Walkable");
    std::uniform_real_distribution<float> across(-45.0f, 45.0f), side(1.0f, 4.0f);
    // A centre at most 45 out plus half a side of at most 4 gives 47, so every block stands wholly
    // on the floor.
    for (int i = 0; i < 40; ++i)
        Block({across(w.rng), 1.0f, across(w.rng)}, {side(w.rng), 2.0f, side(w.rng)}, "Not Walkable");
    // Must follow the last block and precede the first Spot call, which samples this mesh.
    engine::NavMesh::Rebuild();
    for (int i = 0; i < kAgents; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Agent" + std::to_string(i));
        go->transform()->SetPosition(w.Spot());
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->speed = 3.5f;
        w.agents.push_back(agent);
    }
    w.engine->Step();
    for (auto* a : w.agents)
        a->SetDestination(w.Spot());
    return w;
}

void BM_AgentsWalking(benchmark::State& state) {
    World w = MakeWorld();
    int replans = 0;
    for (auto _ : state) {
        w.engine->Step();
        // This check runs inside the timed loop, so its cost is part of the frame's figure. An
        // agent must have no distance left and stand still before it gets a new spot.
        for (auto* a : w.agents)
            if (a->remainingDistance() <= 0.0f && a->velocity() == engine::Vector3(0.0f)) {
                a->SetDestination(w.Spot());
                ++replans;
            }
    }
    int onMesh = 0;
    for (auto* a : w.agents)
        onMesh += a->isOnNavMesh() ? 1 : 0;
    state.counters["agents"] = onMesh;
    // Averaged over the iterations: 50 new destinations in 1000 frames show as 0.05.
    state.counters["replans"] = benchmark::Counter(double(replans), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AgentsWalking)->Unit(benchmark::kMicrosecond);

void BM_AgentPathRequests(benchmark::State& state) {
    World w = MakeWorld();
    size_t i = 0;
    // Takes the agents in turn, request 200 going back to agent 0. No frame is stepped in between,
    // and the time includes drawing and sampling the spot.
    for (auto _ : state)
        benchmark::DoNotOptimize(w.agents[i++ % w.agents.size()]->SetDestination(w.Spot()));
}
BENCHMARK(BM_AgentPathRequests)->Unit(benchmark::kMicrosecond);

} // namespace bench

int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    return bench::RunBenchmarks(argc, argv, [](const std::string& name, double us) {
        return fmt::format("{}: {:.1f} us per iteration ({} agents)", name, us, bench::kAgents);
    });
}
