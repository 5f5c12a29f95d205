#pragma once
// A decorative wool tube: while Reduze is near it moves its row of fake balls one place on (0.5 s)
// and shoots a real ball of its colour out of its mouth, first at once and then every 5 to 14 s of
// his presence; leaving pauses its clock. Its colour is drawn at load.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class TubeComponent : public engine::Behaviour {
    ENGINE_COMPONENT(TubeComponent, engine::Behaviour)
public:
    /// Seconds a shot ball lives.
    static constexpr float kBallLife = 60.0f;
    static constexpr float kShotForce = 150.0f;

    /// The tube whose texture scrolls with the balls.
    engine::Ref<engine::Renderer> FakeTexture;
    /// The fake balls inside, in order towards the mouth.
    std::vector<engine::Ref<engine::GameObject>> FakeBalls;
    /// The ball shot out: a rigid body, and a first child with a renderer.
    engine::Ref<engine::GameObject> Woolball;
    /// The mouth.
    engine::Ref<engine::GameObject> BallInstantiateLocation;
    std::shared_ptr<engine::AudioClip> WoolDrop;

    engine::Color ThisColor{1, 1, 1, 1};
    float timer = 0.0f;
    float timerEnd = 0.0f;
    bool isTriggered = false;

    static void Reflect(engine::TypeBuilder<TubeComponent>& t);

    void TriggerEnter(engine::GameObject* other);
    void TriggerExit(engine::GameObject* other);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Dispense();
    void Shoot();
    /// The fake balls' start and end places of one move; kept so the routine allocates nothing.
    std::vector<engine::Vector3> from_;
    std::vector<engine::Vector3> to_;
};

} // namespace brisal
