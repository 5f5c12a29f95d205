#pragma once
// Foot placement on uneven ground as a stand-in: it keeps the weight the game ramps up and down and
// the feet's resting positions, which ResetFeet takes from the foot bones as they are now. No leg is
// bent.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

class FootPlacementSolver : public Component {
    ENGINE_COMPONENT(FootPlacementSolver, Component)
public:
    /// The foot bones.
    std::vector<Ref<Transform>> feet;

    /// Fields feet and weight.
    static void Reflect(TypeBuilder<FootPlacementSolver>& t);

    /// How much the solver bends the legs, 0..1.
    float weight() const { return weight_; }
    /// Sets the weight, clamped to 0..1.
    void SetWeight(float value);
    /// Takes the feet's resting positions from the foot bones as they are now.
    void ResetFeet();
    /// The resting positions taken by the last ResetFeet (a foot bone since destroyed keeps its last).
    const std::vector<Vector3>& footPositions() const { return footPositions_; }
    /// Number of ResetFeet calls so far.
    int resetCount() const { return resets_; }

protected:
    void Awake() override { SetWeight(weight_); } // data may hold any number

private:
    float weight_ = 1;
    std::vector<Vector3> footPositions_;
    int resets_ = 0;
};

} // namespace engine
