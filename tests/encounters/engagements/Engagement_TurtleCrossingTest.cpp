// The turtle crossing: a startle flips the turtles within Reduze's reach; one close to its start
// point drifts onto it and its obstacle goes off, one farther keeps its obstacle and stays where it
// is; each stays on its back while Reduze is near and rolls back once he has gone.

#include "encounters/engagements/Engagement_TurtleCrossing_Controller.h"
#include "abilities/markers/ReduzeAbility_Object.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshObstacle.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Startles turtles from one noise marker and follows each turtle's flip, drift, roll back and turn
// through its public fields. Swimmer() places a turtle at its start point and Crossing() puts the
// controller on the marker's object with the turtles in its list. The tests then run one frame
// before Hold() moves a turtle, because its start point has to be the place where it was put and
// not the one it is held at. Reduze's distance decides who is startled and who stays down, while
// the distance from the start point decides who drifts.
class TurtleCrossingTest : public AbilityMarkerTest {
protected:
    Engagement_TurtleCrossing_Component* Swimmer(const std::string& name, const engine::Vector3& start) {
        engine::GameObject* object = Place(name, start);
        auto* turtle = object->AddComponent<Engagement_TurtleCrossing_Component>();
        turtle->FlipObject = Child(object, "Shell");
        turtle->ThisAnimator = TestAnimator(object, {"Swim", "Idle"});
        turtle->ThisObstacle = object->AddComponent<engine::NavMeshObstacle>();
        return turtle;
    }
    Engagement_TurtleCrossing_Controller* Crossing(std::vector<Engagement_TurtleCrossing_Component*> turtles) {
        marker_ = Marker("Crossing", E_ReduzeAbility::Noise, {0, 0.5f, 0});
        auto* crossing = marker_->gameObject()->AddComponent<Engagement_TurtleCrossing_Controller>();
        for (auto* turtle : turtles)
            crossing->Turtles.emplace_back(turtle);
        return crossing;
    }
    /// Holds the turtle where it is (its swim would otherwise carry it on).
    static void Hold(Engagement_TurtleCrossing_Component* turtle, const engine::Vector3& at) {
        turtle->speed = 0.0f;
        turtle->transform()->SetPosition(at);
    }
    void Startle() { marker_->Activate(E_ReduzeAbility::Noise); }
    void ReduzeAt(const engine::Vector3& at) { reduze_->transform()->SetPosition(at); }
    // Straight-line distance from the start point the turtle itself recorded, not from the
    // position the test passed in.
    static float FromStart(const Engagement_TurtleCrossing_Component* turtle) {
        return glm::distance(turtle->transform()->position(), turtle->startinglocation);
    }

    ReduzeAbility_Object* marker_ = nullptr;
};

TEST_F(TurtleCrossingTest, ATurtleNearItsStartDriftsThereWithItsObstacleOffAndOneFartherKeepsBoth) {
    Engagement_TurtleCrossing_Component* near = Swimmer("Near", {0, 0, 10});
    Engagement_TurtleCrossing_Component* far = Swimmer("Far", {10, 0, 10});
    Crossing({near, far});
    Frames(1);
    // Both turtles are within the startle's reach of 25, at about 11.2 and 22.4 units from Reduze.
    // Only the distance from their own starts differs: 5 units for this one and 10 for the other.
    Hold(near, {5, 0, 10});
    Hold(far, {20, 0, 10});
    ReduzeAt({0, 0, 0});
    Startle();
    EXPECT_TRUE(near->IsFlipped);
    EXPECT_TRUE(near->isProperlyFlipped);
    EXPECT_TRUE(far->IsFlipped);
    EXPECT_FALSE(far->isProperlyFlipped);
    // The startle itself leaves the obstacle on; it goes off only when the flip has ended, which
    // the wait below covers.
    EXPECT_TRUE(near->ThisObstacle->enabled());
    Seconds(2.1f);
    EXPECT_FALSE(near->ThisObstacle->enabled()) << "off at the end of the flip";
    EXPECT_TRUE(far->ThisObstacle->enabled());
    EXPECT_LT(FromStart(near), 0.1f);
    EXPECT_NEAR(FromStart(far), 10.0f, 0.01f);
}

TEST_F(TurtleCrossingTest, AFlippedTurtleStaysWhileReduzeIsNearAndRollsBackOnceHeHasGone) {
    Engagement_TurtleCrossing_Component* turtle = Swimmer("Swimmer", {0, 0, 5});
    Crossing({turtle});
    Frames(1);
    Hold(turtle, {0, 0, 5});
    ReduzeAt({0, 0, 0});
    Startle();
    // Long enough for several of the 2 s tests to find Reduze near.
    Seconds(10.0f);
    EXPECT_TRUE(turtle->IsFlipped) << "Reduze 5 units away keeps it on its back";
    // Now 15 units from the turtle. That counts as gone although a startle would still reach it,
    // so the two distances must not be taken for one.
    ReduzeAt({0, 0, -10});
    // A little more than one 2 s interval, so a test falls within it wherever the last one was.
    Seconds(2.1f);
    EXPECT_FALSE(turtle->IsFlipped) << "the next test every 2 s finds him gone";
    EXPECT_TRUE(turtle->ThisAnimator->GetBool("Swim"));
}

TEST_F(TurtleCrossingTest, ReduzeOutOfReachOrATurningTurtleIsNotStartled) {
    Engagement_TurtleCrossing_Component* distant = Swimmer("Distant", {0, 0, 30});
    Engagement_TurtleCrossing_Component* turning = Swimmer("Turning", {0, 0, 5});
    Crossing({distant, turning});
    Frames(1);
    Hold(distant, {0, 0, 30});
    Hold(turning, {0, 0, 5});
    // Puts the turtle in the middle of a turn. Both ends of the turn get its present rotation, so
    // it has nowhere to rotate to. At 5 units it is well within reach, which leaves the turn as
    // the reason it is not flipped.
    turning->exclude = true;
    turning->oldRotation2 = turning->newRotation2 = turning->transform()->rotation();
    ReduzeAt({0, 0, 0});
    Startle();
    EXPECT_FALSE(distant->IsFlipped) << "30 units is beyond the 25 a startle reaches";
    EXPECT_FALSE(turning->IsFlipped);
}

TEST_F(TurtleCrossingTest, ASwimmerTurnsAtTheEndOfItsStretchAndComesBackPastItsStart) {
    Engagement_TurtleCrossing_Component* turtle = Swimmer("Swimmer", {0, 0, 5});
    Crossing({turtle});
    Frames(1);
    EXPECT_GE(turtle->maxDistance, 20.0f);
    EXPECT_LE(turtle->maxDistance, 40.0f);
    // Overridden after the first frame, once the range above has been checked. At speed 4 a
    // stretch of 4 units ends after about 1 s, so the turn is under way at 1.1 s and over by 2.1
    // s.
    turtle->maxDistance = 4.0f;
    turtle->speed = 4.0f;
    Seconds(1.1f);
    EXPECT_TRUE(turtle->exclude);
    Seconds(1.0f);
    EXPECT_FALSE(turtle->exclude);
    // Swims about 1.5 * 4 = 6 units back: from 4 units out, through the start, to about 2 beyond
    // it. A turtle that had kept its old heading would be more than 4 away.
    Seconds(1.5f);
    EXPECT_LT(FromStart(turtle), 4.0f) << "on its way back through its start point";
}

} // namespace
} // namespace brisal::test
