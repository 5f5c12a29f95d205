#include "engine/solvers/LimbSolver.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(LimbSolver)

void LimbSolver::Reflect(TypeBuilder<LimbSolver>& t) {
    t.Field("bone1", &LimbSolver::bone1);
    t.Field("bone2", &LimbSolver::bone2);
    t.Field("bone3", &LimbSolver::bone3);
    t.Field("target", &LimbSolver::target);
    t.Field("restorePose", &LimbSolver::restorePose);
    t.Field("weight", &LimbSolver::weight_);
}

void LimbSolver::SetWeight(float value) {
    weight_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

} // namespace engine
