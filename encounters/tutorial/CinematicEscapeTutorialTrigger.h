#pragma once
// The two volumes that stage the pumpkin boat's ride. The start narrates, frames the boat and, 3 s
// later, sails it with Reduze held on its seat. The end lets Reduze go at its mark, returns the
// camera, stops the boat at its path's end and saves itself, the start volume and Reduze's
// location: a later load finds the boat at its end, neither volume, and Reduze at the mark.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace engine {
class Collider;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;
class PumkingBoatController;

class CinematicEscapeTutorialTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicEscapeTutorialTrigger, engine::Behaviour)
public:
    static constexpr float kStartDelay = 3.0f;

    /// Optional narration of the ride's start.
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    engine::Ref<PumkingBoatController> BoatController;
    /// The first shot's mark, and the ride's.
    engine::Ref<engine::GameObject> StaticCamera0;
    engine::Ref<engine::GameObject> StaticCamera;
    engine::Ref<engine::Collider> thisCollider;
    /// Written by the end volume once the ride is over.
    bool isComplete = false;
    engine::Ref<CameraController> thisCameraController;

    static void Reflect(engine::TypeBuilder<CinematicEscapeTutorialTrigger>& t);

    void TriggerEnter(engine::GameObject* _other);
    /// The delayed second step: the boat sails with Reduze aboard.
    void StartCinematicEvent();

protected:
    void Start() override;

private:
    bool fired_ = false;
};

class CinematicEscapeTutorialEndingTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicEscapeTutorialEndingTrigger, engine::Behaviour)
public:
    /// Where Reduze is let go.
    engine::Ref<engine::GameObject> ReduzePosition;
    engine::Ref<PumkingBoatController> BoatController;
    /// The ride's start volume: saved as done with the ride, so it is gone at the next load.
    engine::Ref<engine::GameObject> StartTrigger;
    engine::Ref<engine::Collider> thisCollider;
    bool isComplete = false;
    engine::Ref<CameraController> thisCameraController;

    static void Reflect(engine::TypeBuilder<CinematicEscapeTutorialEndingTrigger>& t);

    void TriggerEnter(engine::GameObject* _other);

protected:
    void Start() override;

private:
    std::string startKey_;
};

} // namespace brisal
