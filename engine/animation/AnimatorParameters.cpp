/*
 * Keeps values and types in two lists that share the controller's parameter index, tests
 * transition conditions against them, and moves the revision on changes so a layer knows when an
 * earlier failed test is out of date.
 */
#include "engine/animation/AnimatorParameters.h"

#include <cmath>

namespace engine {

void AnimatorParameters::Reset(const AnimatorController* controller) {
    // Moves even for a null controller, so a layer cannot carry a settled result over to the new
    // list.
    ++revision_;
    values_.clear();
    types_.clear();
    if (!controller)
        return;
    for (const AnimatorControllerParameter& p : controller->parameters()) {
        // Only a Bool takes defaultBool; a trigger starts unset.
        values_.push_back(
            {p.defaultFloat, p.defaultInt, p.type == AnimatorControllerParameterType::Bool && p.defaultBool});
        types_.push_back(p.type);
    }
}

// A transition without conditions holds.
bool AnimatorParameters::Holds(const AnimatorTransition& transition) const {
    using M = AnimatorConditionMode;
    for (const AnimatorCondition& c : transition.conditions) {
        const Slot& v = At(c.parameter);
        bool isInt = TypeOf(c.parameter) == AnimatorControllerParameterType::Int;
        float number = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
        case M::If:
            holds = v.b;
            break;
        case M::IfNot:
            holds = !v.b;
            break;
        case M::Greater:
            holds = number > c.threshold;
            break;
        case M::Less:
            holds = number < c.threshold;
            break;
        case M::Equals:
            // The threshold is a float, so it is rounded first: 2.5 matches 3.
            holds = v.i == std::lround(c.threshold);
            break;
        case M::NotEqual:
            holds = v.i != std::lround(c.threshold);
            break;
        }
        if (!holds)
            return false;
    }
    return true;
}

// Clearing a set trigger moves the revision.
void AnimatorParameters::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions)
        if (TypeOf(c.parameter) == AnimatorControllerParameterType::Trigger)
            SetBool(c.parameter, false);
}

} // namespace engine
