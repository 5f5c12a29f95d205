// A bird flock's landing spots around Reduze: where a spot is placed, its release when he comes
// near, the flock's switches between landing and flying, and its calls.

#include "abilities/birds/FlockControllerExtended.h"
#include "abilities/birds/FlockSoundFX.h"
#include "tests/abilities/birds/AmbientCreatureFixture.h"

#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/solvers/FlockController.h"
#include "engine/solvers/LandingSpot.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using engine::Vector3;
using engine::VectorMath;

// Sets up a flock object with landing spots as its children and checks how the driver moves,
// releases and calls them. Some tests call PlaceSpot directly on a driver without running a frame,
// so only the placement is at work; the others let frames drive the whole cycle of placing,
// landing and taking off. The members hold the flock, its driver and its spots for the test body,
// and Reduze's position is the centre that distances are measured from. Because placement is
// random, checks use bounds or seeds instead of fixed coordinates.
class FlockTest : public AmbientCreatureTest {
protected:
    /// A flock of `birds` with `spots` landing spots at `at`, driven by a FlockControllerExtended
    /// (added only when `driven`).
    void MakeFlock(int spots, int birds = 3, const Vector3& at = {30, 0.5f, 0}, bool driven = true) {
        engine::GameObject* object = engine::GameObject::Create("Flock");
        flock_ = object->AddComponent<engine::FlockController>();
        flock_->childAmount = birds;
        for (int i = 0; i < spots; ++i) {
            engine::GameObject* spot = Child(object, "Spot" + std::to_string(i));
            spot->transform()->SetPosition(at);
            spots_.push_back(spot->AddComponent<engine::LandingSpot>());
        }
        // Without this driver nothing here moves the spots by itself and driver_ stays null; such
        // tests attach a driver of their own to the spot's object.
        if (driven) {
            driver_ = object->AddComponent<FlockControllerExtended>();
            driver_->LandingSpots.assign(spots_.begin(), spots_.end());
        }
    }
    Vector3 At(int i) const { return spots_[static_cast<size_t>(i)]->transform()->position(); }
    Vector3 ReduzeAt() const { return reduze_->transform()->position(); }

    engine::FlockController* flock_ = nullptr;
    FlockControllerExtended* driver_ = nullptr;
    std::vector<engine::LandingSpot*> spots_;
};

TEST_F(FlockTest, APlacedSpotLiesOnOpenGroundAtLeastTenFromReduze) {
    Ground(200.0f, 1.5f);
    PlaceReduze({4, 1.5f, -3});
    MakeFlock(1, 1, {0, 0, 0}, false);
    auto* driver = spots_[0]->gameObject()->AddComponent<FlockControllerExtended>();
    // Each seed gives a different random placement, and naming it in the failure text makes a bad
    // one repeatable.
    for (int seed = 1; seed <= 200; ++seed) {
        engine::Random::Global().SetSeed(static_cast<uint32_t>(seed));
        ASSERT_TRUE(driver->PlaceSpot(*spots_[0])) << "seed " << seed;
        const Vector3 spot = At(0);
        EXPECT_GE(VectorMath::Distance(spot, ReduzeAt()), 10.0f) << "seed " << seed;
        EXPECT_NEAR(spot.y, 2.0f, 1e-4f) << "0.5 above the ground";
        // Together with the minimum distance this leaves mainly the corners of a square of 10 to
        // each side: an offset of (8, 8) is about 11.3 away and fits, while (6, 6) is about 8.5
        // and does not.
        EXPECT_LE(std::abs(spot.x - 4), 10.0f);
        EXPECT_LE(std::abs(spot.z + 3), 10.0f);
    }
}

TEST_F(FlockTest, ASpotStaysWhereItIsWithoutGroundOrWithTheSpaceAboveBlocked) {
    struct Case {
        const char* what;
        bool ground;
        bool roof;
        int roofLayer;
    };
    // The roof slab spans heights 4.75 to 5.25 over ground at 0. The third case expects a roof on
    // layer 2 to block the spot just like one on layer 0.
    for (const Case& c : {Case{"no ground", false, false, 0}, Case{"a roof above the ground", true, true, 0},
                          Case{"a roof on the ignored ray layer", true, true, 2}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject* ground = c.ground ? Ground() : nullptr;
        engine::GameObject* roof = nullptr;
        if (c.roof) {
            roof = engine::GameObject::Create("Roof");
            roof->SetLayer(c.roofLayer);
            roof->transform()->SetPosition({0, 5, 0});
            roof->AddComponent<engine::BoxCollider>()->SetSize({100, 0.5f, 100});
        }
        MakeFlock(1, 1, {50, 3, 50}, false);
        auto* driver = spots_[0]->gameObject()->AddComponent<FlockControllerExtended>();
        // Placement is random, so one refusal would prove little; twenty in a row must all fail
        // and leave the spot untouched.
        for (int i = 0; i < 20; ++i)
            EXPECT_FALSE(driver->PlaceSpot(*spots_[0]));
        EXPECT_EQ(At(0), Vector3(50, 3, 50));
        // The spot's parent is the flock object, so destroying it takes the spot and its driver
        // along. Ground and roof are null in the case without them.
        for (engine::GameObject* o : {ground, roof, spots_[0]->gameObject()->transform()->parent()->gameObject()})
            if (o)
                engine::DestroyImmediate(o);
        // The pointers are dead by now, and MakeFlock appends, so without clearing the next case
        // would find the destroyed spot at index 0.
        spots_.clear();
    }
}

TEST_F(FlockTest, ReduzeNearASpotSendsItsBirdOffAndTheSpotMovesAwayFromHimOnce) {
    Ground();
    PlaceReduze({0, 0, 0});
    MakeFlock(2);
    Frames(1); // the first frame places both spots away from Reduze
    for (int i = 0; i < 2; ++i)
        EXPECT_GE(VectorMath::Distance(At(i), ReduzeAt()), 10.0f);
    ASSERT_TRUE(flock_->Land(spots_[0]));
    ASSERT_TRUE(flock_->Land(spots_[1]));

    const Vector3 before = At(1);
    // A spot lies 0.5 above the ground, so this stands Reduze on the ground one unit beside spot
    // 0, well inside the limit of 10.
    PlaceReduze(At(0) + Vector3(1, -0.5f, 0));
    const Vector3 walkedTo = ReduzeAt();
    Frames(1);
    EXPECT_FALSE(spots_[0]->occupied()) << "the bird flew off";
    EXPECT_GE(VectorMath::Distance(At(0), walkedTo), 10.0f) << "the spot moved away from him";
    // Spot 1 was placed at random and may happen to lie near the place he walked to, where losing
    // its bird would be right. It is checked only when it is out of reach.
    if (VectorMath::Distance(before, walkedTo) >= 10.0f) {
        EXPECT_TRUE(spots_[1]->occupied()) << "a spot out of his reach keeps its bird";
        EXPECT_EQ(At(1), before);
    }

    // Standing still, the moved spot is no longer near him: it is left alone from now on.
    const Vector3 moved = At(0);
    ASSERT_TRUE(flock_->Land(spots_[0]));
    // Half a second is far below the 5 s minimum of TimerEnd, so no switch to flying can send the
    // bird off in the meantime.
    Frames(30);
    EXPECT_TRUE(spots_[0]->occupied());
    EXPECT_EQ(At(0), moved);
}

TEST_F(FlockTest, WithoutRoomAwayFromReduzeASpotNearHimIsReleasedOnEveryFrame) {
    // Ground only right around Reduze: no point 10 away has ground below it.
    Ground(6.0f);
    PlaceReduze({0, 0, 0});
    MakeFlock(1, 1, {2, 0.5f, 0});
    // The ground reaches only 3 from the centre, so even its corners are about 4.2 away and the
    // spot cannot move. The bird has to land anew before each frame, or there would be no release
    // to see.
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(flock_->Land(spots_[0]));
        Frames(1);
        EXPECT_FALSE(spots_[0]->occupied()) << "frame " << frame;
        EXPECT_EQ(At(0), Vector3(2, 0.5f, 0));
    }
}

TEST_F(FlockTest, TheFlockLandsOnItsSpotsAndTakesOffAgainAtEachSwitch) {
    Ground();
    PlaceReduze({0, 0, 0});
    MakeFlock(3);
    // The first switch comes in the first frame: the timer starts at 10 and passes TimerEnd (10).
    Frames(1);
    // Read after the first frame, since the switch in it draws a new TimerEnd. With a value of 12
    // the birds have 8 s to land.
    const float landWithin = driver_->TimerEnd / 1.5f;
    EXPECT_GE(driver_->TimerEnd, 5.0f);
    EXPECT_LE(driver_->TimerEnd, 29.0f);
    // A bird may already have reached its spot within this frame, so either state counts as
    // called.
    for (engine::LandingSpot* spot : spots_)
        EXPECT_TRUE(spot->calling() || spot->occupied());
    Seconds(landWithin + 0.1f);
    EXPECT_EQ(flock_->LandedCount(), 3) << "every called spot got its bird within TimerEnd / 1.5";

    // The next switch sends them all off; none is called in the same switch.
    Seconds(driver_->TimerEnd - landWithin + 0.2f);
    // Both waits add up to TimerEnd + 0.3 s: with 12 they are 8.1 s and 4.2 s. That is just past
    // the second switch and well before a third, which is at least 5 s further on.
    EXPECT_EQ(flock_->LandedCount(), 0);
    for (engine::LandingSpot* spot : spots_)
        EXPECT_FALSE(spot->calling());
}

TEST_F(FlockTest, FlockCallsSoundNowAndThenAndAnEmptyListStaysSilent) {
    auto call = Clip("Chirp", 0.2);
    auto* calls = engine::GameObject::Create("Calls")->AddComponent<FlockSoundFX>();
    calls->birdSoundFX = {call};
    auto* silent = engine::GameObject::Create("Silent")->AddComponent<FlockSoundFX>();
    Frames(1);
    EXPECT_GE(calls->TimerEnd, 1.0f);
    EXPECT_LE(calls->TimerEnd, 14.0f);

    int heard = 0;
    int silentTurns = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Frames(1);
        // The timer returns to 0 on the frame a turn comes due, so comparing it with exactly 0
        // counts turns without access to the component's internals.
        if (calls->timer == 0.0f) {
            ++heard;
            EXPECT_GT(Playing(call), 0);
        }
        silentTurns += silent->timer == 0.0f ? 1 : 0;
    }
    // At 60 frames a second the loop lasts a minute. The longest gap of 14 s still fits four times
    // (56 s), and the shortest of 1 s gives at most 60.
    EXPECT_GE(heard, 4) << "one call every 1 to 14 s over a minute";
    EXPECT_LE(heard, 60);
    EXPECT_GE(silentTurns, 4) << "the silent flock's turns come and pass";
    EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

} // namespace
} // namespace brisal::test
