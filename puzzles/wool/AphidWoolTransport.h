#pragma once
// The aphid that carries balls of wool from their dispensers to its wool tube. A released ball joins
// its queue, first in first out; the aphid runs to the first ball's landing, carries it to the tube,
// inserts it and tells the tube its colour, then serves the next. Between deliveries it wanders
// about its centre, or, set to wait, stands until its first ball. A dispenser already queued is not
// queued again: it holds one ball, which carries its latest colour, so a second entry would send the
// aphid for a ball that is no longer there and deliver a colour twice. An aphid that stops more than
// 1 unit from a mark waits there: marks must stand on the navigation mesh. Nothing is saved.

#include "abilities/fronts/PuzzleReports.h"
#include "puzzles/wool/AphidState.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class GameObject;
class NavMeshAgent;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BallOfWoolDrop;
class WoolTube;

class AphidWoolTransport : public WoolCollector {
    ENGINE_COMPONENT(AphidWoolTransport, WoolCollector)
public:
    /// How near a mark counts as arrived.
    static constexpr float kArrived = 1.0f;
    static constexpr float kFetchSpeed = 6.0f;
    static constexpr float kCarrySpeed = 4.0f;
    static constexpr float kInsertTime = 1.5f;

    engine::Ref<::brisal::WoolTube> WoolTube;
    /// Centre of wandering; the aphid's own place when empty.
    engine::Ref<engine::GameObject> WanderingLocation;
    std::vector<std::shared_ptr<engine::AudioClip>> AudioSamples;
    engine::Ref<engine::Animator> AphidAnimator;
    /// The ball the aphid carries, coloured as each carried ball.
    engine::Ref<engine::GameObject> AphidBallOfWool;
    engine::Ref<engine::NavMeshAgent> thisNavMeshAgent;
    std::shared_ptr<engine::AudioClip> InsertWool;
    bool StartWandering = true;
    float AllowedDistance = 10.0f;
    float ObjectMaxSpeed = 6.0f;
    float MaxChangeFreq = 10.0f;
    AphidState CurrentState = AphidState::Idle;

    /// The dispensers whose balls wait for the aphid; the first is served first.
    std::vector<engine::Ref<BallOfWoolDrop>> WoolDrops;

    // Run time.
    bool startWaiting = false;
    bool idling = false;
    bool idlingWalking = false;
    bool working = false;
    engine::Vector3 wanderingLocation{0, 0, 0};
    float randomSpeed = 0.0f;
    float randomChangeFreq = 0.0f;
    float currentChangeFreq = 0.0f;

    static void Reflect(engine::TypeBuilder<AphidWoolTransport>& t);

    /// Queues the dispenser whose ball was just released, unless it is queued already.
    void OnNewBallOfWool(BallOfWoolDrop* _woolDrop) override;
    void OnStartWandering();
    /// Delayed calls by name.
    void StartWorking();
    void StartIdleWalk();
    void BallInserted();

protected:
    void Start() override;
    void Update() override;

private:
    void ChangeSpeedAndLocation();
    void CollectBallOfWool();
    void DeliveringWool();
    void PlaceBallOfWool();
    void Walk(float speed, const engine::Vector3& target);
    bool ArrivedAt(const engine::GameObject* mark) const;
    void Trigger(const char* name) const;
    /// Its own sequence, so that its draws do not shift the region's other creatures' draws.
    engine::Random random_;
    bool reportedNoWay_ = false;
    bool started_ = false;
};

} // namespace brisal
