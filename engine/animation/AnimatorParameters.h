#pragma once
// The parameter values of one animator, laid out as its controller's parameter list, and the tests
// transitions make of them.

#include "engine/animation/AnimatorController.h"

#include <vector>

namespace engine {

class AnimatorParameters {
public:
    /// One value; only the member of the parameter's type is used (triggers use `b`).
    struct Slot {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    /// Takes the controller's parameters at their starting values (none for a null controller).
    void Reset(const AnimatorController* controller);

    /// The value at `index` (an index into the controller's parameters).
    Slot& At(int index) { return values_[static_cast<size_t>(index)]; }
    const Slot& At(int index) const { return values_[static_cast<size_t>(index)]; }
    /// The type of the parameter at `index`.
    AnimatorControllerParameterType TypeOf(int index) const { return types_[static_cast<size_t>(index)]; }
    /// Number of parameters.
    int Count() const { return static_cast<int>(values_.size()); }

    /// True when every condition of `transition` holds.
    bool Holds(const AnimatorTransition& transition) const;
    /// Clears the triggers `transition` tests: the transition that uses a trigger consumes it.
    void ConsumeTriggers(const AnimatorTransition& transition);

private:
    std::vector<Slot> values_;
    std::vector<AnimatorControllerParameterType> types_;
};

} // namespace engine
