// The blueprint overlay: it fades in while shown and out when ready, and with the mouse its exit
// button fades back while the pointer is up in the play area; under the controller it stays whole.

#include "characters/hub/CharactersManager.h"
#include "creature/blueprint/BluePrintMachineUIController.h"
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Drives the overlay frame by frame from a small hand-built set of objects: a hub holding the
// control scheme, and two canvas groups, the overlay's and its exit button's, both transparent at
// the start. A test calls the controller's entered or ready method, lets frames pass and reads the
// opacities back. The input flags are expected to change at the call itself and the opacity over
// the frames after it, so the flags are checked before any time runs.
class BluePrintMachineUIControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hub_ = engine::GameObject::Create("Characters")->AddComponent<CharactersManager>();
        // The test writes CurrentControlScheme itself, so the hub serves as a holder of that value
        // and is switched off before the first frame.
        hub_->SetEnabled(false);
        engine::GameObject* overlay = engine::GameObject::Create("Overlay");
        group_ = overlay->AddComponent<engine::CanvasGroup>();
        group_->SetAlpha(0.0f);
        engine::GameObject* exit = engine::GameObject::Create("Exit");
        exit->transform()->SetParent(overlay->transform(), false);
        exit_ = exit->AddComponent<engine::CanvasGroup>();
        exit_->SetAlpha(0.0f);
        screen_ = overlay->AddComponent<BluePrintMachineUIController>();
        screen_->thisCanvasGroup = group_;
        screen_->thisExitButton = exit_;
        Frames(1);
    }
    // Adding a half rounds to the nearest frame, so 0.6 s gives 36 frames even if the float
    // product falls just below 36.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    void PointerAt(float viewportY) {
        engine::InputModule::Current().SetMousePosition(
            {200.0f, viewportY * static_cast<float>(engine::Screen::height())});
    }

    CharactersManager* hub_ = nullptr;
    engine::CanvasGroup* group_ = nullptr;
    engine::CanvasGroup* exit_ = nullptr;
    BluePrintMachineUIController* screen_ = nullptr;
};

TEST_F(BluePrintMachineUIControllerTest, TheOverlayFadesInAndOutAndTakesInputOnlyWhileShown) {
    EXPECT_FALSE(group_->interactable);
    screen_->OnEnteredBluePrintMachine();
    EXPECT_TRUE(screen_->InBluePrintMachine);
    EXPECT_TRUE(group_->interactable);
    EXPECT_TRUE(group_->blocksRaycasts);
    // After 15 frames the overlay is half opaque, so a whole fade takes about half a second; the
    // further 0.5 s leaves room for it to end.
    Seconds(0.25f);
    EXPECT_NEAR(group_->alpha(), 0.5f, 0.05f);
    Seconds(0.5f);
    EXPECT_GE(group_->alpha(), 1.0f);

    screen_->OnReadyBluePrintMachine();
    EXPECT_FALSE(group_->interactable);
    EXPECT_FALSE(group_->blocksRaycasts);
    Seconds(0.6f);
    EXPECT_LE(group_->alpha(), 0.0f);
}

TEST_F(BluePrintMachineUIControllerTest, TheExitButtonFollowsThePointerUnderTheMouseAndStaysWholeUnderTheController) {
    screen_->OnEnteredBluePrintMachine();
    struct Case {
        E_ControlScheme scheme;
        float pointerY;
        float after; // the exit button's opacity after 1 s, starting whole
    };
    const Case cases[] = {
        {E_ControlScheme::Mouse, 0.8f, 0.2f},    // up in the play area: faded back, not hidden
        {E_ControlScheme::Mouse, 0.1f, 1.0f},    // down by the buttons
        {E_ControlScheme::Controller, 0.8f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << engine::EnumName(c.scheme) << " at " << c.pointerY);
        hub_->CurrentControlScheme = c.scheme;
        // Made whole again for every case, or the second would start from the 0.2 that the first
        // one left.
        exit_->SetAlpha(1.0f);
        PointerAt(c.pointerY);
        Seconds(1.0f);
        EXPECT_NEAR(exit_->alpha(), c.after, 0.04f);
    }
}

} // namespace
} // namespace brisal::test
