// The wool dispenser's cycle: idle with its ball hidden, rolling along its path once its marker
// fires (queued with its aphid), landed with one sound, picked up, and reset, which arms the marker
// again; and the ball's colour from the pickup table.

#include "abilities/wool/BallOfWoolDrop.h"
#include "abilities/registry/PickupDatabase.h"
#include "puzzles/wool/AphidWoolTransport.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/animation/PathAnimator.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

const engine::Color kPink{1.0f, 0.4f, 0.7f, 1.0f};

class BallOfWoolDropTest : public AbilityMarkerTest {
protected:
    void SetUp() override {
        AbilityMarkerTest::SetUp();
        engine::GameObject* table = engine::GameObject::Create("PickupDatabase");
        auto* pink = Child(table, "WoolPink")->AddComponent<PickupObjects>();
        pink->ThisPickupable = E_PickUpable::WoolPink;
        pink->ThisColor = kPink;
        table->AddComponent<PickupDatabase>();
    }
    /// A dispenser of `color` whose ball rolls 4 units in 2 s; its marker does not re-arm by itself.
    BallOfWoolDrop* Dispenser(E_PickUpable color) {
        marker_ = Marker("WoolTree", E_ReduzeAbility::Push, {0, 0, 0});
        marker_->AutoReset = false;
        auto* dispenser = marker_->gameObject()->AddComponent<BallOfWoolDrop>();
        dispenser->Color = color;
        dispenser->WoolBall = Child(marker_->gameObject(), "Ball");
        dispenser->WoolBall->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<engine::Material>());
        dispenser->TreeFoliage = Child(marker_->gameObject(), "Foliage");
        dispenser->TreeFoliage->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
            std::make_shared<engine::Material>());
        auto* path = marker_->gameObject()->AddComponent<engine::PathAnimator>();
        path->target = dispenser->WoolBall->transform();
        path->points = {{{0, 0, 0}, 0.0f}, {{4, 0, 0}, 2.0f}};
        dispenser->WoolMove = path;
        dispenser->WoolBallLand = engine::AudioClip::Create("WoolLand", 0.5);
        dispenser->WoolDropLocation = Child(marker_->gameObject(), "Landing");
        return dispenser;
    }
    static engine::Color BallColor(const BallOfWoolDrop* d) {
        return d->WoolBall->GetComponent<engine::Renderer>()->material()->GetColor("_Color");
    }
    int Landings() const { return log_.Count(engine::LogLevel::Info, "has landed"); }

    ReduzeAbility_Object* marker_ = nullptr;
};

TEST_F(BallOfWoolDropTest, ABallRollsToItsLandingIsFetchedAndTheResetArmsTheMarkerAgain) {
    BallOfWoolDrop* dispenser = Dispenser(E_PickUpable::WoolPink);
    auto* aphid = engine::GameObject::Create("Aphid")->AddComponent<AphidWoolTransport>();
    aphid->SetEnabled(false); // only its queue is looked at: it fetches nothing
    dispenser->AphidWoolTransportScript = aphid;
    Frames(1);
    EXPECT_FALSE(dispenser->WoolBall->activeSelf());
    EXPECT_TRUE(dispenser->ballDropped);

    marker_->Activate(E_ReduzeAbility::Push);
    EXPECT_TRUE(dispenser->WoolBall->activeSelf());
    EXPECT_FALSE(dispenser->ballDropped);
    EXPECT_EQ(dispenser->abilityObject.Get(), marker_);
    ASSERT_EQ(aphid->WoolDrops.size(), 1u);
    EXPECT_EQ(aphid->WoolDrops[0].Get(), dispenser);

    Seconds(1.0f);
    EXPECT_NEAR(dispenser->WoolBall->transform()->position().x, 2.0f, 0.1f);
    EXPECT_EQ(Landings(), 0);
    Seconds(1.2f);
    EXPECT_TRUE(dispenser->ballDropped);
    EXPECT_EQ(dispenser->WoolBall->transform()->position(), engine::Vector3(4, 0, 0));
    Seconds(1.0f);
    EXPECT_EQ(Landings(), 1); // once, however long it lies there

    dispenser->OnPickedUp();
    EXPECT_FALSE(dispenser->WoolBall->activeSelf());
    EXPECT_EQ(dispenser->WoolMove->normalizedPosition(), 0.0f);
    EXPECT_FALSE(marker_->IsReady);
    dispenser->OnReset();
    EXPECT_TRUE(marker_->IsReady);

    // The aphid takes a delivered ball off its queue; released again by a puzzle, the dispenser
    // joins it anew, with no marker to arm at the next reset.
    aphid->WoolDrops.clear();
    dispenser->abilityObject = nullptr;
    dispenser->OnActivateAbilityWithoutReduze();
    ASSERT_EQ(aphid->WoolDrops.size(), 1u);
    EXPECT_EQ(aphid->WoolDrops[0].Get(), dispenser);
    Seconds(2.2f);
    EXPECT_EQ(Landings(), 2);
    marker_->IsReady = false;
    dispenser->OnReset();
    EXPECT_FALSE(marker_->IsReady);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

TEST_F(BallOfWoolDropTest, TheBallTakesThePickupTablesColourAndNoneWithoutADefinition) {
    BallOfWoolDrop* dispenser = Dispenser(E_PickUpable::WoolPink);
    Frames(1);
    EXPECT_EQ(dispenser->OnGetColor(), kPink);
    EXPECT_EQ(BallColor(dispenser), kPink);
    EXPECT_EQ(dispenser->TreeFoliage->GetComponent<engine::Renderer>()->material()->GetColor("_Color"),
              kPink);

    dispenser->OnSetColorEnum(E_PickUpable::WoolBlack);
    EXPECT_EQ(dispenser->OngetColorEnum(), E_PickUpable::WoolBlack);
    EXPECT_EQ(dispenser->OnGetColor(), engine::Color(0, 0, 0, 0));
    EXPECT_EQ(BallColor(dispenser), engine::Color(0, 0, 0, 0));
}

} // namespace
} // namespace brisal::test
