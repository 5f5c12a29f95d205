/*
 * Fades a veil by stepping its material alpha in coroutines, and drives the slides of
 * SceneManagerIntro in the intro. Close and Open are the shared steps that the three public
 * starters build on. In the intro, StartFadeIn shows a slide, opens the veil and leads into one
 * cross-fade; further cross-fades and the final fade-out need their own calls. Slides change while
 * the veil is closed, so the switch is hidden.
 */
#include "core/sequences/CrossFade.h"

#include "core/sequences/SceneManagerIntro.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CrossFade)

engine::SingletonRef<CrossFade> CrossFade::Instance;

void CrossFade::Reflect(engine::TypeBuilder<CrossFade>& t) {
    ENGINE_FIELD(CrossfadeObject);
    ENGINE_FIELD(CrossFadeSpeed);
    ENGINE_FIELD(WaitBetweenCrossFade);
    ENGINE_FIELD(IntroScene);
    ENGINE_HANDLER(StartFadeIn);
    ENGINE_HANDLER(StartCrossFade);
    ENGINE_HANDLER(StartFadeOut);
}

void CrossFade::Awake() {
    Instance.Claim(this);
}

void CrossFade::Start() {
    if (!CrossfadeObject || !CrossfadeObject->GetComponent<engine::Renderer>())
        LogError("field 'CrossfadeObject' needs a renderer; no veil is drawn");
}

void CrossFade::OnDestroy() {
    Instance.Release(this);
}

float CrossFade::Alpha() const {
    auto* renderer = CrossfadeObject ? CrossfadeObject->GetComponent<engine::Renderer>() : nullptr;
    auto material = renderer ? renderer->material() : nullptr;
    return material ? material->color().a : 0.0f;
}

void CrossFade::SetAlpha(float alpha) const {
    auto* renderer = CrossfadeObject ? CrossfadeObject->GetComponent<engine::Renderer>() : nullptr;
    auto material = renderer ? renderer->material() : nullptr;
    if (!material)
        return;
    // The colour is read back first so that only its alpha changes and the tint survives.
    engine::Color colour = material->color();
    colour.a = alpha;
    material->SetColor(colour);
}

void CrossFade::StartFadeIn() {
    StartCoroutine(FadeIn());
}
void CrossFade::StartCrossFade() {
    StartCoroutine(CrossFadeRoutine());
}
void CrossFade::StartFadeOut() {
    StartCoroutine(FadeOut());
}

engine::Routine CrossFade::Close() {
    // Without a veil (or with no speed) the alpha can never move: the steps end at once.
    if (!CrossfadeObject || CrossFadeSpeed <= 0.0f)
        co_return;
    // The speed is added per tick, not per second: from 0 with a speed of 0.25 the veil closes in
    // four steps, each followed by a wait of at least 0.01 s. The default of 1 closes it in a
    // single step.
    while (Alpha() < 1.0f) {
        SetAlpha(Alpha() + CrossFadeSpeed);
        co_await engine::WaitForSeconds(kTick);
    }
}

engine::Routine CrossFade::Open() {
    if (!CrossfadeObject || CrossFadeSpeed <= 0.0f)
        co_return;
    while (Alpha() > 0.0f) {
        SetAlpha(Alpha() - CrossFadeSpeed);
        co_await engine::WaitForSeconds(kTick);
    }
}

engine::Routine CrossFade::FadeIn() {
    if (IntroScene) {
        co_await engine::WaitForSeconds(kFirstSlideDelay);
        // The slide is requested before Open, while the veil still has its starting alpha.
        if (SceneManagerIntro::Instance)
            SceneManagerIntro::Instance->NextScene();
    }
    co_await Open();
    // Only veils outside the intro set FadeInComplete; in the intro the flag stays false and the
    // cross-fade follows instead.
    if (IntroScene) {
        co_await engine::WaitForSeconds(WaitBetweenCrossFade);
        StartCrossFade();
    } else {
        FadeInComplete = true;
    }
}

engine::Routine CrossFade::CrossFadeRoutine() {
    co_await Close();
    co_await engine::WaitForSeconds(WaitBetweenCrossFade);
    SceneManagerIntro* slides = SceneManagerIntro::Instance.Get();
    if (slides && CrossfadeObject) {
        // The index is taken before NextScene is called below. An index outside Scenes, or a slide
        // without a camera, leaves the veil under its present parent, and the slide change still
        // goes ahead.
        const int index = slides->currentScene;
        engine::GameObject* slide = index >= 0 && index < static_cast<int>(slides->Scenes.size())
                                        ? slides->Scenes[static_cast<size_t>(index)].Get()
                                        : nullptr;
        auto* camera = slide ? slide->GetComponentInChildren<engine::Camera>(true) : nullptr;
        if (camera) {
            CrossfadeObject->transform()->SetParent(camera->transform(), false);
            // Two units along the camera's own z axis, relative to the parent set just above.
            CrossfadeObject->transform()->SetLocalPosition({0.0f, 0.0f, 2.0f});
        }
    }
    if (slides)
        slides->NextScene();
    co_await Open();
}

engine::Routine CrossFade::FadeOut() {
    co_await Close();
    // Reached after Close has finished, so the intro ends behind a closed veil.
    if (IntroScene && SceneManagerIntro::Instance)
        SceneManagerIntro::Instance->FinishIntro();
}

} // namespace brisal
