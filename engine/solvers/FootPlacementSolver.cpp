/*
 * Holds a clamped weight and a snapshot of foot positions, matched to feet by index and refreshed
 * only by ResetFeet.
 */
#include "engine/solvers/FootPlacementSolver.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(FootPlacementSolver)

void FootPlacementSolver::Reflect(TypeBuilder<FootPlacementSolver>& t) {
    ENGINE_FIELD(feet);
    t.Field("weight", &FootPlacementSolver::weight_);
}

void FootPlacementSolver::SetWeight(float value) {
    // NaN needs its own test, since std::clamp would hand it back unchanged.
    weight_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void FootPlacementSolver::ResetFeet() {
    footPositions_.resize(feet.size());
    for (size_t i = 0; i < feet.size(); ++i)
        if (Transform* foot = feet[i])
            footPositions_[i] = foot->position();
    ++resets_;
}

} // namespace engine
