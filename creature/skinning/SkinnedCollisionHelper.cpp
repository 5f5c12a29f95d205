/*
 * Makes a mesh collider follow a skinned pose by doing the skinning on the CPU. Enabling starts
 * the SetUp coroutine, which fills nodeWeights over several frames and then sets isReady; from
 * then on Update calls UpdateCollisionMesh until Timer seconds have been counted. The two halves
 * share nodeWeights, newVert and mesh, whose vertex order must stay that of the renderer's shared
 * mesh, because influences refer to vertices by index.
 */
#include "creature/skinning/SkinnedCollisionHelper.h"

#include "characters/hub/Hub.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(SkinnedCollisionHelper)

void SkinnedCollisionHelper::Reflect(engine::TypeBuilder<SkinnedCollisionHelper>& t) {
    ENGINE_FIELD(Timer);
    ENGINE_FIELD(skip);
}

// Clearing isReady first keeps Update idle while the table is rebuilt, and under the controller
// scheme it stays idle because no set-up starts.
void SkinnedCollisionHelper::OnEnable() {
    isReady = false;
    time = 0.0f;
    // A set-up still running from an earlier enabling would finish into this one's table.
    StopCoroutine(setUp_);
    if (hub::CurrentControlScheme() == E_ControlScheme::Controller)
        return;
    setUp_ = StartCoroutine(SetUp());
}

void SkinnedCollisionHelper::OnDisable() {
    // Routines outlive the disabling of their component; the next enabling starts over anyway.
    StopCoroutine(setUp_);
}

// The old time is tested before the frame is added, so the last update may overshoot Timer. With
// Timer 1 and frames of 0.25 s, four updates run; with Timer 0 none does.
void SkinnedCollisionHelper::Update() {
    if (!isReady || time >= Timer)
        return;
    time += engine::Time::deltaTime();
    UpdateCollisionMesh();
}

// With skip 40, calls 1 to 40 return false and call 41 returns true and resets the count. Bones
// and vertices share the counter: starting from 0 with 20 bones, the first pause comes after the
// 21st vertex.
bool SkinnedCollisionHelper::Pause() {
    if (++count <= skip)
        return false;
    count = 0;
    return true;
}

engine::Routine SkinnedCollisionHelper::SetUp() {
    co_await engine::WaitForSeconds(1.0f);

    auto* renderer = GetComponent<engine::SkinnedMeshRenderer>();
    collide = GetComponent<engine::MeshCollider>();
    std::shared_ptr<engine::Mesh> shared = renderer ? renderer->sharedMesh : nullptr;
    if (!renderer || !collide || !shared) {
        engine::Log::Error("{}: SkinnedCollisionHelper: this object either has no SkinnedMeshRenderer or has no "
                           "MeshCollider!",
                           gameObject()->name());
        // Ready is set here too, although no table was built; UpdateCollisionMesh returns at once
        // when there is no mesh.
        isReady = true;
        co_return;
    }

    // The collider gets a mesh of its own, since writing posed vertices into the shared mesh would
    // change the renderer's source geometry.
    mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(shared->vertices());
    mesh->SetUV(shared->uv());
    mesh->SetTriangles(shared->triangles());
    const int vertexCount = shared->vertexCount();
    newVert.assign(static_cast<size_t>(vertexCount), engine::Vector3(0.0f));
    nodeWeights.assign(renderer->bones.size(), CWeightList{});

    for (size_t i = 0; i < renderer->bones.size(); ++i) {
        nodeWeights[i].transform = renderer->bones[i];
        if (Pause())
            co_await engine::NextFrame();
    }

    // The renderer may lose bones while the table is built over frames: each influence checks
    // its bone as it is added.
    const std::vector<engine::BoneWeight>& weights = shared->boneWeights();
    // The local shared pointer keeps the source mesh alive while the routine is suspended between
    // frames.
    const std::vector<engine::Matrix4x4>& poses = shared->bindposes();
    const std::vector<engine::Vector3>& vertices = shared->vertices();
    bool reported = false;
    for (int v = 0; v < vertexCount; ++v) {
        if (static_cast<size_t>(v) < weights.size()) {
            const engine::BoneWeight& w = weights[static_cast<size_t>(v)];
            const int bones[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
            const float amounts[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
            for (int k = 0; k < 4; ++k) {
                // An influence of weight 0 would add nothing to the sum, so its bone index is not
                // even checked.
                if (amounts[k] == 0.0f)
                    continue;
                const int b = bones[k];
                // The order matters: the sign is tested before the cast to an unsigned index, and
                // both ranges before the bone is looked up.
                const bool usable = b >= 0 && static_cast<size_t>(b) < nodeWeights.size() &&
                                    static_cast<size_t>(b) < poses.size() && nodeWeights[static_cast<size_t>(b)].transform;
                if (!usable) {
                    if (!reported)
                        LogError("vertex {} names bone {}, which is missing or has no bind pose; such influences "
                                 "are left out",
                                 v, b);
                    reported = true;
                    continue;
                }
                // The bind pose takes the vertex from mesh space to bone space; the fourth
                // component of 1 makes the matrix's translation count. Doing this once leaves one
                // matrix product per influence for each update.
                const engine::Vector3 local(poses[static_cast<size_t>(b)] *
                                            engine::Vector4(vertices[static_cast<size_t>(v)], 1.0f));
                nodeWeights[static_cast<size_t>(b)].weights.emplace_back(v, local, amounts[k]);
            }
        }
        if (Pause())
            co_await engine::NextFrame();
    }

    collide->SetSharedMesh(mesh);
    isReady = true;
}

void SkinnedCollisionHelper::UpdateCollisionMesh() {
    if (!mesh)
        return;
    // The loop below adds to these positions, so last frame's sums must be cleared first.
    for (engine::Vector3& vertex : newVert)
        vertex = engine::Vector3(0.0f);
    // Each bone adds its weighted share of the world position. A vertex that one bone puts at x =
    // 2 with weight 0.75 and another at x = 6 with weight 0.25 ends at 1.5 + 1.5 = 3.
    for (const CWeightList& list : nodeWeights) {
        const engine::Transform* bone = list.transform.Get();
        if (!bone)
            continue;
        const engine::Matrix4x4 toWorld = bone->localToWorldMatrix();
        for (const CVertexWeight& influence : list.weights)
            newVert[static_cast<size_t>(influence.index)] +=
                engine::Vector3(toWorld * engine::Vector4(influence.localPosition, 1.0f)) * influence.weight;
    }
    // The sums are in world space, while the collider's mesh is in this object's space, so they
    // are converted back before they are stored.
    const engine::Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    for (engine::Vector3& vertex : newVert)
        vertex = engine::Vector3(toLocal * engine::Vector4(vertex, 1.0f));
    mesh->SetVertices(newVert);
    if (engine::MeshCollider* collider = collide.Get()) {
        // It is the same mesh object with new vertices, so the collider is also told of the change
        // explicitly.
        collider->SetSharedMesh(mesh);
        collider->MeshChanged();
    }
}

} // namespace brisal
