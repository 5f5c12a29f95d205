// The flock stand-in: landing spots called, taken, released, and a flock with fewer birds than spots.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/solvers/FlockController.h"
#include "engine/solvers/LandingSpot.h"
#include "tests/support/EngineFixture.h"

#include <vector>

using namespace engine;

namespace {

// Calls birds out of a flock onto landing spots parented below it. MakeFlock builds both, then a
// test calls birds with a shortest and a longest delay, lets time pass, and reads the spots' flags
// and the flock's counts. A spot goes from free to calling to occupied; Release frees it again,
// and destroying it frees its bird.
class FlockTest : public brisal::test::EngineTest {
protected:
    // A flock of `birds` with `spots` landing spots below it.
    std::vector<LandingSpot*> MakeFlock(int birds, int spots) {
        GameObject* root = GameObject::Create("Flock");
        flock_ = root->AddComponent<FlockController>();
        flock_->childAmount = birds;
        std::vector<LandingSpot*> out;
        for (int i = 0; i < spots; ++i) {
            GameObject* g = GameObject::Create("Spot" + std::to_string(i));
            // Parent before adding the LandingSpot: a spot with no flock above it logs an error as
            // soon as the component is added, as the LoneSpot test shows.
            g->transform()->SetParent(root->transform());
            out.push_back(g->AddComponent<LandingSpot>());
        }
        return out;
    }
    FlockController* flock_ = nullptr;
};

TEST_F(FlockTest, CalledBirdsLandAfterADelayBetweenTheBounds) {
    auto spots = MakeFlock(3, 2);
    EXPECT_EQ(spots[0]->Flock(), flock_) << "found among the spot's parents";
    for (LandingSpot* s : spots)
        s->CallBird(1, 2);
    EXPECT_TRUE(spots[0]->calling());
    // 0.95 s is short of the lower bound of 1 s; with the 1.1 s below it makes 2.05 s, past the
    // upper bound of 2 s, so both birds must sit by then.
    Eng().RunSeconds(0.95);
    EXPECT_FALSE(spots[0]->occupied());
    EXPECT_FALSE(spots[1]->occupied());
    Eng().RunSeconds(1.1);
    EXPECT_TRUE(spots[0]->occupied());
    EXPECT_TRUE(spots[1]->occupied());
    EXPECT_FALSE(spots[0]->calling());
    EXPECT_EQ(flock_->LandedCount(), 2);
    EXPECT_EQ(flock_->FlyingCount(), 1);
    EXPECT_NE(flock_->BirdOn(spots[0]), flock_->BirdOn(spots[1]));

    spots[0]->Release();
    EXPECT_FALSE(spots[0]->occupied());
    EXPECT_EQ(flock_->FlyingCount(), 2);
    spots[0]->Release(); // a free spot: nothing happens
    EXPECT_EQ(flock_->FlyingCount(), 2);
}

TEST_F(FlockTest, ACallWaitsForAFreeBirdAndReleaseDropsAWaitingCall) {
    auto spots = MakeFlock(1, 3);
    spots[0]->CallBird(0, 0);
    spots[1]->CallBird(0, 0);
    Frames(2);
    EXPECT_TRUE(spots[0]->occupied());
    EXPECT_FALSE(spots[1]->occupied());
    EXPECT_TRUE(spots[1]->calling()) << "every bird sits; the call waits";

    spots[0]->Release();
    Frames(1);
    EXPECT_TRUE(spots[1]->occupied()) << "the bird let go lands on the waiting spot";

    // Called and released before a frame runs, so when spot 1 lets the only bird go, no call is
    // waiting and the bird stays in the air.
    spots[2]->CallBird(0, 0);
    spots[2]->Release();
    spots[1]->Release();
    Frames(2);
    EXPECT_FALSE(spots[2]->occupied()) << "its call was dropped";
    EXPECT_EQ(flock_->FlyingCount(), 1);
}

TEST_F(FlockTest, DestroyingASpotFreesItsBird) {
    auto spots = MakeFlock(1, 1);
    spots[0]->CallBird(0, 0);
    Frames(1);
    EXPECT_EQ(flock_->FlyingCount(), 0);
    Destroy(spots[0]->gameObject());
    Frames(1);
    EXPECT_EQ(flock_->FlyingCount(), 1);
}

TEST_F(FlockTest, ASpotWithoutFlockReportsItAndNeverFills) {
    GameObject* g = GameObject::Create("LoneSpot");
    LandingSpot* spot = g->AddComponent<LandingSpot>();
    EXPECT_EQ(log_.Count(LogLevel::Error, "[LandingSpot] 'LoneSpot': field controller"), 1);
    // Without a flock the call is not even kept waiting: calling stays false as well.
    spot->CallBird(0, 0);
    Frames(2);
    EXPECT_FALSE(spot->occupied());
    EXPECT_FALSE(spot->calling());
}

} // namespace
