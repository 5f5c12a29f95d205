// The small screen components: the button squeeze, the faded group's interactivity switch, and
// the knitting screen's fabric tooltip buttons.

#include "characters/hud/CanvasGroupOptimalisation.h"
#include "characters/hud/FabricTooltip.h"
#include "characters/hud/MouseEnterTween.h"
#include "characters/hud/UIManager.h"
#include "creature/knitting/KnittingMachineUIController.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace brisal::test {
namespace {

using engine::Vector3;

using HudWidgetsTest = EngineTest;

// Runs small UI components on bare objects and checks what they leave behind. There is no HUD
// fixture here: a test creates the objects it needs, steps frames and reads scale, interactivity
// or the log. Frame counts matter, since the components work over time or at intervals, at about
// 60 frames a second.
TEST_F(HudWidgetsTest, AButtonSqueezesOnceAndRemovesItsTween) {
    engine::GameObject* button = engine::GameObject::Create("PushButton");
    button->transform()->SetLocalScale({1.2f, 1.2f, 0});
    button->AddComponent<MouseEnterTween>();
    float narrowest = 2.0f;
    // Ends when the tween has removed itself, or after 40 frames, about 0.67 s; the null check
    // below tells the two apart.
    for (int frame = 0; frame < 40 && button->GetComponent<MouseEnterTween>(); ++frame) {
        Frames(1);
        narrowest = std::min(narrowest, button->transform()->localScale().x);
        EXPECT_EQ(button->transform()->localScale().y, 1.2f); // only the width moves
    }
    // A range, because the width is sampled once a frame and its low point can fall between two
    // samples.
    EXPECT_LE(narrowest, 0.75f);
    EXPECT_GT(narrowest, 0.6f);
    EXPECT_EQ(button->GetComponent<MouseEnterTween>(), nullptr);
    // Back to 1.2 and not to 1: the squeeze restores the scale it started from.
    EXPECT_EQ(button->transform()->localScale(), Vector3(1.2f, 1.2f, 0));
}

TEST_F(HudWidgetsTest, AButtonNamedToIgnoreTheTweenNeverSqueezes) {
    engine::GameObject* button = engine::GameObject::Create("Sing1Button_IGNORETWEEN");
    button->AddComponent<MouseEnterTween>();
    Frames(2);
    EXPECT_EQ(button->GetComponent<MouseEnterTween>(), nullptr);
    EXPECT_EQ(button->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(HudWidgetsTest, AFadedGroupIsInteractableExactlyWhileVisible) {
    engine::GameObject* page = engine::GameObject::Create("Page");
    auto* group = page->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.0f);
    page->AddComponent<CanvasGroupOptimalisation>();
    Frames(2);
    EXPECT_FALSE(group->interactable);
    // Barely above zero already counts as visible. 13 frames are about 0.217 s, just longer than
    // the longest wait between two checks.
    group->SetAlpha(0.01f);
    Frames(13); // the longest period is 0.201 s
    EXPECT_TRUE(group->interactable);
    group->SetAlpha(0.0f);
    Frames(13);
    EXPECT_FALSE(group->interactable);

    engine::GameObject::Create("NoGroup")->AddComponent<CanvasGroupOptimalisation>();
    Frames(1);
    EXPECT_TRUE(log_.Contains("no CanvasGroup"));
}

TEST_F(HudWidgetsTest, FabricTooltipButtonsTakeTheirSizeAndNeedTheKnittingScreen) {
    // The two objects differ only in name, so the size comes from it: 1.7 for the legs, 1.45 for
    // the head.
    engine::GameObject* first = engine::GameObject::Create("Legs1_Red");
    engine::GameObject* other = engine::GameObject::Create("Head_Blue");
    auto* tooltip = first->AddComponent<FabricTooltipController>();
    other->AddComponent<FabricTooltipController>();
    Frames(1);
    EXPECT_EQ(first->transform()->localScale(), Vector3(1.7f, 1.7f, 1.7f));
    EXPECT_EQ(other->transform()->localScale(), Vector3(1.45f, 1.45f, 1.45f));

    // No UIManager exists yet, so the click finds no knitting screen and must log one error.
    tooltip->OnClickButton();
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, "no KnittingMachineUIController"), 1);

    log_.Clear();
    auto* ui = engine::GameObject::Create("UI")->AddComponent<UIManager>();
    ui->KnittingMachineUIController =
        engine::GameObject::Create("Knitting")->AddComponent<KnittingMachineUIController>();
    tooltip->OnClickButton();
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0);
}

} // namespace
} // namespace brisal::test
