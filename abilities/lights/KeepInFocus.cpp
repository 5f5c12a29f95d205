/*
 * Steers the depth of field of the shared post-processing profile. Awake chooses the target list,
 * Start fetches the settings, and Update writes distance and aperture while tracking is enabled.
 * Fixed shots disable tracking and park the focus, and a delayed ResetFocus enables it again.
 */
#include "abilities/lights/KeepInFocus.h"

#include "core/options/PostProcessingManager.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/Screen.h"

#include <glm/glm.hpp>

namespace brisal {

ENGINE_REGISTER_COMPONENT(KeepInFocus)

void KeepInFocus::Reflect(engine::TypeBuilder<KeepInFocus>& t) {
    ENGINE_FIELD(focusTargetsRovuza);
    ENGINE_FIELD(focusTargetsRovuzaAndReduze);
    ENGINE_FIELD(focusTargetID);
    ENGINE_FIELD(aperture);
    ENGINE_HANDLER(OnRovuzaAlone);
    ENGINE_HANDLER(OnDisableFocus);
    ENGINE_HANDLER(OnResetFocus);
    ENGINE_HANDLER(ResetFocus);
}

void KeepInFocus::Awake() {
    OnRovuzaAlone(false);
}

void KeepInFocus::Start() {
    engine::PostProcessVolume* volume =
        PostProcessingManager::Instance ? PostProcessingManager::Instance->ThisVolume.Get() : nullptr;
    profile_ = volume ? volume->profile : nullptr;
    dofLayer = profile_ ? &profile_->depthOfField : nullptr;
}

float KeepInFocus::ApertureFor(float base) {
    // The width is halved in whole numbers: 1920 gives 960, which lowers a base of 8 to 7.99904.
    return base + static_cast<float>(engine::Screen::width() / 2) * -0.000001f;
}

void KeepInFocus::Update() {
    if (!isEnabled || !dofLayer)
        return;
    // Rounding down turns 1.9 into 1 and -0.5 into -1, which the range check below rejects.
    const int index = engine::Mathf::FloorToInt(focusTargetID);
    engine::Transform* target =
        index >= 0 && index < static_cast<int>(focusTargets.size()) ? focusTargets[static_cast<size_t>(index)].Get()
                                                                      : nullptr;
    if (!target) {
        if (!reportedTarget_)
            LogError("focusTargetID {} names no focus target ({} in the list); the focus stays where it is",
                     focusTargetID, focusTargets.size());
        reportedTarget_ = true;
        return;
    }
    // A valid target rearms the error, so a later loss is reported again.
    reportedTarget_ = false;
    const engine::Transform* view = transform();
    // Depth is measured along the view direction: a target 4 ahead and 3 to the side gives 4, not
    // the straight distance of 5.
    dofLayer->focusDistance = glm::dot(target->position() - view->position(), view->forward());
    dofLayer->aperture = ApertureFor(aperture);
}

void KeepInFocus::OnRovuzaAlone(bool _toggle) {
    // The list is copied, so later edits to the source lists show only after another call.
    focusTargets = _toggle ? focusTargetsRovuza : focusTargetsRovuzaAndReduze;
}

void KeepInFocus::OnDisableFocus() {
    // A resumption still pending from an earlier shot would otherwise turn tracking back on during
    // this one.
    CancelInvoke("ResetFocus");
    isEnabled = false;
    if (dofLayer) {
        dofLayer->focusDistance = 5.0f;
        dofLayer->aperture = ApertureFor(8.0f);
    }
}

void KeepInFocus::OnResetFocus(float _delay) {
    Invoke("ResetFocus", _delay);
}

void KeepInFocus::ResetFocus() {
    isEnabled = true;
}

} // namespace brisal
