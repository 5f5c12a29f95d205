/*
 * Waits out a slide's length whenever its object is enabled, then asks CrossFade for the final
 * fade if this is the last slide, or for a cross-fade if not.
 */
#include "core/sequences/SceneLength.h"

#include "core/sequences/CrossFade.h"
#include "core/sequences/SceneManagerIntro.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(SceneLength)

void SceneLength::Reflect(engine::TypeBuilder<SceneLength>& t) {
    ENGINE_FIELD(SceneLengthFloat);
}

void SceneLength::OnEnable() {
    StartCoroutine(Run());
}

engine::Routine SceneLength::Run() {
    // A length of 2.5 waits three times, for 0, 1 and 2; zero or less does not wait.
    for (int waited = 0; SceneLengthFloat > static_cast<float>(waited); ++waited)
        co_await engine::WaitForSeconds(1.0f);
    if (!CrossFade::Instance) {
        LogError("no CrossFade in the scene; the slide stays");
        co_return;
    }
    const bool last = SceneManagerIntro::Instance && SceneManagerIntro::Instance->IsLastSlide(gameObject());
    if (last)
        CrossFade::Instance->StartFadeOut();
    else
        CrossFade::Instance->StartCrossFade();
}

} // namespace brisal
