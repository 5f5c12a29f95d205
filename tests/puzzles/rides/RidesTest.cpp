// The rides: the cart (closed until Reduze comes near, its pending "CanGoIn" kept, a ride that ends
// only exactly at a stop, the stop saved and replayed), the lift (its ride time from the landings,
// landings at one place, a forced descent) and the turtle ferry (its swims both ways, the saved
// banks, the call's guard, forced positions unsaved).

#include "abilities/markers/ReduzeAbility_Object.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "puzzles/rides/CartTrack.h"
#include "puzzles/rides/Lift_Controller.h"
#include "puzzles/rides/Puzzle_Turtle.h"
#include "tests/puzzles/PuzzleCameraFixture.h"

#include "engine/animation/PathAnimator.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace brisal::test {
namespace {

// Runs a cart, a lift and a turtle ferry through one cycle: build the ride with its stops, let the
// first frame take up the saved place, start a ride, let engine time pass, then compare position,
// blocking, camera and save. The saved number names the end last reached, 1 or 2, and 0 means
// nothing saved. A ride's key is taken at creation, before it moves, so building one again under
// the same name at the same place plays the next load.
class RidesTest : public PuzzleCameraTest {
protected:
    /// A path from `from` to `to` taking `seconds` at speed factor 1.
    static engine::PathAnimator* Path(engine::GameObject* object, const engine::Vector3& from,
                                      const engine::Vector3& to, float seconds, bool loop = false) {
        // The second point's time is the length of the path, so normalized position 0 is the start
        // and 1 the end; on a path from x 0 to 100, 0.2 is x 20.
        auto* path = object->AddComponent<engine::PathAnimator>();
        path->points = {{from, 0.0f}, {to, seconds}};
        path->loop = loop;
        return path;
    }
    /// The ride's value under the key of the place it was created at (it moves meanwhile).
    int Saved(const engine::Component* ride) const {
        return Serializer::OnLoadInt(keys_.at(ride->gameObject()->name()));
    }
    // Has to run while the ride is still where it was created; Saved throws for a ride that was
    // not kept. A rebuilt ride of the same name overwrites the entry.
    void Keep(const engine::Component* ride) {
        keys_[ride->gameObject()->name()] = UniqueID::GetUniqueString(ride);
    }
    std::map<std::string, std::string> keys_;

    CartTrack* Cart() {
        engine::GameObject* object = Place("Cart", {0, 0, 0});
        auto* cart = object->AddComponent<CartTrack>();
        cart->CartMove = Path(object, {0, 0, 0}, {40, 0, 0}, 5.0f);
        cart->ReduzePosition = Child(object, "CartSeat", {0, 1, 0});
        cart->StaticCamera = Place("CartShot", {0, 5, -5});
        cart->StaticCameraStart = Place("CartShotStart", {0, 5, -6});
        cart->StaticCameraEnd = Place("CartShotEnd", {40, 5, -6});
        cart->MyAnimator = TestAnimator(object, {"Activate:Bool"});
        // A pair holds the field to fill and the place of its stop; comparing the field's address
        // picks the name. The stops are objects of their own beside the path's ends, so they stay
        // put while the cart rides.
        for (auto [field, at] : {std::pair{&cart->StartTrigger, engine::Vector3{0, 0, 2}},
                                 std::pair{&cart->EndTrigger, engine::Vector3{40, 0, 2}}}) {
            engine::GameObject* stop = Place(field == &cart->StartTrigger ? "CartStart" : "CartEnd", at);
            stop->AddComponent<ActivateCartTrigger>();
            stop->AddComponent<engine::NavMeshObstacle>();
            *field = stop;
        }
        cart->TransformAudio = Clip("CartTransform");
        Keep(cart);
        return cart;
    }
    static bool Blocked(const CartTrack* cart) {
        return cart->StartTrigger->GetComponent<engine::NavMeshObstacle>()->enabled() &&
               cart->EndTrigger->GetComponent<engine::NavMeshObstacle>()->enabled();
    }
    // Not the opposite of Blocked: both demand that the two stops agree, so with one open and the
    // other shut neither is true.
    static bool Open(const CartTrack* cart) {
        return !cart->StartTrigger->GetComponent<engine::NavMeshObstacle>()->enabled() &&
               !cart->EndTrigger->GetComponent<engine::NavMeshObstacle>()->enabled();
    }
};

TEST_F(RidesTest, TheCartStartsClosedOpensWhenReduzeComesAndKeepsItsPendingOpening) {
    CartTrack* cart = Cart();
    Frames(1);
    EXPECT_FALSE(cart->MyAnimator->GetBool("Activate"));
    EXPECT_TRUE(Blocked(cart));
    EXPECT_EQ(Sounding("CartTransform"), 1);
    EXPECT_EQ(Saved(cart), 0) << "nothing saved before a ride";

    auto* stop = cart->EndTrigger->GetComponent<ActivateCartTrigger>();
    stop->TriggerEnter(reduze_);
    EXPECT_TRUE(cart->MyAnimator->GetBool("Activate"));
    Eng().RunSeconds(1.0);
    stop->TriggerExit(reduze_);
    EXPECT_FALSE(cart->MyAnimator->GetBool("Activate"));
    EXPECT_TRUE(Blocked(cart));
    // 1.0 s and 2.1 s make 3.1 s since Reduze came near. The obstacles go although the animator's
    // Activate is already back to false.
    Eng().RunSeconds(2.1);
    EXPECT_TRUE(Open(cart)) << "the opening asked for on coming near is not cancelled by leaving";
}

TEST_F(RidesTest, ACartRideEndsOnlyAtTheStopAndIsSavedAndReplayed) {
    CartTrack* cart = Cart();
    Frames(1);
    cart->OnUse();
    EXPECT_EQ(Viewpoint(), "CartShotStart");
    Eng().RunSeconds(2.1);
    EXPECT_TRUE(cart->moving);
    EXPECT_TRUE(cart->atEndLocation) << "during the ride: its destination";
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::LockedCinematic);
    auto* stop = cart->StartTrigger->GetComponent<ActivateCartTrigger>();
    stop->TriggerEnter(reduze_);
    EXPECT_FALSE(cart->MyAnimator->GetBool("Activate")) << "no change while it moves";
    stop->TriggerExit(reduze_);
    Eng().RunSeconds(4.0);
    EXPECT_TRUE(cart->moving);
    // Held just short of the end, the ride does not end.
    cart->CartMove->Stop();
    // An end test with a tolerance would take 0.9999 for the end. Once it plays again, 0.0001 of a
    // 5 s path is left, so 0.5 s is plenty.
    cart->CartMove->SetNormalizedPosition(0.9999f);
    Eng().RunSeconds(1.0);
    EXPECT_TRUE(cart->moving);
    cart->CartMove->Play();
    Eng().RunSeconds(0.5);
    EXPECT_FALSE(cart->moving);
    EXPECT_EQ(Saved(cart), 1);
    EXPECT_TRUE(Open(cart));
    EXPECT_NE(hub_->CurrentCharacterState, E_CharacterStates::LockedCinematic);
    EXPECT_NEAR(Serializer::OnLoadVector3("PlayerLocation").x, 40.0f, 0.1f);

    // The next load finds it at the end stop, open; a ride back saves 2.
    engine::DestroyImmediate(cart->gameObject());
    // Same name and place as the destroyed cart, hence the same key, which is how the saved 1 is
    // found. The old stops stay behind; the new cart points at its own pair.
    CartTrack* again = Cart();
    Frames(1);
    EXPECT_EQ(again->CartMove->normalizedPosition(), 1.0f);
    EXPECT_TRUE(again->atEndLocation);
    EXPECT_TRUE(again->MyAnimator->GetBool("Activate"));
    again->OnUse();
    EXPECT_EQ(Viewpoint(), "CartShotEnd");
    Eng().RunSeconds(8.0);
    EXPECT_EQ(again->CartMove->normalizedPosition(), 0.0f);
    EXPECT_EQ(Saved(again), 2);
}

class LiftTest : public RidesTest {
protected:
    // Platform and landings are objects beside the lift, not its children, so removing a lift
    // means removing them too. A landing's block must be its child 0, where BottomBlocked and
    // TopBlocked look. The counter gives lifts in one test different names and so separate entries
    // in keys_.
    Lift_Controller* Lift(float height, bool startDown = false) {
        auto* lift = Place("Lift" + std::to_string(lifts_++), {0, 0, 0})->AddComponent<Lift_Controller>();
        Keep(lift);
        lift->Platform = Place("Platform", {0, 0, 0});
        lift->ReduzeLocationPlatform = Child(lift->Platform.Get(), "LiftSeat", {0, 0.5f, 0});
        lift->BottomLocation = Place("Bottom", {0, 0, 5});
        Child(lift->BottomLocation.Get(), "BottomBlock");
        lift->TopLocation = Place("Top", {0, height, 5});
        Child(lift->TopLocation.Get(), "TopBlock");
        lift->StartDown = startDown;
        return lift;
    }
    int lifts_ = 0;
    static bool BottomBlocked(const Lift_Controller* lift) {
        return lift->BottomLocation->transform()->GetChild(0)->gameObject()->activeSelf();
    }
    static bool TopBlocked(const Lift_Controller* lift) {
        return lift->TopLocation->transform()->GetChild(0)->gameObject()->activeSelf();
    }
};

TEST_F(LiftTest, TheRideTimeFollowsTheLandingsUpToTheCap) {
    struct Case {
        float height, seconds;
    };
    // The lift does 3 units a second, capped at 10 s: 12 units take 4 s, 45 would take 15 and get
    // 10, and 0 takes none.
    for (const Case& c : {Case{12.0f, 4.0f}, Case{45.0f, 10.0f}, Case{0.0f, 0.0f}}) {
        Lift_Controller* lift = Lift(c.height);
        Frames(1);
        EXPECT_FLOAT_EQ(lift->duration, c.seconds) << c.height;
        lift->OnUse();
        // A ride of no length ends in its first frame.
        Eng().RunSeconds(c.seconds + 0.1);
        // The ride of no length gets 0.1 s here and its timer is past 1 all the same, so the timer
        // is a share of the ride and not seconds.
        EXPECT_GT(lift->timer, 1.0f) << c.height;
        EXPECT_EQ(lift->Platform->transform()->position(), lift->BottomLocation->transform()->position());
        EXPECT_EQ(Saved(lift), 1);
        for (engine::GameObject* part :
             {lift->Platform.Get(), lift->BottomLocation.Get(), lift->TopLocation.Get()})
            engine::DestroyImmediate(part);
        engine::DestroyImmediate(lift->gameObject());
    }
}

TEST_F(LiftTest, AtRestAtTheTopUntilItsFirstRideAndForcedDownAtOnce) {
    Lift_Controller* lift = Lift(12.0f);
    Frames(1);
    EXPECT_EQ(lift->LiftState, 2);
    // The platform was placed at y 0; the first frame takes it to the top landing, state 2. The
    // blocked landing is the one the platform is away from.
    EXPECT_EQ(lift->Platform->transform()->position().y, 12.0f);
    EXPECT_TRUE(BottomBlocked(lift));
    EXPECT_FALSE(TopBlocked(lift));
    EXPECT_EQ(Saved(lift), 0) << "saves nothing until its first ride";

    lift->OnUse();
    Eng().RunSeconds(2.0);
    EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::LockedCinematic);
    EXPECT_NEAR(lift->Platform->transform()->position().y, 6.0f, 0.5f) << "half way, eased";
    // The blocks swap when the ride starts, not when it arrives: half way down, the bottom is
    // already open and the top shut.
    EXPECT_FALSE(BottomBlocked(lift));
    EXPECT_TRUE(TopBlocked(lift));
    Eng().RunSeconds(2.2);
    EXPECT_EQ(Saved(lift), 1);
    EXPECT_NE(hub_->CurrentCharacterState, E_CharacterStates::LockedCinematic);
    lift->OnUse();
    Eng().RunSeconds(4.2);
    EXPECT_EQ(Saved(lift), 2);

    // No time runs between the call and the checks, so platform, blocks and save have to change
    // inside the call. Unlike a forced turtle, a forced lift does save.
    lift->OnForceLiftDown();
    EXPECT_EQ(lift->Platform->transform()->position().y, 0.0f);
    EXPECT_EQ(Saved(lift), 1);
    EXPECT_FALSE(BottomBlocked(lift));
    EXPECT_TRUE(TopBlocked(lift));
}

class TurtleTest : public RidesTest {
protected:
    // The path is 100 long, so jump spot 1 at x 73 matches position 0.73 and jump spot 2 at x 20
    // matches 0.2, the two banks. marker_ is the marker of the latest turtle built.
    Puzzle_Turtle* Turtle() {
        engine::GameObject* object = Place("Turtle", {0, 0, 0});
        auto* turtle = object->AddComponent<Puzzle_Turtle>();
        // One lap of 1 s at speed factor 1: the swim from bank to bank takes about 18 s.
        turtle->TurtlePath = Path(object, {0, 0, 0}, {100, 0, 0}, 1.0f, true);
        turtle->TurtleAnimator = TestAnimator(object, {"Swim", "Idle"});
        turtle->ReduzePosition = Child(object, "Shell", {0, 1, 0});
        turtle->JumpSpot = Place("JumpSpot1", {73, 0, 3});
        turtle->JumpSpot2 = Place("JumpSpot2", {20, 0, 3});
        turtle->WaterWorm = Place("WaterWorm", {50, 0, 10});
        marker_ = object->AddComponent<ReduzeAbility_Object>();
        object->AddComponent<engine::SphereCollider>()->SetRadius(2.0f);
        Keep(turtle);
        return turtle;
    }
    ReduzeAbility_Object* marker_ = nullptr;
};

TEST_F(TurtleTest, CalledFromBankTwoItSwimsRoundToBankOneOnceAndSavesIt) {
    Puzzle_Turtle* turtle = Turtle();
    // Turtle() has just stored the key and the first frame has not run yet, so the turtle loads at
    // bank 2.
    Serializer::OnSave(keys_["Turtle"], 2);
    Frames(1);
    EXPECT_FLOAT_EQ(turtle->TurtlePath->normalizedPosition(), 0.2f);
    EXPECT_FALSE(turtle->JumpSpot->activeSelf());
    turtle->OnActivateAbility(marker_);
    Eng().RunSeconds(1.0);
    turtle->OnActivateAbility(marker_);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "called"), 1) << "within 1.5 s of the first";
    Eng().RunSeconds(0.6);
    EXPECT_EQ(Viewpoint(), "");
    EXPECT_FALSE(turtle->invokedAbility);
    Eng().RunSeconds(10.0);
    // 11.6 s after the call it is still on its way: turtleMoving holds the bank it heads for,
    // while the save keeps the old one until arrival. By 21.6 s the swim is done and turtleMoving
    // is 0.
    EXPECT_EQ(turtle->turtleMoving, 1);
    EXPECT_EQ(Saved(turtle), 2);
    Eng().RunSeconds(10.0);
    EXPECT_EQ(turtle->turtleMoving, 0);
    EXPECT_FLOAT_EQ(turtle->TurtlePath->normalizedPosition(), 0.73f);
    EXPECT_EQ(Saved(turtle), 1);
    EXPECT_TRUE(turtle->JumpSpot->activeSelf());

    // Saved at bank 1 it cannot be called again.
    engine::DestroyImmediate(turtle->gameObject());
    Puzzle_Turtle* again = Turtle();
    Frames(1);
    // Turtle() has reassigned marker_, so this is the new turtle's marker, made unready by the
    // load.
    EXPECT_FALSE(marker_->IsReady);
    EXPECT_FLOAT_EQ(again->TurtlePath->normalizedPosition(), 0.73f);
    EXPECT_EQ(again->turtlePosition, 1);
}

TEST_F(TurtleTest, ARideCarriesReduzeBetweenTheBanksBothWaysAndForcingSavesNothing) {
    Puzzle_Turtle* turtle = Turtle();
    Frames(1);
    EXPECT_EQ(Saved(turtle), 0);
    // Puts the turtle at bank 1, so that the first leg below can go to bank 2.
    turtle->OnForceTurtlePosition1();
    EXPECT_FLOAT_EQ(turtle->TurtlePath->normalizedPosition(), 0.73f);
    EXPECT_EQ(Saved(turtle), 0);

    struct Leg {
        int to;
        float at;
    };
    // The second leg starts where the first ended: 0.73 to 0.2, then 0.2 to 0.73. The 20 s given
    // to a leg cover the swim of about 18 s.
    for (const Leg& leg : {Leg{2, 0.2f}, Leg{1, 0.73f}}) {
        turtle->OnStartRideTurtle();
        EXPECT_TRUE(turtle->isOnTurtle);
        EXPECT_EQ(turtle->turtleMoving, leg.to);
        EXPECT_EQ(hub_->CurrentCharacterState, E_CharacterStates::LockedCinematic);
        EXPECT_FALSE(turtle->WaterWorm->activeSelf());
        Eng().RunSeconds(20.0);
        EXPECT_FALSE(turtle->isOnTurtle) << leg.to;
        EXPECT_FLOAT_EQ(turtle->TurtlePath->normalizedPosition(), leg.at);
        EXPECT_EQ(Saved(turtle), leg.to);
        EXPECT_TRUE(turtle->WaterWorm->activeSelf());
        EXPECT_NE(hub_->CurrentCharacterState, E_CharacterStates::LockedCinematic);
    }
    turtle->OnForceTurtlePosition2();
    EXPECT_EQ(Saved(turtle), 1) << "forcing does not save";
}

} // namespace
} // namespace brisal::test
