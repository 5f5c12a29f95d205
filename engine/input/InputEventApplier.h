#pragma once
// Turns one scripted input event into a change of the input state. The same code checks script
// lines when they are read, so a bad line is reported with its number before the run starts.

#include "engine/input/InputScript.h"

#include <string>

namespace engine {

class InputState;

class InputEventApplier {
public:
    /// Applies `e` to `state`, or only checks it when `state` is null; false with `why` when malformed.
    static bool Apply(const InputEvent& e, InputState* state, std::string& why);
};

} // namespace engine
