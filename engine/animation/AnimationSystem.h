#pragma once
// The engine module that moves animation on: in the render pass (frame step 7, after every
// LateUpdate) it advances each enabled Animator, then each enabled legacy Animation player, in the
// order they were enabled. Players sign in while enabled on an active object.

#include "engine/core/Engine.h"

#include <vector>

namespace engine {

class Animator;
class Animation;

class AnimationSystem : public EngineModule {
public:
    explicit AnimationSystem(Engine& engine);

    /// The module of the running engine; null when none runs.
    static AnimationSystem* Current();

    /// Signs an animator in (once).
    void Add(Animator* animator);
    /// Signs an animator out; safe during the pass.
    void Remove(Animator* animator);
    /// Signs a legacy clip player in (once).
    void Add(Animation* player);
    /// Signs a legacy clip player out; safe during the pass.
    void Remove(Animation* player);
    /// Number of animators signed in.
    size_t AnimatorCount() const;

    /// Step 7: advances every signed-in animator and clip player by the frame's time.
    void Render() override;

private:
    template <class T>
    static void Erase(std::vector<T*>& list, T* item, bool passing);
    template <class T>
    static void Compact(std::vector<T*>& list);

    std::vector<Animator*> animators_;
    std::vector<Animation*> players_;
    bool passing_ = false;
};

} // namespace engine
