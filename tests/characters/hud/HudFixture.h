/*
 * Builds a HUD in memory and gives the bar and wheel tests handles to its parts. SetUp makes the
 * game root, then fills the controller's fields while its object is off; a test may still change
 * them until StartHud runs the first frame. After that, tests set input or call the controller,
 * step frames, and read the result through the kept pointers, Scale and Size. A PressProbe on or
 * below a button shows whether a press reached it.
 */
#pragma once
// The in-game HUD built in code: the persistent root (World.h) without its HUD, in play, its hub
// switched off, with the body-part database and the controller manager; a HUD
// object with its bar (Reduze's and Rovuza's groups, the menu button) and the two wheels. Reduze's
// wheel holds its ten buttons on a circle of radius 100 round the origin, Use at the top and the
// others clockwise, and a pointer at the origin whose tip (the selector) lies 100 above it.
// PressProbe counts the "OnPressButton" messages its object receives.

#include "abilities/buttons/ReduzeAbility_Button.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hud/ControllerAbilitySelector.h"
#include "characters/hud/GameUIController.h"
#include "characters/hud/UIManager.h"
#include "characters/input/ControllerManager.h"
#include "core/flow/GameManager.h"
#include "creature/parts/BodyPartDatabase.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/World.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/InputModule.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <cmath>
#include <memory>
#include <string>

namespace brisal::test {

class PressProbe : public engine::Behaviour, public MessageRecorder<> {
    ENGINE_COMPONENT(PressProbe, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<PressProbe>& t) { ENGINE_HANDLER(OnPressButton); }
    // The recorded text must equal the one presses() counts, or the count stays at zero.
    void OnPressButton() { Record("OnPressButton"); }
    int presses() const { return Count("OnPressButton"); }
};

class HudTest : public EngineTest {
protected:
    // A fixture that overrides this calls it first, since it creates the objects the derived code
    // uses.
    void SetUp() override {
        EngineTest::SetUp();
        const GameRoot made = MakeGameRoot(/*withHud=*/false); // the HUD is built below
        game_ = made.game;
        game_->CurrentGameState = GameState::IsGame;
        hub_ = made.hub;
        hub_->SetEnabled(false); // no pulse, no idle narration
        ui_ = made.ui;
        parts_ = Child(made.root, "Parts")->AddComponent<BodyPartDatabase>();
        Child(made.root, "Controller")->AddComponent<ControllerManager>();

        hudObject_ = engine::GameObject::Create("HUD");
        hudObject_->SetActive(false); // the fields are set before its first frame
        hud_ = hudObject_->AddComponent<GameUIController>();
        ui_->GameUIController = hud_;

        engine::GameObject* bar = Child(hudObject_, "Bar");
        hud_->AbilitiesCanvasGroup = bar->AddComponent<engine::CanvasGroup>();
        hud_->MainMenuButton = Child(hudObject_, "MenuButton")->AddComponent<engine::CanvasGroup>();
        hud_->ReduzeAbilityButtons = Child(bar, "ReduzeButtons");
        hud_->RovuzaAbilityButtons = Child(bar, "RovuzaButtons");
        // Holds the addresses of the HUD's fields, so the loop below can fill them in place. The
        // ability sets the button's component and also its name, e.g. Stamp makes "StampButton".
        const std::pair<engine::Ref<engine::GameObject>*, E_ReduzeAbility> barButtons[] = {
            {&hud_->RunButton, E_ReduzeAbility::Run},       {&hud_->UseButton, E_ReduzeAbility::Use},
            {&hud_->PushButton, E_ReduzeAbility::Push},     {&hud_->FlyButton, E_ReduzeAbility::Fly},
            {&hud_->JumpButton, E_ReduzeAbility::Jump},     {&hud_->StampButton, E_ReduzeAbility::Stamp},
            {&hud_->PickupButton, E_ReduzeAbility::PickUp}, {&hud_->NoiseButton, E_ReduzeAbility::Noise},
            {&hud_->SingButton, E_ReduzeAbility::Sing},     {&hud_->Sing1Button, E_ReduzeAbility::Sing1},
            {&hud_->Sing2Button, E_ReduzeAbility::Sing2},   {&hud_->Sing3Button, E_ReduzeAbility::Sing3},
        };
        for (const auto& [field, ability] : barButtons)
            *field = Button(hud_->ReduzeAbilityButtons.Get(), engine::EnumName(ability) + "Button",
                            ability);

        engine::GameObject* wheels = Child(hudObject_, "Wheels");
        // The wheels' group needs an object apart from the HUD's own, because this object is
        // switched off while the bar is in use.
        hud_->AbilitiesControllerCanvasGroup = wheels->AddComponent<engine::CanvasGroup>();
        hud_->ReduzeAbilityRadialButtons = Child(wheels, "ReduzeWheel");
        hud_->RovuzaAbilityRadialButtons = Child(wheels, "RovuzaWheel");
        // Zero scale is a wheel's shut state; the tests recognise an open wheel by a scale above
        // zero.
        hud_->ReduzeAbilityRadialButtons->transform()->SetLocalScale({0, 0, 0});
        hud_->RovuzaAbilityRadialButtons->transform()->SetLocalScale({0, 0, 0});
        // The order fixes the places on the circle: Use 0, Push 1, Fly 2, Jump 3, Stamp 4, Pickup
        // 5, Noise 6 and the notes 7 to 9. RadialMenuTest aims by these numbers, so reordering the
        // rows changes what its tests select.
        const std::pair<engine::Ref<engine::GameObject>*, E_ReduzeAbility> wheelButtons[] = {
            {&hud_->UseButtonRadial, E_ReduzeAbility::Use},     {&hud_->PushButtonRadial, E_ReduzeAbility::Push},
            {&hud_->FlyButtonRadial, E_ReduzeAbility::Fly},     {&hud_->JumpButtonRadial, E_ReduzeAbility::Jump},
            {&hud_->StampButtonRadial, E_ReduzeAbility::Stamp}, {&hud_->PickupButtonRadial, E_ReduzeAbility::PickUp},
            {&hud_->NoiseButtonRadial, E_ReduzeAbility::Noise}, {&hud_->Sing1ButtonRadial, E_ReduzeAbility::Sing1},
            {&hud_->Sing2ButtonRadial, E_ReduzeAbility::Sing2}, {&hud_->Sing3ButtonRadial, E_ReduzeAbility::Sing3},
        };
        engine::GameObject* reduzeWheel = hud_->ReduzeAbilityRadialButtons.Get();
        pointer_ = Child(reduzeWheel, "ReduzePointer");
        hud_->ReduzeAbilitySelector = pointer_;
        engine::GameObject* tip = Child(pointer_, "Tip");
        // As a child of the pointer the tip swings round the circle when the pointer turns, and at
        // radius 100 it lands on the centre of the button aimed at.
        tip->transform()->SetLocalPosition({0, 100, 0});
        selector_ = tip->AddComponent<ControllerAbilitySelector>();
        selector_->ThisUIController = hud_;
        selector_->ThisParent = reduzeWheel;
        int index = 0;
        for (const auto& [field, ability] : wheelButtons) {
            *field = Button(reduzeWheel, engine::EnumName(ability) + "ButtonRadial", ability);
            // The post-increment gives the first button angle 0. Sine for x and cosine for y put
            // that at the top and run clockwise: index 1 is 36 degrees, at about (58.8, 80.9).
            const float angle = 2.0f * 3.14159265f * static_cast<float>(index++) / 10.0f;
            (*field)->transform()->SetLocalPosition({100.0f * std::sin(angle), 100.0f * std::cos(angle), 0});
            selector_->AllButtons.push_back(*field);
        }
        engine::GameObject* rovuzaWheel = hud_->RovuzaAbilityRadialButtons.Get();
        // Unlike Reduze's, this pointer gets no tip and no selector, so tests can check its scale
        // and turn but not a choice.
        hud_->RovuzaAbilitySelector = Child(rovuzaWheel, "RovuzaPointer");
        // The three share one name, so a failure message cannot tell them apart. Size needs their
        // RectTransform.
        for (auto* field : {&hud_->ActivateButtonRadial, &hud_->BiglightButtonRadial, &hud_->ScanButtonRadial}) {
            *field = Child(rovuzaWheel, "RovuzaButton");
            (*field)->AddComponent<engine::RectTransform>();
        }

        hud_->PickUpImage = Child(bar, "PickUpImage")->AddComponent<engine::Image>();
        hud_->PickUpImageRadial = Child(wheels, "PickUpImageRadial")->AddComponent<engine::Image>();
        hud_->PickUpIconImage = Child(bar, "PickUpIconImage")->AddComponent<engine::Image>();
        hud_->PickUpIconImageRadial = Child(wheels, "PickUpIconImageRadial")->AddComponent<engine::Image>();
        // With curve(t) = t the expected icon scales can be worked out by hand.
        hud_->PickupImageCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        hud_->PickupIcon = std::make_shared<engine::Sprite>();
        hud_->DropIcon = std::make_shared<engine::Sprite>();
    }

    /// Lets the HUD start (its first frame registers the buttons).
    void StartHud() {
        hudObject_->SetActive(true);
        Frames(1);
    }

    // Gives the button the three components the tests rely on: the rect for its size,
    // engine::Button so that it can be made non-interactable, and the ability button, whose
    // absence the HUD warns about.
    static engine::GameObject* Button(engine::GameObject* parent, const std::string& name, E_ReduzeAbility ability) {
        engine::GameObject* button = Child(parent, name);
        button->AddComponent<engine::RectTransform>();
        button->AddComponent<engine::Button>();
        button->AddComponent<ReduzeAbility_Button>()->Ability = ability;
        return button;
    }
    engine::InputModule& Input() { return engine::InputModule::Current(); }
    engine::Vector3 Scale(const engine::Ref<engine::GameObject>& object) const {
        return object->transform()->localScale();
    }
    engine::Vector2 Size(const engine::Ref<engine::GameObject>& object) const {
        return object->GetComponent<engine::RectTransform>()->sizeDelta;
    }

    // Plain pointers into the scene, null until SetUp. They do not keep their objects alive, so a
    // test that destroys one must not use its pointer afterwards.
    GameManager* game_ = nullptr;
    CharactersManager* hub_ = nullptr;
    UIManager* ui_ = nullptr;
    BodyPartDatabase* parts_ = nullptr;
    engine::GameObject* hudObject_ = nullptr;
    GameUIController* hud_ = nullptr;
    engine::GameObject* pointer_ = nullptr;
    ControllerAbilitySelector* selector_ = nullptr;
};

} // namespace brisal::test
