// Reduze's parts on the knitting screen: pointable (colliders and their helpers on, spring bones
// still) inside, back to play on leaving, with his location and his worn parts saved.

#include "tests/creature/assembly/ReduzeBuilderFixture.h"

#include "characters/movement/PlayerMovementController.h"
#include "core/options/GraphicsOptions.h"
#include "creature/skinning/SkinnedCollisionHelper.h"

#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Takes a fully dressed Reduze into the knitting machine and out again, and checks which
// components are switched on at each stage. SetUp builds one creature and waits for the dressing
// to finish, so the tests start from the normal state of play. They then call
// OnEnterKnittingMachine and OnExitKnittingMachine in that order, and ExpectParts compares
// colliders, helpers and spring bones with the expected state.
class CreatureControllerKnittingTest : public ReduzeBuilderTest {
protected:
    void SetUp() override {
        ReduzeBuilderTest::SetUp();
        StandardFabrics();
        AddAnimal("ElephantDamaged", {});
        MakeParts();
        MakeReduze();
        movement_ = reduze_->AddComponent<PlayerMovementController>();
        ASSERT_TRUE(Dress());
    }
    // The two flags are separate because a graphics option can keep the spring bones off outside
    // the machine too. The count of five comes first so that the loop cannot pass on an empty
    // list.
    void ExpectParts(bool pointable, bool springBones) const {
        const auto renderers = reduzeRoot_->GetComponentsInChildren<engine::SkinnedMeshRenderer>();
        ASSERT_EQ(renderers.size(), 5u);
        for (auto* renderer : renderers) {
            EXPECT_EQ(renderer->GetComponent<engine::MeshCollider>()->enabled(), pointable);
            EXPECT_EQ(renderer->GetComponent<SkinnedCollisionHelper>()->enabled(), pointable);
        }
        for (auto* bone : reduzeRoot_->GetComponentsInChildren<engine::SpringBone>())
            EXPECT_EQ(bone->enabled(), springBones);
    }
    PlayerMovementController* movement_ = nullptr;
};

TEST_F(CreatureControllerKnittingTest, ThePartsArePointableInsideAndBackToPlayOutside) {
    creature_->OnEnterKnittingMachine();
    ExpectParts(true, false);
    // The helper is not ready at once; these frames give it time to pose its mesh and hand it to
    // the collider.
    Frames(120);
    auto* helper = creature_->legs->GetComponentInChildren<SkinnedCollisionHelper>();
    EXPECT_TRUE(helper->isReady);
    EXPECT_EQ(helper->collide->sharedMesh(), helper->mesh) << "the collider follows the posed mesh";

    // Set by hand so that the check below proves that leaving clears it.
    movement_->busyAnimating = true;
    // Moved after entering, so the saved location must be the one at the moment of leaving.
    reduze_->transform()->SetPosition({-8, 0, -9});
    creature_->OnExitKnittingMachine();
    ExpectParts(false, true);
    EXPECT_FALSE(movement_->busyAnimating);
    EXPECT_EQ(Serializer::OnLoadVector3("PlayerLocation"), engine::Vector3(-8, 0, -9));
    // The key joins the animal and the slot, and 1 marks the part as worn.
    EXPECT_EQ(Serializer::OnLoadInt("ElephantDamaged_Body"), 1);
}

TEST_F(CreatureControllerKnittingTest, TheSpringBonesStayOffWhenThePhysicsOptionForbidsThem) {
    auto* options = engine::GameObject::Create("Options")->AddComponent<GraphicsOptions>();
    options->SetEnabled(false);
    options->AllowSpringBones = false;
    // Without the option this round trip ends with the spring bones on, as in the test above.
    creature_->OnEnterKnittingMachine();
    creature_->OnExitKnittingMachine();
    ExpectParts(false, false);
}

} // namespace
} // namespace brisal::test
