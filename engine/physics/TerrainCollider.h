#pragma once
// A height-field collider for terrains: `heights` is a grid of `samplesX` by `samplesZ` values in
// 0..1 (row by row along +Z, each row along +X), scaled by `size` (x = width, y = height of a 1,
// z = length). The object's position is the grid's corner (sample 0 at local (0, h, 0)); the
// object's rotation applies, its scale does not (the size does that job).

#include "engine/physics/Collider.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class TerrainCollider : public Collider {
    ENGINE_COMPONENT(TerrainCollider, Collider)
public:
    TerrainCollider();
    ~TerrainCollider() override;

    /// Samples along X (at least 2).
    int samplesX() const { return samplesX_; }
    /// Samples along Z (at least 2).
    int samplesZ() const { return samplesZ_; }
    /// World size: width along X, the height of a sample of 1, length along Z.
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& value) { SetShapeField(size_, value); }
    /// Heights in 0..1, samplesX * samplesZ values, row z holds samples [z * samplesX, ...).
    const std::vector<float>& heights() const { return heights_; }

    static void Reflect(TypeBuilder<TerrainCollider>& t);

    /// Replaces the grid; the shape is rebuilt at the next sync.
    void SetHeights(int countX, int countZ, std::vector<float> values);
    /// World height of the surface under (x, z), from the grid (bilinear); false outside it.
    bool SampleHeight(float worldX, float worldZ, float& height) const;

    void AppendTriangles(TriangleSoup& out) const override;
    bool CanBeDynamic() const override { return false; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, btTransform& offset) override;

private:
    bool Valid(std::string& why) const;
    float HeightAt(int x, int z) const;

    int samplesX_ = 0;
    int samplesZ_ = 0;
    Vector3 size_{1.0f, 1.0f, 1.0f};
    std::vector<float> heights_;
    // Scaled heights; Bullet reads them in place, so they live as long as the shape.
    std::vector<float> scaled_;
};

} // namespace engine
