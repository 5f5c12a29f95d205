#pragma once
// An on/off widget: a click or submit flips it; in a group, turning one on turns the others off.
// Its check-mark graphic shows through its fade alpha (1 on, 0 off).

#include "engine/ui/PersistentEvent.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_COMPONENT(Toggle, Selectable)
public:
    static void Reflect(TypeBuilder<Toggle>& t);

    /// The check mark.
    Ref<Graphic> graphic;
    /// Runs with the new state whenever it changes.
    PersistentEventT<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Changes the state and runs onValueChanged when it differs.
    void SetIsOn(bool value);
    /// Changes the state without running onValueChanged.
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const { return group_.Get(); }
    /// Moves the toggle into another group (or none).
    void SetGroup(ToggleGroup* group);

    /// A left click or submit flips the toggle.
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool value, bool notify);
    void InternalToggle();
    void PlayEffect();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

/// A set of toggles of which at most one is on (exactly one unless switching off is allowed).
class ToggleGroup : public Component {
    ENGINE_COMPONENT(ToggleGroup, Component)
public:
    /// Editor field: allowSwitchOff.
    static void Reflect(TypeBuilder<ToggleGroup>& t);

    /// The last toggle that is on may be switched off.
    bool allowSwitchOff = false;

    /// The toggles that are on.
    std::vector<Toggle*> ActiveToggles() const;
    /// Whether any member is on.
    bool AnyTogglesOn() const;
    /// Switches every toggle off (even when switching off is not allowed).
    void SetAllTogglesOff(bool sendCallback = true);
    /// Turns the others off because `toggle` went on.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    /// Members, in the order they joined.
    const std::vector<Toggle*>& Toggles() const { return toggles_; }

    /// Toggles join and leave as they are enabled and disabled.
    void Register(Toggle* t);
    void Unregister(Toggle* t);

private:
    std::vector<Toggle*> toggles_;
};

} // namespace engine
