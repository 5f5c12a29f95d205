// A responder's walk end to end on a walkable ground: the marker's "GoToLocation", Reduze's walk to
// the mark with the real movement controller, and the responder answering his arrival.

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/responders/AbilityPush_Component.h"
#include "tests/characters/movement/MovementFixture.h"

#include "engine/math/QuaternionMath.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class WalkToArrivalTest : public MovementTest {};

TEST_F(WalkToArrivalTest, ReduzeWalksToTheUseMarkAndTheResponderAnswersHisArrival) {
    engine::GameObject* crank = engine::GameObject::Create("Crank");
    crank->transform()->SetPosition({-10, 0, 5});
    auto* marker = crank->AddComponent<ReduzeAbility_Object>();
    marker->AbilityNeeded = E_ReduzeAbility::Use;
    auto* use = crank->AddComponent<AbilityUse_Component>();
    use->GoLocation = Child(crank, "Mark");
    use->GoLocation->transform()->SetLocalPosition({0, 0, -3});
    use->GoLocation->transform()->SetRotation(engine::QuaternionMath::Euler(0, 90, 0));
    Frames(1);

    marker->GoTo(E_ReduzeAbility::Use);
    EXPECT_EQ(State(), E_CharacterStates::UsingAbility);
    ASSERT_TRUE(Arrive());
    Eng().RunUntil([&] { return log_.Contains("[PlayerMovementController] OnTriggerAbility Crank"); }, 300);

    EXPECT_TRUE(log_.Contains("[ReduzeAbility_Object] GoToLocation Crank"));
    EXPECT_TRUE(log_.Contains("[PlayerMovementController] OnTriggerAbility Crank"));
    EXPECT_FALSE(log_.Contains("has no receiver"));
    EXPECT_NEAR(Position().x, -10.0f, 0.2f);
    EXPECT_NEAR(Position().z, 2.0f, 0.2f);
    EXPECT_TRUE(movement_->busyAnimating);
    EXPECT_EQ(movement_->abilityObject.Get(), nullptr);
}

} // namespace
} // namespace brisal::test
