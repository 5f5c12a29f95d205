#pragma once
// Push doors. Both close by themselves once they have been open 4 s, in the first frame in which
// Reduze is farther than AutoCloseRange from them; nothing is saved and a loaded door is closed.
// - Puzzle_WallDoor: opened by Reduze's push, or by its wool tube's script (which disarms its push
//   until it closes); it can show the tube's wool colour.
// - WallDoorTwoWay with its two push panels (WallDoor_Activator): swings away from the side it was
//   pushed from, both panels disarmed while it is open.

#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ReduzeAbility_Object;

/// The open-and-close clock both doors share.
class DoorClock {
public:
    static constexpr float kOpening = 1.5f;
    static constexpr float kAutoClose = 4.0f;

    /// True in the frame the door should close: open at least kAutoClose and Reduze out of `range`.
    bool Step(float seconds, const engine::Vector3& door, float range);
    void Opened() { open = true, elapsed = 0; }
    bool open = false;
    float elapsed = kAutoClose;
};

class Puzzle_WallDoor : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_WallDoor, engine::Behaviour)
public:
    float AutoCloseRange = 5.0f;
    bool ShowLightOnDoor = true;
    engine::Ref<engine::GameObject> ColorDisplay;
    engine::Ref<engine::Animator> WallDoorAnimator;
    engine::Ref<engine::GameObject> NavMeshObstacle;
    /// Where Reduze stands to push.
    engine::Ref<engine::GameObject> PushLocation;
    std::shared_ptr<engine::AudioClip> DoorOpenAudio;
    engine::Ref<ReduzeAbility_Object> AbilityObject;

    static void Reflect(engine::TypeBuilder<Puzzle_WallDoor>& t);

    void GoToLocation(engine::Component* _marker);
    void OnTriggerAbility(engine::Component* _marker);
    void OnActivateAbility();
    /// Opens without a push; the push is disarmed until the door closes.
    void OnActivateAbilityByScript();
    void OnSetColorVisual(E_PickUpable _color);
    void WaitForDoor();
    bool IsOpen() const { return clock_.open; }

protected:
    void Start() override;
    void Update() override;

private:
    void Open();

    DoorClock clock_;
};

class WallDoorTwoWay : public engine::Behaviour {
    ENGINE_COMPONENT(WallDoorTwoWay, engine::Behaviour)
public:
    static constexpr float kAnimatorOff = 2.0f;

    float AutoCloseRange = 5.0f;
    engine::Ref<engine::Animator> WallDoorAnimator;
    engine::Ref<engine::GameObject> NavMeshObstacle;
    engine::Ref<ReduzeAbility_Object> Trigger1;
    engine::Ref<ReduzeAbility_Object> Trigger2;
    std::shared_ptr<engine::AudioClip> DoorOpenAudio;
    /// Opened from Trigger1's side.
    bool direction = true;

    static void Reflect(engine::TypeBuilder<WallDoorTwoWay>& t);

    void OnActivateObject(engine::Component* _source);
    void WaitForDoor();
    void DisableAnimatorDelay();
    bool IsOpen() const { return clock_.open; }

protected:
    void Start() override;
    void Update() override;

private:
    void Arm(bool ready);

    DoorClock clock_;
};

class WallDoor_Activator : public engine::Behaviour {
    ENGINE_COMPONENT(WallDoor_Activator, engine::Behaviour)
public:
    engine::Ref<WallDoorTwoWay> WallDoorScript;
    engine::Ref<engine::GameObject> PushLocation;

    static void Reflect(engine::TypeBuilder<WallDoor_Activator>& t);

    void GoToLocation(engine::Component* _marker);
    void OnTriggerAbility();
    void OnActivateAbility(engine::Component* _marker);
};

} // namespace brisal
