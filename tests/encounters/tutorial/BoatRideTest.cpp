// The pumpkin push and its boat ride between the two volumes: the push saved once its path ends,
// the ride group shown then, the boat sailing 3 s after the start volume with Reduze aboard, the
// release at the end mark; after a reload the push gone, the boat at its end, neither volume, and
// Reduze's location at the mark.

#include "core/save/Serializer.h"
#include "encounters/tutorial/CinematicEscapeTutorialTrigger.h"
#include "puzzles/rides/PumpkinPush_Controller.h"
#include "tests/puzzles/PuzzleCameraFixture.h"

#include "engine/animation/PathAnimator.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Build sets up the push, the boat and the two ride volumes as the scene would, and the main test
// walks through them in playing order: the push reveals the ride group, the start volume sets the
// boat off, and the end volume stops it and lets Reduze go. It then destroys both groups and calls
// Build again over the same save data, so the second half shows what each part restores. The
// volumes are entered by calling TriggerEnter directly, not by moving Reduze into them.
class BoatRideTest : public PuzzleCameraTest {
protected:
    // Plain pointers that own nothing: they dangle once the groups are destroyed, so after the
    // reload only the second Ride may be used.
    struct Ride {
        PumpkinPush_Controller* push = nullptr;
        PumkingBoatController* boat = nullptr;
        CinematicEscapeTutorialTrigger* start = nullptr;
        CinematicEscapeTutorialEndingTrigger* end = nullptr;
    };
    // A path of two points, leaving the first at time 0 and reaching the second after the given
    // seconds. The component goes on the object passed in.
    static engine::PathAnimator* Path(engine::GameObject* object, const engine::Vector3& from,
                                      const engine::Vector3& to, float seconds) {
        auto* path = object->AddComponent<engine::PathAnimator>();
        path->points = {{from, 0.0f}, {to, seconds}};
        return path;
    }
    Ride Build() {
        Ride r;
        // The push and the ride are separate groups because one is hidden as the other is shown.
        // The marks and cameras are placed outside both, so hiding a group does not switch them
        // off.
        engine::GameObject* pushGroup = Place("PumpkinPush", {0, 0, 0});
        r.push = Child(pushGroup, "Pumpkin")->AddComponent<PumpkinPush_Controller>();
        r.push->ThisPuzzle = pushGroup;
        r.push->BoatPath = Path(r.push->gameObject(), {0, 0, 0}, {0, 0, 4}, 3.0f);
        r.push->GoToLocationMark = Place("PushMark", {0, 0, -2});
        r.push->CinematicCamera = Place("PushShot", {4, 3, 0});
        // Created visible; hiding it until the push is done is the push controller's work, checked
        // after the first frame.
        engine::GameObject* rideGroup = Place("BoatRide", {0, 0, 0});
        r.push->PumpkinBoatRidePuzzle = rideGroup;
        engine::GameObject* boatObject = Child(rideGroup, "Boat", {0, 0, 4});
        r.boat = boatObject->AddComponent<PumkingBoatController>();
        r.boat->Target = Child(rideGroup, "BoatTarget", {0, 0, 4});
        // At speed factor 0.055 a path of 1.1 s takes 20 s.
        r.boat->BoatPath = Path(rideGroup, {0, 0, 4}, {0, 0, 44}, 1.1f);
        // The path component sits on the group but moves BoatTarget, and the boat follows that.
        // Without this line the path would not be set to drive the target.
        r.boat->BoatPath->target = r.boat->Target->transform();
        r.boat->ParentingObject = Child(boatObject, "BoatSeat", {0, 0.5f, 0});
        r.start = Child(rideGroup, "RideStart", {0, 0, 4})->AddComponent<CinematicEscapeTutorialTrigger>();
        r.start->gameObject()->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        r.start->BoatController = r.boat;
        r.start->StaticCamera0 = Place("RideShot0", {5, 3, 4});
        r.start->StaticCamera = Place("RideShot", {5, 3, 10});
        r.end = Child(rideGroup, "RideEnd", {0, 0, 44})->AddComponent<CinematicEscapeTutorialEndingTrigger>();
        r.end->gameObject()->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        r.end->BoatController = r.boat;
        r.end->ReduzePosition = Place("ReleaseMark", {3, 0, 46});
        r.end->StartTrigger = r.start->gameObject();
        return r;
    }
};

TEST_F(BoatRideTest, PushRideReleaseAndAfterAReloadOnlyTheBoatAtItsEnd) {
    Ride r = Build();
    Frames(1);
    EXPECT_FALSE(r.push->PumpkinBoatRidePuzzle->activeSelf());
    r.push->OnActivateAbility(nullptr);
    EXPECT_EQ(Viewpoint(), "PushShot");
    // 2.0 s and then 1.2 s more put the checks on either side of the push path's 3 s, so the ride
    // cannot appear before the pumpkin has arrived.
    Eng().RunSeconds(2.0);
    EXPECT_FALSE(r.push->PumpkinBoatRidePuzzle->activeSelf());
    Eng().RunSeconds(1.2);
    EXPECT_TRUE(r.push->PumpkinBoatRidePuzzle->activeSelf()) << "shown at the path's end";
    EXPECT_FALSE(r.push->ThisPuzzle->activeSelf());
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "afloat"), 1);

    Eng().RunSeconds(5.0);
    // Both Until calls below count from this moment, so 2.9 and 3.1 are times since the entry and
    // do not add up.
    const float entered = engine::Time::time();
    r.start->TriggerEnter(reduze_);
    // A second entry in the same frame, which must not start a second departure; the count of
    // \"sails\" below checks it.
    r.start->TriggerEnter(reduze_);
    EXPECT_EQ(Viewpoint(), "RideShot0");
    Until(entered, 2.9f);
    EXPECT_FALSE(r.boat->isAnimating);
    Until(entered, 3.1f);
    EXPECT_TRUE(r.boat->isAnimating);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "sails"), 1) << "the volume fires once";
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::LockedCinematic);
    EXPECT_EQ(Viewpoint(), "RideShot");
    // The path covers 40 units in 20 s, so at an even pace the target is near z 24 by now. Asking
    // only for more than 10 leaves room for the boat to trail behind it.
    Eng().RunSeconds(10.0);
    EXPECT_GT(r.boat->transform()->position().z, 10.0f) << "the boat follows its target";

    // Only about half of the 20 s trip is over, so the boat cannot have sailed to z 44 by itself:
    // the end volume has to stop it and put it there, exactly.
    r.end->TriggerEnter(reduze_);
    EXPECT_NE(hub_->CurrentCharacterState, E_CharacterStates::LockedCinematic);
    EXPECT_FALSE(r.boat->isAnimating);
    EXPECT_EQ(r.boat->transform()->position().z, 44.0f);
    Frames(2);
    // Read after two frames. The saved place has to be the release mark at x 3 and z 46, not the
    // boat's end at z 44.
    const engine::Vector3 saved = Serializer::OnLoadVector3("PlayerLocation");
    EXPECT_NEAR(saved.x, 3.0f, 0.01f);
    EXPECT_NEAR(saved.z, 46.0f, 0.01f);

    // The next load: built again where the scene puts everything.
    for (engine::GameObject* o : {r.push->ThisPuzzle.Get(), r.push->PumpkinBoatRidePuzzle.Get()})
        engine::DestroyImmediate(o);
    // The boat is built at z 4 again and both volumes exist again, so the checks below can pass
    // only through what the first run saved.
    Ride again = Build();
    Frames(3);
    EXPECT_FALSE(again.push->ThisPuzzle->activeSelf()) << "no push offered again";
    EXPECT_TRUE(again.push->PumpkinBoatRidePuzzle->activeSelf());
    EXPECT_TRUE(again.boat->isComplete);
    EXPECT_EQ(again.boat->transform()->position().z, 44.0f);
    EXPECT_EQ(engine::GameObject::Find("RideStart"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("RideEnd"), nullptr);
    // Covers both halves of the test: neither the ride nor the rebuilt scene may log an error, so
    // Build has to set every field whose absence is reported.
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

// The volume stands alone with no field set, and each of the two missing links must be reported by
// name, once.
TEST_F(BoatRideTest, AnEndVolumeWithoutItsStartIsReported) {
    auto* end = Place("LoneEnd", {0, 0, 0})->AddComponent<CinematicEscapeTutorialEndingTrigger>();
    (void)end;
    Frames(1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "field 'StartTrigger' is not set"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "field 'BoatController' is not set"), 1);
}

} // namespace
} // namespace brisal::test
