// Reduze's parts on the knitting screen: pointable (mesh colliders on, spring bones still) inside,
// back to play on leaving, with his location saved.

#include "core/options/GraphicsOptions.h"
#include "core/save/Serializer.h"
#include "tests/characters/movement/MovementFixture.h"

#include "engine/physics/MeshCollider.h"
#include "engine/solvers/SpringBone.h"

namespace brisal::test {
namespace {

class CreatureControllerKnittingTest : public MovementTest {
protected:
    void SetUp() override {
        MovementTest::SetUp();
        for (const engine::Ref<engine::GameObject>* part : {&creature_->legs, &creature_->armLeft}) {
            bones_.push_back(Child(part->Get(), "Bone")->AddComponent<engine::SpringBone>());
            colliders_.push_back((*part)->AddComponent<engine::MeshCollider>());
            colliders_.back()->SetEnabled(false);
        }
    }
    void ExpectParts(bool pointable, bool springBones) const {
        for (auto* bone : bones_)
            EXPECT_EQ(bone->enabled(), springBones);
        for (auto* collider : colliders_)
            EXPECT_EQ(collider->enabled(), pointable);
    }
    std::vector<engine::SpringBone*> bones_;
    std::vector<engine::MeshCollider*> colliders_;
};

TEST_F(CreatureControllerKnittingTest, ThePartsArePointableInsideAndBackToPlayOutside) {
    creature_->OnEnterKnittingMachine();
    ExpectParts(true, false);

    movement_->busyAnimating = true;
    reduze_->transform()->SetPosition({-8, 0, -9});
    creature_->OnExitKnittingMachine();
    ExpectParts(false, true);
    EXPECT_FALSE(movement_->busyAnimating);
    EXPECT_EQ(Serializer::OnLoadVector3("PlayerLocation"), engine::Vector3(-8, 0, -9));
}

TEST_F(CreatureControllerKnittingTest, TheSpringBonesStayOffWhenThePhysicsOptionForbidsThem) {
    auto* options = engine::GameObject::Create("Options")->AddComponent<GraphicsOptions>();
    options->SetEnabled(false);
    options->AllowSpringBones = false;
    creature_->OnEnterKnittingMachine();
    creature_->OnExitKnittingMachine();
    ExpectParts(false, false);
}

} // namespace
} // namespace brisal::test
