#pragma once
// A look-at solver (spine, head and eyes turning towards a target) as a stand-in: it keeps the bone
// chain, which the game sets at run time after rebuilding a character, the target and the weight.
// No bone is turned.

#include "engine/core/Component.h"

#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

class LookAtSolver : public Component {
    ENGINE_COMPONENT(LookAtSolver, Component)
public:
    /// What the chain looks at; null looks nowhere.
    Ref<Transform> target;

    /// Fields target, weight and the chain (spine, head, eyes, root).
    static void Reflect(TypeBuilder<LookAtSolver>& t);

    /// Replaces the chain: spine bones from the hips up, the head bone, the eye bones and the character's
    /// root. Empty lists and null bones are allowed (a character without a spine or eyes).
    void SetChain(const std::vector<Transform*>& spine, Transform* head, const std::vector<Transform*>& eyes,
                  Transform* root);
    /// The spine bones (a destroyed bone reads null).
    const std::vector<Ref<Transform>>& spine() const { return spine_; }
    /// The head bone, or null.
    Transform* head() const { return head_.Get(); }
    /// The eye bones.
    const std::vector<Ref<Transform>>& eyes() const { return eyes_; }
    /// The character's root, or null.
    Transform* root() const { return root_.Get(); }
    /// Number of SetChain calls so far.
    int chainChanges() const { return chainChanges_; }

    /// How much the solve counts, 0..1.
    float weight() const { return weight_; }
    /// Sets the weight, clamped to 0..1.
    void SetWeight(float value);

protected:
    void Awake() override { SetWeight(weight_); } // data may hold any number

private:
    std::vector<Ref<Transform>> spine_;
    Ref<Transform> head_;
    std::vector<Ref<Transform>> eyes_;
    Ref<Transform> root_;
    float weight_ = 1;
    int chainChanges_ = 0;
};

} // namespace engine
