/*
 * Stores the bone chain as references alongside a clamped weight; SetChain replaces all four chain
 * parts together.
 */
#include "engine/solvers/LookAtSolver.h"

#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(LookAtSolver)

void LookAtSolver::Reflect(TypeBuilder<LookAtSolver>& t) {
    ENGINE_FIELD(target);
    t.Field("weight", &LookAtSolver::weight_);
    t.Field("spine", &LookAtSolver::spine_);
    t.Field("head", &LookAtSolver::head_);
    t.Field("eyes", &LookAtSolver::eyes_);
    t.Field("root", &LookAtSolver::root_);
}

void LookAtSolver::SetChain(const std::vector<Transform*>& spine, Transform* head,
                            const std::vector<Transform*>& eyes, Transform* root) {
    // Null bones are copied as null entries, not dropped, so indexes match the caller's list.
    spine_.assign(spine.begin(), spine.end());
    head_ = head;
    eyes_.assign(eyes.begin(), eyes.end());
    root_ = root;
    // Counts calls, not differences: setting the same chain again also adds one.
    ++chainChanges_;
}

void LookAtSolver::SetWeight(float value) {
    // NaN becomes 0 here because std::clamp would return it unchanged.
    weight_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

} // namespace engine
