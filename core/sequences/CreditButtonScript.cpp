#include "core/sequences/CreditButtonScript.h"

#include "core/sequences/CreditsFader.h"
#include "core/flow/GameManager.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CreditButtonScript)

void CreditButtonScript::Reflect(engine::TypeBuilder<CreditButtonScript>& t) {
    ENGINE_FIELD(URL);
    ENGINE_HANDLER(BackToMenu);
    ENGINE_HANDLER(QuitGame);
    ENGINE_HANDLER(OpenCreditsLink);
}

void CreditButtonScript::ReturnToMenu() {
    if (GameManager::Instance) {
        // The end of the game rebuilds the root and reloads the loading scene; a second press
        // while it runs is ignored.
        CreditsFader::EndGameOnce();
        return;
    }
    engine::SceneManager::LoadScene(kLoadingScene, engine::LoadSceneMode::Single);
}

void CreditButtonScript::BackToMenu() {
    ReturnToMenu();
}

void CreditButtonScript::QuitGame() {
    engine::Platform::Quit();
}

void CreditButtonScript::OpenCreditsLink() {
    if (URL.empty()) {
        engine::Log::Error("[CreditButtonScript] '{}' has no URL to open", name());
        return;
    }
    engine::Platform::OpenURL(URL);
}

} // namespace brisal
