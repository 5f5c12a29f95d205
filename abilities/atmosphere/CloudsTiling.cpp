/*
 * Slides the cloud and fader textures by one shared offset and pulses the fader's alpha. Start
 * draws a random offset and the first pulse length; Update then moves the offset and steps the
 * pulse each frame. A missing renderer stops neither the other one nor the pulse timing.
 */
#include "abilities/atmosphere/CloudsTiling.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CloudsTiling)

namespace {
const engine::Name kMainTex("_MainTex");
const engine::Name kTintColor("_TintColor");
// The fader's grey; only its alpha pulses.
constexpr float kFaderGrey = 0.1f;
} // namespace

void CloudsTiling::Reflect(engine::TypeBuilder<CloudsTiling>& t) {
    ENGINE_FIELD(SpeedY);
    ENGINE_FIELD(SpeedX);
    ENGINE_FIELD(AnimationCurve);
    ENGINE_FIELD(clouds_faderRenderer).Required();
    ENGINE_FIELD(cloudsRenderer).Required();
}

float CloudsTiling::DrawDuration() {
    return static_cast<float>(engine::Random::Global().RangeInclusive(15, 29));
}

void CloudsTiling::Start() {
    engine::Random& random = engine::Random::Global();
    offset = engine::Vector2(random.Range(0.0f, 1.0f), random.Range(0.0f, 1.0f));
    tweenTime = 0.0f;
    duration = DrawDuration();
}

void CloudsTiling::Update() {
    offset += engine::Vector2(SpeedX, SpeedY) * engine::Time::deltaTime();
    const std::shared_ptr<engine::Material> fader = clouds_faderRenderer ? clouds_faderRenderer->material() : nullptr;
    if (fader)
        fader->SetTextureOffset(kMainTex, offset);
    if (cloudsRenderer)
        if (const std::shared_ptr<engine::Material> clouds = cloudsRenderer->material())
            clouds->SetTextureOffset(kMainTex, offset);

    // Progress is a share of the pulse: with a duration of 20 s, a 0.02 s frame adds 0.001. The
    // step that reaches or passes 1 is still drawn.
    if (tweenTime < 1.0f) {
        tweenTime += engine::Time::smoothDeltaTime() / duration;
        if (fader)
            fader->SetColor(kTintColor, engine::Color(kFaderGrey, kFaderGrey, kFaderGrey, AnimationCurve.Evaluate(tweenTime)));
    } else {
        // This frame only restarts the pulse and leaves the tint as it was; the curve is read
        // again next frame.
        tweenTime = 0.0f;
        duration = DrawDuration();
    }
}

} // namespace brisal
