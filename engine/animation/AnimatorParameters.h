#pragma once
// The parameter values of one animator, laid out as its controller's parameter list, and the tests
// transitions make of them.

#include "engine/animation/AnimatorController.h"

#include <cstdint>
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
    const Slot& At(int index) const { return values_[static_cast<size_t>(index)]; }
    /// Writes one member of the value at `index` (triggers use the bool).
    void SetBool(int index, bool value) { Write(values_[static_cast<size_t>(index)].b, value); }
    void SetInt(int index, int value) { Write(values_[static_cast<size_t>(index)].i, value); }
    void SetFloat(int index, float value) { Write(values_[static_cast<size_t>(index)].f, value); }
    /// Moves whenever a value changes or the list is reset, so a layer can tell that conditions
    /// it found false are still false. Writing a value equal to the one held does not move it.
    std::uint64_t revision() const { return revision_; }
    /// The type of the parameter at `index`.
    AnimatorControllerParameterType TypeOf(int index) const { return types_[static_cast<size_t>(index)]; }
    /// Number of parameters.
    int Count() const { return static_cast<int>(values_.size()); }

    /// True when every condition of `transition` holds.
    bool Holds(const AnimatorTransition& transition) const;
    /// Clears the triggers `transition` tests: the transition that uses a trigger consumes it.
    void ConsumeTriggers(const AnimatorTransition& transition);

private:
    // Always stored (0 and -0 are equal yet print apart); only a change conditions can see counts.
    template <class T>
    void Write(T& slot, T value) {
        if (!(slot == value))
            ++revision_;
        slot = value;
    }

    std::vector<Slot> values_;
    std::vector<AnimatorControllerParameterType> types_;
    std::uint64_t revision_ = 0;
};

} // namespace engine
