#pragma once
// A slide's narration: each time the slide is shown, its clips are queued on the intro narration
// after a wait.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AddNarration : public engine::Behaviour {
    ENGINE_COMPONENT(AddNarration, engine::Behaviour)
public:
    /// Seconds after the slide shows.
    float WaitTime = 0.0f;
    /// The clips, in order.
    std::vector<std::shared_ptr<engine::AudioClip>> AudioClips;

    /// Fields "WaitTime", "AudioClips".
    static void Reflect(engine::TypeBuilder<AddNarration>& t);

protected:
    void OnEnable() override;

private:
    engine::Routine Queue();
};

} // namespace brisal
