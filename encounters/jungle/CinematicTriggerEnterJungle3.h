#pragma once
// The beetle's leaving: a narration under a fixed shot while Reduze walks to a mark, then Reduze is
// given back (CharactersManager::OnSaveReduze) and the arrival chain saves, which opens the knitting
// machine: its entry collider is off at every load until this volume is done. It must be a member
// of a chain (a CinematicTrain): its flag is saved only by the chain's "OnSave".

#include "encounters/cinematics/CinematicSteps.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>

namespace engine {
class BoxCollider;
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;

class CinematicTriggerEnterJungle3 : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicTriggerEnterJungle3, engine::Behaviour)
public:
    /// Seconds of the shot.
    static constexpr float kShot = 10.0f;

    /// The knitting machine's entry volume.
    engine::Ref<engine::BoxCollider> KnittingMachine;
    engine::Ref<engine::GameObject> StaticCamera1;
    engine::Ref<engine::GameObject> ReduzeLocation1;
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    /// Switched on at entry and at every later load.
    engine::Ref<engine::GameObject> LeavingBeatleNarration;

    // Run time.
    engine::Ref<engine::Collider> thisCollider;
    engine::Ref<CameraController> thisCameraController;
    bool isComplete = false;
    bool started = false;
    VolumeFlag flag;

    static void Reflect(engine::TypeBuilder<CinematicTriggerEnterJungle3>& t);
    void TriggerEnter(engine::GameObject* other);
    /// The chain's save: the machine opens, the flag is saved and this component goes.
    void OnSave();

protected:
    void Start() override;

private:
    engine::Routine Leaving();
    void OpenMachine(bool open);
};

} // namespace brisal
