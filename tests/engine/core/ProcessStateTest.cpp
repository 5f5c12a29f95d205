// What a run keeps for the whole process and what each engine keeps for itself: every engine draws
// from its own generator, and one call puts the process-wide state back for the next test.

#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/platform/Platform.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brisal::test {
namespace {

// The seed reaches the engine's own generator, so a Random(5) built by hand yields the same
// numbers as an engine made with Seeded(5).
engine::EngineConfig Seeded(uint32_t seed) {
    engine::EngineConfig config;
    config.dataPath = DataFolder();
    config.seed = seed;
    return config;
}

// Works on the caller's generator, so each call moves it on by n values and the next Draw
// continues from there.
std::vector<std::uint32_t> Draw(engine::Random& random, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(random.NextUInt());
    return out;
}

TEST(ProcessStateTest, EachEngineDrawsFromItsOwnSeededGenerator) {
    engine::Random expectA(5), expectB(9);
    auto a = std::make_unique<engine::Engine>(Seeded(5));
    EXPECT_EQ(&engine::Random::Global(), &a->RandomSource());
    EXPECT_EQ(Draw(engine::Random::Global(), 3), Draw(expectA, 3));
    {
        engine::Engine b(Seeded(9));
        EXPECT_EQ(Draw(engine::Random::Global(), 3), Draw(expectB, 3)) << "a second engine starts afresh";
        a->Step(); // the first engine runs a frame in between
        EXPECT_EQ(&engine::Random::Global(), &b.RandomSource()) << "the current one again after the frame";
    }
    // expectA has given three values already, so this compares values four to six of seed 5.
    // Creating b, drawing from it and stepping a must have taken none of them.
    EXPECT_EQ(Draw(engine::Random::Global(), 3), Draw(expectA, 3)) << "the first goes on where it was";

    // With b gone, a is the current engine again, so the static call reaches its generator.
    engine::Random::InitState(11);
    engine::Random expectReseeded(11);
    EXPECT_EQ(Draw(a->RandomSource(), 2), Draw(expectReseeded, 2)) << "InitState reseeds the engine's";

    a.reset();
    EXPECT_NE(&engine::Random::Global(), nullptr);
    engine::Engine::ResetProcessState();
    engine::Random fresh;
    EXPECT_EQ(Draw(engine::Random::Global(), 3), Draw(fresh, 3)) << "with no engine: the thread's own, reset";
}

// At namespace scope because the registered callbacks can run after the test that adds them has
// returned.
int resetsRun = 0;
std::vector<std::string> resetOrder;

TEST(ProcessStateTest, OneCallRunsTheRegisteredResetsInNameOrderAndResetsThePlatform) {
    // A static initializer runs once per process, so repeating the test does not register the
    // resets twice. "zz" is registered before "aa", so plain registration order would give "late"
    // first.
    static const bool registered = [] {
        engine::Engine::RegisterProcessReset("zz test late", [] { resetOrder.push_back("late"); });
        engine::Engine::RegisterProcessReset("aa test early", [] {
            ++resetsRun;
            resetOrder.push_back("early");
        });
        return true;
    }();
    ASSERT_TRUE(registered);
    resetOrder.clear();
    // Other resets in the process may have raised the counter already, so the test checks the
    // difference.
    const int before = resetsRun;
    engine::Platform::SetPersistentDataPath("/somewhere/else");

    engine::Engine::ResetProcessState();

    EXPECT_EQ(resetsRun, before + 1);
    EXPECT_EQ(resetOrder, (std::vector<std::string>{"early", "late"}));
    EXPECT_NE(engine::Platform::persistentDataPath(), "/somewhere/else");
}

} // namespace
} // namespace brisal::test
