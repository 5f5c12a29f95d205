#pragma once
// The scan wave over the main camera's image: a full-screen pass while the characters hub keeps it
// switched on during a scan. The scan material reads the camera's depth texture and the four view
// rays to the far plane, so it can place every pixel in the world and draw the wave around Origin.

#include "characters/fronts/ScanFronts.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/render/ImageEffect.h"

#include <array>
#include <memory>

namespace engine {
class Camera;
class Material;
class RenderTexture;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

// Origin, Material and scanDistance are the wave's (ScanWave).
class ScannerEffect : public ScanWave {
    ENGINE_COMPONENT(ScannerEffect, ScanWave)
public:
    /// The camera of its own object.
    engine::Ref<engine::Camera> thisCamera;

    void SetScanDistance(float _distance) { scanDistance = _distance; }
    std::shared_ptr<engine::Material> GetMaterial() const { return Material; }

    static void Reflect(engine::TypeBuilder<ScannerEffect>& t);

    /// The view rays of `camera` to its far plane through the corners of the image, in the order
    /// bottom-left, bottom-right, top-right, top-left.
    static std::array<engine::Vector3, 4> CornerRays(const engine::Camera& camera);

    /// Writes the wave's centre and radius to the material and draws it over the image.
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

protected:
    void OnEnable() override;
};

} // namespace brisal
