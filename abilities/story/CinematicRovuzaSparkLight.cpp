#include "abilities/story/CinematicRovuzaSparkLight.h"

#include "abilities/markers/RovuzaLocations.h"
#include "abilities/story/StorySteps.h"
#include "characters/hub/Hub.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

#include <array>

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicRovuzaSparkLight)

namespace {
constexpr float kFlickerDelay = 7.0f;
/// How long the light stays on, then off, in each blink of the flicker.
constexpr std::array<float, 4> kBlinks{0.1f, 0.1f, 0.2f, 0.3f};
constexpr const char* kRovuzaLight = "RovuzaLight";
} // namespace

void CinematicRovuzaSparkLight::Reflect(engine::TypeBuilder<CinematicRovuzaSparkLight>& t) {
    ENGINE_HANDLER(TriggerEnter);
}

void CinematicRovuzaSparkLight::Awake() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisCollider = GetComponent<engine::Collider>();
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    if (!isComplete)
        return;
    // Older saves wrote the own flag when the flicker began: one cut short by a reload left
    // Rovuza dark for good. The own flag now always means the light is back.
    if (!Serializer::OnLoadBool(kRovuzaLight)) {
        Serializer::OnSave(kRovuzaLight, true);
        SetLight(true);
    }
    engine::Destroy(gameObject());
}

void CinematicRovuzaSparkLight::TriggerEnter(engine::GameObject*) {
    if (isComplete || hasStarted)
        return;
    hasStarted = true;
    LogInfo("Rovuza's light flickers in 7 s");
    StartCoroutine(Flicker());
}

engine::Routine CinematicRovuzaSparkLight::Flicker() {
    StoryTimeline timeline;
    co_await timeline.Wait(kFlickerDelay);
    if (!MainLight())
        LogError("the hub has no Rovuza main light; the flicker is not seen, its end is still saved");
    for (float seconds : kBlinks) {
        SetLight(true);
        co_await timeline.Wait(seconds);
        SetLight(false);
        co_await timeline.Wait(seconds);
    }
    SetLight(true);
    isComplete = true;
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    Serializer::OnSave(kRovuzaLight, true);
    LogInfo("Rovuza's light is back");
}

engine::GameObject* CinematicRovuzaSparkLight::MainLight() {
    RovuzaAnchors* rovuza = hub::RovuzaLocation();
    return rovuza ? rovuza->MainLight.Get() : nullptr;
}

void CinematicRovuzaSparkLight::SetLight(bool on) {
    if (engine::GameObject* light = MainLight())
        light->SetActive(on);
}

} // namespace brisal
