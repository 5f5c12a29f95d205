#pragma once
// A light eye, a lens in a frame: it glows up while Reduze is near and Rovuza has a clear line to
// it, and dims while the line is blocked or Reduze has gone, switching itself off once dark.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {
class Material;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class LightEye_Component : public engine::Behaviour {
    ENGINE_COMPONENT(LightEye_Component, engine::Behaviour)
public:
    /// Glow colour of the lens and the frame; set in the scene.
    engine::Color EmissionColor = engine::Color::White;
    float charge = 0.0f;
    /// Charge gained or lost per second.
    float chargeSpeed = 0.2f;
    /// Reduze is near.
    bool isEnabled = false;
    /// Upper limit of the charge; drawn within ±10 % of itself at the first frame.
    float SpotLightCharge = 15.0f;
    /// Glow strength, 0 to 1.
    float intensity = 0.0f;
    /// Set in the scene; their own material copies are taken at the first frame.
    engine::Ref<engine::Renderer> LensRenderer;
    engine::Ref<engine::Renderer> FrameRenderer;
    std::shared_ptr<engine::Material> LensMat;
    std::shared_ptr<engine::Material> FrameMat;

    static void Reflect(engine::TypeBuilder<LightEye_Component>& t);

    void TriggerEnter();
    /// Reduze left: the eye keeps its charge and dims on its own.
    void TriggerExit();

protected:
    void Start() override;
    void Update() override;

private:
    void WriteGlow(float strength);
};

} // namespace brisal
