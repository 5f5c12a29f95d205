#pragma once
// The scorpion at the drive button: until the first magnet machine is ever used it blocks the way
// whenever Reduze comes within 15 units of the button, and "FirstTimeEver" from that machine
// releases it for good (saved under its own key). It must stand so that the machine itself stays
// reachable while it blocks.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class TriggerScorpionFirstTime : public engine::Behaviour {
    ENGINE_COMPONENT(TriggerScorpionFirstTime, engine::Behaviour)
public:
    static constexpr float kBlockRange = 15.0f;

    /// Integer parameters "Driving" and "Block".
    engine::Ref<engine::Animator> Claws;
    engine::Ref<engine::Animator> Tail;
    /// The blocker, shown while the scorpion blocks.
    engine::Ref<engine::GameObject> NavmeshObstacle;
    engine::Ref<engine::GameObject> DriveButton;

    // Run time.
    bool completedFirstTime = false;
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<TriggerScorpionFirstTime>& t);

    void FirstTimeEver();

protected:
    void Start() override;
    void Update() override;

private:
    void Complete();
    void Block(bool block);
};

} // namespace brisal
