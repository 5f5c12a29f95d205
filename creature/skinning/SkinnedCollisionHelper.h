#pragma once
// Keeps the mesh collider of one skinned part in step with the posed mesh, so that the knitting
// screen's pointer hits what is shown. When enabled it builds, spread over frames, a table of each
// vertex's position in the space of every bone that moves it; once ready it skins the mesh itself
// every frame for `Timer` seconds and hands the result to the collider. It does nothing under the
// game-controller scheme, which does not point.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {
class Mesh;
class MeshCollider;
class Transform;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// One bone's influence on one vertex.
struct CVertexWeight {
    /// The vertex's index in the mesh.
    int index = 0;
    /// The vertex in the bone's space (its bind pose applied).
    engine::Vector3 localPosition{0.0f};
    /// The bone's weight for this vertex.
    float weight = 0.0f;

    CVertexWeight() = default;
    CVertexWeight(int _index, engine::Vector3 _localPosition, float _weight)
        : index(_index), localPosition(_localPosition), weight(_weight) {}
};

/// The influences of one bone.
struct CWeightList {
    engine::Ref<engine::Transform> transform;
    std::vector<CVertexWeight> weights;
};

class SkinnedCollisionHelper : public engine::Behaviour {
    ENGINE_COMPONENT(SkinnedCollisionHelper, engine::Behaviour)
public:
    /// One list per bone of the renderer, in its bone order.
    std::vector<CWeightList> nodeWeights;
    /// The skinned positions, reused by every update.
    std::vector<engine::Vector3> newVert;
    /// The collider's mesh, made by the set-up.
    std::shared_ptr<engine::Mesh> mesh;
    /// The mesh collider of this object.
    engine::Ref<engine::MeshCollider> collide;
    /// Seconds of updating so far.
    float time = 0.0f;
    /// Seconds of game time the collider keeps following the pose once the table is ready.
    float Timer = 1.0f;
    /// The table is built (or the set-up gave up).
    bool isReady = false;
    /// Work items since the last pause; kept across enablings.
    int count = 0;
    /// The set-up pauses a frame once `count` exceeds this, that is after every skip + 1 items.
    int skip = 40;

    static void Reflect(engine::TypeBuilder<SkinnedCollisionHelper>& t);

    /// One skinning pass into the collider; nothing before the set-up made the mesh.
    void UpdateCollisionMesh();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine SetUp();
    /// Counts one work item; true when the set-up should pause a frame now.
    bool Pause();

    engine::Coroutine setUp_;
};

} // namespace brisal
