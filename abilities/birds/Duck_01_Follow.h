#pragma once
// The leading duck of a line: it swims after a target object that this component glides from one
// of its points to the next every 15 to 30 s, and quacks now and then.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Duck_01_Follow : public engine::Behaviour {
    ENGINE_COMPONENT(Duck_01_Follow, engine::Behaviour)
public:
    /// The target the duck follows; this component moves it.
    engine::Ref<engine::GameObject> DuckTarget;
    /// The points the target glides between; with none the target stays where it is.
    std::vector<engine::Ref<engine::GameObject>> Targets;
    std::vector<std::shared_ptr<engine::AudioClip>> DucksAudio;
    /// Time at the present point, and until the next glide (15 to 30 s).
    float timer = 0.0f;
    float timerEnd = 15.0f;
    /// Distance from the duck to its target at the last frame.
    float distance = 0.0f;
    /// Index of the point the target glides to.
    int CurrentLandingSpot = 0;
    engine::Vector3 startPositionLerp{0.0f, 0.0f, 0.0f};
    engine::Vector3 endPositionLerp{0.0f, 0.0f, 0.0f};
    engine::AnimationCurve thisCurve = engine::AnimationCurve::DefaultEaseInOut();
    /// Seconds of one glide, and its progress from 0 to 1.
    float positionDuration = 15.0f;
    float positionLerpTimer = 0.0f;

    /// Nearer than this the duck stops swimming.
    static constexpr float kNear = 0.25f;

    static void Reflect(engine::TypeBuilder<Duck_01_Follow>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void ChooseNextTarget();
};

} // namespace brisal
