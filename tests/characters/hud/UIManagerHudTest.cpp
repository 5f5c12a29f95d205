// The mediator's HUD requests and reward popups: each forwarded to the HUD or the popup, the names
// of animals, memories and caves replaced by the empty text.

#include "creature/feedback/FeedbackUIController.h"
#include "tests/characters/hud/HudFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace brisal::test {
namespace {

class UIManagerHudTest : public HudTest {};

TEST_F(UIManagerHudTest, HudRequestsReachTheHud) {
    StartHud();
    ui_->OnForceHideGameUI();
    EXPECT_TRUE(hud_->ForceHideUI);
    ui_->OnForceShowGameUI();
    EXPECT_TRUE(hud_->ForceShowUI);
    EXPECT_FALSE(hud_->ForceHideUI);
    ui_->OnForceNormalGameUI();
    EXPECT_FALSE(hud_->ForceHideUI);
    EXPECT_FALSE(hud_->ForceShowUI);
    // By name, as scene data and the other subsystems' messages reach it.
    ui_->SendMessage("OnForceHideGameUI");
    EXPECT_TRUE(hud_->ForceHideUI);
}

TEST_F(UIManagerHudTest, RewardsReachThePopupWithoutTheirNames) {
    engine::GameObject* popup = engine::GameObject::Create("Popup");
    auto* feedback = popup->AddComponent<FeedbackUIController>();
    feedback->CollectableName = Child(popup, "Name")->AddComponent<engine::Text>();
    feedback->CollectableCount = Child(popup, "Count")->AddComponent<engine::Text>();
    feedback->TextDrop = Child(popup, "TextDrop")->AddComponent<engine::Image>();
    ui_->FeedbackController = feedback;
    Frames(1);

    ui_->OnTriggerMemoryReward("First Memory");
    EXPECT_EQ(feedback->CollectableName->text, "");
    EXPECT_FALSE(feedback->TextDrop->enabled());
    EXPECT_EQ(feedback->memoriesFoundMeadows, 1);
    ui_->OnTriggerCaveReward("Cave");
    ui_->OnTriggerAnimalReward("Elephant", nullptr);
    ui_->OnTriggerFoundNewSnake("Snake");
    EXPECT_EQ(feedback->CollectableName->text, "");
    EXPECT_EQ(feedback->cavesFoundMeadows, 1);
    EXPECT_EQ(feedback->animalsFoundMeadows, 1);
    EXPECT_EQ(feedback->snakesFound, 1);
    EXPECT_EQ(feedback->CollectableCount->text, "1  5"); // no localisation table here
}

} // namespace
} // namespace brisal::test
