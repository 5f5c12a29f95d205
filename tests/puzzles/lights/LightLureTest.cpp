// The light lures (the first lamp in child order above the threshold draws the object, exact
// thresholds do not, the drift back a second after the last lamp, the butterfly's goal), the
// bullfrog (solved and saved once it comes for the light, its stop asked for once, replayed at
// load, too few resting places reported) and the sloth's cycle of poses.

#include "puzzles/lights/LightLure.h"
#include "abilities/lights/EmissionLightComponent.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "puzzles/sloth/Puzzle_Sloth.h"
#include "tests/abilities/animals/AnimalFixture.h"

#include "engine/math/VectorMath.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Shared parts for the lure tests. Lamps hang below the lure, so the order of the Lamp calls is
// the child order in which the lure looks through them; where the object ends up is then read
// through DistanceTo.
class LightLureTest : public AnimalTest {
protected:
    /// A lamp below `puzzle` at `at` whose charge the test sets.
    static EmissionLightComponent* Lamp(engine::Component* puzzle, const std::string& name,
                                        const engine::Vector3& at, float charge) {
        engine::GameObject* object = Child(puzzle->gameObject(), name);
        object->transform()->SetPosition(at);
        auto* lamp = object->AddComponent<EmissionLightComponent>();
        // Switched off, the component leaves its charge to the test, which writes it here and in
        // some tests again halfway through.
        lamp->SetEnabled(false);
        lamp->charge = charge;
        return lamp;
    }
    // The attracted object starts exactly on resting place 0, with the goal 3 units away along -x.
    // So with no lamp drawing, the nearest resting place is the one it already stands on.
    template <class L>
    L* Lure(const std::string& name) {
        auto* lure = Place(name, {0, 0, 0})->template AddComponent<L>();
        lure->ObjectAttractedToLight = Place(name + "Light", {0, 1, 0});
        lure->GoalLightObjects = {Place(name + "Rest", {0, 1, 0}), Place(name + "Goal", {-3, 1, 0})};
        return lure;
    }
    // The cast is unchecked: the component passed in must really be a LightLure, or reading its
    // fields is undefined behaviour.
    static float DistanceTo(const engine::Component* lure, const engine::GameObject* place) {
        return engine::VectorMath::Distance(
            static_cast<const LightLure*>(lure)->ObjectAttractedToLight->transform()->position(),
            place->transform()->position());
    }
};

// Charges must exceed 1 to draw. With 1.5 and 20 the object goes to A, so order decides and not
// brightness; with 1.0 and 20 it passes over A, which is only equal to the threshold, and goes to
// B.
TEST_F(LightLureTest, TheFirstLampInChildOrderAboveTheThresholdDrawsTheObject) {
    struct Case {
        float first, second;
        const char* drawnTo; // "" when neither lamp draws
    };
    const Case cases[] = {{1.5f, 20.0f, "A"}, {1.0f, 20.0f, "B"}, {1.0f, 1.0f, ""}, {0.0f, 0.0f, ""}};
    int n = 0;
    for (const Case& c : cases) {
        // A new name each round, because the light and resting places are not below the lure and
        // stay in the scene when it is destroyed at the end of the round.
        auto* lure = Lure<Puzzle_LightPath>("Frog" + std::to_string(n++));
        EmissionLightComponent* a = Lamp(lure, "A", {3, 1, 0}, c.first);
        EmissionLightComponent* b = Lamp(lure, "B", {0, 1, 3}, c.second);
        Lamp(lure, "Far", {0, 1, -9}, 30.0f); // beyond the 5 units
        Frames(1);
        lure->TriggerEnter(reduze_);
        Eng().RunSeconds(1.2);
        // A and B are about 4.2 units apart, so the object can be within 0.01 of only one of them;
        // near neither gives the empty string.
        const std::string drawn = DistanceTo(lure, a->gameObject()) < 0.01f   ? "A"
                                  : DistanceTo(lure, b->gameObject()) < 0.01f ? "B"
                                                                              : "";
        EXPECT_EQ(drawn, c.drawnTo) << c.first << " / " << c.second;
        engine::DestroyImmediate(lure->gameObject());
    }
}

// The lamp lies between the two resting places, so drawing the object there changes which of them
// is nearest. The waits of 0.9 s and then 0.2 s after the lamp goes dark fall on either side of
// the one-second hold.
TEST_F(LightLureTest, ASecondAfterTheLastLampTheObjectDriftsBackToTheNearestRestingPlace) {
    auto* lure = Lure<Puzzle_LureMetalButterfly>("Butterfly");
    lure->GoalLight = lure->GoalLightObjects[1];
    EmissionLightComponent* lamp = Lamp(lure, "Lamp", {-2, 1, 0}, 0.5f);
    Frames(1);
    lure->TriggerEnter(reduze_);
    Eng().RunSeconds(1.0);
    EXPECT_LT(DistanceTo(lure, lure->GoalLightObjects[0]), 0.01f)
        << "0.5 exactly does not draw the butterfly";
    lamp->charge = 0.6f;
    Eng().RunSeconds(1.1);
    EXPECT_LT(DistanceTo(lure, lamp->gameObject()), 0.01f);
    lamp->charge = 0.0f;
    Eng().RunSeconds(0.9);
    EXPECT_LT(DistanceTo(lure, lamp->gameObject()), 0.01f) << "held for a second";
    // Nearest now is the goal (1 unit away, the resting place 2): choosing it marks the goal reached,
    // and from then on the butterfly drifts no more.
    Eng().RunSeconds(0.2);
    EXPECT_TRUE(lure->reachedGoal);
    // Compared exactly, without a tolerance: over the next 5 seconds the object may not move at
    // all.
    const engine::Vector3 at = lure->ObjectAttractedToLight->transform()->position();
    Eng().RunSeconds(5.0);
    EXPECT_EQ(lure->ObjectAttractedToLight->transform()->position(), at);
}

// The goal here is resting place 0, where the object starts, so it counts as reached without any
// lamp. That alone leaves the volume on; it goes off only after the lamp, at 1.0 above the
// butterfly's threshold of 0.5, has drawn the object.
TEST_F(LightLureTest, AtItsGoalTheButterflysVolumeGoesOffAfterAGlide) {
    auto* lure = Lure<Puzzle_LureMetalButterfly>("Butterfly");
    lure->GoalLight = lure->GoalLightObjects[0];
    auto* volume = lure->gameObject()->AddComponent<engine::SphereCollider>();
    EmissionLightComponent* lamp = Lamp(lure, "Lamp", {2, 1, 0}, 0.0f);
    Frames(1);
    lure->TriggerEnter(reduze_);
    Eng().RunSeconds(0.5);
    EXPECT_TRUE(lure->reachedGoal) << "it drifts from the first frame, to its goal";
    EXPECT_TRUE(volume->enabled());
    lamp->charge = 1.0f;
    Eng().RunSeconds(1.2);
    EXPECT_FALSE(volume->enabled());
}

TEST_F(LightLureTest, TheBullfrogComesForTheLightOnceIsSavedAndReplayed) {
    // Called twice with the same names and places, so that the second lure finds the save made
    // under the first one's unique string.
    auto make = [&]() {
        auto* frog = Lure<Puzzle_LightPath>("Bullfrog");
        engine::GameObject* body = Place("Frog", {0, 0, 20});
        frog->BullfrogAgent = body->AddComponent<engine::NavMeshAgent>();
        frog->BullfrogAnimator = TestAnimator(body, {"Idle", "Walk", "Trigger"});
        frog->NavMeshObstacle = Place("FrogBlock", {0, 0, 20});
        frog->BullfrogEndLocation = Place("FrogEnd", {10, 0, 20});
        return frog;
    };
    Ground();
    Puzzle_LightPath* frog = make();
    EmissionLightComponent* lamp = Lamp(frog, "Lamp", {0, 1, 4}, 0.0f);
    Frames(1);
    frog->TriggerEnter(reduze_);
    Eng().RunSeconds(2.0);
    EXPECT_FALSE(frog->isComplete);
    lamp->charge = 2.0f;
    Eng().RunSeconds(1.5);
    // The light at 4 is not within 9 of the bullfrog at 20: move the bullfrog's object nearer.
    frog->BullfrogAgent->Warp({0, 0, 12});
    // The light is now at z 4 and the bullfrog at z 12, about 8 units apart and so within the 9 it
    // needs.
    Eng().RunSeconds(0.2);
    EXPECT_TRUE(frog->isComplete);
    EXPECT_TRUE(Serializer::OnLoadBool(UniqueID::GetUniqueString(frog)));
    EXPECT_FALSE(frog->NavMeshObstacle->activeSelf());
    Eng().RunSeconds(5.0);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "the bullfrog stops"), 1) << "asked for once";
    EXPECT_FALSE(frog->moving);

    engine::DestroyImmediate(frog->gameObject());
    Puzzle_LightPath* again = make();
    // One frame without TriggerEnter is enough: a solved lure puts its light at the last resting
    // place from the save alone.
    Frames(1);
    EXPECT_TRUE(again->isComplete);
    EXPECT_LT(DistanceTo(again, again->GoalLightObjects[1]), 0.01f);
    EXPECT_FALSE(again->NavMeshObstacle->activeSelf());
}

// Built without the Lure helper, so the list of resting places stays empty. Entering the volume
// and even calling Succes directly must then leave the object exactly where it was.
TEST_F(LightLureTest, ALureWithoutItsRestingPlacesIsReportedAndLeavesTheObject) {
    auto* frog = Place("LonelyFrog", {0, 0, 0})->AddComponent<Puzzle_LightPath>();
    frog->ObjectAttractedToLight = Place("LonelyLight", {1, 1, 1});
    Frames(1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "lists no resting place"), 1);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "has 0 resting place(s)"), 1);
    frog->TriggerEnter(reduze_);
    frog->Succes();
    Eng().RunSeconds(2.0);
    EXPECT_EQ(frog->ObjectAttractedToLight->transform()->position(), (engine::Vector3{1, 1, 1}));
}

class SlothTest : public AnimalTest {};

// Each waking blocks all four paths at once and frees those of its pose about 4 seconds later. The
// last two wakings are 1 second apart, so both calls are pending together and each must still free
// its own paths.
TEST_F(SlothTest, FourWakingsReturnToPoseZeroAndPendingPosesStillFree) {
    auto* sloth = Place("Sloth", {0, 0, 0})->AddComponent<Puzzle_Sloth>();
    sloth->Obstacle_LegLeft = Place("LegLeft");
    sloth->Obstacle_LegRight = Place("LegRight");
    sloth->Obstacle_ArmLeft = Place("ArmLeft");
    sloth->Obstacle_ArmRight = Place("ArmRight");
    // One character per obstacle, in the order left leg, right leg, left arm, right arm: # blocks,
    // a dot is free. The starting text ##.# therefore means that only the left arm is free.
    auto blocked = [&] {
        std::string text;
        for (engine::GameObject* o : {sloth->Obstacle_LegLeft.Get(), sloth->Obstacle_LegRight.Get(),
                                      sloth->Obstacle_ArmLeft.Get(), sloth->Obstacle_ArmRight.Get()})
            text += o->activeSelf() ? '#' : '.';
        return text;
    };
    Frames(1);
    EXPECT_EQ(blocked(), "##.#");
    sloth->OnActivateAbility(nullptr);
    EXPECT_EQ(blocked(), "####");
    Eng().RunSeconds(4.1);
    EXPECT_EQ(blocked(), ".#.#") << "pose 1";
    sloth->OnActivateAbilitySing2(nullptr);
    Eng().RunSeconds(4.1);
    EXPECT_EQ(blocked(), "#.#.") << "pose 2";
    sloth->OnActivateAbilitySing1(nullptr);
    Eng().RunSeconds(1.0);
    sloth->OnActivateAbilitySing3(nullptr); // pose 0 before pose 3 has freed its paths
    EXPECT_EQ(blocked(), "####");
    // 1.0 + 3.1 = 4.1 seconds since pose 3 was called, but only 3.1 since pose 0, so just the
    // first call has come due.
    Eng().RunSeconds(3.1);
    EXPECT_EQ(blocked(), ".##.") << "pose 3's call still frees its paths";
    Eng().RunSeconds(1.0);
    EXPECT_EQ(sloth->currentAnimation, 3);
    EXPECT_EQ(blocked(), ".#..") << "then pose 0 frees the left arm too";
}

} // namespace
} // namespace brisal::test
