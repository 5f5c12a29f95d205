#pragma once
// A plant that snaps at Rovuza: within 20 units of its base its stalk tracks Rovuza; between 3 and
// 10 it snaps and holds Rovuza (the light out, Reduze held in place); too close or too far it lets go
// and its head goes to rest or to the ready pose. An ability scares it off for good: it retreats for
// 4 s and is removed. Every release gives Reduze his movement back, so that no player is left held.
// Nothing is saved: a reload brings the plant back.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class MetalEatingPlant : public engine::Behaviour {
    ENGINE_COMPONENT(MetalEatingPlant, engine::Behaviour)
public:
    /// The distance bands, from the tail bone to Rovuza.
    static constexpr float kTrack = 20.0f;
    static constexpr float kTooClose = 3.0f;
    static constexpr float kSnap = 10.0f;
    static constexpr float kKeep = 11.0f;

    engine::Ref<engine::GameObject> EntireObject;
    engine::Ref<engine::GameObject> NeckBone;
    engine::Ref<engine::GameObject> HeadBone;
    /// The plant's base; the distances are taken from it.
    engine::Ref<engine::GameObject> TailBone;
    engine::Ref<engine::GameObject> ReadyPosition;
    engine::Ref<engine::GameObject> RestPosition;
    engine::Ref<engine::Animator> MyAnimator;
    std::shared_ptr<engine::AudioClip> AudioShriek;
    std::shared_ptr<engine::AudioClip> AudioSnap;
    /// Trails Rovuza; the stalk aims at it.
    engine::Ref<engine::GameObject> RovuzaFollowObject;

    // Run time.
    bool gotRovuza = false;
    bool PlantOff = false;
    float speed = 0.0f;
    float leaveSpeed = 0.0f;
    /// Reduze is in the plant's area.
    bool isTriggered = false;

    static void Reflect(engine::TypeBuilder<MetalEatingPlant>& t);

    void TriggerEnter(engine::GameObject* other);
    void TriggerExit(engine::GameObject* other);
    /// Scared off.
    void OnActivateAbility();

protected:
    void Start() override;
    void Update() override;

private:
    void Retreat(float dt);
    void Hold(const engine::GameObject& rovuza);
    void Release();
    void Approach(const engine::GameObject& target);
    /// Reduze's agent moves again and he is no longer held.
    static void FreeReduze();
    static void RovuzaLight(bool on);
    void Trigger(const char* name) const;
};

} // namespace brisal
