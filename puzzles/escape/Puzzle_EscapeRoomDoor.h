#pragma once
// The escape room's doors and three of their openers. A door opens on any request and stays open
// while requests keep coming; once the last is older than closeDelay it closes in the first frame
// in which Reduze is out of range. The openers: lamps lit by Rovuza (the controller, while Reduze
// is in its volume), the aphid's wheel driven by noise (above 85 it asks the door every tick), and a
// connector that passes any activation of its ability object on.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class EmissionLightComponent;
class LoopingAudioArea;
class RotateMe;

class Puzzle_EscapeRoomDoor : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_EscapeRoomDoor, engine::Behaviour)
public:
    /// The lamps the controller tests for this door.
    std::vector<engine::Ref<EmissionLightComponent>> LightsNeeded;
    /// The door closes only while Reduze is farther than this.
    float AutoCloseRange = 5.0f;
    /// Seconds the door stays open at least after the last request.
    float closeDelay = 5.0f;
    float currentcloseDelay = 0.0f;
    bool open = false;
    /// Triggers "Open" and "Close".
    engine::Ref<engine::Animator> DoorAnimation;
    /// Active while the door is closed.
    engine::Ref<engine::GameObject> NavMeshObstacle;
    /// Played as the door opens and as it closes.
    std::shared_ptr<engine::AudioClip> DoorOpenAudio;

    static void Reflect(engine::TypeBuilder<Puzzle_EscapeRoomDoor>& t);

    /// Opens the door, or holds an open one open: the close countdown starts again.
    void OnOpenDoor();

protected:
    void Update() override;

private:
    void Close();
};

class Puzzle_EscapeRoomDoorConnector : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_EscapeRoomDoorConnector, engine::Behaviour)
public:
    engine::Ref<Puzzle_EscapeRoomDoor> MyDoor;

    static void Reflect(engine::TypeBuilder<Puzzle_EscapeRoomDoorConnector>& t);
    void OnActivateAbility(engine::Component* _marker);
};

class Puzzle_EscapeRoom_Controller : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_EscapeRoom_Controller, engine::Behaviour)
public:
    std::vector<engine::Ref<Puzzle_EscapeRoomDoor>> doors;
    /// Reduze is within the controller's volume.
    bool isTriggered = false;

    static void Reflect(engine::TypeBuilder<Puzzle_EscapeRoom_Controller>& t);
    void TriggerEnter(engine::GameObject* _other);
    void TriggerExit(engine::GameObject* _other);

protected:
    void Update() override;
};

class Puzzle_EscapeRoomNoise : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_EscapeRoomNoise, engine::Behaviour)
public:
    /// Each noise adds this much, up to kFull.
    static constexpr float kNoiseStep = 25.0f;
    static constexpr float kFull = 100.0f;
    /// Above this level every tick asks the door to open.
    static constexpr float kOpenLevel = 85.0f;

    engine::Ref<Puzzle_EscapeRoomDoor> Door;
    /// The aphid on its wheel: "Walk" and "Idle".
    engine::Ref<engine::Animator> AphidAnimation;
    engine::Ref<RotateMe> GearRotate;
    engine::Ref<LoopingAudioArea> AphidWheekAudio;
    /// The noise level, 0 to 100.
    float speed = 0.0f;
    /// Seconds per decay tick.
    float timeStep = 0.2f;
    float currentTimeStep = 0.0f;

    static void Reflect(engine::TypeBuilder<Puzzle_EscapeRoomNoise>& t);
    void OnActivateAbility(engine::Component* _marker);

protected:
    void Start() override;
    void Update() override;

private:
    void Tick();
};

} // namespace brisal
