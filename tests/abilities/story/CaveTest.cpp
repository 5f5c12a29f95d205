// The caves woken by Rovuza's light: the glow's rise, hold and fade, the reward once across
// reloads, the narration of a dark cave, and the tutorial cave's one narration per life.

#include "abilities/story/AbilityResult_CollectableCave_Component.h"
#include "core/menus/TutorialController.h"
#include "creature/feedback/FeedbackUIController.h"
#include "tests/abilities/story/StoryFixture.h"

#include "engine/render/Material.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

class CaveTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        feedback_ = Child(root_, "Feedback")->AddComponent<FeedbackUIController>();
        ui_->FeedbackController = feedback_;
        material_ = std::make_shared<engine::Material>();
        Frames(1);
    }
    /// A cave at a fixed spot (so a second one stands for the same cave after a reload).
    template <class Cave = AbilityResult_CollectableCave_Component>
    Cave* Build(const char* name = "Cave") {
        marker_ = RovuzaMarker(name, E_RovuzaAbility::BigLight, {-22, 0, 22});
        marker_->AutoReset = true;
        auto* cave = marker_->gameObject()->AddComponent<Cave>();
        cave->AudioObject = Narration(3.0f);
        cave->CollectableCaveName = name;
        cave->material = material_;
        cave->emissionColor = engine::Color{1, 0.5f, 0, 1};
        Frames(1);
        return cave;
    }
    void Light() {
        marker_->IsReady = true;
        marker_->Activate(E_RovuzaAbility::BigLight);
    }
    float Glow() const { return material_->GetColor("_EmissionColor").r; }

    FeedbackUIController* feedback_ = nullptr;
    std::shared_ptr<engine::Material> material_;
    RovuzaAbility_Object* marker_ = nullptr;
};

TEST_F(CaveTest, TheGlowRisesForTwoSecondsHoldsFiveAndFadesOut) {
    material_->SetColor("_EmissionColor", engine::Color{1, 1, 1, 1});
    auto* cave = Build();
    EXPECT_EQ(Glow(), 0.0f); // dark at load
    const float start = engine::Time::time();
    Light();
    Until(start, 1.0f);
    const float rising = Glow();
    EXPECT_GT(rising, 0.5f);
    Until(start, 2.1f);
    EXPECT_FALSE(cave->active);
    const float held = Glow();
    EXPECT_GT(held, rising);
    Until(start, 6.9f);
    EXPECT_FLOAT_EQ(Glow(), held);
    Until(start, 9.0f);
    EXPECT_LT(Glow(), held);
    Seconds(10.0f);
    EXPECT_EQ(Glow(), 0.0f);
    EXPECT_FALSE(cave->deactivate);
}

TEST_F(CaveTest, TheRewardComesOnceAcrossAReloadWhileAPlainCaveNarratesAgainWhenDark) {
    auto* cave = Build();
    Light();
    Seconds(1.0f);
    Light(); // still active: no second narration
    Seconds(10.0f);
    EXPECT_EQ(feedback_->cavesFoundMeadows, 1);
    EXPECT_TRUE(Saved(cave));
    EXPECT_EQ(NarrationsOf(3.0f), 1);

    // The reload: a new cave at the same spot, complete but dark.
    engine::Destroy(cave->gameObject());
    Frames(1);
    cave = Build();
    EXPECT_TRUE(cave->isComplete);
    EXPECT_EQ(Glow(), 0.0f);
    Light();
    Seconds(3.0f);
    EXPECT_GT(Glow(), 0.0f);
    EXPECT_EQ(NarrationsOf(3.0f), 2);
    EXPECT_EQ(feedback_->cavesFoundMeadows, 1);
}

TEST_F(CaveTest, TheTutorialCaveTakesTheScenesTutorialAndNarratesOncePerLife) {
    engine::GameObject* tutorialObject = Place("Tutorial");
    auto* tutorial = tutorialObject->AddComponent<TutorialController>();
    Frames(1);
    auto* cave = Build<AbilityResult_CollectableCaveTutorial_Component>("TutorialCave");
    EXPECT_EQ(cave->ThisTutorialController.Get(), tutorial); // the scene's, when not set
    Light();
    EXPECT_EQ(NarrationsOf(3.0f), 1);
    Seconds(12.0f); // dark again
    Light();
    Seconds(3.0f);
    EXPECT_EQ(NarrationsOf(3.0f), 1);
    EXPECT_EQ(feedback_->cavesFoundMeadows, 1);
}

TEST_F(CaveTest, ACaveWithoutNarrationOrTutorialGlowsWithoutComplaint) {
    auto* cave = Build<AbilityResult_CollectableCaveTutorial_Component>();
    cave->AudioObject = nullptr;
    Light();
    Seconds(1.0f);
    EXPECT_GT(Glow(), 0.0f);
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "Cave"), 0);
}

} // namespace
} // namespace brisal::test
