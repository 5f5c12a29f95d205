// The frog group: frogs made one per frame around the home, their turns by distance from home
// before each leap, the leap itself, and a frog that has left the ground replaced.

#include "abilities/small/FrogComponent.h"
#include "abilities/small/FrogController.h"
#include "tests/abilities/birds/AmbientCreatureFixture.h"

#include "engine/assets/Prefab.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

using engine::Vector3;

// Builds frog groups from a template made in memory and lets simulated time run, since the group
// makes and replaces its frogs frame by frame. Tests of the group look at its children through
// FrogsOf, while the turning test sets up single frogs by hand, so that no group or timer
// interferes.
class FrogTest : public AmbientCreatureTest {
protected:
    static std::shared_ptr<engine::Prefab> FrogTemplate() {
        // The node carries what a frog needs to leap: a collider, a body, and a FrogRigidBody
        // entry that refers to the node by its own name. Layer 12 is the one the water check
        // further down asks about.
        const nlohmann::json node = {{"name", "Frog"},
                                     {"layer", 12},
                                     {"components",
                                      {{{"type", "SphereCollider"}, {"radius", 0.2}},
                                       {{"type", "Rigidbody"}},
                                       {{"type", "FrogComponent"}, {"FrogRigidBody", "Frog"}}}}};
        return std::make_shared<engine::Prefab>(node, "frog");
    }
    FrogController* Group(int amount, const Vector3& at = {0, 0, 0}) {
        engine::GameObject* object = engine::GameObject::Create("Frogs");
        object->transform()->SetPosition(at);
        auto* group = object->AddComponent<FrogController>();
        group->Frogs = FrogTemplate();
        group->FrogAmount = amount;
        return group;
    }
    // Collects the direct children that carry a FrogComponent and skips the others. The list is a
    // snapshot of plain pointers, so it must be fetched again after frames in which a frog may
    // have been replaced.
    static std::vector<FrogComponent*> FrogsOf(const FrogController* group) {
        std::vector<FrogComponent*> frogs;
        const engine::Transform* t = group->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (auto* frog = t->GetChild(i)->gameObject()->GetComponent<FrogComponent>())
                frogs.push_back(frog);
        return frogs;
    }
};

TEST_F(FrogTest, FrogsAreMadeOnePerFrameOnTheGroundAroundTheHome) {
    Ground(100.0f, 2.0f);
    FrogController* group = Group(5, {10, 0, 10});
    Frames(1);
    ASSERT_TRUE(group->homeObject);
    EXPECT_EQ(group->homeObject->name(), "FrogHome");
    EXPECT_EQ(group->homeObject->transform()->position(), Vector3(10, 0, 10));
    // The frame above made both the home and the first frog, so each pass checks before it steps:
    // three frogs after three frames. The last pass runs a sixth frame, which must add none.
    for (int made = 1; made <= 5; ++made) {
        EXPECT_EQ(FrogsOf(group).size(), static_cast<size_t>(made));
        Frames(1);
    }
    EXPECT_EQ(FrogsOf(group).size(), 5u) << "FrogAmount and no more";
    for (FrogComponent* frog : FrogsOf(group)) {
        const float size = frog->transform()->localScale().x;
        EXPECT_GE(size, 0.5f);
        EXPECT_LE(size, 2.0f);
        EXPECT_EQ(frog->homeObject.Get(), group->homeObject.Get());
        // The ring around the home is handed on by the group: 3 is its inner and 10 its outer
        // distance.
        EXPECT_EQ(frog->distanceFromHomeMin, 3.0f);
        EXPECT_EQ(frog->distanceFromHomeMax, 10.0f);
        EXPECT_GE(frog->timerSelect, 1.0f);
        EXPECT_LE(frog->timerSelect, 5.0f);
    }
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(12, 4)) << "frogs pass through water";
}

TEST_F(FrogTest, AFrogTurnsHomewardsWhenFarAwayFromHomeWhenTooCloseAndAnyWayBetween) {
    engine::GameObject* home = engine::GameObject::Create("Home");
    home->transform()->SetPosition({0, 0, 0});
    struct Case {
        const char* what;
        Vector3 at;
        int facing; // +1 towards home, -1 away from it, 0 free
    };
    // Distances on the ground from a home at the origin: (12, 5) is 13 away, beyond 10; (1, -1) is
    // about 1.4, under 3; (5, 0) is 5, in between.
    for (const Case& c : {Case{"beyond the ring", {12, 0.5f, 5}, 1}, Case{"inside the ring", {1, 0.5f, -1}, -1},
                          Case{"on the ring", {5, 0.5f, 0}, 0}}) {
        SCOPED_TRACE(c.what);
        // Repeated with a fresh frog each time, so that a direction which is right only by chance
        // does not pass.
        for (int turn = 0; turn < 10; ++turn) {
            auto* frog = engine::GameObject::Create("Frog")->AddComponent<FrogComponent>();
            frog->transform()->SetPosition(c.at);
            // No group is passed: a turn needs only the home and the two distances.
            frog->SetHome(nullptr, home, 3.0f, 10.0f);
            frog->Turn();
            const Vector3 forward = frog->transform()->forward();
            EXPECT_NEAR(forward.y, 0.0f, 1e-5f) << "turned at its own height";
            // With the home at the origin, the way home is the negated position, flattened because
            // the frog turns level. From (12, 5) it is (-12/13, 0, -5/13).
            const Vector3 homeward = engine::VectorMath::Normalize(Vector3(-c.at.x, 0, -c.at.z));
            if (c.facing != 0) {
                // For unit vectors the dot product is 1 when they point the same way and -1 when
                // they are opposite, which is just how facing is coded.
                EXPECT_NEAR(glm::dot(forward, homeward), static_cast<float>(c.facing), 1e-4f);
            }
            engine::DestroyImmediate(frog->gameObject());
        }
    }
}

TEST_F(FrogTest, ALeapPushesUpAndForwardInTheFrogsOwnAxesEveryOneToFiveSeconds) {
    Ground();
    FrogController* group = Group(1);
    // Gives the group time to make its one frog, without which at(0) would throw.
    Seconds(2.0f);
    FrogComponent* frog = FrogsOf(group).at(0);
    frog->transform()->SetPosition({4, 0.3f, 4});
    frog->Leap(300.0f);
    Frames(2);
    const Vector3 v = frog->FrogRigidBody->velocity();
    EXPECT_GT(v.y, 0.5f);
    // Measured along the frog's own forward, since its heading is random and no world axis would
    // do.
    EXPECT_GT(glm::dot(v, frog->transform()->forward()), 0.5f);

    int leaps = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Frames(1);
        // The timer returns to zero at a leap, so each frame that ends with zero counts as one.
        leaps += frog->timer == 0.0f ? 1 : 0;
    }
    // At 60 frames a second the loop covers 30 seconds: waits of 5 seconds give 6 leaps, waits of
    // 1 second give 30.
    EXPECT_GE(leaps, 6);
    EXPECT_LE(leaps, 30);
}

TEST_F(FrogTest, AFrogThatHasLeftTheGroundIsReplacedWithinFiveSeconds) {
    Ground(40.0f);
    FrogController* group = Group(3);
    Seconds(1.0f);
    ASSERT_EQ(FrogsOf(group).size(), 3u);
    // A Ref turns false once its object is destroyed, which the check below relies on; a plain
    // pointer would be left dangling.
    engine::Ref<FrogComponent> lost = FrogsOf(group).at(1);
    // Kinematic, so the body does not fall and the frog stays exactly where it is put, far outside
    // the ground.
    lost->FrogRigidBody->isKinematic = true;
    lost->transform()->SetPosition({500, 0, 500});
    // The five seconds allowed for the replacement, plus a little slack for frame steps.
    Seconds(5.1f);
    EXPECT_FALSE(lost) << "the lost frog is gone";
    EXPECT_EQ(FrogsOf(group).size(), 3u) << "and a new one took its place";
    EXPECT_TRUE(Problems().empty()) << ::testing::PrintToString(Problems());
}

TEST_F(FrogTest, AGroupWithoutATemplateReportsItOnce) {
    auto* group = engine::GameObject::Create("Empty")->AddComponent<FrogController>();
    Frames(3);
    // Asking by hand makes no frog either, and the count below shows that neither this call nor
    // the three frames repeated the error.
    EXPECT_FALSE(group->CreateFrog());
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "field Frogs"), 1);
}

} // namespace
} // namespace brisal::test
