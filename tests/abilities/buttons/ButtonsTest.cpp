// The HUD ability buttons and the stamp button in the world.

#include "abilities/buttons/ReduzeAbility_Button.h"
#include "abilities/buttons/StampButton.h"
#include "tests/abilities/AbilityMarkerFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace brisal::test {
namespace {

// Drives the ability buttons by direct calls and messages, without mouse input. The HUD kinds sit
// on the same object as an engine Button or Image and find it there by themselves, since the tests
// hand them only a flag or a ToggleEffect. In the world, a TriggerEnter message or a fired marker
// takes the place of the click. What start-up does needs frames to pass first, while the effect of
// a call is read straight after it.
class ButtonsTest : public AbilityMarkerTest {};

TEST_F(ButtonsTest, OnlyASingButtonWithTheExceptionTakesClicksByItsImagesShape) {
    for (bool exception : {true, false}) {
        SCOPED_TRACE(exception);
        engine::GameObject* holder = engine::GameObject::Create("SingHolder");
        engine::GameObject* object = Child(holder, "Sing1");
        auto* image = object->AddComponent<engine::Image>();
        auto* button = object->AddComponent<ReduzeAbility_Button>();
        // The flag has to be set before the frame that applies it. The scale lands on the parent,
        // with z flattened to 0, while the hit threshold lands on the Image beside the button.
        button->singMouseException = exception;
        Frames(1);
        EXPECT_EQ(holder->transform()->localScale(),
                  exception ? engine::Vector3(1.1f, 1.1f, 0.0f) : engine::Vector3(1.0f));
        EXPECT_FLOAT_EQ(image->alphaHitTestMinimumThreshold, exception ? 0.01f : 0.0f);
        engine::DestroyImmediate(holder);
    }
}

TEST_F(ButtonsTest, BothButtonKindsSwitchTheirButtonAndTheirToggleMark) {
    engine::GameObject* reduzeObject = engine::GameObject::Create("Run");
    auto* reduzeUi = reduzeObject->AddComponent<engine::Button>();
    auto* reduze = reduzeObject->AddComponent<ReduzeAbility_Button>();
    reduze->ToggleEffect = Child(reduzeObject, "RunOn");
    engine::GameObject* rovuzaObject = engine::GameObject::Create("BigLight");
    auto* rovuzaUi = rovuzaObject->AddComponent<engine::Button>();
    auto* rovuza = rovuzaObject->AddComponent<RovuzaAbility_Button>();
    rovuza->ToggleEffect = Child(rovuzaObject, "LightOn");

    reduze->OnDisableButton();
    rovuza->OnDisableButton();
    EXPECT_FALSE(reduzeUi->interactable());
    EXPECT_FALSE(rovuzaUi->interactable());
    reduze->OnEnableButton();
    rovuza->OnEnableButton();
    EXPECT_TRUE(reduzeUi->interactable());
    EXPECT_TRUE(rovuzaUi->interactable());

    reduze->OnToggle(false);
    rovuza->OnToggle(false);
    EXPECT_FALSE(reduze->ToggleEffect->activeSelf());
    EXPECT_FALSE(rovuza->ToggleEffect->activeSelf());
    reduze->OnToggle(true);
    rovuza->OnToggle(true);
    EXPECT_TRUE(reduze->ToggleEffect->activeSelf());
    EXPECT_TRUE(rovuza->ToggleEffect->activeSelf());
}

TEST_F(ButtonsTest, ARovuzaButtonInTheWorldSavesReduzesLocationWhenHeComesNear) {
    // A far-off value is stored first, so that a location left by earlier code cannot pass for the
    // one this button saves.
    Serializer::OnSave("PlayerLocation", engine::Vector3(-9999.0f));
    reduze_->transform()->SetPosition({2, 0, 9});
    auto* button = engine::GameObject::Create("Pillar")->AddComponent<RovuzaAbility_Button>();
    button->gameObject()->SendMessage("TriggerEnter", reduze_);
    EXPECT_EQ(Serializer::OnLoadVector3("PlayerLocation"), engine::Vector3(2, 0, 9));
}

TEST_F(ButtonsTest, TheStampButtonRestsAfterASecondAndPlaysThePressWhenItsMarkerFires) {
    ReduzeAbility_Object* marker = Marker("StampButton", E_ReduzeAbility::Stamp);
    auto* stamp = marker->gameObject()->AddComponent<StampButton>();
    stamp->StampAnimation = TriggerAnimator(Child(marker->gameObject(), "Plate"));
    // The two runs bracket the one-second rest: at 0.9 s the animator is still on, at 1.1 s it is
    // off. Only then can the marker's activation be seen to switch it on again.
    Eng().RunSeconds(0.9);
    EXPECT_TRUE(stamp->StampAnimation->enabled());
    Eng().RunSeconds(0.2);
    EXPECT_FALSE(stamp->StampAnimation->enabled());

    marker->Activate(E_ReduzeAbility::Stamp);
    EXPECT_TRUE(stamp->StampAnimation->enabled());
    EXPECT_TRUE(stamp->StampAnimation->GetBool("Stamp"));
}

} // namespace
} // namespace brisal::test
