#pragma once
// On the animator state that ends the moon-cart ride: when the state is left, Reduze is released
// at the mark "ReduzeLocationInCart1", walks to "ReduzeLocationInMoon2", and the fixed shot ends.

#include "engine/animation/StateMachineBehaviour.h"

#include <memory>

namespace brisal {

class AudioFileObjectClass;

class EnterMoonAnimationEnd : public engine::StateMachineBehaviour {
public:
    /// Kept for the controller data; nothing reads it.
    std::shared_ptr<AudioFileObjectClass> AudioObject;

    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

} // namespace brisal
