#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/IslandSolver.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <numeric>
#include <ctime>
#include <cstddef>

namespace engine {

namespace {

int LayerOf(const btCollisionObject* object) {
    if (object->getUserIndex() == PhysicsWorld::kColliderTag)
        return static_cast<const Collider*>(object->getUserPointer())->gameObject()->layer();
    if (object->getUserIndex() == PhysicsWorld::kBodyTag)
        return static_cast<const Rigidbody*>(object->getUserPointer())->gameObject()->layer();
    return 0;
}

// Decides which pairs the dynamics step looks at: only pairs with a rigid body in them, never a
// body with its own colliders or with colliders of another body (that body stands for them),
// never triggers (the contact tracker finds those), and never layers set to ignore each other.
class DynamicsFilter : public btOverlapFilterCallback {
public:
    explicit DynamicsFilter(const PhysicsWorld& world) : world_(world) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        bool aBody = a->getUserIndex() == PhysicsWorld::kBodyTag;
        bool bBody = b->getUserIndex() == PhysicsWorld::kBodyTag;
        if (!aBody && !bBody)
            return false;
        if (!aBody && !Solid(a))
            return false;
        if (!bBody && !Solid(b))
            return false;
        return world_.LayersCollide(LayerOf(a), LayerOf(b));
    }

private:
    static bool Solid(const btCollisionObject* object) {
        if (object->getUserIndex() != PhysicsWorld::kColliderTag)
            return false;
        auto* collider = static_cast<const Collider*>(object->getUserPointer());
        return !collider->isTrigger() && !collider->Body();
    }

    const PhysicsWorld& world_;
};

// A body of one collider off its pivot (a frog's ball above its feet) collides through a compound
// of that one child, since a Bullet body turns about its own origin. Bullet's compound algorithm
// walks the compound's tree of children, keeps an array of child algorithms and works out the
// child's pose and box twice, at every step of every pair. This takes the same steps for the one
// child, in the same order and with the same numbers (the contacts, their refreshes and the child
// algorithm's life are Bullet's own), without the walk and the second pass.
class OneChildCompoundAlgorithm : public btActivatingCollisionAlgorithm {
public:
    OneChildCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                              const btCollisionObjectWrapper* body1, bool swapped)
        : btActivatingCollisionAlgorithm(ci, body0, body1), shared_(ci.m_manifold), swapped_(swapped) {
        revision_ = Compound(swapped ? body1 : body0).getUpdateRevision();
    }
    ~OneChildCompoundAlgorithm() override { DropChild(); }
    OneChildCompoundAlgorithm(const OneChildCompoundAlgorithm&) = delete;
    OneChildCompoundAlgorithm& operator=(const OneChildCompoundAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        const btCollisionObjectWrapper* self = swapped_ ? body1 : body0;
        const btCollisionObjectWrapper* other = swapped_ ? body0 : body1;
        const btCompoundShape& compound = Compound(self);
        if (compound.getUpdateRevision() != revision_) {
            DropChild();
            revision_ = compound.getUpdateRevision();
        }
        if (compound.getNumChildShapes() != 1)
            return; // a body builds a new compound when its colliders change, and a new pair with it
        // The contacts kept from the last step first follow the bodies' new poses.
        if (child_) {
            manifolds_.resize(0);
            child_->getAllContactManifolds(manifolds_);
            for (int m = 0; m < manifolds_.size(); ++m)
                if (manifolds_[m]->getNumContacts()) {
                    result->setPersistentManifold(manifolds_[m]);
                    result->refreshContactPoints();
                    result->setPersistentManifold(nullptr);
                }
            manifolds_.resize(0);
        }
        const btCollisionShape* childShape = compound.getChildShape(0);
        const btTransform& childPose = compound.getChildTransform(0);
        const btScalar reach = result->m_closestPointDistanceThreshold;
        bool boxesKnown = false;
        btTransform childWorld;
        btVector3 childMin, childMax, otherMin, otherMax;
        auto boxes = [&] {
            childWorld = self->getWorldTransform() * childPose;
            childShape->getAabb(childWorld, childMin, childMax);
            other->getCollisionShape()->getAabb(other->getWorldTransform(), otherMin, otherMax);
            boxesKnown = true;
        };
        // Bullet collides the child when the compound's tree finds the other's box near it (in the
        // compound's own space) and the two boxes meet in the world. Both are plain tests of the
        // same poses, so asking the world one first answers the same: most pairs that fail, fail
        // it, and a pair with a child algorithm needs the world boxes anyway.
        boxes();
        const btVector3 extra(reach, reach, reach);
        bool meet = TestAabbAgainstAabb2(childMin - extra, childMax + extra, otherMin, otherMax);
        if (meet) {
            // The compound's tree holds the one child's box in the compound's own space.
            if (const btDbvt* tree = compound.getDynamicAabbTree()) {
                const btTransform otherInCompound = self->getWorldTransform().inverse() * other->getWorldTransform();
                btVector3 min, max;
                other->getCollisionShape()->getAabb(otherInCompound, min, max);
                min -= extra;
                max += extra;
                meet = tree->m_root && Intersect(tree->m_root->volume, btDbvtVolume::FromMM(min, max));
            }
        }
        if (meet)
            Collide(self, other, *childShape, childPose, childWorld, info, result);
        // A child whose box no longer meets the other's lets its algorithm and contacts go.
        if (child_) {
            if (!boxesKnown || reach != btScalar(0))
                boxes();
            if (!TestAabbAgainstAabb2(childMin, childMax, otherMin, otherMax))
                DropChild();
        }
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return btScalar(1); // the world steps discretely
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (child_)
            child_->getAllContactManifolds(manifolds);
    }

private:
    static const btCompoundShape& Compound(const btCollisionObjectWrapper* wrap) {
        return *static_cast<const btCompoundShape*>(wrap->getCollisionShape());
    }

    void Collide(const btCollisionObjectWrapper* self, const btCollisionObjectWrapper* other,
                 const btCollisionShape& childShape, const btTransform& childPose, const btTransform& childWorld,
                 const btDispatcherInfo& info, btManifoldResult* result) {
        btTransform pre = childPose;
        if (self->m_preTransform)
            pre = pre * *self->m_preTransform;
        btCollisionObjectWrapper childWrap(self, &childShape, self->getCollisionObject(), childWorld, pre, -1, 0);
        btCollisionAlgorithm* algorithm = nullptr;
        const bool once = result->m_closestPointDistanceThreshold > 0;
        if (once) {
            algorithm = m_dispatcher->findAlgorithm(&childWrap, other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        } else {
            if (!child_)
                child_ = m_dispatcher->findAlgorithm(&childWrap, other, shared_, BT_CONTACT_POINT_ALGORITHMS);
            algorithm = child_;
        }
        const bool first = result->getBody0Internal() == self->getCollisionObject();
        const btCollisionObjectWrapper* kept = first ? result->getBody0Wrap() : result->getBody1Wrap();
        if (first) {
            result->setBody0Wrap(&childWrap);
            result->setShapeIdentifiersA(-1, 0);
        } else {
            result->setBody1Wrap(&childWrap);
            result->setShapeIdentifiersB(-1, 0);
        }
        algorithm->processCollision(&childWrap, other, info, result);
        if (first)
            result->setBody0Wrap(kept);
        else
            result->setBody1Wrap(kept);
        if (once) {
            algorithm->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(algorithm);
        }
    }

    void DropChild() {
        if (!child_)
            return;
        child_->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(child_);
        child_ = nullptr;
    }

    btCollisionAlgorithm* child_ = nullptr;
    btPersistentManifold* shared_;
    btManifoldArray manifolds_;
    int revision_ = 0;
    bool swapped_;
};
// Made in the dispatcher's pool of algorithms, whose slots are as large as its largest kind.
static_assert(sizeof(OneChildCompoundAlgorithm) <= sizeof(btCompoundCollisionAlgorithm));

// Makes the algorithm above for compounds of one child, and Bullet's own for the others.
struct OneChildCompoundCreate : btCollisionAlgorithmCreateFunc {
    explicit OneChildCompoundCreate(btCollisionAlgorithmCreateFunc* general, bool swapped) : general_(general) {
        m_swapped = swapped;
    }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        const btCollisionObjectWrapper* self = m_swapped ? body1 : body0;
        if (static_cast<const btCompoundShape*>(self->getCollisionShape())->getNumChildShapes() != 1)
            return general_->CreateCollisionAlgorithm(ci, body0, body1);
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(OneChildCompoundAlgorithm));
        return new (memory) OneChildCompoundAlgorithm(ci, body0, body1, m_swapped);
    }

private:
    btCollisionAlgorithmCreateFunc* general_;
};

// The rigid bodies in a Bullet world, in the order of its list of objects (where they were when
// last asked for).
class WorldBodies {
public:
    void Add(btCollisionObject* body) {
        if (std::find(bodies_.begin(), bodies_.end(), body) == bodies_.end())
            bodies_.push_back(body);
        reorder_ = true;
    }
    /// Any removal moves the last object of Bullet's list into the gap, which may be a body.
    void Removed(btCollisionObject* object) {
        std::erase(bodies_, object);
        reorder_ = true;
    }
    const std::vector<btCollisionObject*>& Ordered() {
        if (reorder_) {
            std::sort(bodies_.begin(), bodies_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
                return a->getWorldArrayIndex() < b->getWorldArrayIndex();
            });
            reorder_ = false;
        }
        return bodies_;
    }

private:
    std::vector<btCollisionObject*> bodies_;
    bool reorder_ = false;
};

// Bullet numbers the bodies into islands of touching ones at each step by looking at every object
// in the world, marking the static ones as in none. Colliders are static for good (and their marks
// are only ever read as "in no island"), so this numbers and marks the rigid bodies alone, in the
// same order: the same islands, the same numbers.
class BodyIslands : public btSimulationIslandManager {
public:
    explicit BodyIslands(WorldBodies& bodies) : bodies_(bodies) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* body : bodies_.Ordered()) {
            if (!body->isStaticOrKinematicObject())
                body->setIslandTag(index++);
            body->setCompanionId(-1);
            body->setHitFraction(btScalar(1));
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* body : bodies_.Ordered()) {
            if (!body->isStaticOrKinematicObject()) {
                body->setIslandTag(getUnionFind().find(index));
                // Where the island's solver finds the body in the world's list.
                getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
                body->setCompanionId(-1);
                ++index;
            } else {
                body->setIslandTag(-1);
                body->setCompanionId(-2);
            }
        }
    }

private:
    WorldBodies& bodies_;
};

// Bullet's world, with the per-step passes that look at every object in it (a region's thousands
// of colliders) looking at the rigid bodies alone. Bullet refreshes the boxes of the active objects
// before each step: colliders stay asleep in Bullet's eyes (the sync moves their boxes, see
// InsertObject), so only rigid bodies can be active; they are refreshed in the order of Bullet's
// own list, since the order the boxes move in is the order new pairs are found in.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        // Made and freed as Bullet makes and frees its own (the world frees it through its
        // virtual destructor).
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = new (btAlignedAlloc(sizeof(BodyIslands), 16)) BodyIslands(bodies_);
    }

    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        bodies_.Add(body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        bodies_.Add(body);
    }
    void removeRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        bodies_.Removed(body);
    }
    void removeCollisionObject(btCollisionObject* object) override {
        btDiscreteDynamicsWorld::removeCollisionObject(object);
        bodies_.Removed(object);
    }

    // Bullet's pass predicts every awake body's next pose to see whether it moves farther than its
    // continuous-collision threshold, and throws the pose away; without a threshold on any body
    // all that is left of it is releasing last step's predicted contacts (none are made) and
    // resetting the hit fractions.
    void createPredictiveContacts(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0)) {
                btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
                return;
            }
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
            m_nonStaticRigidBodies[i]->setHitFraction(btScalar(1));
    }

    // Bullet's pass damps every body's velocity and predicts its pose, asleep or not. A body asleep
    // has no velocity (Bullet zeroes it at the end of each step it sleeps through, and a move by
    // hand wakes it), so damping leaves it as it was; and its predicted pose is read by nothing
    // before the next prediction: the boxes are refreshed for awake bodies alone (updateAabbs), no
    // body has a motion state, and one woken during the step takes its pose from the move that
    // follows.
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive())
                continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }

    void updateAabbs() override {
        if (m_forceUpdateAllAabbs) {
            btDiscreteDynamicsWorld::updateAabbs();
            return;
        }
        for (btCollisionObject* body : bodies_.Ordered())
            if (body->isActive())
                updateSingleAabb(body);
    }

private:
    WorldBodies bodies_;
};

// Adds to the pair cache the pairs of one leaf with the leaves of a tree, as Bullet's broadphase
// does when it looks at a box that left its room.
struct PairFinder : btDbvt::ICollide {
    explicit PairFinder(btDbvtBroadphase& broadphase) : broadphase_(broadphase) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b)
            return;
        auto* pa = static_cast<btDbvtProxy*>(a->data);
        auto* pb = static_cast<btDbvtProxy*>(b->data);
        if (pa->m_uniqueId > pb->m_uniqueId)
            std::swap(pa, pb);
        broadphase_.m_paircache->addOverlappingPair(pa, pb);
        ++broadphase_.m_newpairs;
    }
    btDbvtBroadphase& broadphase_;
};

/// Colliders synced between two looks at whether the program was asked to stop.
constexpr size_t kSyncsBetweenStopChecks = 256;

/// Plain colliders of a scene from which its unload takes them out of the world at once (see
/// OnSceneUnloading).
constexpr size_t kTakeOutAtOnceFrom = 20'000;

/// Boxes kept still from which they go to Bullet's tree of still boxes before its step does it
/// (see FixStillBoxes). Shipped regions load far fewer colliders, which Bullet moves itself.
constexpr size_t kFixAheadFrom = 20'000;

// Bullet's own lists of the proxies of each stage: a proxy is in the list of its stage.
void Unlink(btDbvtProxy* proxy, btDbvtProxy*& list) {
    if (proxy->links[0])
        proxy->links[0]->links[1] = proxy->links[1];
    else
        list = proxy->links[1];
    if (proxy->links[1])
        proxy->links[1]->links[0] = proxy->links[0];
}

void Link(btDbvtProxy* proxy, btDbvtProxy*& list) {
    proxy->links[0] = nullptr;
    proxy->links[1] = list;
    if (list)
        list->links[0] = proxy;
    list = proxy;
}

/// Takes the proxies for which goes(proxy) is true out of Bullet's broadphase at once, with their
/// pairs: both trees are built again of the leaves that stay, each with the box (the room) it had.
/// Returns the proxies taken out, to be freed once their objects no longer point at them.
template <class Goes>
std::vector<btDbvtProxy*> TakeOutOfBroadphase(btDbvtBroadphase& tree, btDispatcher* dispatcher, Goes& goes) {
    btOverlappingPairCache& cache = *tree.m_paircache;
    std::vector<std::pair<btBroadphaseProxy*, btBroadphaseProxy*>> pairs;
    const btBroadphasePairArray& all = cache.getOverlappingPairArray();
    for (int i = 0; i < all.size(); ++i)
        if (goes(all[i].m_pProxy0) || goes(all[i].m_pProxy1))
            pairs.emplace_back(all[i].m_pProxy0, all[i].m_pProxy1);
    for (const auto& [a, b] : pairs)
        cache.removeOverlappingPair(a, b, dispatcher);
    struct Kept {
        btDbvtProxy* proxy;
        btDbvtVolume room;
    };
    std::vector<Kept> kept[2];
    std::vector<btDbvtProxy*> gone;
    for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage) {
        const int set = stage == btDbvtBroadphase::STAGECOUNT ? btDbvtBroadphase::FIXED_SET
                                                               : btDbvtBroadphase::DYNAMIC_SET;
        for (btDbvtProxy* p = tree.m_stageRoots[stage]; p;) {
            btDbvtProxy* next = p->links[1];
            if (goes(p)) {
                Unlink(p, tree.m_stageRoots[stage]);
                gone.push_back(p);
            } else {
                kept[set].push_back({p, p->leaf->volume});
            }
            p = next;
        }
    }
    for (int set = 0; set < 2; ++set) {
        tree.m_sets[set].clear();
        tree.m_sets[set].m_leaves = 0; // clear frees the nodes but keeps the count
        for (const Kept& k : kept[set])
            k.proxy->leaf = tree.m_sets[set].insert(k.room, k.proxy);
    }
    // As after Bullet's own changes: tidied a little at each step, and stale pairs dropped.
    tree.m_fixedleft = tree.m_sets[btDbvtBroadphase::FIXED_SET].m_leaves;
    tree.m_needcleanup = true;
    return gone;
}

/// Bullet's step begins by moving every box that kept still for two steps from its tree of
/// moving boxes to its tree of still ones, one insert from the root each, all inside that one
/// call. After a large load that is every new collider, in the order they went in: along a
/// region's rows of colliders the inserts make a tree thousands of nodes deep, and the first
/// steps after a load of 250,000 colliders spent 5 to 17 s there, deaf to a stop. When that many
/// wait, they are moved here instead, as Bullet moves them, but spread over the list (so the tree
/// they grow stays shallow) and looking at the stop between slices. False when a stop ended it
/// early: the ones left stay where they are, in their list, for a later step.
bool FixStillBoxes(btDbvtBroadphase& tree, const Engine& engine) {
    const int next = (tree.m_stageCurrent + 1) % btDbvtBroadphase::STAGECOUNT;
    size_t waiting = 0;
    for (btDbvtProxy* p = tree.m_stageRoots[next]; p && waiting < kFixAheadFrom; p = p->links[1])
        ++waiting;
    if (waiting < kFixAheadFrom)
        return true;
    std::vector<btDbvtProxy*> still;
    for (btDbvtProxy* p = tree.m_stageRoots[next]; p; p = p->links[1])
        still.push_back(p);
    // Visits every index once, by a step of about 0.618 of the list (prime to its length).
    const size_t count = still.size();
    size_t stride = count * 618 / 1000;
    while (std::gcd(stride, count) != 1)
        ++stride;
    bool stopped = false;
    size_t at = 0;
    for (size_t i = 0; i < count; ++i, at = (at + stride) % count) {
        if (i % kSyncsBetweenStopChecks == kSyncsBetweenStopChecks - 1 && engine.StopRequested()) {
            stopped = true;
            break;
        }
        btDbvtProxy* proxy = still[at];
        Unlink(proxy, tree.m_stageRoots[proxy->stage]);
        Link(proxy, tree.m_stageRoots[btDbvtBroadphase::STAGECOUNT]);
        tree.m_sets[btDbvtBroadphase::DYNAMIC_SET].remove(proxy->leaf);
        proxy->leaf = tree.m_sets[btDbvtBroadphase::FIXED_SET].insert(
            btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
        proxy->stage = btDbvtBroadphase::STAGECOUNT;
    }
    // As after Bullet's own move: the still tree is tidied a little at each step, and pairs whose
    // boxes came apart are dropped.
    tree.m_fixedleft = tree.m_sets[btDbvtBroadphase::FIXED_SET].m_leaves;
    tree.m_needcleanup = true;
    return !stopped;
}

} // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    PhysicsLayers::Load(engine.Config().dataPath + "/layers.json");
    layerMatrix_.fill(0xFFFFFFFFu);
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    // A ball on a box (a creature on the ground, a pebble on a step) is the commonest contact:
    // worked out directly it costs a tenth of the general convex search Bullet uses by default.
    sphereBox_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    boxSphere_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    boxSphere_->m_swapped = true;
    dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox_.get());
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere_.get());
    // A body of one shape off its pivot against anything but another compound.
    compoundOne_ = std::make_unique<OneChildCompoundCreate>(
        config_->getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE), false);
    oneCompound_ = std::make_unique<OneChildCompoundCreate>(
        config_->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE), true);
    for (int type = 0; type < MAX_BROADPHASE_COLLISION_TYPES; ++type) {
        if (type == COMPOUND_SHAPE_PROXYTYPE)
            continue;
        dispatcher_->registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, type, compoundOne_.get());
        dispatcher_->registerCollisionCreateFunc(type, COMPOUND_SHAPE_PROXYTYPE, oneCompound_.get());
    }
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // New pairs are looked for where a box left the room the tree kept for it, against both of
    // Bullet's trees: for a collider moved between steps, once, at the next step (queries do not
    // read the pairs, and most frames have no step); for a body, at its move in the step. (Bullet's
    // deferred mode instead walked the whole tree of recently moved boxes against the tree of
    // still ones at every step: with a region's hopping frogs, a fifth of the physics.) Most moves
    // stay inside that room (see below), so few moves look. Between steps the broadphase defers,
    // and in the step, where it would walk, it does not (see Step and FindEscapedPairs).
    broadphase->m_deferedcollide = true;
    // Every step drops the pairs whose boxes came apart, as the deferred walk's count of boxes
    // met made it do: a pair kept longer keeps its contact algorithm and is tested in vain.
    broadphase->m_cupdates = 100;
    // A moving collider's box in the tree is stretched ahead of it by its own size, so it is
    // re-sorted every few moves instead of at each; queries still test the exact shape.
    broadphase->setVelocityPrediction(2.0f);
    broadphase_ = std::move(broadphase);
    solver_ = std::make_unique<IslandSolver>();
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    filter_ = std::make_unique<DynamicsFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Colliders sleep in Bullet's eyes; the sync moves their bounds, so the step need not
    // refresh thousands of unchanged ones.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(physics::ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the module goes; anything left must not point back here.
    for (Collider* c : colliders_) {
        if (c->inWorld_)
            world_->removeCollisionObject(c->object_.get());
        if (c->transform()->changeObserver() == this)
            c->transform()->SetChangeObserver(nullptr);
        c->inWorld_ = false;
        c->treeLeaf_ = nullptr; // the trees go with this world
        c->leafTree_ = nullptr;
        c->leafNoted_ = false;
        c->world_ = nullptr;
        c->queued_ = false;
        c->dirty_ = 0;
    }
    for (Rigidbody* b : bodies_) {
        if (b->transform()->changeObserver() == this)
            b->transform()->SetChangeObserver(nullptr);
        if (b->inWorld_)
            world_->removeRigidBody(b->Body());
        b->inWorld_ = false;
        b->world_ = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Find() {
    Engine* engine = Engine::TryCurrent();
    if (!engine)
        return nullptr;
    return engine->GetModule<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(const Vector3& value) {
    gravity_ = value;
    world_->setGravity(physics::ToBt(value));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return;
    if (ignore) {
        layerMatrix_[size_t(a)] &= ~(1u << b);
        layerMatrix_[size_t(b)] &= ~(1u << a);
    } else {
        layerMatrix_[size_t(a)] |= 1u << b;
        layerMatrix_[size_t(b)] |= 1u << a;
    }
    layerRuleChangedAt_ = ++changeClock_;
    // Pairs already found under the old rule are found again by re-adding the bodies.
    for (Rigidbody* body : bodies_)
        if (body->inWorld_) {
            world_->removeRigidBody(body->Body());
            InsertBody(body->Body());
            body->Body()->activate(true);
        }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return !LayersCollide(a, b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31)
        return true;
    return (layerMatrix_[size_t(a)] >> b) & 1u;
}

void PhysicsWorld::Sync() {
    // Index loop: a rebuild can make a rigid body refresh, never move an object or add a collider,
    // but a collider may still join the end of the list and is then synced too.
    for (size_t i = 0; i < queue_.size(); ++i) {
        // A loaded scene can queue a million colliders, each one insert into Bullet's tree, for
        // minutes: a stop asked meanwhile ends the sync, and the rest stay queued. Looked at before
        // the first one too: once a stop is asked, every query of the frame that is left (a
        // crowd of creatures probing the ground) would otherwise sync a few hundred more.
        if (i % kSyncsBetweenStopChecks == 0 && engine_.StopRequested()) {
            if (i > 0) {
                queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(i));
                for (size_t slot = 0; slot < queue_.size(); ++slot)
                    if (queue_[slot])
                        queue_[slot]->queueSlot_ = slot;
            }
            return;
        }
        Collider* c = queue_[i];
        if (!c)
            continue;
        const uint8_t what = c->dirty_;
        c->dirty_ = 0;
        c->queued_ = false;
        if (what & kPoseDirty) {
            c->transform()->TakeChange();
            c->ApplyPose();
        }
        if (what & kShapeDirty)
            c->CheckShape();
    }
    queue_.clear();
    // Only the solid tree: rays cross it end to end and gain from the rebuild, while the small
    // boxes of the trigger search do as well in a tree grown by inserts (measured in Meadows).
    // A rebuild after a large load takes seconds in one call: none once a stop is asked.
    if (solids_.SettleDue() && !engine_.StopRequested())
        solids_.Settle();
}

void PhysicsWorld::SyncForQuery() {
    if (autoSyncTransforms)
        Sync();
}

void PhysicsWorld::SyncCollider(Collider* collider) {
    if (collider->world_ != this || !(collider->dirty_ & kPoseDirty))
        return;
    // Every other collider of the object was queued by the same report, so the transform may
    // report its next move at once.
    collider->dirty_ &= uint8_t(~kPoseDirty);
    collider->transform()->TakeChange();
    collider->ApplyPose();
}

void PhysicsWorld::Queue(Collider* collider, uint8_t what) {
    // A flag instead of a search: a scene load queues thousands at once.
    collider->dirty_ |= what;
    if (collider->queued_)
        return;
    collider->queued_ = true;
    collider->queueSlot_ = queue_.size();
    queue_.push_back(collider);
}

void PhysicsWorld::TransformChanged(Transform& transform) {
    // Called for every move of a watched object: the types are read without a virtual call.
    const TypeInfo& colliderType = Collider::StaticType();
    for (const auto& component : transform.gameObject()->Components()) {
        if (component.get() == &transform)
            continue; // every object has one; no need to ask its type
        const TypeInfo& type = component->TypeOf();
        if (type.IsA(colliderType)) {
            auto* c = static_cast<Collider*>(component.get());
            if (c->world_ == this)
                Queue(c, kPoseDirty);
        } else if (type.IsA(Rigidbody::StaticType())) {
            auto* b = static_cast<Rigidbody*>(component.get());
            if (b->world_ == this)
                b->poseChanged_ = true;
        }
    }
}

bool PhysicsWorld::WatchesOtherThan(const GameObject& object, const Component* leaving) const {
    for (const auto& component : object.Components()) {
        if (component.get() == leaving)
            continue;
        const TypeInfo& type = component->GetType();
        if (type.IsA(Collider::StaticType()) && static_cast<Collider*>(component.get())->world_ == this)
            return true;
        if (type.IsA(Rigidbody::StaticType()) && static_cast<Rigidbody*>(component.get())->world_ == this)
            return true;
    }
    return false;
}

void PhysicsWorld::Unwatch(Collider* collider) {
    Transform* t = collider->transform();
    if (t->changeObserver() != this || WatchesOtherThan(*collider->gameObject(), collider))
        return;
    t->SetChangeObserver(nullptr);
}

void PhysicsWorld::Register(Collider* collider) {
    collider->sequence_ = nextSequence_++;
    collider->slot_ = colliders_.size();
    colliders_.push_back(collider);
    if (collider->MovesItself())
        selfMovers_.push_back(collider);
    collider->transform()->SetChangeObserver(this);
    // Pose and shape are taken at the next sync (before any query or step), so code that adds a
    // collider and then fills in its fields is not told about the empty shape in between.
    collider->shapeDirty_ = true;
    Queue(collider, kPoseDirty | kShapeDirty);
}

void PhysicsWorld::Unregister(Collider* collider, bool objectAlive) {
    if (collider->world_ != this)
        return;
    if (collider->inWorld_)
        RemoveObject(collider);
    if (objectAlive)
        Unwatch(collider);
    const size_t slot = collider->slot_;
    if (slot < colliders_.size() && colliders_[slot] == collider) {
        colliders_[slot] = colliders_.back();
        colliders_[slot]->slot_ = slot;
        colliders_.pop_back();
    }
    if (collider->queued_) {
        queue_[collider->queueSlot_] = nullptr;
        collider->queued_ = false;
    }
    collider->dirty_ = 0;
    std::erase(selfMovers_, collider);
    contacts_.Forget(collider);
    collider->world_ = nullptr;
}

void PhysicsWorld::Register(Rigidbody* body) {
    bodies_.push_back(body);
    // Moves of the object (or above it) are reported here instead of polled at every step.
    body->transform()->SetChangeObserver(this);
}

void PhysicsWorld::Unregister(Rigidbody* body, bool objectAlive) {
    std::erase(bodies_, body);
    if (!objectAlive)
        return;
    Transform* t = body->transform();
    if (t && t->changeObserver() == this && !WatchesOtherThan(*body->gameObject(), body))
        t->SetChangeObserver(nullptr);
}

bool PhysicsWorld::WithinReach(const btVector3& min, const btVector3& max) {
    for (int axis = 0; axis < 3; ++axis)
        if (!(min[axis] >= -kMaxReach && max[axis] <= kMaxReach))
            return false;
    return true;
}

void PhysicsWorld::ReportBeyondReach(const Component& component, bool& reported) {
    if (reported)
        return;
    reported = true;
    component.LogError("lies beyond the physics world's reach (+/-1e12 on each axis); it is left out of the "
                       "world until it is back within");
}

bool PhysicsWorld::Admits(Collider& collider) {
    btCollisionObject* object = collider.object_.get();
    btVector3 min, max;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
    if (WithinReach(min, max)) {
        collider.beyondReach_ = false;
        return true;
    }
    ReportBeyondReach(collider, collider.beyondReach_);
    return false;
}

void PhysicsWorld::InsertObject(Collider* collider) {
    btCollisionObject* object = collider->object_.get();
    // Static in Bullet's eyes: the step neither moves nor refreshes it (see the constructor).
    object->setActivationState(ISLAND_SLEEPING);
    // Its pairs are found as it goes in.
    auto& tree = static_cast<btDbvtBroadphase&>(*broadphase_);
    tree.m_deferedcollide = false;
    world_->addCollisionObject(object, kColliderGroup, btBroadphaseProxy::AllFilter);
    tree.m_deferedcollide = true;
    collider->inWorld_ = true;
    RefreshTrees(*collider);
}

void PhysicsWorld::Touch(Collider& collider) {
    collider.changedAt_ = ++changeClock_;
    // The kept ray answers hear of the box it had; a move tells of its new one too (UpdateBounds).
    if (kept_.Holding()) {
        const btBroadphaseProxy* proxy = collider.object_ ? collider.object_->getBroadphaseHandle() : nullptr;
        if (proxy)
            kept_.Changed(proxy->m_aabbMin, proxy->m_aabbMax);
        else
            kept_.Forget();
    }
}

void PhysicsWorld::UpdateBounds(Collider& collider, bool turned) {
    Touch(collider);
    btCollisionObject* object = collider.object_.get();
    const btVector3& origin = object->getWorldTransform().getOrigin();
    btVector3 min, max;
    if (turned || !collider.boundsKnown_) {
        object->getCollisionShape()->getAabb(object->getWorldTransform(), min, max);
        // Widened by the contact threshold, as Bullet widens the boxes of objects it moves itself.
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                                  gContactBreakingThreshold);
        min -= threshold;
        max += threshold;
        collider.boundsLow_ = physics::FromBt(min - origin);
        collider.boundsHigh_ = physics::FromBt(max - origin);
        collider.boundsKnown_ = true;
    } else {
        min = origin + physics::ToBt(collider.boundsLow_);
        max = origin + physics::ToBt(collider.boundsHigh_);
    }
    kept_.Changed(min, max);
    if (!WithinReach(min, max)) {
        RemoveObject(&collider);
        ReportBeyondReach(collider, collider.beyondReach_);
        if (collider.body_)
            collider.body_->CollidersChanged();
        return;
    }
    // Most moves stay inside the box the tree keeps for the collider (stretched ahead of it, see
    // the constructor). Bullet would then only note the new box and relink the proxy into the list
    // of the current stage, touching two other proxies; when it is in that list already, noting the
    // box is all there is to do, and the tree, its statistics and the pairs stay as Bullet keeps them.
    // The collider's leaf in its tree follows at the tree's next walk, from the box noted here.
    if (collider.leafTree_)
        collider.leafTree_->Note(collider);
    auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
    auto* tree = static_cast<btDbvtBroadphase*>(broadphase_.get());
    if (proxy->stage == tree->m_stageCurrent && proxy->leaf &&
        proxy->leaf->volume.Contain(btDbvtVolume::FromMM(min, max))) {
        ++tree->m_updates_call;
        proxy->m_aabbMin = min;
        proxy->m_aabbMax = max;
        return;
    }
    const btDbvtNode* leaf = proxy->leaf;
    const btDbvtVolume room = leaf->volume;
    tree->setAabb(proxy, min, max, dispatcher_.get());
    if (proxy->leaf != leaf || NotEqual(proxy->leaf->volume, room))
        LookForPairs(collider);
}

void PhysicsWorld::LookForPairs(Collider& collider) {
    // Only a solid collider of no body pairs with a body (see DynamicsFilter); its new pairs are
    // looked for at the next step (see the constructor).
    if (collider.escaped_ || !collider.inWorld_ || collider.isTrigger_ || collider.body_)
        return;
    collider.escaped_ = true;
    collider.escapeSlot_ = escaped_.size();
    escaped_.push_back(&collider);
}

void PhysicsWorld::FindEscapedPairs() {
    auto& tree = static_cast<btDbvtBroadphase&>(*broadphase_);
    PairFinder finder(tree);
    for (size_t i = 0; i < escaped_.size(); ++i) {
        // A large load leaves every new collider here, each a walk of both sets of Bullet's tree:
        // a stop asked meanwhile keeps the rest for the next step (the step that needs them is
        // skipped).
        if (i % kSyncsBetweenStopChecks == kSyncsBetweenStopChecks - 1 && engine_.StopRequested()) {
            KeepEscapedFrom(i);
            return;
        }
        Collider* c = escaped_[i];
        if (!c)
            continue;
        c->escaped_ = false;
        auto* proxy = static_cast<btDbvtProxy*>(c->object_->getBroadphaseHandle());
        tree.m_sets[1].collideTTpersistentStack(tree.m_sets[1].m_root, proxy->leaf, finder);
        tree.m_sets[0].collideTTpersistentStack(tree.m_sets[0].m_root, proxy->leaf, finder);
        tree.m_needcleanup = true;
    }
    escaped_.clear();
}

void PhysicsWorld::KeepEscapedFrom(size_t first) {
    size_t out = 0;
    for (size_t i = first; i < escaped_.size(); ++i)
        if (Collider* c = escaped_[i]) {
            c->escapeSlot_ = out;
            escaped_[out++] = c;
        }
    escaped_.resize(out);
}

void PhysicsWorld::DropEscaped(Collider& collider) {
    if (!collider.escaped_)
        return;
    collider.escaped_ = false;
    escaped_[collider.escapeSlot_] = nullptr;
}

void PhysicsWorld::RemoveObject(Collider* collider) {
    Touch(*collider);
    DropEscaped(*collider);
    world_->removeCollisionObject(collider->object_.get());
    collider->inWorld_ = false;
    if (collider->leafTree_)
        collider->leafTree_->Remove(*collider);
}

void PhysicsWorld::RefreshTrees(Collider& collider) {
    // Going in (InsertObject comes here) or switching between solid and trigger.
    Touch(collider);
    ColliderTree* home = !collider.inWorld_ ? nullptr : collider.isTrigger_ ? &triggers_ : &solids_;
    if (collider.leafTree_ && collider.leafTree_ != home)
        collider.leafTree_->Remove(collider);
    if (!home)
        return;
    // A trigger made solid pairs with the bodies it meets from now on.
    LookForPairs(collider);
    // The box Bullet's broadphase holds for it: the shape's, widened as the last sync left it.
    const btBroadphaseProxy* proxy = collider.object_->getBroadphaseHandle();
    home->Place(collider, proxy->m_aabbMin, proxy->m_aabbMax);
}

void PhysicsWorld::InsertBody(btRigidBody* body) {
    auto& tree = static_cast<btDbvtBroadphase&>(*broadphase_);
    const bool deferred = tree.m_deferedcollide;
    tree.m_deferedcollide = false;
    world_->addRigidBody(body, kBodyGroup, btBroadphaseProxy::AllFilter);
    tree.m_deferedcollide = deferred;
}

void PhysicsWorld::RemoveBody(btRigidBody* body) {
    world_->removeRigidBody(body);
}

void PhysicsWorld::OnSceneUnloading(Scene& scene) {
    // Each collider that goes is taken out of Bullet's trees and of ours, and each removal refits
    // the nodes above its leaf: the unload of a scene of 250,000 colliders spent about a second
    // there, even with its trees balanced first. A scene of that many takes its plain colliders (of
    // no body) out of the world at once here, the trees built again of what stays; its objects then
    // leave a world they are no longer in. Shipped regions hold far fewer and go one by one.
    auto goes = [&scene](const Collider& c) {
        return c.inWorld_ && !c.body_ && c.gameObject() && c.gameObject()->scene() == &scene;
    };
    const auto going = static_cast<size_t>(
        std::count_if(colliders_.begin(), colliders_.end(), [&goes](const Collider* c) { return goes(*c); }));
    if (going < kTakeOutAtOnceFrom)
        return;
    auto goingObject = [&goes](const btCollisionObject* object) {
        return object->getUserIndex() == kColliderTag && goes(*static_cast<const Collider*>(object->getUserPointer()));
    };
    auto goingProxy = [&goingObject](const btBroadphaseProxy* proxy) {
        return goingObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    };
    const std::vector<btDbvtProxy*> gone =
        TakeOutOfBroadphase(static_cast<btDbvtBroadphase&>(*broadphase_), dispatcher_.get(), goingProxy);
    solids_.RemoveAll(goes);
    triggers_.RemoveAll(goes);
    // Bullet's list of objects keeps the order of those that stay (the bodies move in that order).
    btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    int kept = 0;
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        if (goingObject(object)) {
            object->setBroadphaseHandle(nullptr);
            object->setWorldArrayIndex(-1);
            continue;
        }
        object->setWorldArrayIndex(kept);
        objects[kept++] = object;
    }
    objects.resize(kept);
    for (Collider* c : colliders_)
        if (goes(*c)) {
            DropEscaped(*c);
            Touch(*c);
            c->inWorld_ = false;
        }
    for (btDbvtProxy* proxy : gone)
        btAlignedFree(proxy);
}

void PhysicsWorld::FixedStep(float dt) {
    if (!measuring_) [[likely]] {
        Step(dt);
        return;
    }
    // The thread's processor time: on a shared machine, wall time also counts the neighbours.
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    Step(dt);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    measuredSeconds_ += static_cast<double>(end.tv_sec - start.tv_sec) +
                        1e-9 * static_cast<double>(end.tv_nsec - start.tv_nsec);
}

void PhysicsWorld::Step(float dt) {
    ++steps_;
    SyncTransforms();
    if (bodies_.empty()) {
        // Colliders never pair with each other; a body that comes finds its pairs as it goes in.
        for (Collider* c : escaped_)
            if (c)
                c->escaped_ = false;
        escaped_.clear();
    }
    if (bodies_.empty() && selfMovers_.empty() && contacts_.TriggerPairCount() == 0 &&
        contacts_.ContactPairCount() == 0)
        return; // nothing moves by physics, so nothing to step and no pair to report
    for (size_t i = 0; i < bodies_.size(); ++i)
        bodies_[i]->PreStep();
    if (!bodies_.empty()) {
        FindEscapedPairs();
        if (engine_.StopRequested() || !FixStillBoxes(static_cast<btDbvtBroadphase&>(*broadphase_), engine_))
            return; // the program ends after this frame: no step of the bodies, no messages
        // In the step the bodies' moves look for their pairs at once, and no walk of the trees
        // follows (see the constructor).
        auto& tree = static_cast<btDbvtBroadphase&>(*broadphase_);
        tree.m_deferedcollide = false;
        world_->stepSimulation(dt, 0);
        tree.m_deferedcollide = true;
    }
    for (size_t i = 0; i < bodies_.size(); ++i)
        bodies_[i]->PostStep();
    // Only the bodies' objects moved; their colliders follow.
    for (Rigidbody* body : bodies_)
        body->SyncMembers(*this);
    contacts_.Update(*this);
}

} // namespace engine
