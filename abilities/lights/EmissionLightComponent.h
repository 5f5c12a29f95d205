#pragma once
// A glowing mushroom. While Reduze is near it gathers a charge when Rovuza shines its big light or
// points at it, and loses it otherwise; its emissive glow and its own light follow the charge. The
// light puzzles read `charge`. It sleeps (switched off) while Reduze is away.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {
class Collider;
class Light;
class Material;
class Renderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class EmissionLightComponent : public engine::Behaviour {
    ENGINE_COMPONENT(EmissionLightComponent, engine::Behaviour)
public:
    /// Every layer but 2 and 8: what may stand between Rovuza and the mushroom.
    static constexpr int kBlockingLayers = -261;
    /// Length of Rovuza's pointing ray.
    static constexpr float kPointingReach = 100.0f;
    /// An AlwaysOn mushroom's charge stays within its strength and this.
    static constexpr float kAlwaysOnCeiling = 10.0f;

    /// Colour of the glow and of the mushroom's light; set in the scene.
    engine::Color EmissionColor = engine::Color::White;
    /// Current charge, read by the light puzzles.
    float charge = 0.0f;
    /// Charge gained per second while lit, and lost per second while the pointing line is blocked.
    float ChargeSpeed = 0.5f;
    /// Charge lost per second while not lit.
    float DeChargeSpeed = 0.5f;
    /// Reduze is near.
    bool isEnabled = false;
    /// Upper limit under the big light; drawn within ±10 % of itself at the first frame.
    float BigLightCharge = 30.0f;
    /// Upper limit under Rovuza's pointing; drawn the same way.
    float SpotLightCharge = 15.0f;
    /// Range given to the mushroom's light.
    float Range = 20.0f;
    /// The mushroom never goes fully dark.
    bool AlwaysOn = false;
    /// Lowest charge of an AlwaysOn mushroom.
    float AlwaysOnStrength = 0.25f;
    /// The first light and renderer among the object and its children, and the renderer's own
    /// material; taken at the first frame.
    engine::Ref<engine::Light> thisLight;
    engine::Ref<engine::Renderer> thisRenderer;
    std::shared_ptr<engine::Material> thisMat;
    /// The collider of the mushroom's body, on a child object.
    engine::Ref<engine::Collider> mushroomCollider;
    /// The emission colour last computed.
    engine::Color _value;

    static void Reflect(engine::TypeBuilder<EmissionLightComponent>& t);

    /// Reduze came near: the light comes on and the mushroom wakes.
    void TriggerEnter();
    /// Reduze left: the charge drops to 0 at once; the mushroom falls asleep on its next frames.
    void TriggerExit();
    float OnGetCharge() const { return charge; }

protected:
    void Start() override;
    void Update() override;

private:
    void UpdateAwake(float dt);
    void UpdateFallingAsleep(float dt);
    /// True when Rovuza's pointing ray passes through the mushroom's body.
    bool IsPointedAt() const;
    /// True when something other than the mushroom's body stands between Rovuza and it.
    bool IsLineBlocked() const;
    float ClampAlwaysOn(float value) const;
    void WriteGlow();
    /// The once-a-second trace of the charge while awake (a debug line).
    void TraceCharge(float dt);

    float traceTimer_ = 0.0f;
};

} // namespace brisal
