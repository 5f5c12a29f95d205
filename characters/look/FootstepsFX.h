#pragma once
// Reduze's step and wing sounds, on the legs animator's object: the legs' animation events call
// OnWalkFootstepsFX, OnRunFootstepsFX and OnFlyWingsFX, and each plays one clip of its set at most
// once per 0.15 s while Reduze stands on the navigation mesh.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FootstepsFX : public engine::Behaviour {
    ENGINE_COMPONENT(FootstepsFX, engine::Behaviour)
public:
    /// Shortest time between two sounds, in seconds.
    static constexpr float kMinimumInterval = 0.15f;

    /// The clip sets, given by OnSetup.
    std::vector<std::shared_ptr<engine::AudioClip>> walkFootsteps;
    std::vector<std::shared_ptr<engine::AudioClip>> runFootsteps;
    std::vector<std::shared_ptr<engine::AudioClip>> flyWings;
    /// Reduze's navigation agent, taken from the hub by OnSetup.
    engine::Ref<engine::NavMeshAgent> agent;
    /// Seconds since the last sound.
    float timer = 0.0f;

    static void Reflect(engine::TypeBuilder<FootstepsFX>& t);

    /// Stores the three clip sets and Reduze's agent (the creature builder, for the current legs).
    void OnSetup(std::vector<std::shared_ptr<engine::AudioClip>> _walkFootsteps,
                 std::vector<std::shared_ptr<engine::AudioClip>> _runFootsteps,
                 std::vector<std::shared_ptr<engine::AudioClip>> _flyWings);
    void OnWalkFootstepsFX();
    void OnRunFootstepsFX();
    void OnFlyWingsFX();

protected:
    void Update() override;

private:
    /// Whether a sound may play now; restarts the interval when it may.
    bool SoundAllowed();
    void PlayOneOf(const std::vector<std::shared_ptr<engine::AudioClip>>& clips);
};

} // namespace brisal
