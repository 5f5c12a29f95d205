/*
 * Pops a badge in and out as a camouflage fabric is shown or hidden, and answers whether a given
 * fabric is the one in use. Showing and hiding set the state and restart the progress; Update then
 * scales Visual along the matching curve until the progress reaches 1. The answer follows the
 * state at once, without waiting for the animation.
 */
#include "characters/hud/CamouflageUIController.h"

#include "characters/hub/CharactersManager.h"
#include "core/sound/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CamouflageUIController)

void CamouflageUIController::Reflect(engine::TypeBuilder<CamouflageUIController>& t) {
    ENGINE_FIELD(ThisRawImage);
    ENGINE_FIELD(Visual);
    ENGINE_FIELD(AnimateTime);
    ENGINE_FIELD(AppearCurve);
    ENGINE_FIELD(DisappearCurve);
    ENGINE_FIELD(CamouflagedFX);
    ENGINE_FIELD(UnCamouflagedFX);
    ENGINE_HANDLER(OnHideCamouflage);
}

void CamouflageUIController::Start() {
    if (Visual)
        Visual->transform()->SetLocalScale(engine::Vector3(0, 0, 0));
}

// The names are kept after hiding, so the flag has to be checked as well; otherwise the last
// fabric would still match.
bool CamouflageUIController::OnGetCamouflage(const std::string& _realFabricName) const {
    return isCamouflaged && realFabricName == _realFabricName;
}

void CamouflageUIController::OnShowCamouflage(std::shared_ptr<engine::Texture> _texture, std::string _fabricname,
                                              std::string _realFabricName) {
    if (ThisRawImage)
        ThisRawImage->texture = _texture;
    // Showing the same texture again neither restarts the pop nor repeats the sound.
    if (isCamouflaged && currentRawImage == _texture)
        return;
    currentRawImage = std::move(_texture);
    currentAnimationTween = 0.0f;
    animating = true;
    isCamouflaged = true;
    fabricName = std::move(_fabricname);
    realFabricName = std::move(_realFabricName);
    PlayInKnittingMachine(CamouflagedFX);
}

void CamouflageUIController::OnHideCamouflage() {
    if (!isCamouflaged)
        return;
    // Hiding halfway through the pop-in starts the disappear curve from its beginning.
    currentAnimationTween = 0.0f;
    animating = true;
    isCamouflaged = false;
    PlayInKnittingMachine(UnCamouflagedFX);
}

void CamouflageUIController::PlayInKnittingMachine(const std::shared_ptr<engine::AudioClip>& clip) const {
    const CharactersManager* hub = CharactersManager::Instance.Get();
    if (!clip || !hub || hub->CurrentCharacterState != E_CharacterStates::InKnittingMachine)
        return;
    if (AudioManager* audio = AudioManager::Instance.Get())
        audio->OnPlaySFX(clip, 1.0f);
}

void CamouflageUIController::Update() {
    if (!animating)
        return;
    // With the default 2 s, a 0.02 s frame adds 0.01, so the pop takes about 100 frames.
    currentAnimationTween += engine::Time::deltaTime() / AnimateTime;
    if (currentAnimationTween < 1.0f) {
        const float scale = (isCamouflaged ? AppearCurve : DisappearCurve).Evaluate(currentAnimationTween);
        if (Visual)
            Visual->transform()->SetLocalScale(engine::Vector3(scale, scale, 0.0f));
        return;
    }
    animating = false;
    transform()->SetLocalScale(engine::Vector3(1, 1, 0));
}

} // namespace brisal
