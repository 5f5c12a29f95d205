/*
 * Connects two kinds of ability button to the characters hub. A press looks up the hub's current
 * instance and passes the ability on, each class through its own hub method; without a hub the
 * press does nothing. In the other direction, enabling and toggling go through two helpers shared
 * by both classes.
 */
#include "abilities/buttons/ReduzeAbility_Button.h"

#include "characters/hub/CharactersManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(ReduzeAbility_Button)
ENGINE_REGISTER_COMPONENT(RovuzaAbility_Button)

namespace {

// Takes the base component type so that both button classes can use it; an object without a Button
// is left as it is.
void SetInteractable(engine::Component& self, bool value) {
    if (auto* button = self.GetComponent<engine::Button>())
        button->SetInteractable(value);
}

// The mark is optional: a button with no effect assigned ignores the toggle.
void ShowToggle(const engine::Ref<engine::GameObject>& effect, bool value) {
    if (effect)
        effect->SetActive(value);
}

} // namespace

void ReduzeAbility_Button::Reflect(engine::TypeBuilder<ReduzeAbility_Button>& t) {
    ENGINE_FIELD(Ability);
    ENGINE_FIELD(SingId);
    ENGINE_FIELD(ToggleEffect);
    ENGINE_FIELD(singMouseException);
    ENGINE_HANDLER(OnPressButton);
}

void ReduzeAbility_Button::Start() {
    // Buttons without the flag keep their parent's scale and their image's normal click area.
    if (!singMouseException)
        return;
    // The sing buttons overlap on the wheel: each takes clicks only where its own image is drawn.
    if (engine::Transform* parent = transform()->parent())
        parent->SetLocalScale({1.1f, 1.1f, 0.0f});
    if (auto* image = GetComponent<engine::Image>())
        image->SetAlphaHitTestMinimumThreshold(0.01f);
}

// SingId goes along for every ability, so a button that leaves it unset sends 0.
void ReduzeAbility_Button::OnPressButton() {
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnUseAbility(Ability, SingId);
}

void ReduzeAbility_Button::OnEnableButton() {
    SetInteractable(*this, true);
}

void ReduzeAbility_Button::OnDisableButton() {
    SetInteractable(*this, false);
}

void ReduzeAbility_Button::OnToggle(bool _value) {
    ShowToggle(ToggleEffect, _value);
}

void RovuzaAbility_Button::Reflect(engine::TypeBuilder<RovuzaAbility_Button>& t) {
    ENGINE_FIELD(Ability);
    ENGINE_FIELD(ToggleEffect);
    ENGINE_HANDLER(OnPressButton);
    ENGINE_HANDLER(TriggerEnter);
}

// The object that came near is not looked at; being called is enough to save the location.
void RovuzaAbility_Button::TriggerEnter(engine::GameObject*) {
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnSavePlayerLocation();
}

// Unlike the other class, this one sends no note, only the ability.
void RovuzaAbility_Button::OnPressButton() {
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnUseAbilityRovuza(Ability);
}

void RovuzaAbility_Button::OnEnableButton() {
    SetInteractable(*this, true);
}

void RovuzaAbility_Button::OnDisableButton() {
    SetInteractable(*this, false);
}

void RovuzaAbility_Button::OnToggle(bool _value) {
    ShowToggle(ToggleEffect, _value);
}

} // namespace brisal
