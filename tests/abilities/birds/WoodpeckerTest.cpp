// The woodpecker: its drumming and idling, its flights between spots, the "Peck" sound events it
// adds to its clips, and the cases where it has nowhere to fly.

#include "abilities/birds/Woodpecker_Behaviour.h"
#include "tests/abilities/birds/AmbientCreatureFixture.h"

#include "engine/animation/AnimationClip.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using engine::Vector3;

// Runs woodpeckers through their cycle of drumming, flying and landing, and reads the outcome from
// their state flags, their position and the triggers set on their animator. Woodpecker builds a
// bird with an animator, one clip and a set of spots; animator_ refers to the bird made last.
// Fired clears the trigger it reads, so its calls have to come in step with the waits. The flight
// times are computed from the distance between spots, and the waits are cut to fall just before or
// just after each change.
class WoodpeckerTest : public AmbientCreatureTest {
protected:
    Woodpecker_Behaviour* Woodpecker(const std::vector<Vector3>& spots, const std::string& name = "Woodpecker") {
        engine::GameObject* bird = engine::GameObject::Create(name);
        animator_ = TestAnimator(bird, {"Idle", "Fly"}, {"Peck"});
        auto* woodpecker = bird->AddComponent<Woodpecker_Behaviour>();
        for (size_t i = 0; i < spots.size(); ++i) {
            engine::GameObject* spot = engine::GameObject::Create(name + "Spot" + std::to_string(i));
            spot->transform()->SetPosition(spots[i]);
            // Each spot faces 90 degrees further than the one before, so a bird that flew without
            // turning would be noticed.
            spot->transform()->SetRotation(engine::QuaternionMath::Euler(0, 90.0f * static_cast<float>(i), 0));
            woodpecker->LandingSpots.push_back(spot);
        }
        return woodpecker;
    }
    Vector3 At(const Woodpecker_Behaviour* w) const { return w->transform()->position(); }
    const std::shared_ptr<engine::AnimationClip>& Peck() const {
        return animator_->runtimeAnimatorController()->animationClips().front();
    }

    engine::Animator* animator_ = nullptr;
};

TEST_F(WoodpeckerTest, ItDrumsAtItsFirstSpotAndFliesToAnotherTwentySecondsLaterAtFiveUnitsASecond) {
    // The next spot is chosen at random; several seeds try the choice more than once, and the
    // bird's name changes with the seed to keep the objects apart.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        engine::Random::Global().SetSeed(seed);
        Woodpecker_Behaviour* w = Woodpecker({{0, 2, 0}, {10, 2, 0}, {0, 2, 15}}, "W" + std::to_string(seed));
        Frames(1);
        EXPECT_EQ(At(w), Vector3(0, 2, 0));
        EXPECT_EQ(w->CurrentLandingSpot.Get(), w->LandingSpots[0].Get());
        EXPECT_EQ(w->gameObject()->layer(), 12);

        Seconds(19.9f);
        EXPECT_TRUE(w->isDrumming) << "no flight before 20 s";
        EXPECT_FALSE(Fired(animator_, "Fly"));
        // Takes the total from just under 20 s to just over it, so the flight must begin within
        // this short step.
        Seconds(0.2f);
        ASSERT_TRUE(w->isFlying);
        EXPECT_TRUE(Fired(animator_, "Fly"));
        EXPECT_NE(w->CurrentLandingSpot.Get(), w->LandingSpots[0].Get()) << "never the spot it sits on";
        const Vector3 goal = w->CurrentLandingSpot->transform()->position();
        // The spot 10 away takes 2 s and the one 15 away takes 3 s.
        const float seconds = engine::VectorMath::Distance(Vector3(0, 2, 0), goal) / 5.0f;
        EXPECT_FLOAT_EQ(w->positionDuration, seconds);
        EXPECT_GE(w->timerStateEnd, 20.0f);
        EXPECT_LE(w->timerStateEnd, 29.0f);

        Seconds(0.25f);
        EXPECT_LT(engine::QuaternionMath::Angle(w->transform()->rotation(), w->CurrentLandingSpot->transform()->rotation()),
                  0.5f)
            << "turned within 0.25 s";
        // With the 0.25 s already waited this stops about 0.15 s short of the full duration, less
        // the moment the flight had already lasted, so the bird must still be in the air.
        Seconds(seconds - 0.4f);
        EXPECT_TRUE(w->isFlying);
        // Discards an Idle trigger left over from the drumming, so that the one checked below can
        // only come from the landing.
        Fired(animator_, "Idle");
        Seconds(0.3f);
        EXPECT_TRUE(w->isDrumming);
        EXPECT_EQ(At(w), goal);
        EXPECT_TRUE(Fired(animator_, "Idle")) << "it idles on the frame after it lands";
        engine::DestroyImmediate(w->gameObject());
    }
}

TEST_F(WoodpeckerTest, WithFewerThanTwoSpotsOrTwoAtOnePlaceItNeverGoesAstray) {
    struct Case {
        const char* what;
        std::vector<Vector3> spots;
        bool flies;
    };
    for (const Case& c : {Case{"no spot", {}, false}, Case{"one spot", {{3, 1, 3}}, false},
                          Case{"two spots at one place", {{3, 1, 3}, {3, 1, 3}}, true}}) {
        SCOPED_TRACE(c.what);
        Woodpecker_Behaviour* w = Woodpecker(c.spots);
        w->transform()->SetPosition({7, 7, 7});
        Frames(1);
        // Taken after the first frame, because a bird with spots is moved to its first one then,
        // away from (7, 7, 7).
        const Vector3 start = At(w);
        int flights = 0;
        // The waits between flights are 20 to 29 s, so 65 s hold at least two for the bird that
        // can fly.
        for (int frame = 0; frame < 60 * 65; ++frame) {
            Frames(1);
            flights += Fired(animator_, "Fly") ? 1 : 0;
            // Two spots at one place give a flight of duration 0, where dividing by the duration
            // could turn the position into NaN.
            ASSERT_TRUE(Finite(At(w)));
            ASSERT_FALSE(w->isFlying && c.spots.size() < 2);
        }
        EXPECT_EQ(At(w), start);
        EXPECT_EQ(flights > 0, c.flies);
        EXPECT_TRUE(w->isDrumming) << "a flight of no length is over at once";
        engine::DestroyImmediate(w->gameObject());
    }
}

TEST_F(WoodpeckerTest, ItsPeckEventIsAddedOnceAndPlaysADrumThatSetsHowLongItDrums) {
    auto drum = Clip("Drum", 1.5);
    Woodpecker_Behaviour* first = Woodpecker({{0, 1, 0}, {5, 1, 0}}, "First");
    first->DrumAudioClips = {drum};
    Frames(1);
    ASSERT_EQ(Peck()->events().size(), 1u);
    EXPECT_FLOAT_EQ(Peck()->events()[0].time, 0.1f);
    EXPECT_EQ(Peck()->events()[0].functionName, engine::Name("OnPlaySFX"));

    // A second woodpecker playing the same clip finds the event there.
    auto* second = engine::GameObject::Create("Second")->AddComponent<Woodpecker_Behaviour>();
    auto* secondAnimator = second->gameObject()->AddComponent<engine::Animator>();
    // Sharing the controller means sharing the clip, so an event added without looking would raise
    // the count to 2. The bird is built by hand because Woodpecker would replace animator_.
    secondAnimator->SetRuntimeAnimatorController(animator_->runtimeAnimatorController());
    Frames(1);
    EXPECT_EQ(Peck()->events().size(), 1u);

    // The event fires while "Peck" plays: a drum, and drumming lasts its length + 1 s.
    animator_->Play("Peck");
    // Long enough to pass the event at 0.1 s.
    Seconds(0.3f);
    EXPECT_EQ(Playing(drum), 1);
    // The clip's 1.5 s plus 1 s.
    EXPECT_FLOAT_EQ(first->timerDrumEnd, 2.5f);

    // Without drum clips the event does nothing.
    second->timerDrumEnd = 7.0f;
    // Called directly, with no clips assigned to this bird; the 7 set before would be overwritten
    // if a drum length were still worked out.
    second->OnPlaySFX();
    EXPECT_FLOAT_EQ(second->timerDrumEnd, 7.0f);
    EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

} // namespace
} // namespace brisal::test
