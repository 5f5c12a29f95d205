// The transport beetle's sequence: run once however often Reduze enters, its turn to 96 degrees
// (at once without a duration), the characters hidden for the grab and the region left at its end.

#include "puzzles/creatures/Puzzle_TransportBeetle.h"
#include "tests/abilities/animals/AnimalFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/math/QuaternionMath.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class TransportBeetleTest : public AnimalTest {
protected:
    void MakeBeetle(float duration) {
        engine::GameObject* volume = Place("BeetleVolume", {0, 0, 10});
        collider_ = volume->AddComponent<engine::SphereCollider>();
        beetle_ = volume->AddComponent<Puzzle_TransportBeetle>();
        body_ = Place("Beetle", {0, 0, 12}, volume);
        beetle_->BeetleAnimator = TestAnimator(body_, {"Engage", "Rotate", "GrabReduzeAndGo", "RampageAway"});
        beetle_->Rock = Place("Rock", {0, 0, 12}, volume);
        beetle_->FakeReduze = Place("FakeReduze", {0, 0, 12}, volume);
        beetle_->FakeReduze->SetActive(false);
        beetle_->duration = duration;
    }
    float Yaw() const { return engine::QuaternionMath::EulerAngles(body_->transform()->localRotation()).y; }
    int Lines(const engine::LogCapture& log, const char* text) const {
        int n = 0;
        for (const auto& line : log.Lines())
            n += line.text.find(text) != std::string::npos;
        return n;
    }

    engine::SphereCollider* collider_ = nullptr;
    Puzzle_TransportBeetle* beetle_ = nullptr;
    engine::GameObject* body_ = nullptr;
};

TEST_F(TransportBeetleTest, EveryEntryAfterTheFirstIsIgnoredAndTheRegionIsLeftOnce) {
    MakeBeetle(1.5f);
    engine::LogCapture log;
    Frames(1);
    EXPECT_FALSE(beetle_->BeetleAnimator->enabled());
    beetle_->TriggerEnter();
    EXPECT_FALSE(collider_->enabled());
    Eng().RunSeconds(10.0);
    beetle_->TriggerEnter(); // a late pulse
    Eng().RunSeconds(15.0);  // the turn began at 23.2 s and lasts 1.5 s
    EXPECT_FALSE(beetle_->Rock->activeSelf());
    EXPECT_NEAR(Yaw(), 96.0f, 0.5f);
    Eng().RunSeconds(4.0); // the grab: Reduze hidden, his stand-in shown
    EXPECT_TRUE(beetle_->FakeReduze->activeSelf());
    EXPECT_FALSE(reduze_->activeSelf());
    Eng().RunSeconds(4.0);
    EXPECT_FALSE(beetle_->FakeReduze->activeSelf()); // he rides away inside the beetle
    Eng().RunSeconds(26.0);                          // the next region is loaded: the beetle is gone
    EXPECT_EQ(Lines(log, "breaks out of its rock"), 1);
    EXPECT_EQ(Lines(log, "carries the characters away"), 1);
    EXPECT_EQ(Lines(log, "[GameManager] OnLoadNextLevel()"), 1);
}

TEST_F(TransportBeetleTest, ATurnWithoutDurationIsMadeAtOnce) {
    MakeBeetle(0.0f);
    Frames(1);
    beetle_->TriggerEnter();
    Eng().RunSeconds(23.3);
    EXPECT_NEAR(Yaw(), 96.0f, 0.5f);
}

// The sequence holds no check of its own that the beetle still exists: the routine ends with its
// host, whether that goes during a timed wait, during the turn (a wait for the physics step) or on
// the last wait before the region is left.
TEST_F(TransportBeetleTest, TheSequenceEndsWithTheBeetleWhereverItStands) {
    for (const double seconds : {1.0, 23.5, 43.5, 46.3}) {
        SCOPED_TRACE(seconds);
        MakeBeetle(1.5f);
        engine::LogCapture log;
        Frames(1);
        const size_t running = Eng().Routines().RunningCount();
        beetle_->TriggerEnter();
        Eng().RunSeconds(seconds);
        ASSERT_EQ(Lines(log, "carries the characters away"), 0);
        engine::Destroy(beetle_->gameObject());
        Eng().RunSeconds(40.0);
        EXPECT_EQ(Lines(log, "carries the characters away"), 0);
        EXPECT_EQ(Lines(log, "[GameManager] OnLoadNextLevel()"), 0);
        EXPECT_EQ(Eng().Routines().RunningCount(), running);
    }
}

} // namespace
} // namespace brisal::test
