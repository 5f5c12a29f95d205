#include "abilities/scan/ScannerEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(ScannerEffect)

void ScannerEffect::Reflect(engine::TypeBuilder<ScannerEffect>& t) {
    ENGINE_FIELD(Material);
}

void ScannerEffect::OnEnable() {
    engine::ImageEffect::OnEnable();
    thisCamera = GetComponent<engine::Camera>();
    if (!thisCamera) {
        LogError("no Camera on its object: the scan wave is not drawn");
        return;
    }
    // Asked again at every switch-on: something may have reset the camera's modes in between.
    thisCamera->RequestDepthTexture(engine::DepthTextureMode::Depth);
    if (!Material)
        LogError("field 'Material' is empty: the scan wave is not drawn");
}

std::array<engine::Vector3, 4> ScannerEffect::CornerRays(const engine::Camera& camera) {
    const engine::Transform* t = camera.transform();
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    const engine::Vector3 forward = t->forward();
    const engine::Vector3 toRight = t->right() * tanHalf * camera.aspect();
    const engine::Vector3 toTop = t->up() * tanHalf;
    // Every corner ray is as long as the top-left one, scaled so that a depth of 1 is the far plane.
    const float scale = glm::length(forward - toRight + toTop) * camera.farClipPlane;
    return {
        glm::normalize(forward - toRight - toTop) * scale, glm::normalize(forward + toRight - toTop) * scale,
        glm::normalize(forward + toRight + toTop) * scale, glm::normalize(forward - toRight + toTop) * scale};
}

void ScannerEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    // Both gaps were reported when switched on; the frame goes without the wave.
    if (!Material || !thisCamera)
        return;
    static const engine::Name scannerPos("_WorldSpaceScannerPos");
    static const engine::Name distance("_ScanDistance");
    Material->SetVector(scannerPos, engine::Vector4(Origin, 0.0f));
    Material->SetFloat(distance, scanDistance);

    const std::array<engine::Vector3, 4> rays = CornerRays(*thisCamera);
    const std::array<engine::QuadVertex, 4> corners{{
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f}, rays[0]},
        {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f}, rays[1]},
        {{1.0f, 1.0f, 0.0f}, {1.0f, 1.0f}, rays[2]},
        {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f}, rays[3]},
    }};
    // The camera's image is bound for this draw only: the material is shared and outlives the frame.
    engine::Graphics::DrawScreenQuad(source, destination, *Material, 0, corners);
}

} // namespace brisal
