/*
 * Keeps a chosen index into a list of options and mirrors that option in a caption text and image.
 * Pointer, submit, move and cancel events open, steer and close the list, and a pick runs through
 * SelectOption into Set, which clamps, refreshes the caption and then notifies. The highlight is
 * separate from the value, so moving through the open list changes nothing until submit.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(Dropdown)

void DropdownOption::Reflect(StructBuilder<DropdownOption>& s) {
    ENGINE_STRUCT_FIELD(text);
    ENGINE_STRUCT_FIELD(image);
}

void Dropdown::Reflect(TypeBuilder<Dropdown>& t) {
    ENGINE_FIELD(options);
    // Registered under its own key because the member is private. Values loaded this way bypass
    // Set, so Start clamps them.
    t.Field("value", &Dropdown::value_);
    ENGINE_FIELD(captionText);
    ENGINE_FIELD(captionImage);
    ENGINE_FIELD(onValueChanged);
    ENGINE_HANDLER(SetValue);
    ENGINE_HANDLER(Show);
    ENGINE_HANDLER(Hide);
}

void Dropdown::Set(int v, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0; an empty list gives 0.
    int clamped = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (clamped == value_)
        return;
    value_ = clamped;
    // Done before the event, so listeners find the value and caption already updated.
    RefreshShownValue();
    if (notify) {
        // A call may destroy this object at once: that waits until the event is through.
        GameObject::DeliveryScope scope(*gameObject());
        onValueChanged.Invoke(value_);
    }
}

void Dropdown::SetValue(int v) {
    Set(v, true);
}

void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

// An index without an option, as in an empty list, clears the text and disables the image.
void Dropdown::RefreshShownValue() {
    const DropdownOption* shown = value_ >= 0 && value_ < static_cast<int>(options.size())
                                      ? &options[static_cast<size_t>(value_)]
                                      : nullptr;
    if (captionText)
        captionText->text = shown ? shown->text : std::string();
    if (captionImage) {
        captionImage->SetSprite(shown ? shown->image : nullptr);
        captionImage->SetEnabled(captionImage->sprite != nullptr);
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts)
        options.push_back({t, nullptr});
    // The index may have had no option until now: after ClearOptions, value 0 shows the first
    // entry added.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Set directly, so onValueChanged does not run.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Show() {
    if (!IsActive() || !IsInteractable() || expanded_)
        return;
    expanded_ = true;
    highlighted_ = value_;
}

void Dropdown::Hide() {
    expanded_ = false;
}

// Picking the current value again closes the list without an event.
void Dropdown::SelectOption(int index) {
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerButton::Left)
        return;
    if (expanded_)
        Hide();
    else
        Show();
}

void Dropdown::OnSubmit(BaseEventData& e) {
    if (!expanded_) {
        Show();
        return;
    }
    // The list may have been open when the control became non-interactable; submit then picks
    // nothing but still uses the event.
    if (IsActive() && IsInteractable())
        SelectOption(highlighted_);
    e.Use();
}

void Dropdown::OnMove(AxisEventData& e) {
    if (!expanded_) {
        Selectable::OnMove(e);
        return;
    }
    // The open list keeps the selection; the list is drawn top to bottom.
    int last = std::max(0, static_cast<int>(options.size()) - 1);
    if (e.moveDir == MoveDirection::Up)
        highlighted_ = std::clamp(highlighted_ - 1, 0, last);
    else if (e.moveDir == MoveDirection::Down)
        highlighted_ = std::clamp(highlighted_ + 1, 0, last);
    // Left and right are used up as well, so they do not navigate away from the open list.
    e.Use();
}

void Dropdown::OnDeselect(BaseEventData& e) {
    Hide();
    Selectable::OnDeselect(e);
}

void Dropdown::OnCancel(BaseEventData&) {
    Hide();
}

void Dropdown::Start() {
    // Brings a loaded index into range without running onValueChanged.
    value_ = options.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

} // namespace engine
