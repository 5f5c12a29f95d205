#pragma once
// The wind-streak swarm: keeps as many streaks alive as the wind's strength asks for, made from the
// current region's streak template, and rebuilds them when the strength or the region changes.
// It also moves every streak below it, the dropped ones among them, in one pass a frame; a dropped
// streak faded out for good sleeps out of the pass until its next draw may fall due.

#include "abilities/atmosphere/StreakFrames.h"
#include "core/common/WindTypes.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Prefab;
class WindZone;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class WindBehaviour;

class WindFlyController : public engine::Behaviour {
    ENGINE_COMPONENT(WindFlyController, engine::Behaviour)
public:
    /// The streak of each region (PinkHills uses RedHillsWindBehaviour); set in the scene.
    std::shared_ptr<engine::Prefab> MeadowsWindBehaviour;
    std::shared_ptr<engine::Prefab> RedHillsWindBehaviour;
    std::shared_ptr<engine::Prefab> BeachWindBehaviour;
    std::shared_ptr<engine::Prefab> DesertWindBehaviour;
    std::shared_ptr<engine::Prefab> JungleWindBehaviour;
    /// The streak in use; the template may preset it.
    std::shared_ptr<engine::Prefab> SelectedWindBehaviour;
    /// The manager's wind zone, taken at the first frame.
    engine::Ref<engine::WindZone> windZone;
    /// Wanted number of streaks.
    int windAmount = 0;
    WindTypes currentWindType = WindTypes::none;
    /// The live streaks.
    std::vector<engine::Ref<engine::GameObject>> childs;

    static void Reflect(engine::TypeBuilder<WindFlyController>& t);

    /// The wind manager's region look, every second while the wind is on: a new look picks its
    /// template (MachineWorld and the credits' 7 keep the one there is) and rebuilds the swarm.
    void OnSetWindBehaviour(WindTypes _windType);
    /// Once a second: follows the wind's strength.
    void SlowUpdate();

    /// The template a wind look asks for; null for the looks without one of their own.
    const std::shared_ptr<engine::Prefab>* TemplateFor(WindTypes type) const;

    /// A started, enabled streak below the swarm joins the pass, after those there are (the
    /// order their ticks had); it leaves when disabled.
    void Join(WindBehaviour* streak);
    void Leave(WindBehaviour* streak);
    /// The streaks the pass ticks, in their order (null where one left during a pass). A
    /// sleeping streak is out of it until woken, when it takes its place again.
    const std::vector<WindBehaviour*>& Streaks() const { return streaks_; }
    /// The streaks asleep, in no order.
    const std::vector<WindBehaviour*>& Sleepers() const { return sleepers_; }

protected:
    void Start() override;
    /// The pass: one look at the camera and the clock for all the streaks.
    void Update() override;
    /// Sleepers are woken, their timers brought up to date, when the pass stops.
    void OnDisable() override;

private:
    /// Strength × the manager's multiplier, truncated.
    int WantedAmount() const;
    /// Every live streak fades out and removes itself; the list starts anew.
    void DropAll();
    /// Tops the list up to windAmount.
    void AddMissing();
    /// The trace of the count, when it changed.
    void TraceCount();
    /// Before a pass: wakes the sleepers due in the frame just recorded (every one with `all`)
    /// into their places.
    void WakeDue(bool all);
    /// Between passes: wakes every sleeper into its place.
    void WakeAll();
    /// The frame after the last one the sleeper slept through, the pass being where it is.
    std::uint64_t SleptUntil(const WindBehaviour& sleeper) const;
    /// Every parked streak's trail and particle system back on.
    void UnparkAll();
    /// A woken sleeper back in the pass, in its join order.
    void TakePlace(WindBehaviour* sleeper);
    /// Drops the frames no sleeper still has to replay.
    void TrimFrames();

    int tracedCount_ = -1;
    std::vector<WindBehaviour*> streaks_; // enabled and awake, by joinOrder: each leaves in OnDisable
    bool passing_ = false;                // a leave during the pass only empties its slot
    std::uint64_t passOrder_ = 0;         // the joinOrder of the streak ticking
    bool wakeAll_ = false;                // switched off during the pass: wake all after it
    std::uint64_t joins_ = 0;             // the last joinOrder given
    std::vector<WindBehaviour*> sleepers_;
    StreakFrames frames_; // the passes' frames while any streak sleeps
    double nextWake_ = 0.0;        // the earliest any sleeper's WakeAt
    bool anyParked_ = false;       // some streak parked while the swarm's pose was parkedStamp_
    std::uint64_t parkedStamp_ = 0;
    std::uint64_t nextRecheck_ = 0; // and its Recheck
};

} // namespace brisal
