/*
 * Turns a triangle mesh, its own or a shared one, into a Bullet shape, or into world-space
 * triangles for a soup. The setters replace the source data and mark the shape dirty; BuildShape
 * then makes either a hull or a scaled wrapper around triangles cooked once per mesh version.
 * AppendTriangles works from the same source data and needs no Bullet shape. Both check the mesh
 * first, so the code behind the check can index vertices freely.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/TriangleSoup.h"

#include <btBulletCollisionCommon.h>

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshCollider)

MeshCollider::MeshCollider() = default;
// Defined here because the header only declares the Bullet types that the unique_ptr members must
// delete.
MeshCollider::~MeshCollider() = default;

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Field("vertices", &MeshCollider::vertices_);
    t.Field("triangles", &MeshCollider::triangles_);
    t.Field("convex", &MeshCollider::convex_);
    t.Field("sharedMesh", &MeshCollider::sharedMesh_);
}

const std::vector<Vector3>& MeshCollider::Vertices() const {
    return vertices_.empty() && sharedMesh_ ? sharedMesh_->vertices() : vertices_;
}

const std::vector<int>& MeshCollider::Triangles() const {
    // Tests vertices_, not triangles_, so that indices and vertices come from the same source. Own
    // vertices without own triangles therefore do not borrow the shared mesh's indices; Valid
    // refuses them.
    return vertices_.empty() && sharedMesh_ ? sharedMesh_->triangles() : triangles_;
}

void MeshCollider::SetMesh(const Mesh& mesh) {
    SetMesh(mesh.vertices(), mesh.triangles());
}

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    vertices_ = std::move(newVertices);
    triangles_ = std::move(newTriangles);
    MeshChanged();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    if (mesh == sharedMesh_)
        return;
    sharedMesh_ = std::move(mesh);
    MeshChanged();
}

// The new version makes the cooked triangles stale even when the counts and indices are unchanged,
// as when only positions moved. Clearing reported_ lets a fault in the new mesh be logged again.
void MeshCollider::MeshChanged() {
    ++version_;
    reported_ = false;
    MarkShapeDirty();
}

bool MeshCollider::Valid(std::string& why) const {
    if (Vertices().empty() || Triangles().size() < 3) {
        why = "has no triangles";
        return false;
    }
    if (Triangles().size() % 3 != 0) {
        why = "has " + std::to_string(Triangles().size()) + " triangle indices, not a multiple of 3";
        return false;
    }
    // Bullet and AppendTriangles use the indices as they are, so one bad index refuses the whole
    // mesh: with 4 vertices, 3 passes and 4 does not.
    for (int index : Triangles())
        if (index < 0 || static_cast<size_t>(index) >= Vertices().size()) {
            why = "has triangle index " + std::to_string(index) + " outside its " +
                  std::to_string(Vertices().size()) + " vertices";
            return false;
        }
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale, btTransform& offset) {
    offset = btTransform::getIdentity();
    std::string why;
    if (!Valid(why)) {
        // Once per broken mesh: a rescaled or re-enabled object rebuilds the same broken shape.
        if (!reported_)
            LogError("{}; the collider is skipped", why);
        reported_ = true;
        return nullptr;
    }
    reported_ = false;
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The scale goes into the points themselves, so a hull is built anew for each scale.
        // Passing false puts off the bounding box until all points are in; recalcLocalAabb then
        // computes it once.
        for (const Vector3& v : Vertices())
            hull->addPoint(physics::ToBt(v * scale), false);
        hull->recalcLocalAabb();
        // A thin margin keeps ray and overlap results close to the true hull.
        hull->setMargin(0.005f);
        return hull;
    }
    // Cook once per mesh; a new scale only rewraps the cooked triangles.
    if (unscaled_ && cookedVersion_ == version_ && cookedIndices_ == Triangles() &&
        cookedVertices_.size() == Vertices().size() * 3)
        return std::make_unique<btScaledBvhTriangleMeshShape>(unscaled_.get(), physics::ToBt(scale));
    // Reached when nothing is cooked yet or the source differs. Vertices are compared above by
    // count only, so moved positions are noticed through the version.
    cookedVersion_ = version_;
    cookedVertices_.clear();
    for (const Vector3& v : Vertices())
        cookedVertices_.insert(cookedVertices_.end(), {v.x, v.y, v.z});
    cookedIndices_ = Triangles();
    // Keeps pointers into both cooked vectors, so they must be filled before this and not resized
    // while the shape is in use. Each vertex is three packed floats, a stride of 12 bytes.
    meshData_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(cookedIndices_.size() / 3), cookedIndices_.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(Vertices().size()), cookedVertices_.data(), 3 * static_cast<int>(sizeof(float)));
    // Cooked without scale, so that one tree serves every scale through the wrapper.
    unscaled_ = std::make_unique<btBvhTriangleMeshShape>(meshData_.get(), true);
    unscaled_->setMargin(0.01f);
    return std::make_unique<btScaledBvhTriangleMeshShape>(unscaled_.get(), physics::ToBt(scale));
}

void MeshCollider::AppendTriangles(TriangleSoup& out) const {
    std::string why;
    // A broken mesh adds nothing and is not logged here; BuildShape does the reporting.
    if (!Valid(why))
        return;
    const Matrix4x4 m = transform()->localToWorldMatrix();
    // Offsets the indices past what the soup already holds: with 10 vertices there, local index 2
    // becomes 12.
    const int base = static_cast<int>(out.vertices.size());
    for (const Vector3& v : Vertices())
        out.AddVertex(Vector3(m * Vector4(v, 1.0f)));
    for (size_t i = 0; i + 2 < Triangles().size(); i += 3) {
        const int a = base + Triangles()[i], b = base + Triangles()[i + 1], c = base + Triangles()[i + 2];
        // Front faces wind clockwise seen from the front (left-handed), so the front is
        // the side that cross(b - a, c - a) points to (as Mesh::RecalculateNormals has it).
        const Vector3 front = glm::cross(out.vertices[size_t(b)] - out.vertices[size_t(a)],
                                         out.vertices[size_t(c)] - out.vertices[size_t(a)]);
        // The front vector is not normalized: its length is twice the triangle's area, and zero
        // for a triangle whose corners lie on a line.
        out.AddTriangle(a, b, c, front);
    }
}

} // namespace engine
