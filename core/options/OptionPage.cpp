/*
 * Shared arithmetic and display helpers for option setters: the Step functions compute the clamped
 * value, and Show or ShowChoice puts it on a widget. They keep no state.
 */
#include "core/options/OptionPage.h"

#include "core/options/TextLocalisation.h"
#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace brisal {

int OptionPage::Step(int current, int step, int min, int max) {
    // The lower bound is applied last, so it wins: StepChoice with no choices passes a maximum of
    // -1 and still gets 0.
    return std::max(min, std::min(current + step, max));
}

float OptionPage::Step(float current, float step, float min, float max) {
    return std::max(min, std::min(current + step, max));
}

int OptionPage::StepChoice(int current, int step, size_t count) {
    return Step(current, step, 0, static_cast<int>(count) - 1);
}

void OptionPage::Show(const engine::Ref<engine::Text>& widget, std::string_view text) {
    if (widget)
        widget->SetText(std::string(text));
}

void OptionPage::ShowChoice(const engine::Ref<engine::Text>& widget, const std::vector<std::string>& ids,
                            int index) {
    if (!widget || index < 0 || index >= static_cast<int>(ids.size()))
        return;
    auto* localisation = widget->GetComponent<TextLocalisation>();
    if (!localisation)
        localisation = widget->gameObject()->AddComponent<TextLocalisation>();
    // Handing over the ID rather than the text lets the component look it up again later.
    localisation->OnSetDynamicID(ids[static_cast<size_t>(index)]);
}

} // namespace brisal
