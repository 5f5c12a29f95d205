#include "creature/knitting/KnittingMachineUIController.h"

#include "characters/hud/FabricTooltip.h"
#include "characters/hud/UIManager.h"
#include "core/save/Serializer.h"
#include "core/sound/AudioFileObjectClass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"

#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(KnittingMachineUIController)

namespace {

constexpr const char* kFirstEnterKey = "firstEnter";

// Moves the panel's opacity towards `target` at `speed` per second; it snaps once within `snap`.
void Approach(engine::CanvasGroup* panel, float target, float speed, float snap) {
    if (!panel || panel->alpha() == target)
        return;
    const float t = std::clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
    float alpha = panel->alpha() + (target - panel->alpha()) * t;
    if (std::abs(alpha - target) < snap)
        alpha = target;
    panel->SetAlpha(alpha);
}

} // namespace

void KnittingMachineUIController::Reflect(engine::TypeBuilder<KnittingMachineUIController>& t) {
    ENGINE_FIELD(GeneralPanel);
    ENGINE_FIELD(ExitButtonPanel);
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(reduzeObject);
    ENGINE_FIELD(generalPanelSpeed);
    ENGINE_FIELD(FabricToolTipControllers);
    ENGINE_FIELD(exitButtonPanelSpeed);
    ENGINE_HANDLER(OnEngageKnittingMachineUI);
    ENGINE_HANDLER(OnDisengageKnittingMachineUI);
    ENGINE_HANDLER(OnExitKnittingMachine);
    ENGINE_HANDLER(OnPointerEnterBlueprint);
    ENGINE_HANDLER(OnPointerEnterSpecificBlueprint);
    ENGINE_HANDLER(OnPointerExitSpecificBlueprint);
    ENGINE_HANDLER(OnPointerEnterAbility);
    ENGINE_HANDLER(OnPointerExitAbility);
}

void KnittingMachineUIController::Update() {
    Approach(GeneralPanel, generalAlphaLerp, generalPanelSpeed, 0.05f);
    Approach(ExitButtonPanel, exitButtonPanelAlphaLerp, exitButtonPanelSpeed, 0.01f);
}

// The patch itself belongs to the patcher, which comes with the creature builder.
engine::Routine KnittingMachineUIController::OnSetNewTextureController(std::string, E_BodyPart,
                                                                       FabricTooltipController*) {
    co_return;
}

void KnittingMachineUIController::OnSetControllerTooltips(const std::string& _colorName, E_BodyPart _bodyPart,
                                                          std::shared_ptr<engine::Texture> _texture) {
    for (const engine::Ref<FabricTooltipController>& button : FabricToolTipControllers)
        if (button && button->RGB == _colorName && button->ThisBodyPart == _bodyPart)
            button->OnUpdateToolTip(_texture);
}

void KnittingMachineUIController::OnEngageKnittingMachineUI(engine::GameObject* _reduzeObject) {
    if (!Serializer::OnLoadBool(kFirstEnterKey)) {
        firstEnter = true;
        Serializer::OnSave(kFirstEnterKey, true);
        if (AudioObject)
            AudioFileObjectClass::PlayNarration(AudioObject.get(), "KnittingMachineUIController");
    }
    reduzeObject = _reduzeObject;
    if (engine::CanvasGroup* panel = GeneralPanel) {
        panel->SetAlpha(0.0f);
        panel->interactable = true;
        panel->blocksRaycasts = true;
    }
    generalAlphaLerp = 1.0f;
    generalPanelSpeed = 0.5f;
    exitButtonPanelAlphaLerp = 1.0f;
}

void KnittingMachineUIController::OnDisengageKnittingMachineUI() {
    // Just below the opacity at which the panel counts as open: a fade-out.
    if (engine::CanvasGroup* panel = GeneralPanel) {
        panel->SetAlpha(0.949f);
        panel->interactable = false;
        panel->blocksRaycasts = false;
    }
    generalAlphaLerp = 0.0f;
    generalPanelSpeed = 2.0f;
    exitButtonPanelAlphaLerp = 0.0f;
    if (ExitButtonPanel)
        ExitButtonPanel->SetAlpha(0.0f);
    OnPointerExitSpecificBlueprint();
    OnPointerExitAbility();
    hoveredBlueprint.Reset();
}

void KnittingMachineUIController::OnExitKnittingMachine() {
    if (runningKnitter || runningPatcher)
        return;
    if (UIManager::Instance)
        UIManager::Instance->OnToggleKnittingMachine(nullptr);
}

// The scripted repair and the random build run the knitter, which comes with the creature builder.
engine::Routine KnittingMachineUIController::OnFixTutorialReduze() {
    co_return;
}

engine::Routine KnittingMachineUIController::OnBuildRandomAnimal() {
    co_return;
}

void KnittingMachineUIController::OnPointerEnterBlueprint(engine::GameObject* _object) {
    hoveredBlueprint = _object;
}

void KnittingMachineUIController::OnPointerEnterSpecificBlueprint(engine::GameObject* _object) {
    hoveredSpecificBlueprint = _object;
}

void KnittingMachineUIController::OnPointerExitSpecificBlueprint() {
    hoveredSpecificBlueprint.Reset();
}

void KnittingMachineUIController::OnPointerEnterAbility(engine::GameObject* _object) {
    hoveredAbility = _object;
}

void KnittingMachineUIController::OnPointerExitAbility() {
    hoveredAbility.Reset();
}

} // namespace brisal
