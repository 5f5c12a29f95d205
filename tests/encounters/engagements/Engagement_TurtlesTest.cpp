// The turtle flipper: the flipper always heads for the last turtle of the list still on its feet,
// goes home only once every turtle lies on its back, and only then do the drop places take their
// items; the three deliveries stop it for good, also at a later load. Bad wiring of the drop places
// is reported at load and the task ends when the wired ones are delivered.

#include "encounters/engagements/Engagement_DropLocation.h"
#include "encounters/engagements/Engagement_Turtles.h"
#include "abilities/markers/ReduzeAbility_Object.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class TurtlesTest : public AbilityMarkerTest {
protected:
    /// The task with `turtles` turtles in a row and `drops` drop places (the last `bare` of them
    /// without their Engagement_DropLocation).
    Engagement_Turtles* Task(int turtles = 3, int drops = 3, int bare = 0) {
        engine::GameObject* object = Place("Flipper", {0, 0, 40});
        auto* task = object->AddComponent<Engagement_Turtles>();
        task->Flipper = Place("Crab", {0, 0, 30})->AddComponent<engine::NavMeshAgent>();
        task->HomeBase = Place("Home", {0, 0, 30});
        for (int k = 0; k < turtles; ++k) {
            engine::GameObject* turtle = Place("Turtle" + std::to_string(k + 1), {10.0f * float(k), 0, 50});
            turtle->AddComponent<ReduzeAbility_Object>()->AbilityNeeded = E_ReduzeAbility::Push;
            auto* member = turtle->AddComponent<Engagement_TurtlesComponent>();
            member->ThisLayer = 1;
            member->FlipObject = Child(turtle, "Shell");
            member->WalkLocation = Child(turtle, "PushFrom");
            task->Turtles.emplace_back(member);
        }
        for (int k = 0; k < drops; ++k) {
            ReduzeAbility_Object* marker = Marker("Nest" + std::to_string(k + 1), E_ReduzeAbility::PickUp,
                                                  {10.0f * float(k), 0.5f, 34});
            if (k < drops - bare) {
                auto* drop = marker->gameObject()->AddComponent<Engagement_DropLocation>();
                drop->ThisCollider = marker->gameObject()->AddComponent<engine::SphereCollider>();
                drop->Feedback = Child(marker->gameObject(), "Delivered");
            }
            task->DropLocations.emplace_back(marker);
        }
        return task;
    }
    static Engagement_TurtlesComponent* Turtle(Engagement_Turtles* task, int k) { return task->Turtles[size_t(k)].Get(); }
    static Engagement_DropLocation* Drop(Engagement_Turtles* task, int k) {
        return task->DropLocations[size_t(k)]->GetComponent<Engagement_DropLocation>();
    }
    static bool DropsReady(Engagement_Turtles* task) {
        bool all = true;
        for (const auto& marker : task->DropLocations)
            all = all && marker->IsReady;
        return all;
    }
    /// The flipper reaches its target (the agent has no mesh here: it is put there by hand).
    void Reach(Engagement_Turtles* task) {
        ASSERT_TRUE(task->CurrentTurtle);
        task->Flipper->transform()->SetPosition(task->CurrentTurtle->transform()->position() +
                                                engine::Vector3{0, 0, -3});
        Frames(2);
    }
    static void Deliver(Engagement_Turtles* task, int k) {
        task->DropLocations[size_t(k)]->gameObject()->BroadcastMessage(
            "OnDropPickup", std::array<E_PickUpable, 2>{E_PickUpable::WoolBlue, E_PickUpable::WoolBlue});
    }
};

TEST_F(TurtlesTest, TheFlipperThrowsTheLastTurtleStandingFirstAndGoesHomeOnlyWhenAllLieOnTheirBacks) {
    Engagement_Turtles* task = Task();
    Seconds(0.6f);
    ASSERT_EQ(task->CurrentTurtle.Get(), Turtle(task, 2)) << "the pass does not stop at the first turtle";
    EXPECT_FALSE(task->isHome);
    EXPECT_FALSE(task->DropLocations[0]->IsReady) << "the nests take nothing while the flipper hunts";

    Reach(task);
    EXPECT_TRUE(Turtle(task, 2)->IsFlipped);
    EXPECT_EQ(task->CurrentTurtle.Get(), Turtle(task, 1));
    Reach(task);
    EXPECT_EQ(task->CurrentTurtle.Get(), Turtle(task, 0));
    Reach(task);
    EXPECT_FALSE(task->CurrentTurtle);
    EXPECT_TRUE(task->isHome);
    EXPECT_TRUE(DropsReady(task));
    EXPECT_TRUE(log_.Contains("[Engagement_Turtles] 'Flipper': every turtle lies on its back: the flipper goes home"));

    // Reduze pushes the first turtle back onto its feet: the flipper goes out for it again and the
    // nests lock.
    task->Flipper->transform()->SetPosition(task->HomeBase->transform()->position());
    Seconds(4.5f);
    auto* marker = Turtle(task, 0)->GetComponent<ReduzeAbility_Object>();
    EXPECT_TRUE(marker->IsReady) << "a turtle on its back can be pushed 4 s after its fall";
    marker->Activate(E_ReduzeAbility::Push);
    EXPECT_FALSE(Turtle(task, 0)->IsFlipped);
    Seconds(0.2f);
    EXPECT_EQ(task->CurrentTurtle.Get(), Turtle(task, 0));
    EXPECT_FALSE(task->isHome);
    EXPECT_FALSE(DropsReady(task));
}

TEST_F(TurtlesTest, ThreeDeliveriesAtHomeStopTheFlipperAndALaterLoadLeavesItAtRest) {
    Engagement_Turtles* task = Task();
    Seconds(0.6f);
    for (int k = 0; k < 3; ++k)
        Reach(task);
    ASSERT_TRUE(task->isHome);
    std::vector<std::string> keys;
    for (int k = 0; k < 3; ++k) {
        keys.push_back(UniqueID::GetUniqueString(Drop(task, k)));
        Deliver(task, k);
        EXPECT_TRUE(Drop(task, k)->isComplete);
        EXPECT_TRUE(Drop(task, k)->Feedback->activeSelf());
    }
    Seconds(0.2f);
    EXPECT_TRUE(log_.Contains("all three places are delivered: the flipper stops"));
    Turtle(task, 1)->OnFlipRightWay();
    Seconds(0.5f);
    EXPECT_FALSE(task->CurrentTurtle) << "a finished flipper no longer re-targets";
    for (const std::string& key : keys)
        EXPECT_TRUE(Serializer::OnLoadBool(key));

    // The same places at a new load: delivered at the first frame, their colliders gone.
    log_.Clear();
    for (int k = 0; k < 3; ++k) {
        engine::Destroy(task->DropLocations[size_t(k)]->gameObject());
        engine::Destroy(Turtle(task, k)->gameObject());
    }
    engine::Destroy(task->Flipper->gameObject());
    engine::Destroy(task->HomeBase.Get());
    engine::Destroy(task->gameObject());
    Frames(1);
    Engagement_Turtles* again = Task();
    Frames(1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(Drop(again, k)->isComplete);
        EXPECT_TRUE(Drop(again, k)->Feedback->activeSelf());
        EXPECT_FALSE(again->DropLocations[size_t(k)]->GetComponent<engine::SphereCollider>());
    }
    Seconds(0.6f);
    EXPECT_TRUE(log_.Contains("loaded delivered: the flipper rests"));
    EXPECT_FALSE(again->CurrentTurtle);
}

TEST_F(TurtlesTest, DropPlacesNotThreeOrWithoutTheirEngagementAreReportedAndTheWiredOnesEndTheTask) {
    Engagement_Turtles* task = Task(1, 2, 1);
    Seconds(0.6f);
    EXPECT_TRUE(log_.Contains("field 'DropLocations' holds 2 markers, not 3"));
    EXPECT_TRUE(log_.Contains("'DropLocations' entry 1 has no Engagement_DropLocation; it is left out of the task"));
    Reach(task);
    ASSERT_TRUE(task->isHome);
    Deliver(task, 0);
    Seconds(0.2f);
    EXPECT_TRUE(log_.Contains("all three places are delivered: the flipper stops"));
}

TEST_F(TurtlesTest, AWrongItemLeavesTheDropPlaceOpen) {
    Engagement_Turtles* task = Task(1, 3);
    Frames(1);
    task->DropLocations[0]->gameObject()->BroadcastMessage(
        "OnDropPickup", std::array<E_PickUpable, 2>{E_PickUpable::WoolBlue, E_PickUpable::WoolRed});
    EXPECT_FALSE(Drop(task, 0)->isComplete);
    EXPECT_FALSE(Drop(task, 0)->Feedback->activeSelf());
    EXPECT_TRUE(Drop(task, 0)->ThisCollider);
    EXPECT_FALSE(Serializer::OnLoadBool(UniqueID::GetUniqueString(Drop(task, 0))));
}

} // namespace
} // namespace brisal::test
