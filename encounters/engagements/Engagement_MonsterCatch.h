#pragma once
// The worm zone: Reduze may stay in it at most 5 s. An effect under him grows and the camera shakes
// harder as the time runs; then a giant worm bursts out of the ground, swallows him and he wakes in
// the escape room. Leaving the zone resets the count. The closing remark is spoken only for the
// first capture by any worm zone of the loaded scenes. Nothing is saved.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Random.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class ParticleSystem;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class Puzzle_EscapeRoom;

class Engagement_MonsterCatch : public engine::Behaviour {
    ENGINE_COMPONENT(Engagement_MonsterCatch, engine::Behaviour)
public:
    /// The effect's scale grows by this much a second, up to kFullScale.
    static constexpr float kGrowth = 1.5f;
    static constexpr float kFullScale = 5.0f;

    engine::Ref<Puzzle_EscapeRoom> ThisEscapeRoom;
    /// The effect shown under Reduze while he stays.
    engine::Ref<engine::ParticleSystem> FeedbackParticleSystem;
    engine::Ref<engine::GameObject> WormParent;
    engine::Ref<engine::Animator> WormAnimator;
    engine::Ref<engine::GameObject> CameraStatic1;
    engine::Ref<engine::GameObject> CameraStatic2;
    /// How far below Reduze's root the effect sits.
    float HeightOffset = 0.25f;
    /// Warnings as he enters, one drawn at random.
    std::vector<std::shared_ptr<AudioFileObjectClass>> Eaten;
    std::shared_ptr<AudioFileObjectClass> Captured;
    std::shared_ptr<engine::AudioClip> OutOfGround;
    bool isTriggered = false;
    float timer = 0.0f;
    float timerEnd = 5.0f;
    bool firstTime = true;
    /// The worm's capture plays; the zone counts no more until it is over.
    bool isCapturing = false;

    static void Reflect(engine::TypeBuilder<Engagement_MonsterCatch>& t);
    void TriggerEnter(engine::GameObject* other);
    void TriggerExit(engine::GameObject* other);
    /// The worm's capture sequence.
    void OnCapture();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine CaptureSequence();
    void ShowEffect(bool emitting);
    engine::Random random_;
};

} // namespace brisal
