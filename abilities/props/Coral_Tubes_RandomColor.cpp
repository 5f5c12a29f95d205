/*
 * Gives two kinds of coral a random texture at Start and then drives their animators. The tube
 * coral waits for calls: TriggerEnter and TriggerExit set the Close and Open triggers on its
 * controller. The flower coral polls instead: Start gathers its animators and sets SlowUpdate
 * repeating, and toggle remembers between checks whether they are switched off.
 */
#include "abilities/props/Coral_Tubes_RandomColor.h"

#include "abilities/props/RandomTexture.h"
#include "core/sound/AudioManager.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Coral_Tubes_RandomColor)
ENGINE_REGISTER_COMPONENT(Coral_Tubes_Flower_RandomColor)

namespace {
/// The retreat sound's volume.
constexpr float kRetreatVolume = 0.3f;
/// Seconds between two visibility checks of a flower coral.
constexpr float kVisibilityPeriod = 0.2f;
} // namespace

// --- Coral_Tubes_RandomColor ---------------------------------------------------------------------

void Coral_Tubes_RandomColor::Reflect(engine::TypeBuilder<Coral_Tubes_RandomColor>& t) {
    ENGINE_FIELD(ThisController).Required();
    ENGINE_FIELD(thisRenderer).Required();
    ENGINE_FIELD(Textures);
    ENGINE_FIELD(CoralRetreatAudio);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void Coral_Tubes_RandomColor::Start() {
    PutRandomTexture(*this, thisRenderer.Get(), Textures, "Textures");
}

void Coral_Tubes_RandomColor::TriggerEnter() {
    if (ThisController)
        ThisController->SetTrigger("Close");
    // No retreat sounds, or no sound manager: the coral closes silently.
    const std::shared_ptr<engine::AudioClip>* clip = engine::Random::Global().PickOrNull(CoralRetreatAudio);
    // The pick is a pointer to a list entry, so two tests are needed: the pointer is null when
    // there was nothing to pick, and the entry itself may be an empty slot.
    if (clip && *clip && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(*clip, kRetreatVolume, transform()->position(),
                                          {.pitchShift = true});
}

void Coral_Tubes_RandomColor::TriggerExit() {
    if (ThisController)
        ThisController->SetTrigger("Open");
}

// --- Coral_Tubes_Flower_RandomColor --------------------------------------------------------------

void Coral_Tubes_Flower_RandomColor::Reflect(engine::TypeBuilder<Coral_Tubes_Flower_RandomColor>& t) {
    ENGINE_FIELD(thisRenderer).Required();
    ENGINE_FIELD(Textures);
    ENGINE_FIELD(toggle);
    ENGINE_HANDLER(SlowUpdate);
}

void Coral_Tubes_Flower_RandomColor::Start() {
    ThisAnimator.clear();
    for (engine::Animator* animator : GetComponentsInChildren<engine::Animator>())
        ThisAnimator.emplace_back(animator);
    PutRandomTexture(*this, thisRenderer.Get(), Textures, "Textures");
    // Comes last so that ThisAnimator is filled before the first check, which is asked for without
    // delay.
    InvokeRepeating("SlowUpdate", 0.0f, kVisibilityPeriod);
}

void Coral_Tubes_Flower_RandomColor::SlowUpdate() {
    if (!thisRenderer)
        return;
    const bool visible = thisRenderer->isVisible();
    // Acts only when visibility has changed since the last switch: ten checks in a row out of
    // sight turn the animators off once. A coral coming into view may stand still for up to about
    // 0.2 s until the next check wakes it.
    if (!visible && !toggle) {
        toggle = true;
        SetAnimatorsEnabled(false);
    } else if (visible && toggle) {
        toggle = false;
        SetAnimatorsEnabled(true);
    }
}

void Coral_Tubes_Flower_RandomColor::SetAnimatorsEnabled(bool value) {
    for (const engine::Ref<engine::Animator>& animator : ThisAnimator)
        if (animator)
            animator->SetEnabled(value);
}

} // namespace brisal
