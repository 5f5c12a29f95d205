/*
 * Keeps a toggle's state, its check mark and its group in step. Clicks, submits and code calls
 * meet in Set, which may refuse, stores the state, has the group turn the other members off, fades
 * the mark and then runs the event. The group in turn calls back into Set on the others, with
 * switching off allowed for the time being. Membership follows enabling and disabling, so a
 * disabled toggle neither obeys nor affects its group.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(Toggle)
ENGINE_REGISTER_COMPONENT(ToggleGroup)

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Field("isOn", &Toggle::isOn_);
    t.Field("group", &Toggle::group_);
    ENGINE_FIELD(graphic);
    ENGINE_FIELD(onValueChanged);
    ENGINE_HANDLER(SetIsOn);
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value)
        return;
    ToggleGroup* g = group();
    // The last toggle of a group stays on unless the group allows switching off.
    if (!value && g && isActiveAndEnabled() && !g->allowSwitchOff && g->AnyTogglesOn() &&
        g->ActiveToggles().size() == 1)
        return;
    // Stored before the group is told, so callbacks of the toggles going off already see this one
    // on.
    isOn_ = value;
    if (value && g && isActiveAndEnabled())
        g->NotifyToggleOn(this, notify);
    PlayEffect();
    if (notify) {
        // A call may destroy this object at once: that waits until the event is through.
        GameObject::DeliveryScope scope(*gameObject());
        onValueChanged.Invoke(isOn_);
    }
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_)
        group_->Unregister(this);
    group_ = g;
    // A disabled toggle only remembers the group; OnEnable joins it later.
    if (g && isActiveAndEnabled()) {
        g->Register(this);
        if (isOn_)
            g->NotifyToggleOn(this);
    }
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable())
        return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button == PointerButton::Left)
        InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) {
    InternalToggle();
}

void Toggle::PlayEffect() {
    if (graphic)
        graphic->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, 0.1f, true);
}

void Toggle::Start() {
    PlayEffect();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (group_) {
        group_->Register(this);
        // If two members load as on, the one enabled last stays on and the earlier goes off
        // without an event.
        if (isOn_)
            group_->NotifyToggleOn(this, false);
    }
    PlayEffect();
}

void Toggle::OnDisable() {
    if (group_)
        group_->Unregister(this);
    Selectable::OnDisable();
}

void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& t) {
    ENGINE_FIELD(allowSwitchOff);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* t : toggles_)
        if (t->isOn())
            on.push_back(t);
    return on;
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    // Lifted for the loop, else Set would refuse the last toggle that is on.
    bool allowed = allowSwitchOff;
    allowSwitchOff = true;
    // A copy, since a callback may enable or disable a toggle and so change toggles_ during the
    // loop.
    auto members = toggles_;
    for (Toggle* t : members)
        sendCallback ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    bool allowed = allowSwitchOff;
    allowSwitchOff = true; // the others may go off even when the group must keep one on
    auto members = toggles_;
    for (Toggle* t : members)
        if (t != toggle)
            sendCallback ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
    allowSwitchOff = allowed;
}

void ToggleGroup::Register(Toggle* t) {
    // Joining twice keeps one entry, so the count of one in Toggle::Set stays right.
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end())
        toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase(toggles_, t);
}

} // namespace engine
