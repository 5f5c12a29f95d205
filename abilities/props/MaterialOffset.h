#pragma once
// Scrolling textures: water and waterfalls that slide their texture along, and glowing surfaces
// whose texture creeps while their tint pulses in slow random cycles. Each drives its renderer's
// own copy of the material, taken at the first frame.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

#include <memory>

namespace engine {
class Material;
class Renderer;
class SkinnedMeshRenderer;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// Slides the main texture along v at `speed` per second.
class Tiling : public engine::Behaviour {
    ENGINE_COMPONENT(Tiling, engine::Behaviour)
public:
    float speed = 0.0f;
    /// The renderer whose material scrolls.
    engine::Ref<engine::Renderer> thisMat;

    static void Reflect(engine::TypeBuilder<Tiling>& t);

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> material_;
};

/// A waterfall: the main texture slides at `speed`, its detail layer at half that.
class WaterfallTiling : public engine::Behaviour {
    ENGINE_COMPONENT(WaterfallTiling, engine::Behaviour)
public:
    float speed = 0.0f;
    engine::Ref<engine::Renderer> thisMat;

    static void Reflect(engine::TypeBuilder<WaterfallTiling>& t);

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> material_;
};

/// The state shared by the two pulsing scrollers: the texture offset and the tint's cycle.
struct OffsetPulse {
    float SpeedY = 0.0f;
    float SpeedX = 0.001f;
    /// The tint's alpha over one cycle.
    engine::AnimationCurve AnimationCurve = engine::AnimationCurve::DefaultEaseInOut();
    engine::Vector2 offset{0.0f, 0.0f};
    /// Seconds of the current cycle, drawn from 15 to 29.
    float duration = 0.5f;
    /// Share of the cycle passed.
    float tweenTime = 0.0f;
};

/// A skinned surface whose texture creeps while its tint pulses.
class MaterialOffset : public engine::Behaviour, public OffsetPulse {
    ENGINE_COMPONENT(MaterialOffset, engine::Behaviour)
public:
    engine::Ref<engine::SkinnedMeshRenderer> Renderer;

    static void Reflect(engine::TypeBuilder<MaterialOffset>& t);

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> material_;
};

/// As MaterialOffset, on one material (number `materialCount`) of any renderer.
class MaterialOffsetArray : public engine::Behaviour, public OffsetPulse {
    ENGINE_COMPONENT(MaterialOffsetArray, engine::Behaviour)
public:
    engine::Ref<engine::Renderer> Renderer;
    /// Index of the driven material among the renderer's materials.
    int materialCount = 0;

    static void Reflect(engine::TypeBuilder<MaterialOffsetArray>& t);

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<engine::Material> material_;
};

} // namespace brisal
