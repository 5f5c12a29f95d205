#pragma once
// The Meadows beaver guards its dam: at every approach it scares Reduze off, sending him running
// back under a 4 s shot. Reduze's ability solves it (saved): it walks away, jumps once it stops and
// is gone 5 s later. A solved beaver is gone at load.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Animator;
class AudioClip;
class NavMeshAgent;
class SphereCollider;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Beaver_Puzzle : public engine::Behaviour {
    ENGINE_COMPONENT(Beaver_Puzzle, engine::Behaviour)
public:
    static constexpr float kChaseShot = 4.0f;
    static constexpr float kSuccessShot = 8.0f;
    static constexpr float kGoneAfter = 5.0f;

    /// Triggers "ScareAway", "Walk", "Jump", "Idle".
    engine::Ref<engine::Animator> animator;
    std::shared_ptr<engine::AudioClip> BeaverShout;
    engine::Ref<engine::GameObject> BeaverGoToLocation;
    engine::Ref<engine::GameObject> ReduzeGoToLocation;
    engine::Ref<engine::GameObject> CameraStaticLocation;
    engine::Ref<engine::GameObject> CameraStaticLocation_Succes;
    engine::Ref<engine::SphereCollider> StampCollider;
    engine::Ref<engine::NavMeshAgent> thisNavMeshAgent;
    bool puzzleCompleted = false;
    bool beaverWalk = false;
    bool isComplete = false;

    static void Reflect(engine::TypeBuilder<Beaver_Puzzle>& t);

    void TriggerEnter();
    void OnActivateAbility();
    void PuzzleSolved();
    void PuzzleAlreadySolved();

protected:
    void Start() override;
    void Update() override;

private:
    bool leaving_ = false;
};

} // namespace brisal
