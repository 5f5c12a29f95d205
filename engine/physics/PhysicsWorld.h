#pragma once
// The physics module of one engine: owns the Bullet world, the colliders and rigid bodies in it,
// the layer collision matrix and gravity. It watches the transforms its colliders sit on: a moved
// transform (or a moved ancestor, or a new parent) tells it once, and a shape setter (size, radius,
// centre, isTrigger) queues its collider, so one list holds what changed. Before every query
// (unless autoSyncTransforms is off) and at every fixed step it syncs that list and nothing else:
// an unchanged scene costs nothing however many colliders it has. A fixed step then runs:
// kinematic and teleported bodies take their objects' poses, Bullet steps, dynamic bodies write
// their poses back, and trigger and contact messages go out.
//
// Rigid bodies collide with colliders and with each other; colliders without a body never
// collide with one another (they are static or moved by hand). Colliders of an object with a
// rigid body move with that body.

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/ColliderTree.h"
#include "engine/physics/KeptRays.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class btBroadphaseInterface;
struct btCollisionAlgorithmCreateFunc;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public EngineModule, private TransformObserver {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The running engine's physics world; null when no engine runs.
    static PhysicsWorld* Find();

    /// Frame step 2: sync, step the bodies, write poses back, send trigger and contact messages.
    void FixedStep(float dt) override;
    /// Before a scene's objects go one by one: a scene of very many colliders takes its plain ones
    /// out of the world at once.
    void OnSceneUnloading(Scene& scene) override;

    /// Acceleration applied to bodies that use gravity; (0, -9.81, 0) by default.
    const Vector3& gravity() const { return gravity_; }
    void SetGravity(const Vector3& value);
    /// Whether queries report triggers when they pass QueryTriggerInteraction::UseGlobal.
    bool queriesHitTriggers = true;
    /// Sync moved objects before every query; when off, only at fixed steps and SyncTransforms.
    bool autoSyncTransforms = true;

    /// Makes bodies and triggers on layers a and b pass through each other (or collide again).
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// True unless the pair of layers was set to be ignored.
    bool LayersCollide(int a, int b) const;

    /// Brings every collider whose object moved or whose fields changed up to date.
    void SyncTransforms() { Sync(); }
    /// The sync queries run first (none when autoSyncTransforms is off).
    void SyncForQuery();
    /// Syncs one collider's pose when its object moved (a character body after its own move).
    void SyncCollider(Collider* collider);

    // --- engine-internal ---------------------------------------------------------------------
    /// Tags in btCollisionObject::getUserIndex telling what the user pointer is.
    static constexpr int kColliderTag = 1;
    static constexpr int kBodyTag = 2;
    /// Broadphase groups: queries look only at collider objects.
    static constexpr int kColliderGroup = 64;
    static constexpr int kBodyGroup = 128;

    void Register(Collider* collider);
    /// Takes the collider out; `objectAlive` false when its object is being torn down, so its
    /// transform may be gone already.
    void Unregister(Collider* collider, bool objectAlive = true);
    /// What a queued collider needs at the next sync.
    static constexpr uint8_t kPoseDirty = 1;
    static constexpr uint8_t kShapeDirty = 2;
    /// A collider whose shape or trigger switch changed: checked at the next sync.
    void QueueShape(Collider* collider) { Queue(collider, kShapeDirty); }
    /// Registered character bodies (they move themselves and set off triggers).
    const std::vector<Collider*>& SelfMovers() const { return selfMovers_; }
    void Register(Rigidbody* body);
    /// `objectAlive` false: the object is being freed, so its transform is not touched.
    void Unregister(Rigidbody* body, bool objectAlive = true);
    /// A collider or rigid body other than `leaving` on the object is in this world.
    bool WatchesOtherThan(const GameObject& object, const Component* leaving) const;
    /// Registered colliders (order changes on removal; sort by Sequence for a stable order).
    const std::vector<Collider*>& Colliders() const { return colliders_; }
    const std::vector<Rigidbody*>& Bodies() const { return bodies_; }

    btDiscreteDynamicsWorld& Bullet() { return *world_; }
    /// How far from the origin, on each axis, every point of a box in the world must lie. Bullet's
    /// box trees add boxes' corners and multiply their sides: a box near the largest floats (a
    /// place of 1e37, a size of 1e30) overflows those sums to infinity and NaN, and rebuilding the
    /// tree then corrupts memory. Within this reach a box's volume (2e12 cubed) is still a float,
    /// and a body one step past it is far from any overflow.
    static constexpr float kMaxReach = 1e12f;
    /// True when the box lies within kMaxReach on every axis (NaN does not).
    static bool WithinReach(const btVector3& min, const btVector3& max);
    /// Says, once until it is back within reach, that the component's object is left out.
    static void ReportBeyondReach(const Component& component, bool& reported);
    /// True when the collider's shape at its Bullet pose lies within reach; else notes it as left
    /// out, with one error. Called before it goes into the world.
    bool Admits(Collider& collider);
    void InsertObject(Collider* collider);
    /// Refreshes the broadphase box of a collider in the world after it moved (and `turned`).
    void UpdateBounds(Collider& collider, bool turned);
    void RemoveObject(Collider* collider);
    /// A solid collider of no body may meet bodies it did not pair with: its pairs are looked for
    /// at the next step.
    void LookForPairs(Collider& collider);
    /// Puts the collider in the tree of its kind (solid or trigger) while it is in the world.
    void RefreshTrees(Collider& collider);
    /// The colliders in the world that are not triggers, and those that are (a walk brings the
    /// leaves of moved colliders up to date first, hence not const).
    ColliderTree& Solids() { return solids_; }
    ColliderTree& Triggers() { return triggers_; }
    void InsertBody(btRigidBody* body);
    void RemoveBody(btRigidBody* body);
    /// Counts the changes of the colliders' Bullet objects (moves, shapes, going in and out, trigger
    /// switches, bodies) and of the layer collision matrix: what a search found stands while
    /// nothing it rests on has changed since.
    uint64_t ChangeClock() const { return changeClock_; }
    /// The collider's object changed: it takes the clock's next value.
    void Touch(Collider& collider);
    /// The clock's value at the last change of the layer collision matrix.
    uint64_t LayerRuleChangedAt() const { return layerRuleChangedAt_; }
    /// Nearest-hit answers of the last shared walk, for askers of the same ray later on.
    KeptRays& Kept() { return kept_; }
    /// Number of fixed steps run so far.
    uint64_t StepCount() const { return steps_; }
    /// Benchmarks: while on, the processor time of the fixed steps adds up (from zero at each
    /// switch on).
    void MeasureSteps(bool on) {
        measuring_ = on;
        measuredSeconds_ = 0.0;
    }
    double MeasuredSeconds() const { return measuredSeconds_; }

private:
    void Step(float dt);
    void Sync();
    void Queue(Collider* collider, uint8_t what);
    /// A watched transform moved: its colliders take the pose at the next sync.
    void TransformChanged(Transform& transform) override;
    /// Adds the pairs of the colliders whose boxes left their room in the tree since the last step.
    void FindEscapedPairs();
    /// Keeps the escaped colliders from `first` on, in their order, without the nulls.
    void KeepEscapedFrom(size_t first);
    /// Forgets that the collider's box left its room (it leaves the world).
    void DropEscaped(Collider& collider);
    /// Stops watching the collider's transform unless another collider of the object is here.
    void Unwatch(Collider* collider);

    Engine& engine_;
    std::unique_ptr<btCollisionConfiguration> config_;
    // Sphere against box, both ways round; kept while the dispatcher that uses them lives.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxSphere_;
    // A compound of one child against another shape, both ways round.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> compoundOne_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> oneCompound_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::vector<Collider*> colliders_;
    // Colliders to sync, in the order they changed; null where one left the world meanwhile.
    std::vector<Collider*> queue_;
    std::vector<Collider*> selfMovers_;
    // Colliders whose boxes left their room in Bullet's tree since the last step, in that order;
    // null where one left the world meanwhile (a stop during a large load leaves them all here,
    // and the unload takes each out at the cost of one write).
    std::vector<Collider*> escaped_;
    std::vector<Rigidbody*> bodies_;
    std::array<uint32_t, 32> layerMatrix_{};
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    ContactTracker contacts_;
    ColliderTree solids_;
    ColliderTree triggers_;
    KeptRays kept_;
    uint64_t nextSequence_ = 1;
    uint64_t changeClock_ = 0;
    uint64_t layerRuleChangedAt_ = 0;
    uint64_t steps_ = 0;
    bool measuring_ = false;
    double measuredSeconds_ = 0.0;
};

} // namespace engine
