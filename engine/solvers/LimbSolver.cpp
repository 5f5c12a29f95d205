/*
 * Registers the limb solver's fields and limits its weight, with no solving done.
 */
#include "engine/solvers/LimbSolver.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(LimbSolver)

void LimbSolver::Reflect(TypeBuilder<LimbSolver>& t) {
    ENGINE_FIELD(bone1);
    ENGINE_FIELD(bone2);
    ENGINE_FIELD(bone3);
    ENGINE_FIELD(target);
    ENGINE_FIELD(restorePose);
    t.Field("weight", &LimbSolver::weight_);
}

void LimbSolver::SetWeight(float value) {
    // std::clamp lets NaN through, so it is turned into 0 first.
    weight_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

} // namespace engine
