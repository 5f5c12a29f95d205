/*
 * Keeps raw pointers to the enabled animators and legacy players and advances them once per
 * Render, animators first. Scripts run by a step may sign players in or out, so while passing_ is
 * set a removal only blanks its slot, and the blanks are squeezed out after both loops.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

AnimationSystem::AnimationSystem(Engine&) {}

AnimationSystem* AnimationSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetModule<AnimationSystem>() : nullptr;
}

template <class T>
void AnimationSystem::Erase(std::vector<T*>& list, T* item, bool passing) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return;
    // Erasing here would shift later players down one index, and the running loop would skip the
    // next one.
    if (passing)
        *it = nullptr; // the pass is walking the list; it compacts afterwards
    else
        list.erase(it);
}

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list) {
    std::erase(list, nullptr);
}

void AnimationSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
    Erase(animators_, animator, passing_);
}

void AnimationSystem::Add(Animation* player) {
    if (std::find(players_.begin(), players_.end(), player) == players_.end())
        players_.push_back(player);
}

void AnimationSystem::Remove(Animation* player) {
    Erase(players_, player, passing_);
}

// Counts without the slots blanked during a pass.
size_t AnimationSystem::AnimatorCount() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](auto* a) { return a; }));
}

void AnimationSystem::Render() {
    float scaled = Time::deltaTime();
    float unscaled = Time::unscaledDeltaTime();
    passing_ = true;
    // Index loops over the sizes at the start: players enabled during the pass wait for the next frame.
    for (size_t i = 0, n = animators_.size(); i < n; ++i)
        if (Animator* a = animators_[i])
            a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    // This size is read after the animators have run, so an Animation signed in during their loop
    // still advances in this frame.
    for (size_t i = 0, n = players_.size(); i < n; ++i)
        if (Animation* p = players_[i])
            p->Advance(scaled);
    passing_ = false;
    Compact(animators_);
    Compact(players_);
}

} // namespace engine
