#pragma once
// The steps every option page shares: a setter moves its value by a step, clamps it to the
// option's range, shows it and saves it in the settings store at once. Pages keep a marker key;
// without it they write the marker and their defaults.

#include "engine/core/Object.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace brisal {

class OptionPage {
public:
    /// `current` + `step` clamped to `min`..`max`; never below `min`, also when `max` < `min`.
    static int Step(int current, int step, int min, int max);
    /// As above for the float options.
    static float Step(float current, float step, float min, float max);
    /// `current` + `step` clamped to the indices of a list of `count` choices (0 when empty).
    static int StepChoice(int current, int step, size_t count);

    /// Shows a plain text on a widget; nothing when the widget is unset.
    static void Show(const engine::Ref<engine::Text>& widget, std::string_view text);
    /// Shows the chosen choice's text ID through the widget's TextLocalisation (one is added when
    /// missing); nothing when the widget is unset or the index has no ID.
    static void ShowChoice(const engine::Ref<engine::Text>& widget, const std::vector<std::string>& ids,
                           int index);
};

} // namespace brisal
