// Reduze's step and wing sounds: at most one per 0.15 s, none while muted, off the navigation mesh,
// in the Jungle before the rescue, or without clips.

#include "characters/look/FootstepsFX.h"
#include "tests/characters/hub/HubFixture.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Fixture that puts Reduze on a small navigation mesh and sends the step component the messages an
// animation would send. A sound is recognised by the child object it adds to one of the two sound
// sources.
class FootstepsTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
        // The ground becomes a mesh source before the agent is added, and the frames at the end of
        // the setup let both take effect.
        ground->AddComponent<engine::NavMeshSource>();
        agent_ = reduze_->AddComponent<engine::NavMeshAgent>();
        legs_ = Child(anchors_->Root, "Legs_Test");
        steps_ = legs_->AddComponent<FootstepsFX>();
        sfx3d_->maxDistance = 1000.0f;
        Frames(2);
    }
    static std::vector<std::shared_ptr<engine::AudioClip>> Clips(const std::string& name, int n) {
        std::vector<std::shared_ptr<engine::AudioClip>> clips;
        for (int i = 0; i < n; ++i)
            clips.push_back(engine::AudioClip::Create(name + std::to_string(i), 0.3));
        return clips;
    }
    // Both sources are counted, so a test need not know which of them a step uses.
    int Sounds() const { return sfx3d_->transform()->childCount() + sfx_->transform()->childCount(); }
    /// Sends one animation event to the legs; the number of sounds it started.
    int Event(const char* name) {
        // Both counts are taken without a frame between them, so a sound that ends elsewhere
        // cannot distort the difference.
        const int before = Sounds();
        legs_->SendMessage(name, engine::Value(std::string("step")));
        return Sounds() - before;
    }

    engine::NavMeshAgent* agent_ = nullptr;
    engine::GameObject* legs_ = nullptr;
    FootstepsFX* steps_ = nullptr;
};

// Walk, run and wing events share one timer. At 60 frames per second 0.15 s is 9 frames, so 8 are
// too few and 10 are enough.
TEST_F(FootstepsTest, StepsComeAtMostOncePerFifteenHundredthsOfASecond) {
    ASSERT_TRUE(agent_->isOnNavMesh());
    steps_->OnSetup(Clips("Walk", 3), Clips("Run", 2), Clips("Wing", 1));
    Frames(10);
    EXPECT_EQ(Event("OnWalkFootstepsFX"), 1);
    EXPECT_EQ(Event("OnRunFootstepsFX"), 0) << "the same interval holds across the three sets";
    Frames(8); // 0.133 s
    EXPECT_EQ(Event("OnWalkFootstepsFX"), 0);
    // Ten frames have passed since the last sound, but only two since the refused event. The run
    // step is heard, so a refused event does not restart the interval.
    Frames(2);
    EXPECT_EQ(Event("OnRunFootstepsFX"), 1);
    Frames(10);
    EXPECT_EQ(Event("OnFlyWingsFX"), 1);
}

// Each condition is switched on and off again on its own, and the sound must return, which proves
// that this condition alone caused the silence.
TEST_F(FootstepsTest, SilentWhenMutedOffTheMeshInTheJungleBeforeTheRescueOrWithoutClips) {
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"muted", [&](bool on) { hub_->DisableReduzeSFX = on; }},
        {"agent off", [&](bool on) { agent_->SetEnabled(!on); }},
        {"jungle before the rescue",
         [&](bool on) {
             game_->CurrentProgressionState = on ? ProgressionState::Jungle : ProgressionState::Meadows;
         }},
    };
    steps_->OnSetup(Clips("Walk", 2), {}, Clips("Wing", 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(true);
        // Twelve frames are 0.2 s, longer than the interval, so silence here cannot come from the
        // timer.
        Frames(12);
        EXPECT_EQ(Event("OnWalkFootstepsFX"), 0);
        c.set(false);
        Frames(12);
        EXPECT_EQ(Event("OnWalkFootstepsFX"), 1);
    }
    // The Jungle silences steps only while SavedReduze is false.
    hub_->SavedReduze = true;
    game_->CurrentProgressionState = ProgressionState::Jungle;
    Frames(12);
    EXPECT_EQ(Event("OnWalkFootstepsFX"), 1) << "rescued Reduze steps loudly in the Jungle";

    Frames(12);
    // Both events fall in the same frame. Had the empty run set started the interval, the walk
    // step right after it would be refused.
    EXPECT_EQ(Event("OnRunFootstepsFX"), 0) << "an empty set plays nothing";
    EXPECT_EQ(Event("OnWalkFootstepsFX"), 1) << "and does not use up the interval";
}

// Without OnSetup there are no clips at all. The events must pass quietly, with no error logged
// either.
TEST_F(FootstepsTest, EventsBeforeTheSetupAreSilent) {
    Frames(12);
    EXPECT_EQ(Event("OnWalkFootstepsFX"), 0);
    EXPECT_EQ(Event("OnFlyWingsFX"), 0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "Footsteps"), 0);
}

} // namespace
} // namespace brisal::test
