#pragma once
// A two-bone limb solver (arm or leg reaching for a target) as a stand-in: it keeps its bones,
// target, weight and the switch that puts the bones back to their animated pose before each solve.
// No bone is moved.

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class LimbSolver : public Component {
    ENGINE_COMPONENT(LimbSolver, Component)
public:
    /// Upper bone (shoulder or hip).
    Ref<Transform> bone1;
    /// Middle bone (elbow or knee).
    Ref<Transform> bone2;
    /// End bone (hand or foot).
    Ref<Transform> bone3;
    /// What the end bone reaches for; null reaches for nothing.
    Ref<Transform> target;
    /// Puts the bones back to their animated pose before solving, each frame.
    bool restorePose = true;

    /// Fields bone1, bone2, bone3, target, restorePose and weight.
    static void Reflect(TypeBuilder<LimbSolver>& t);

    /// How much the solve counts, 0..1.
    float weight() const { return weight_; }
    /// Sets the weight, clamped to 0..1.
    void SetWeight(float value);

protected:
    void Awake() override { SetWeight(weight_); } // data may hold any number

private:
    float weight_ = 1;
};

} // namespace engine
