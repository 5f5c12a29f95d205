/*
 * Turns a grid of height samples into a Bullet heightfield, a height lookup at a world x and z,
 * and a triangle mesh. The samples lie row by row along x, and the object's position is the grid's
 * first corner, not its middle. Extent comes from the size field alone: the object's position and
 * rotation apply, its scale does not. Valid runs before each use of the samples, because HeightAt
 * indexes them unchecked.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/TriangleSoup.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(TerrainCollider)

TerrainCollider::TerrainCollider() = default;
TerrainCollider::~TerrainCollider() = default;

void TerrainCollider::Reflect(TypeBuilder<TerrainCollider>& t) {
    t.Field("samplesX", &TerrainCollider::samplesX_);
    t.Field("samplesZ", &TerrainCollider::samplesZ_);
    t.Field("size", &TerrainCollider::size_);
    t.Field("heights", &TerrainCollider::heights_);
}

// Counts and values are stored as given; a mismatch between them comes out only when Valid next
// runs.
void TerrainCollider::SetHeights(int countX, int countZ, std::vector<float> values) {
    samplesX_ = countX;
    samplesZ_ = countZ;
    heights_ = std::move(values);
    MarkShapeDirty();
}

bool TerrainCollider::Valid(std::string& why) const {
    if (samplesX_ < 2 || samplesZ_ < 2) {
        why = "needs at least 2 x 2 samples (has " + std::to_string(samplesX_) + " x " +
              std::to_string(samplesZ_) + ")";
        return false;
    }
    // Widening before multiplying keeps large counts from overflowing int; negative ones were
    // turned away above.
    if (heights_.size() != size_t(samplesX_) * size_t(samplesZ_)) {
        why = "has " + std::to_string(heights_.size()) + " heights for " + std::to_string(samplesX_) + " x " +
              std::to_string(samplesZ_) + " samples";
        return false;
    }
    return true;
}

float TerrainCollider::HeightAt(int x, int z) const {
    // Callers keep x and z within the grid. With 5 samples along x, sample (2, 3) is at index 3 *
    // 5 + 2 = 17.
    return heights_[size_t(z) * size_t(samplesX_) + size_t(x)] * size_.y;
}

std::unique_ptr<btCollisionShape> TerrainCollider::BuildShape(const Vector3& /*scale*/, btTransform& offset) {
    std::string why;
    if (!Valid(why)) {
        LogError("{}; the collider is skipped", why);
        return nullptr;
    }
    // Bullet's heightfield keeps a pointer to these floats instead of copying them, so they sit in
    // a member and must outlast the shape.
    scaled_.resize(heights_.size());
    for (size_t i = 0; i < heights_.size(); ++i)
        scaled_[i] = heights_[i] * size_.y;
    auto [lo, hi] = std::minmax_element(scaled_.begin(), scaled_.end());
    float minHeight = *lo, maxHeight = *hi;
    if (maxHeight - minHeight < 1e-4f)
        maxHeight = minHeight + 1e-4f; // a flat field still needs a box to live in
    auto shape = std::make_unique<btHeightfieldTerrainShape>(samplesX_, samplesZ_, scaled_.data(), minHeight,
                                                             maxHeight, 1, false);
    // Bullet spaces samples one unit apart, and n samples span n - 1 cells: a size of 100 over 5
    // samples gives steps of 25. Height keeps a factor of 1, as size_.y is already in the samples.
    shape->setLocalScaling(btVector3(size_.x / float(samplesX_ - 1), 1.0f, size_.z / float(samplesZ_ - 1)));
    // Bullet centres the field on its bounds; the object's position is the corner.
    offset = btTransform(btQuaternion::getIdentity(),
                         btVector3(size_.x * 0.5f, (minHeight + maxHeight) * 0.5f, size_.z * 0.5f));
    return shape;
}

bool TerrainCollider::SampleHeight(float worldX, float worldZ, float& height) const {
    std::string why;
    // Sizes of zero or less are refused before the divisions below; on every false return, height
    // is left untouched.
    if (!Valid(why) || size_.x <= 0.0f || size_.z <= 0.0f)
        return false;
    const Transform* t = transform();
    const Quaternion rotation = t->rotation();
    // The point borrows the object's own y, so the offset turned into local space is purely
    // horizontal.
    const Vector3 local = glm::inverse(rotation) * (Vector3(worldX, t->position().y, worldZ) - t->position());
    const float gx = local.x / size_.x * float(samplesX_ - 1);
    const float gz = local.z / size_.z * float(samplesZ_ - 1);
    if (gx < 0.0f || gz < 0.0f || gx > float(samplesX_ - 1) || gz > float(samplesZ_ - 1))
        return false;
    // The far edge belongs to the last cell, so x + 1 stays in the grid: with 5 samples, gx = 4
    // gives x = 3 and fx = 1.
    const int x = std::min(int(gx), samplesX_ - 2);
    const int z = std::min(int(gz), samplesZ_ - 2);
    const float fx = gx - float(x), fz = gz - float(z);
    // The same split of each cell as the collision shape: along the (x+1, z)-(x, z+1) diagonal.
    float h;
    // Each half is a plane measured from its own right-angled corner. With heights 0 at (x, z), 1
    // at (x+1, z), 2 at (x, z+1) and 5 at (x+1, z+1), fx = 0.25 and fz = 0.5 give 1.25, while fx =
    // 0.75 and fz = 0.5 give 5 - 0.75 - 2 = 2.25.
    if (fx + fz <= 1.0f)
        h = HeightAt(x, z) + (HeightAt(x + 1, z) - HeightAt(x, z)) * fx +
            (HeightAt(x, z + 1) - HeightAt(x, z)) * fz;
    else
        h = HeightAt(x + 1, z + 1) + (HeightAt(x, z + 1) - HeightAt(x + 1, z + 1)) * (1.0f - fx) +
            (HeightAt(x + 1, z) - HeightAt(x + 1, z + 1)) * (1.0f - fz);
    height = (t->position() + rotation * Vector3(local.x, h, local.z)).y;
    return true;
}

void TerrainCollider::AppendTriangles(TriangleSoup& out) const {
    std::string why;
    if (!Valid(why))
        return;
    const Transform* t = transform();
    const Vector3 origin = t->position();
    const Quaternion rotation = t->rotation();
    const Vector3 up = rotation * Vector3(0, 1, 0);
    const float stepX = size_.x / float(samplesX_ - 1), stepZ = size_.z / float(samplesZ_ - 1);
    // The soup may already hold other vertices, so this grid's indices start after them.
    const int base = static_cast<int>(out.vertices.size());
    for (int z = 0; z < samplesZ_; ++z)
        for (int x = 0; x < samplesX_; ++x)
            out.AddVertex(origin + rotation * Vector3(float(x) * stepX, HeightAt(x, z), float(z) * stepZ));
    auto at = [&](int x, int z) { return base + z * samplesX_ + x; };
    for (int z = 0; z + 1 < samplesZ_; ++z)
        for (int x = 0; x + 1 < samplesX_; ++x) {
            // Both triangles share the (x, z+1)-(x+1, z) edge, which keeps the mesh on the surface
            // that SampleHeight reports.
            out.AddTriangle(at(x, z), at(x, z + 1), at(x + 1, z), up);
            out.AddTriangle(at(x + 1, z), at(x, z + 1), at(x + 1, z + 1), up);
        }
}

} // namespace engine
