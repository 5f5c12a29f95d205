// Physics as a region's life grows: "3. Meadows" reached the way the game gets there, with its
// creatures (the "Meadows/Birds" and "Meadows/Critters" groups: frogs, ducks, birds, critter packs,
// sheep, beavers, lizards, bison) once, twice and four times over, each copy moved to ground of its
// own so that no copy's creatures land on another's and the figure measures growth, not pile-ups.
// One frame per iteration; beside the frame's time, the processor time of its physics steps.
// Goal: four times the creatures cost at most 4.4 times the physics of once.
// With --digest each run also prints a hash of every body's pose after each measured frame, so two
// builds can be told apart by whether they move the creatures to the same bits.

#include "app/GameTypes.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include "bench/support/BenchMain.h"
#include "bench/support/MeadowsGame.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench {

/// The groups that hold the region's creatures, as the scene lists them, each with where its three
/// copies go relative to the original. The birds' group (frogs, ducks, meerkats) spans x -26..-15,
/// z -6..7 and the critters' x 3..17.5, z -27..-12; the region's ground spans x -30..20, z -30..30.
/// Each copy lands on open ground of its own, away from the other copies and the originals.
struct CreatureGroup {
    const char* prefab;
    engine::Vector3 copies[3];
};
const CreatureGroup kCreatureGroups[] = {
    {"Meadows/Birds", {{0.0f, 0.0f, 13.0f}, {13.0f, 0.0f, 0.0f}, {13.0f, 0.0f, 13.0f}}},
    {"Meadows/Critters", {{-14.0f, 0.0f, 0.0f}, {-28.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 40.0f}}},
};

/// Physics microseconds a frame, by the number of times the creatures are there: of the run with
/// the most frames (Google Benchmark first runs a few to find how many it needs), and the fastest
/// repetition among those.
struct Measured {
    int frames = 0;
    double us = 0.0;
};
std::map<int, Measured> physicsUs;

/// With --digest, each run prints a hash of every body's pose after each measured frame: two
/// builds that print the same hash moved every creature to the same bits.
bool printDigest = false;

uint64_t AddToDigest(uint64_t digest, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        digest = (digest ^ bytes[i]) * 1099511628211ull;
    return digest;
}

uint64_t PoseDigest(uint64_t digest, const engine::PhysicsWorld& physics) {
    for (const engine::Rigidbody* body : physics.Bodies()) {
        const engine::Vector3 p = body->position();
        const engine::Quaternion q = body->rotation();
        const float parts[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
        digest = AddToDigest(digest, parts, sizeof parts);
    }
    return digest;
}

/// One measured frame; out of line so that callgrind can count these frames alone
/// (--toggle-collect='bench::MeasuredFrame*').
[[gnu::noinline]] void MeasuredFrame(engine::Engine& engine) {
    engine.Step();
}

void BM_CreaturesFrame(benchmark::State& state) {
    const int times = static_cast<int>(state.range(0));
    SaveFolder saves;
    auto engine = MakeEngine(saves);
    if (const std::string fault = EnterMeadows(*engine); !fault.empty()) {
        state.SkipWithError(fault.c_str());
        return;
    }
    for (const CreatureGroup& group : kCreatureGroups) {
        auto prefab = engine::Assets::Load<engine::Prefab>(group.prefab);
        if (!prefab) {
            state.SkipWithError(fmt::format("no prefab {}", group.prefab).c_str());
            return;
        }
        for (int copy = 1; copy < times; ++copy)
            engine::Instantiate(*prefab, group.copies[copy - 1], engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    }
    engine->RunFrames(300); // the copies' frogs have all arrived and landed
    engine::PhysicsWorld* physics = engine->GetModule<engine::PhysicsWorld>();
    physics->MeasureSteps(true);
    int frames = 0;
    double awake = 0.0;
    double contacts = 0.0, points = 0.0;
    uint64_t digest = 14695981039346656037ull;
    for (auto _ : state) {
        MeasuredFrame(*engine);
        ++frames;
        if (printDigest)
            digest = PoseDigest(digest, *physics);
        for (const engine::Rigidbody* body : physics->Bodies())
            awake += body->IsSleeping() ? 0 : 1;
        btDispatcher& dispatcher = *physics->Bullet().getDispatcher();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
            if (const int held = dispatcher.getManifoldByIndexInternal(i)->getNumContacts()) {
                ++contacts;
                points += held;
            }
    }
    if (printDigest)
        std::printf("poses of %dx the creatures over %d frames: %016llx\n", times, frames,
                    static_cast<unsigned long long>(digest));
    const double us = physics->MeasuredSeconds() * 1e6 / frames;
    physics->MeasureSteps(false);
    state.counters["physics us"] = us;
    state.counters["bodies"] = static_cast<double>(physics->Bodies().size());
    // Bodies awake on average over the measured frames: a body asleep costs the solver nothing,
    // so the physics grows with these rather than with the bodies.
    state.counters["awake"] = awake / std::max(frames, 1);
    // Points a touching pair holds on average: a frog resting or hopping holds one; one that rocks
    // on its ball (its mass sits at the bottom) holds two to four, each solved in every iteration,
    // and its island rarely settles before the last iteration. Which frogs rock follows the shared
    // random draws of their hops, so it changes with the number of creatures.
    state.counters["points"] = points / std::max(contacts, 1.0);
    Measured& kept = physicsUs[times];
    if (frames > kept.frames || (frames == kept.frames && us < kept.us))
        kept = {frames, us};
}
BENCHMARK(BM_CreaturesFrame)->Arg(1)->Arg(2)->Arg(4)->ArgName("times")->Unit(benchmark::kMicrosecond);

} // namespace bench

int main(int argc, char** argv) {
    brisal::RegisterGameTypes();
    // With --frames=N each count of creatures also runs as BM_CreaturesFrameCounted for exactly N
    // timed frames, the same frames of play in every run, for callgrind counts that compare.
    std::vector<char*> args;
    const int frames = bench::TakeFramesFlag(argc, argv, args);
    std::erase_if(args, [](const char* arg) {
        if (!arg || std::strcmp(arg, "--digest") != 0)
            return false;
        bench::printDigest = true;
        return true;
    });
    if (frames > 0)
        benchmark::RegisterBenchmark("BM_CreaturesFrameCounted", bench::BM_CreaturesFrame)
            ->Arg(1)
            ->Arg(2)
            ->Arg(4)
            ->ArgName("times")
            ->Iterations(frames)
            ->Unit(benchmark::kMicrosecond);
    const int count = static_cast<int>(args.size()) - 1;
    const int result = bench::RunBenchmarks(count, args.data(), [](const std::string& name, double us) {
        return fmt::format("{}: {:.1f} us per frame", name, us);
    });
    const auto once = bench::physicsUs.find(1);
    if (once != bench::physicsUs.end() && once->second.us > 0.0)
        for (const auto& [times, kept] : bench::physicsUs)
            std::printf("physics with %dx the creatures: %.1f us of processor time a frame, %.2fx once "
                        "(goal at 4x: <= 4.4x)\n",
                        times, kept.us, kept.us / once->second.us);
    return result;
}
