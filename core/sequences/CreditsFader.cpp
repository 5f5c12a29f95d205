/*
 * Update drives one opacity value that controls both the cover and the music, which is as loud as
 * the cover is transparent. The cover first lifts until isFadedOut is set; OnFinishCredits later
 * sets isFinish, which brings it back. At full opacity the game ends through EndGameOnce, which
 * the credits' buttons share.
 */
#include "core/sequences/CreditsFader.h"

#include "core/flow/GameManager.h"
#include "core/fronts/HubFront.h"
#include "core/options/AudioOptions.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CreditsFader)

void CreditsFader::Reflect(engine::TypeBuilder<CreditsFader>& t) {
    ENGINE_FIELD(thisGroup);
    ENGINE_FIELD(thisSource);
    ENGINE_HANDLER(OnFinishCredits);
}

void CreditsFader::OnFinishCredits() {
    isFinish = true;
}

bool CreditsFader::EndGameOnce() {
    // The root (and its manager) is rebuilt by the end of the game, so a new manager may end again.
    static engine::Ref<GameManager> endedFor;
    GameManager* manager = GameManager::Instance.Get();
    if (!manager || endedFor.Get() == manager)
        return false;
    // Recorded before OnEndGame runs, so a request made during that call is already refused.
    endedFor = engine::Ref<GameManager>(manager);
    manager->OnEndGame();
    return true;
}

void CreditsFader::SetMusicVolume(float opacity) const {
    if (!AudioOptions::Instance || !thisSource)
        return;
    // At opacity 0.25 and a music option of 0.8 the volume is 0.75 * 0.8 = 0.6.
    thisSource->volume = (1.0f - opacity) * AudioOptions::Instance->OnGetMusicVolume();
}

void CreditsFader::Update() {
    if (!thisGroup)
        return;
    const float dt = engine::Time::deltaTime();
    if (!isFadedOut) {
        thisGroup->SetAlpha(thisGroup->alpha() - kLiftSpeed * dt);
        SetMusicVolume(thisGroup->alpha());
        if (thisGroup->alpha() <= 0.0f)
            isFadedOut = true;
    }
    if (isFinish) {
        thisGroup->SetAlpha(thisGroup->alpha() + kReturnSpeed * dt);
        SetMusicVolume(thisGroup->alpha());
        if (thisGroup->alpha() >= 1.0f) {
            isFinish = false; // first, so the end of the game happens once
            if (GameManager::Instance) {
                // Set directly because SetMusicVolume leaves the source untouched when there is no
                // AudioOptions.
                if (thisSource)
                    thisSource->volume = 0.0f;
                EndGameOnce();
                Hub().ForceNormalGameUI();
            }
        }
    }
}

} // namespace brisal
