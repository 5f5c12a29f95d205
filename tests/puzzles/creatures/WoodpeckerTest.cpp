// The woodpecker on its rock: the spot table by the side Reduze stands on, the arrival that sends
// the bird off, its landing on the rock that makes the rock fall (saved, replayed at load), and
// what a short spot list, a flight to where it sits and an empty drum list do.

#include "abilities/markers/ReduzeAbility_Object.h"
#include "core/common/Layers.h"
#include "core/save/Serializer.h"
#include "puzzles/creatures/Puzzle_Woodpecker.h"
#include "puzzles/pattern/PuzzleSteps.h"
#include "tests/abilities/animals/AnimalFixture.h"
#include "tests/support/LogLines.h"

#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brisal::test {
namespace {

class WoodpeckerTest : public AnimalTest {
protected:
    /// The rock at the origin with its volume, the bird and `spots` of the square (0,1,0),
    /// (10,1,0), (10,1,10), (0,1,10), all looking north.
    void Make(int spots = 4) {
        engine::GameObject* rock = Place("WoodpeckerRock", {0, 0, 0});
        volume_ = rock->AddComponent<engine::SphereCollider>();
        volume_->SetIsTrigger(true);
        rock_ = rock->AddComponent<Puzzle_Woodpecker>();
        rock_->RockAnimator = TestAnimator(Place("Rock", {0, 0, 0}), {"Shake", "StopShake", "Fall"});
        rock_->CameraStaticLocation = Place("RockShot", {0, 4, -6});
        rock_->ReduzeLocation = Place("WatchMark", {-3, 0, -3});
        engine::GameObject* body = Place("Woodpecker", {5, 5, 5});
        bird_ = body->AddComponent<Puzzle_Woodpecker_Behaviour>();
        TestAnimator(body, {"Fly", "Idle"});
        marker_ = body->AddComponent<ReduzeAbility_Object>();
        marker_->AbilityNeeded = E_ReduzeAbility::Noise;
        const engine::Vector3 at[] = {{0, 1, 0}, {10, 1, 0}, {10, 1, 10}, {0, 1, 10}};
        for (int i = 0; i < spots; ++i)
            bird_->LandingSpots.emplace_back(Place("Spot" + std::to_string(i), at[i]));
        bird_->thisController = rock_;
        rock_->ThisWoodPecker = bird_;
    }
    /// Puts the bird on `spot` as if it had landed there.
    void SitOn(int spot) {
        engine::GameObject* mark = bird_->LandingSpots[static_cast<size_t>(spot)].Get();
        bird_->transform()->SetPositionAndRotation(mark->transform()->position(),
                                                   mark->transform()->rotation());
        bird_->CurrentLandingSpot = mark;
        bird_->isFlying = false;
        bird_->isDrumming = true;
    }
    /// Reduze a unit to the bird's left or right.
    void StandBeside(bool left) {
        const engine::Vector3 bird = bird_->transform()->position();
        PutReduze({bird.x + (left ? -1.0f : 1.0f), 0, bird.z});
    }

    static int Lines(const engine::LogCapture& log, const char* text) {
        int n = 0;
        for (const auto& line : log.Lines())
            n += line.text.find(text) != std::string::npos;
        return n;
    }

    engine::SphereCollider* volume_ = nullptr;
    Puzzle_Woodpecker* rock_ = nullptr;
    Puzzle_Woodpecker_Behaviour* bird_ = nullptr;
    ReduzeAbility_Object* marker_ = nullptr;
};

TEST_F(WoodpeckerTest, TheSideReduzeStandsOnPicksTheNextSpot) {
    struct Case {
        int from;
        bool left;
        int to;
    };
    const Case cases[] = {{1, true, 0}, {1, false, 2}, {2, true, 3}, {2, false, 1},
                          {3, true, 2}, {3, false, 2}, {0, true, 0}, {0, false, 0}};
    Make();
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << (c.left ? " left" : " right"));
        SitOn(c.from);
        StandBeside(c.left);
        bird_->OnActivateAbility(marker_);
        EXPECT_EQ(bird_->CurrentSpotIndex(), c.to);
    }
}

TEST_F(WoodpeckerTest, ReduzeNearTheRockSendsTheBirdOffAndItsReturnMakesTheRockFallOnceSaved) {
    Make();
    engine::LogCapture log;
    Frames(1);
    EXPECT_EQ(rock_->gameObject()->layer(), layers::kIgnoreRaycast);
    EXPECT_EQ(bird_->CurrentSpotIndex(), 0);
    EXPECT_EQ(bird_->transform()->position(), engine::Vector3(0, 1, 0));

    rock_->TriggerEnter();
    EXPECT_FALSE(volume_->enabled());
    EXPECT_TRUE(rock_->RockAnimator->GetBool("Shake"));
    Eng().RunSeconds(5.9);
    EXPECT_FALSE(bird_->isFlying);
    Eng().RunSeconds(0.2);
    EXPECT_TRUE(bird_->isFlying);
    EXPECT_EQ(bird_->CurrentSpotIndex(), 1);
    Eng().RunSeconds(2.1); // 10 units at 5 a second
    EXPECT_FALSE(bird_->isFlying);
    EXPECT_NEAR(glm::distance(bird_->transform()->position(), engine::Vector3(10, 1, 0)), 0.0f, 1e-3f);
    EXPECT_TRUE(rock_->RockAnimator->GetBool("StopShake"));

    StandBeside(true); // on its left: back to the rock
    bird_->OnActivateAbility(marker_);
    Eng().RunSeconds(2.1);
    EXPECT_EQ(Lines(log, "the woodpecker is back on the rock"), 1);
    EXPECT_EQ(bird_->GetComponent<ReduzeAbility_Object>(), nullptr); // out of play
    EXPECT_FALSE(rock_->RockAnimator->GetBool("Fall"));
    Eng().RunSeconds(6.1); // the glide of at least 2 s, then 4 s
    EXPECT_TRUE(rock_->RockAnimator->GetBool("Fall"));
    EXPECT_EQ(bird_->CurrentSpotIndex(), 1); // it flies off again
    EXPECT_FALSE(PuzzleSteps::Load(*rock_));
    Eng().RunSeconds(5.1);
    EXPECT_TRUE(rock_->isComplete);
    EXPECT_TRUE(PuzzleSteps::Load(*rock_));
    rock_->OnPuzzelSucces(); // a second landing
    EXPECT_EQ(Lines(log, "the woodpecker is back on the rock"), 1);
}

TEST_F(WoodpeckerTest, ARockLoadedFallenFallsAgainAndTheBirdLeavesWithoutItsAbility) {
    Make();
    Serializer::OnSave(PuzzleSteps::Key(*rock_), true);
    engine::LogCapture log;
    Frames(1);
    EXPECT_TRUE(rock_->isComplete);
    EXPECT_TRUE(rock_->RockAnimator->GetBool("Fall"));
    EXPECT_FALSE(volume_->enabled());
    EXPECT_EQ(bird_->CurrentSpotIndex(), 1);
    EXPECT_TRUE(bird_->isFlying);
    Frames(1);
    EXPECT_EQ(bird_->GetComponent<ReduzeAbility_Object>(), nullptr);
    rock_->TriggerEnter();
    EXPECT_FALSE(rock_->RockAnimator->GetBool("Shake"));
    EXPECT_EQ(Lines(log, "the rock shakes"), 0);
}

TEST_F(WoodpeckerTest, AFlightToWhereItSitsLandsAtOnceFacingAsBefore) {
    Make();
    Frames(1);
    const engine::Quaternion before = bird_->transform()->rotation();
    PutReduze({-1, 0, 0});
    bird_->OnActivateAbility(marker_); // on the rock: off and onto the rock again
    EXPECT_FALSE(bird_->isFlying);
    const engine::Quaternion after = bird_->transform()->rotation();
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(std::isnan(after[i]));
        EXPECT_NEAR(after[i], before[i], 1e-5f);
    }
    Frames(1);
    EXPECT_EQ(bird_->transform()->position(), engine::Vector3(0, 1, 0));
}

TEST_F(WoodpeckerTest, AShortSpotListIsReportedAndTheFlightsToMissingSpotsAreSkipped) {
    Make(2);
    engine::LogCapture log;
    Frames(1);
    EXPECT_EQ(Errors(log, {"Woodpecker", "'LandingSpots'", "2 of its 4"}), 1);
    SitOn(1);
    StandBeside(false); // spot 2 is missing
    bird_->OnActivateAbility(marker_);
    EXPECT_FALSE(bird_->isFlying);
    EXPECT_EQ(bird_->CurrentSpotIndex(), 1);
    EXPECT_EQ(Lines(log, "no landing spot 2"), 1);
}

TEST_F(WoodpeckerTest, AnEmptyDrumListDrumsSilentlyAndAClipSetsTheBout) {
    Make();
    Frames(1);
    bird_->OnPlaySFX();
    EXPECT_EQ(bird_->timerDrumEnd, 10.0f);
    bird_->DrumAudioClips = {Clip("Drum")};
    bird_->OnPlaySFX();
    EXPECT_EQ(Sounding("Drum"), 1);
    EXPECT_FLOAT_EQ(bird_->timerDrumEnd, 31.0f);
}

// The rock's sequences hold no check of their own that the rock still exists: they end with it.
TEST_F(WoodpeckerTest, TheRocksFallEndsWithTheRock) {
    Make();
    engine::LogCapture log;
    Frames(1);
    rock_->OnPuzzelSucces();
    ASSERT_EQ(Lines(log, "the woodpecker is back on the rock"), 1);
    engine::Destroy(rock_->gameObject());
    Eng().RunSeconds(10.0);
    EXPECT_EQ(Lines(log, "the rock falls"), 0);
}

} // namespace
} // namespace brisal::test
