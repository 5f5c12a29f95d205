/*
 * Places a bone-driven mesh in the world and bakes its bent shape into a plain mesh. The bounds
 * follow the root bone, or the renderer's own transform without one, and both bounds queries share
 * the box kept in worldBounds_. BakeMesh builds one matrix per bone, blends these by each vertex's
 * weights, then fills the output mesh. The source mesh is only read.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/geometry/Mesh.h"
#include "engine/math/VectorMath.h"

#include <fmt/format.h>

namespace engine {

ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer)

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Field("mesh", &SkinnedMeshRenderer::sharedMesh);
    ENGINE_FIELD(bones);
    ENGINE_FIELD(rootBone);
    ENGINE_FIELD(updateWhenOffscreen);
    // Bound straight to the field, so loading does not go through SetLocalBounds and leaves
    // hasLocalBounds_ alone.
    t.Field("localBounds", &SkinnedMeshRenderer::localBounds_);
}

Bounds SkinnedMeshRenderer::localBounds() const {
    // Bounds written in scene data count as set, as do bounds set in code.
    if (hasLocalBounds_ || !sharedMesh || !(localBounds_ == Bounds()))
        return localBounds_;
    return sharedMesh->bounds();
}

void SkinnedMeshRenderer::SetLocalBounds(const Bounds& b) {
    localBounds_ = b;
    hasLocalBounds_ = true;
}

Bounds SkinnedMeshRenderer::bounds() const {
    const Transform* anchor = rootBone ? rootBone.Get() : transform();
    return worldBounds_.Of(*anchor, localBounds());
}

const Bounds* SkinnedMeshRenderer::DrawnBounds() const {
    if (!sharedMesh)
        return nullptr;
    const Transform* anchor = rootBone ? rootBone.Get() : transform();
    // Points into worldBounds_, not at a temporary, so the box outlives the call.
    return &worldBounds_.Of(*anchor, localBounds());
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    if (!sharedMesh) {
        Log::Error("SkinnedMeshRenderer '{}': BakeMesh without a mesh", name());
        out.Clear();
        return;
    }
    const Mesh& source = *sharedMesh;
    const auto& weights = source.boneWeights();
    const auto& poses = source.bindposes();
    std::vector<Vector3> vertices = source.vertices();
    std::vector<Vector3> normals = source.normals();

    // Without weights or bones the copied vertices and normals go out unbent.
    if (!weights.empty() && !bones.empty()) {
        // Skin matrix per bone: mesh space -> bone space (bind pose) -> world -> this renderer.
        const Matrix4x4 worldToLocal = transform()->worldToLocalMatrix();
        std::vector<Matrix4x4> skin(bones.size(), Matrix4x4(0.0f));
        std::vector<bool> usable(bones.size(), false);
        // Shared by both loops below, so one bake logs at most one bone error, however many bones
        // or vertices are affected.
        bool reported = false;
        for (size_t b = 0; b < bones.size(); ++b) {
            if (bones[b] && b < poses.size()) {
                // Applied right to left: the bind pose acts on the vertex first, worldToLocal
                // last.
                skin[b] = worldToLocal * bones[b]->localToWorldMatrix() * poses[b];
                usable[b] = true;
            } else if (!reported) {
                Log::Error("SkinnedMeshRenderer '{}': bone {} is {}; its weight is left out", name(), b,
                           bones[b] ? "without a bind pose" : "missing");
                reported = true;
            }
        }
        for (size_t v = 0; v < vertices.size(); ++v) {
            const BoneWeight& w = weights[v];
            const int index[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
            const float weight[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
            Matrix4x4 m(0.0f);
            float used = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // An unused influence is skipped before its index is checked, so a stray index
                // with zero weight logs nothing.
                if (weight[k] == 0.0f)
                    continue;
                if (index[k] < 0 || index[k] >= static_cast<int>(bones.size()) || !usable[index[k]]) {
                    if (!reported) {
                        Log::Error("SkinnedMeshRenderer '{}': vertex {} names bone {} of {}; its weight "
                                   "is left out",
                                   name(), v, index[k], bones.size());
                        reported = true;
                    }
                    continue;
                }
                m += skin[static_cast<size_t>(index[k])] * weight[k];
                used += weight[k];
            }
            if (used == 0.0f)
                continue;     // nothing moves this vertex: it stays where the mesh has it
            // With weights 0.5, 0.3 and 0.2 and the last bone unusable, used is 0.8; scaling by
            // 1.25 makes the others count as 0.625 and 0.375.
            m *= 1.0f / used; // the weights left share the whole vertex
            vertices[v] = Vector3(m * Vector4(source.vertices()[v], 1.0f));
            // The fourth component is 0 for normals, so translation leaves them alone, and 1 for
            // positions, so it moves them. Normalizing removes any length the blend or bone scale
            // brought in.
            if (v < normals.size())
                normals[v] = VectorMath::Normalize(Vector3(m * Vector4(source.normals()[v], 0.0f)));
        }
    }
    out.Clear();
    out.SetVertices(std::move(vertices));
    out.SetNormals(std::move(normals));
    // Bending moves vertices without reordering them, so uvs and triangle indices carry over
    // unchanged.
    out.SetUV(source.uv());
    out.SetUV2(source.uv2());
    out.SetTriangles(source.triangles());
}

} // namespace engine
