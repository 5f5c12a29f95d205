// A sphere overlap among 5,000 colliders (boxes, spheres and capsules on several layers, some of
// them triggers), as the characters hub and the critters ask for it: a query alone, a query while
// 100 of the colliders move every frame, and a whole frame (fixed step included) with one query.
// Prints the time per query or frame beside its goal: the sync before a query touches only what
// moved, so none of them may grow with the number of colliders.

#include "app/GameTypes.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

#include "bench/support/BenchMain.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace bench {

constexpr int kColliders = 5000;
constexpr float kArea = 200.0f; // colliders spread over a square of this side

struct Scene {
    std::unique_ptr<engine::Engine> engine;
    std::vector<engine::Transform*> transforms;
};

Scene MakeScene() {
    Scene s;
    s.engine = std::make_unique<engine::Engine>(engine::EngineConfig{.dataPath = "/nonexistent"});
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-kArea / 2, kArea / 2), up(0.0f, 3.0f), size(0.3f, 1.5f);
    for (int i = 0; i < kColliders; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Collider" + std::to_string(i));
        go->SetLayer(i % 4 == 0 ? 2 : (i % 7 == 0 ? 12 : 0));
        go->transform()->SetPosition({across(rng), up(rng), across(rng)});
        switch (i % 3) {
        case 0:
            go->AddComponent<engine::BoxCollider>()->SetSize({size(rng), size(rng), size(rng)});
            break;
        case 1:
            go->AddComponent<engine::SphereCollider>()->SetRadius(size(rng) * 0.5f);
            break;
        default:
            go->AddComponent<engine::CapsuleCollider>()->SetRadius(size(rng) * 0.3f);
            break;
        }
        go->GetComponent<engine::Collider>()->SetIsTrigger(i % 10 == 0);
        s.transforms.push_back(go->transform());
    }
    s.engine->Step();
    // The colliders take their shapes at the first sync: done here, so the first measured query
    // does not pay for the whole scene.
    engine::Physics::SyncTransforms();
    return s;
}

std::vector<engine::Vector3> Centres() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-kArea / 2, kArea / 2);
    std::vector<engine::Vector3> out;
    for (int i = 0; i < 256; ++i)
        out.emplace_back(across(rng), 1.0f, across(rng));
    return out;
}

void BM_OverlapSphere(benchmark::State& state) {
    Scene s = MakeScene();
    const auto centres = Centres();
    size_t i = 0, found = 0;
    for (auto _ : state) {
        auto hits = engine::Physics::OverlapSphere(centres[i++ % centres.size()], 5.0f);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["colliders"] = kColliders;
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphereWhile100Move(benchmark::State& state) {
    Scene s = MakeScene();
    const auto centres = Centres();
    size_t i = 0;
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.01f;
        for (int m = 0; m < 100; ++m) {
            engine::Transform* tr = s.transforms[size_t(m * 50)];
            engine::Vector3 p = tr->position();
            tr->SetPosition({p.x + 0.01f, p.y, p.z + (m % 2 ? t * 0.001f : -t * 0.001f)});
        }
        auto hits = engine::Physics::OverlapSphere(centres[i++ % centres.size()], 5.0f);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["colliders"] = kColliders;
}
BENCHMARK(BM_OverlapSphereWhile100Move)->Unit(benchmark::kMicrosecond);

void BM_FrameWithOverlapSphere(benchmark::State& state) {
    Scene s = MakeScene();
    const auto centres = Centres();
    size_t i = 0;
    for (auto _ : state) {
        s.engine->Step();
        auto hits = engine::Physics::OverlapSphere(centres[i++ % centres.size()], 5.0f);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["colliders"] = kColliders;
}
BENCHMARK(BM_FrameWithOverlapSphere)->Unit(benchmark::kMicrosecond);

} // namespace bench

int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    static const std::map<std::string, double> goals = {{"BM_OverlapSphere", 10.0},
                                                        {"BM_OverlapSphereWhile100Move", 25.0},
                                                        {"BM_FrameWithOverlapSphere", 30.0}};
    return bench::RunBenchmarks(argc, argv, [](const std::string& name, double us) {
        auto goal = goals.find(name);
        return fmt::format("{}: {:.1f} us per iteration among {} colliders (goal <= {:.0f} us)", name, us,
                           bench::kColliders, goal == goals.end() ? 0.0 : goal->second);
    });
}
