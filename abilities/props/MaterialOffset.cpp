/*
 * Slides textures across surfaces by changing a material's texture offset in every Update. Each
 * component fetches its material once in Start and keeps it in material_; while that pointer is
 * null, Update does nothing, so a failed setup is reported once and not every frame. Tiling and
 * WaterfallTiling add a steady step along v. The other two share the cycle held in OffsetPulse:
 * BeginPulse draws its starting values in Start, and StepPulse then advances the offset and the
 * tint's alpha together.
 */
#include "abilities/props/MaterialOffset.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Tiling)
ENGINE_REGISTER_COMPONENT(WaterfallTiling)
ENGINE_REGISTER_COMPONENT(MaterialOffset)
ENGINE_REGISTER_COMPONENT(MaterialOffsetArray)

using engine::Time;
using engine::Vector2;

namespace {

/// The renderer's own copy of its first material; null (after one error) when there is none.
std::shared_ptr<engine::Material> OwnMaterial(const engine::Component& self, engine::Renderer* renderer,
                                              const char* field) {
    if (!renderer) {
        self.LogError("'{}' is not set; nothing scrolls", field);
        return nullptr;
    }
    std::shared_ptr<engine::Material> material = renderer->material();
    if (!material)
        self.LogError("the renderer of '{}' has no material; nothing scrolls", field);
    return material;
}

// Adds to the offset the material already has, so its u part and any starting offset are kept. The
// sum is not wrapped: at speed 0.5, ten seconds add 5 to v, which looks continuous only on a
// repeating texture.
void Scroll(engine::Material& material, engine::Name property, float amount) {
    material.SetTextureOffset(property, material.GetTextureOffset(property) + Vector2(0.0f, amount));
}

// Overwrites the offset, progress and duration the pulse held before. The random start and length
// keep objects with equal settings from creeping and pulsing in step.
void BeginPulse(OffsetPulse& pulse) {
    engine::Random& random = engine::Random::Global();
    pulse.offset = Vector2(random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f));
    pulse.tweenTime = 0.0f;
    // A whole number of at least 15, so the division by duration in StepPulse is always defined.
    pulse.duration = static_cast<float>(random.RangeInclusive(15, 29));
}

void StepPulse(OffsetPulse& pulse, engine::Material& material) {
    pulse.offset += Vector2(pulse.SpeedX, pulse.SpeedY) * Time::deltaTime();
    material.SetTextureOffset("_MainTex", pulse.offset);
    if (pulse.tweenTime < 1.0f) {
        // With a duration of 20 and a frame of 0.02 s this adds 0.001, about 1000 frames per
        // cycle. The last step can land slightly above 1; the curve is still evaluated there, and
        // the next frame starts the new cycle.
        pulse.tweenTime += Time::smoothDeltaTime() / pulse.duration;
        material.SetColor("_TintColor", engine::Color(0.1f, 0.1f, 0.1f, pulse.AnimationCurve.Evaluate(pulse.tweenTime)));
    } else {
        // The cycle is over: a new one of another length starts; the tint rests this frame.
        pulse.tweenTime = 0.0f;
        pulse.duration = static_cast<float>(engine::Random::Global().RangeInclusive(15, 29));
    }
}

} // namespace

// --- Tiling --------------------------------------------------------------------------------------

void Tiling::Reflect(engine::TypeBuilder<Tiling>& t) {
    ENGINE_FIELD(speed);
    ENGINE_FIELD(thisMat).Required();
}

void Tiling::Start() {
    material_ = OwnMaterial(*this, thisMat.Get(), "thisMat");
}

void Tiling::Update() {
    if (material_)
        Scroll(*material_, "_MainTex", speed * Time::deltaTime());
}

// --- WaterfallTiling -----------------------------------------------------------------------------

void WaterfallTiling::Reflect(engine::TypeBuilder<WaterfallTiling>& t) {
    ENGINE_FIELD(speed);
    ENGINE_FIELD(thisMat).Required();
}

void WaterfallTiling::Start() {
    material_ = OwnMaterial(*this, thisMat.Get(), "thisMat");
}

void WaterfallTiling::Update() {
    if (!material_)
        return;
    const float dt = Time::deltaTime();
    Scroll(*material_, "_MainTex", speed * dt);
    // At speed 0.4 the main texture moves 0.4 per second and the detail layer 0.2, so the two
    // layers keep shifting against each other.
    Scroll(*material_, "_DetailAlbedoMap", speed * 0.5f * dt);
}

// --- MaterialOffset ------------------------------------------------------------------------------

void MaterialOffset::Reflect(engine::TypeBuilder<MaterialOffset>& t) {
    // OffsetPulse has no Reflect of its own, so its fields are listed here and again in
    // MaterialOffsetArray; a field added to the struct needs a line in both.
    ENGINE_FIELD(SpeedY);
    ENGINE_FIELD(SpeedX);
    ENGINE_FIELD(AnimationCurve);
    ENGINE_FIELD(Renderer).Required();
    ENGINE_FIELD(offset);
    ENGINE_FIELD(duration);
    ENGINE_FIELD(tweenTime);
}

void MaterialOffset::Start() {
    BeginPulse(*this);
    material_ = OwnMaterial(*this, Renderer.Get(), "Renderer");
}

void MaterialOffset::Update() {
    if (material_)
        StepPulse(*this, *material_);
}

// --- MaterialOffsetArray -------------------------------------------------------------------------

void MaterialOffsetArray::Reflect(engine::TypeBuilder<MaterialOffsetArray>& t) {
    ENGINE_FIELD(SpeedY);
    ENGINE_FIELD(SpeedX);
    ENGINE_FIELD(AnimationCurve);
    ENGINE_FIELD(Renderer).Required();
    ENGINE_FIELD(materialCount);
    ENGINE_FIELD(offset);
    ENGINE_FIELD(duration);
    ENGINE_FIELD(tweenTime);
}

void MaterialOffsetArray::Start() {
    BeginPulse(*this);
    if (!Renderer) {
        LogError("'Renderer' is not set; nothing scrolls");
        return;
    }
    // The copies are made once here; the frame then touches only the driven one.
    std::vector<std::shared_ptr<engine::Material>> materials = Renderer->materials();
    // The order of the tests matters: the index is known to be in range before the list is read
    // with it. With three materials 0 to 2 pass, while -1 and 3 are refused.
    if (materialCount < 0 || materialCount >= static_cast<int>(materials.size()) || !materials[materialCount]) {
        LogError("'materialCount' {} names no material of the renderer (it has {}); nothing scrolls", materialCount,
                 materials.size());
        return;
    }
    // The shared pointer keeps the driven material alive after the local list is gone.
    material_ = materials[materialCount];
}

void MaterialOffsetArray::Update() {
    if (material_)
        StepPulse(*this, *material_);
}

} // namespace brisal
