#pragma once
// A narration volume: Reduze comes near, the narration plays with its subtitles, and the volume is
// done (saved unless it belongs to a chain). It never touches the camera. Without an asset it keeps
// its collider and saves again on each entry.

#include "encounters/cinematics/CinematicSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;

class NarrationTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(NarrationTrigger, engine::Behaviour)
public:
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    engine::Ref<engine::Collider> thisCollider;
    bool isComplete = false;
    /// Narrated this load.
    bool started = false;
    VolumeFlag flag;

    static void Reflect(engine::TypeBuilder<NarrationTrigger>& t);
    void TriggerEnter(engine::GameObject* other);
    /// Writes the done flag.
    void OnSave();

protected:
    void Start() override;
};

} // namespace brisal
