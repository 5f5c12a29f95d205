#pragma once
// A swarm of small birds: at its first frame it creates its birds (FlogMovement) around a leader
// object, and every few seconds the swarm may chirp at the leader.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
class Prefab;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FlogMovement;

class FlogManager : public engine::Behaviour {
    ENGINE_COMPONENT(FlogManager, engine::Behaviour)
public:
    /// One bird; it carries a FlogMovement.
    std::shared_ptr<engine::Prefab> FlogObject;
    /// Number of birds.
    int FlogAmount = 0;
    /// The centre of the swarm; the manager's own object when not set.
    engine::Ref<engine::GameObject> FlogLeader;
    /// Whether the birds are put below ParentOfFlog (or the manager when that is not set).
    bool ParentFlogObjects = true;
    engine::Ref<engine::GameObject> ParentOfFlog;
    /// The chirps and their volume.
    std::vector<std::shared_ptr<engine::AudioClip>> BirdsAudio;
    float AudioVolume = 10.0f;
    /// Seconds since the last chance of a chirp, and until the next (1 to 4).
    float currentUpdateFreq = 0.0f;
    float randomChangeFreq = 2.0f;
    /// The birds created.
    std::vector<engine::Ref<FlogMovement>> flock;

    static void Reflect(engine::TypeBuilder<FlogManager>& t);

protected:
    void Start() override;
    void Update() override;

private:
    engine::GameObject* Leader() const;
};

} // namespace brisal
