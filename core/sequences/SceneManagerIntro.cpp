/*
 * Walks through a list of slides, one for each NextScene call, and brings every ending of the
 * intro together in FinishIntro. A flag there lets the first request alone reach the game flow,
 * and Start already makes one. The static Instance, claimed in Awake and released in OnDestroy,
 * gives other components access to the sequence.
 */
#include "core/sequences/SceneManagerIntro.h"

#include "core/sequences/AudioManagerIntro.h"
#include "core/sequences/CrossFade.h"
#include "core/flow/GameManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Texture2D.h"

#include <fmt/format.h>

namespace brisal {

ENGINE_REGISTER_COMPONENT(SceneManagerIntro)

engine::SingletonRef<SceneManagerIntro> SceneManagerIntro::Instance;

void SceneManagerIntro::Reflect(engine::TypeBuilder<SceneManagerIntro>& t) {
    ENGINE_FIELD(Scenes);
    ENGINE_FIELD(MouseCursorUI);
    ENGINE_FIELD(MouseCursorNeutral);
    ENGINE_FIELD(CursorSetting);
    ENGINE_HANDLER(NextScene);
    ENGINE_HANDLER(SkipIntro);
    ENGINE_HANDLER(SetMouseNeutral);
    ENGINE_HANDLER(SetMouseUI);
}

void SceneManagerIntro::Awake() {
    Instance.Claim(this);
}

void SceneManagerIntro::OnDestroy() {
    Instance.Release(this);
}

void SceneManagerIntro::Start() {
    FinishIntro();
}

void SceneManagerIntro::FinishIntro() {
    // The first frame, the skip button and the final fade all end the intro; each further
    // request would add one more region to the saved progression.
    if (finished_)
        return;
    // Set before the call below, so a request made from inside OnLoadNextLevel returns at once.
    finished_ = true;
    if (GameManager::Instance)
        GameManager::Instance->OnLoadNextLevel();
    else
        engine::Log::Warning("[SceneManagerIntro] the intro ended without a GameManager; no level follows");
}

bool SceneManagerIntro::IsLastSlide(const engine::GameObject* slide) const {
    // The null test matters when the last entry is unset: a null slide would otherwise compare
    // equal to it.
    return slide && !Scenes.empty() && Scenes.back().Get() == slide;
}

void SceneManagerIntro::NextScene() {
    const int slides = static_cast<int>(Scenes.size());
    if (slides == 0)
        LogError("field 'Scenes' is empty; the intro ends");
    // With three slides, calls one to three show slides 0, 1 and 2, and the fourth starts the fade
    // with slide 2 still active. An empty list goes straight to the ending branches.
    if (currentScene < slides) {
        if (currentScene > 0 && Scenes[static_cast<size_t>(currentScene - 1)])
            Scenes[static_cast<size_t>(currentScene - 1)]->SetActive(false);
        if (auto& slide = Scenes[static_cast<size_t>(currentScene)])
            slide->SetActive(true);
        else
            engine::Log::Error(
                fmt::format("[SceneManagerIntro] '{}': Scenes[{}] is not set", name(), currentScene));
    } else if (CrossFade::Instance) {
        CrossFade::Instance->StartFadeOut();
    } else {
        FinishIntro();
    }
    // Advances even when the slide was not set, so the next call moves past the gap.
    ++currentScene;
}

void SceneManagerIntro::SkipIntro() {
    if (AudioManagerIntro::Instance) {
        if (auto* source = AudioManagerIntro::Instance->GetComponent<engine::AudioSource>())
            source->SetEnabled(false);
    }
    FinishIntro();
}

void SceneManagerIntro::SetMouseNeutral() {
    engine::Cursor::SetCursor(MouseCursorNeutral, {0.0f, 0.0f}, CursorSetting);
}

void SceneManagerIntro::SetMouseUI() {
    engine::Cursor::SetCursor(MouseCursorUI, {0.0f, 0.0f}, CursorSetting);
}

} // namespace brisal
