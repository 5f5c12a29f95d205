#pragma once
// The chase that ends Pink Hills: as Reduze enters, the giant spider gives way to four spider
// figures that intimidate, pounce and walk after him while he runs from mark to mark under five
// fixed shots; 16.75 s in, the great bird takes off with both characters aboard. It runs once per
// load (a later entry is ignored) and saves nothing, so a reload before the level change plays it
// again.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class AudioFileObjectClass;
class CameraController;
class CinematicEscapeBirdTrigger;
class Engagement_SuperSpider;

class CinematicRunToEscapeBirdTrigger : public engine::Behaviour {
    ENGINE_COMPONENT(CinematicRunToEscapeBirdTrigger, engine::Behaviour)
public:
    /// Seconds of each shake of the chase.
    static constexpr float kShake = 10.0f;
    static constexpr float kScreamVolume = 0.5f;

    engine::Ref<CinematicEscapeBirdTrigger> thisEscapeBirdCinematic;
    /// Marked won as the chase begins, so leaving its watch keeps the music.
    engine::Ref<Engagement_SuperSpider> ThisSpiderEngagement;
    std::shared_ptr<engine::AudioClip> SpiderScream;
    std::shared_ptr<AudioFileObjectClass> AudioObject;
    std::shared_ptr<AudioFileObjectClass> AudioObject2;
    /// The giant spider, switched off as the figures take over.
    engine::Ref<engine::GameObject> SuperSpider;
    engine::Ref<engine::GameObject> ReduzePosition1;
    engine::Ref<engine::GameObject> ReduzePosition2;
    engine::Ref<engine::GameObject> ReduzePosition3;
    engine::Ref<engine::GameObject> ReduzePosition4;
    engine::Ref<engine::GameObject> ReduzePosition5;
    engine::Ref<engine::Animator> Spider1;
    engine::Ref<engine::Animator> Spider2;
    engine::Ref<engine::Animator> Spider3;
    engine::Ref<engine::Animator> Spider4;
    engine::Ref<engine::GameObject> CameraStatic1;
    engine::Ref<engine::GameObject> CameraStatic2;
    engine::Ref<engine::GameObject> CameraStatic3;
    engine::Ref<engine::GameObject> CameraStatic4;
    engine::Ref<engine::GameObject> CameraStatic5;
    /// Where the last figure pounces from.
    engine::Ref<engine::GameObject> SpiderLocation;

    // Run time.
    engine::Ref<CameraController> thisCameraController;
    /// The chase has begun; it plays once per load.
    bool isTriggered = false;

    static void Reflect(engine::TypeBuilder<CinematicRunToEscapeBirdTrigger>& t);
    void TriggerEnter(engine::GameObject* other);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine Chase();
    void RunTo(const engine::GameObject* mark) const;
    void Shot(engine::GameObject* viewpoint) const;
    void Shake() const;
    void Scream(const engine::Animator* figure) const;
};

} // namespace brisal
