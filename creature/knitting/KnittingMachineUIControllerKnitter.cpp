// The knitting screen's shell and knitter: the first frame, the panels of every frame, engage and
// disengage, leaving, the known animals and the slot selector, the knit itself and the tutorial
// repair. The patcher and the previews are in KnittingMachineUIController.cpp.

#include "creature/knitting/KnittingMachineUIController.h"

#include "abilities/registry/AbilitiesDatabase.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"
#include "core/common/E_ControlScheme.h"
#include "core/save/Serializer.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "creature/assembly/CreatureController.h"
#include "creature/knitting/KnittingMachineController.h"
#include "creature/parts/BodyPart.h"
#include "creature/parts/BodyPartDatabase.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace brisal {

namespace {

// Save key of the one-time narration. OnEngageKnittingMachineUI reads it and writes true on the
// first visit, so changing the text would make existing saves tell the story again.
constexpr const char* kFirstEnterKey = "firstEnter";
// The screen counts as open from this opacity on; the pointer rules wait for it.
constexpr float kOpenAlpha = 0.95f;
// The wide-screen rule: panels laid out for 16:9 shrink on screens wider than 1.8.
constexpr float kWideRatio = 1.8f;
// Divisor for the shrink factor in Start. It lies slightly below kWideRatio, so the factor is
// already above 1 when the rule starts to apply: a ratio of 1.81 gives about 1.017.
constexpr float kLayoutRatio = 1.78f;
const engine::Vector2 kSelectorClosed{563.5f, 0.0f};
const engine::Vector2 kSelectorOpen{563.5f, 838.0f};

// Moves the panel's opacity towards `target` at `speed` per second; it snaps once within `snap`.
void Approach(engine::CanvasGroup* panel, float target, float speed, float snap) {
    // The exact float comparison works because the snap below stores `target` itself, so a panel
    // that has arrived is left alone from then on.
    if (!panel || panel->alpha() == target)
        return;
    // The step is a share of the remaining distance, so the fade slows down as it nears the target
    // and would never quite get there without the snap. With speed 2 and a 0.016 s frame the share
    // is 0.032. The clamp keeps a very long frame from overshooting.
    const float step = std::clamp(engine::Time::deltaTime() * speed, 0.0f, 1.0f);
    float alpha = panel->alpha() + (target - panel->alpha()) * step;
    if (std::abs(alpha - target) < snap)
        alpha = target;
    panel->SetAlpha(alpha);
}

// Accepts null and returns null when the object has no CanvasGroup, so callers need one check for
// both cases.
engine::CanvasGroup* GroupOf(engine::GameObject* object) {
    return object ? object->GetComponent<engine::CanvasGroup>() : nullptr;
}

// AnimatePanels calls this every frame for the knitter and the patcher, so an opacity or anchored
// position set on those two elsewhere lasts only until the next update.
void SetHome(engine::CanvasGroup* panel) {
    if (!panel)
        return;
    panel->SetAlpha(1.0f);
    if (auto* rect = panel->gameObject()->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
}

// Divides the current scale instead of setting a fixed one, so a second call on the same object
// would shrink it again. Start makes the call once per panel.
void Shrink(engine::GameObject* object, float r) {
    if (!object)
        return;
    engine::Transform* transform = object->transform();
    const engine::Vector3 scale = transform->localScale();
    transform->SetLocalScale(engine::Vector3(scale.x / r, scale.y / r, 0.0f));
}

// Plays `clip` at `at`'s position, following it when `follow`, with pitch variation.
void PlayAt(const std::shared_ptr<engine::AudioClip>& clip, float volume, engine::GameObject* at,
            bool follow) {
    if (!clip || !at || !AudioManager::Instance)
        return;
    AudioManager::Instance->OnPlaySFX(clip, volume, at->transform()->position(),
                                      {.pitchShift = true, .parent = follow ? at->transform() : nullptr});
}

// Looks at animator layer 0 only. An empty result means that no clip is playing, which Knit uses
// as its sign that the machine is back in its idle state.
std::string CurrentClip(const engine::Animator& animator) {
    const std::vector<engine::AnimatorClipInfo> clips = animator.GetCurrentAnimatorClipInfo(0);
    return clips.empty() || !clips.front().clip ? std::string() : clips.front().clip->name();
}

// The null check lets Knit call this at every stage, even when it runs without a machine.
void HiddenParts(KnittingMachineController* machine) {
    if (machine)
        machine->OnEnableParticleHider();
}

void WarnTimeout(const std::string& what) {
    engine::Log::Warning("[KnittingMachineUIController] {} did not come within {} s; the knit goes on", what,
                         KnittingMachineUIController::kClipWaitLimit);
}

} // namespace

// Gives nullptr for a value that is none of the five slots, so the result has to be checked before
// use, as OnAnimalSelection does.
engine::Image* KnittingMachineUIController::SlotImage(E_BodyPart _slot) const {
    switch (_slot) {
    case E_BodyPart::Legs:
        return BlueprintLegsSprite;
    case E_BodyPart::Body:
        return BlueprintBodySprite;
    case E_BodyPart::ArmLeft:
        return BlueprintArmLeftSprite;
    case E_BodyPart::ArmRight:
        return BlueprintArmRightSprite;
    case E_BodyPart::Head:
        return BlueprintHeadSprite;
    }
    return nullptr;
}

// Without a CharactersManager the answer is false, and the screen then follows the mouse rules.
bool KnittingMachineUIController::UnderController() {
    const CharactersManager* hub = CharactersManager::Instance.Get();
    return hub && hub->CurrentControlScheme == E_ControlScheme::Controller;
}

// --- First frame and every frame -----------------------------------------------------------------

void KnittingMachineUIController::Start() {
    const int height = engine::Screen::height();
    // A height of zero gives a ratio of 0, which skips the wide-screen rule and avoids the
    // division.
    const float ratio =
        height > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(height) : 0.0f;
    if (ratio > kWideRatio) {
        // Worked example: 2560 by 1080 is a ratio of about 2.37, so r is about 1.33. The panels
        // shrink to about 0.75 of their size and the helper moves up by about 26.6 units.
        const float r = ratio / kLayoutRatio;
        Shrink(Knitter ? Knitter->gameObject() : nullptr, r);
        Shrink(Patcher ? Patcher->gameObject() : nullptr, r);
        Shrink(ControllerPatcherHelper, r);
        if (ControllerPatcherHelper) {
            engine::Transform* helper = ControllerPatcherHelper->transform();
            const engine::Vector3 at = helper->localPosition();
            helper->SetLocalPosition(engine::Vector3(at.x, at.y + r * 20.0f, 0.0f));
        }
    }
    // SetupKnitter: the catalogue's own list; every button hidden until its animal is known.
    allAnimals = BodyPartDatabase::Instance ? &BodyPartDatabase::Instance->BodyParts : nullptr;
    // Hiding has to come before InitKnitter, which only ever switches buttons on. In the other
    // order the known animals would be hidden again.
    if (AnimalList) {
        engine::Transform* list = AnimalList->transform();
        for (int i = 0; i < list->childCount(); ++i)
            list->GetChild(i)->gameObject()->SetActive(false);
    }
    InitKnitter();
    SetupPatcher();
    if (thisScrollRect)
        thisScrollRect->gameObject()->SetActive(false);
}

// Without a main camera the whole update is skipped, so the fades and the selector stand still
// until there is one.
void KnittingMachineUIController::Update() {
    if (!engine::Camera::main())
        return;
    const engine::Vector3 pointer = engine::Input::mousePosition();
    // Viewport coordinates run from 0 to 1 with the origin at the bottom left, so the pointer rule
    // in AnimateExitPanel does not depend on the resolution.
    mousePosition = engine::Camera::main()->ScreenToViewportPoint(pointer);
    AnimatePanels();
}

// GeneralPanel moves before the exit and ability panels because both compare its opacity of this
// same frame with kOpenAlpha.
void KnittingMachineUIController::AnimatePanels() {
    const bool controller = UnderController();
    const bool rightHeld = engine::Input::GetMouseButton(1);
    SetHome(Knitter);
    SetHome(Patcher);
    // Under a controller an opacity of 0.95 or more is pushed back to full each frame, before the
    // fade step. A fade-out therefore has to start below that value, which is why
    // OnDisengageKnittingMachineUI sets 0.949.
    if (controller && GeneralPanel && GeneralPanel->alpha() >= kOpenAlpha)
        GeneralPanel->SetAlpha(1.0f);
    Approach(GeneralPanel, generalAlphaLerp, generalPanelSpeed, 0.05f);
    AnimateExitPanel(controller, rightHeld);
    AnimateAbilityPanel(rightHeld);
    AnimateBodyPartSelector();
}

void KnittingMachineUIController::AnimateExitPanel(bool _controller, bool _rightHeld) {
    engine::CanvasGroup* exit = ExitButtonPanel;
    if (!exit)
        return;
    if (_controller) {
        exit->SetAlpha(1.0f);
        return;
    }
    // The right button wins and hides the exit button completely. Otherwise a pointer above the
    // lowest 30 percent of the view dims it to 0.15, and a pointer within that strip brings it
    // back to 1.
    const float target = _rightHeld ? 0.0f : mousePosition.y > 0.3f ? 0.15f : 1.0f;
    const bool open = GeneralPanel && GeneralPanel->alpha() >= kOpenAlpha;
    // Dimming waits until the screen is open, while a return to full opacity is allowed at any
    // time.
    if (target < 1.0f && !open)
        return;
    exitButtonPanelAlphaLerp = target;
    Approach(exit, exitButtonPanelAlphaLerp, exitButtonPanelSpeed, 0.01f);
    // Outside the tutorial repair the exit button is always shown; during it, it follows the pointer.
    if (!fixingReduze)
        exit->SetAlpha(1.0f);
}

void KnittingMachineUIController::AnimateAbilityPanel(bool _rightHeld) {
    engine::CanvasGroup* panel = GroupOf(AbilityPanel);
    if (!panel)
        return;
    const bool open = GeneralPanel && GeneralPanel->alpha() >= kOpenAlpha;
    // Holding the right button during the fade-in leaves the panel's opacity as it is. Once the
    // screen is open, the same button dims the panel to 0.1.
    if (_rightHeld && !open)
        return;
    abilityPanelAlphaLerp = _rightHeld ? 0.1f : 1.0f;
    Approach(panel, abilityPanelAlphaLerp, abilityPanelSpeed, 0.01f);
}

// `t` is the selector's progress between 0 (closed) and 1 (open), and isBodyPartSelector only sets
// its direction. A change of direction halfway therefore carries on from the current progress
// instead of jumping.
void KnittingMachineUIController::AnimateBodyPartSelector() {
    const float step = engine::Time::deltaTime() * bodyPartSelectorAnimationSpeed;
    engine::GameObject* selector = BodyPartSelector ? BodyPartSelector->gameObject() : nullptr;
    if (isBodyPartSelector) {
        t += step;
        if (t < 1.0f) {
            if (selector)
                selector->SetActive(true);
            DrawBodyPartSelector(t);
        } else {
            // Holding `t` at 1 keeps it from growing while the selector stays open; otherwise
            // closing would first have to count down the surplus.
            t = 1.0f;
        }
        return;
    }
    t -= step;
    if (t > 0.0f) {
        if (selector)
            selector->SetActive(true);
        DrawBodyPartSelector(t);
    } else {
        if (selector)
            selector->SetActive(false);
        t = 0.0f;
    }
}

// Each of the three curves is read at the same progress, so opacity, size and tint stay in step
// whichever way the selector moves.
void KnittingMachineUIController::DrawBodyPartSelector(float _t) {
    if (BodyPartSelector) {
        BodyPartSelector->SetAlpha(AnimationTweenCanvas.Evaluate(_t));
        if (auto* rect = BodyPartSelector->gameObject()->GetComponent<engine::RectTransform>()) {
            const float k = AnimationTweenSizeDelta.Evaluate(_t);
            // Only the height changes, since both sizes share the width 563.5. A curve value of
            // 0.5 gives a height of 419.
            rect->SetSizeDelta(kSelectorClosed + (kSelectorOpen - kSelectorClosed) * k);
        }
    }
    if (engine::Image* tint = AnimalSelector) {
        const float k = AnimationTweenColor.Evaluate(_t);
        tint->SetColor(engine::Color::Lerp(animalListColorActive, animalListColorInactive, k));
    }
}

// --- Engage, disengage, leave --------------------------------------------------------------------

void KnittingMachineUIController::OnEngageKnittingMachineUI(engine::GameObject* _reduzeObject) {
    // An icon is matched to an ability by its object name, so the children of AbilityPanel must be
    // named exactly like the entries in knownAbilities. Without the database all icons stay
    // hidden.
    if (AbilityPanel) {
        const AbilitiesDatabase* registry = AbilitiesDatabase::Instance.Get();
        engine::Transform* icons = AbilityPanel->transform();
        for (int i = 0; i < icons->childCount(); ++i) {
            engine::GameObject* icon = icons->GetChild(i)->gameObject();
            icon->SetActive(false);
            if (registry && std::find(registry->knownAbilities.begin(), registry->knownAbilities.end(),
                                      icon->name()) != registry->knownAbilities.end())
                icon->SetActive(true);
        }
    }
    // One flag for the whole game: whichever machine is visited first tells the story once.
    if (!Serializer::OnLoadBool(kFirstEnterKey)) {
        firstEnter = true;
        Serializer::OnSave(kFirstEnterKey, true);
        if (AudioObject)
            AudioFileObjectClass::PlayNarration(AudioObject.get(), "KnittingMachineUIController");
        else
            LogError("field 'AudioObject' is not set: the first-visit narration is skipped");
    }
    reduzeObject = _reduzeObject;
    // The panel takes input at once, although its opacity starts at 0 and is only raised by
    // AnimatePanels in the following frames.
    if (engine::CanvasGroup* panel = GeneralPanel) {
        panel->SetAlpha(0.0f);
        panel->SetInteractable(true);
        panel->SetBlocksRaycasts(true);
    }
    generalAlphaLerp = 1.0f;
    // At speed 0.5 the opacity needs roughly six seconds to come within 0.05 of full, where it
    // snaps to 1. Leaving uses speed 2 and fades four times as fast.
    generalPanelSpeed = 0.5f;
    exitButtonPanelAlphaLerp = 1.0f;
    SetHome(Knitter);
    SetHome(Patcher);
    InitKnitter();
    InitPatcher();
    if (thisScrollRect)
        thisScrollRect->gameObject()->SetActive(true);
    CheckForCamouflage();
    // Cancelling first leaves a single pending call when the screen is engaged again within the
    // 0.1 s.
    CancelInvoke("OnEngageKnittingMachineUIDelay");
    Invoke("OnEngageKnittingMachineUIDelay", 0.1f);
}

void KnittingMachineUIController::OnEngageKnittingMachineUIDelay() {
    if (UnderController())
        if (engine::EventSystem* events = engine::EventSystem::current())
            if (engine::GameObject* first = FirstKnownAnimal())
                events->SetSelectedGameObject(first);
    if (KnittingMachineController* machine = CurrentMachine())
        PlayAt(KnittingMachineOff, 1.0f, machine->ParticleSystemArm, false);
}

void KnittingMachineUIController::OnDisengageKnittingMachineUI() {
    // Just below the opacity at which the panel counts as open: a fade-out the pointer rules leave be.
    if (engine::CanvasGroup* panel = GeneralPanel) {
        // Starting from 1 would not work under a controller: a 0.016 s frame at speed 2 gives
        // 0.968, which AnimatePanels would lift back to 1 every time. From 0.949 the same step
        // gives about 0.919 and the fade goes on.
        panel->SetAlpha(0.949f);
        panel->SetInteractable(false);
        panel->SetBlocksRaycasts(false);
    }
    generalAlphaLerp = 0.0f;
    generalPanelSpeed = 2.0f;
    exitButtonPanelAlphaLerp = 0.0f;
    if (ExitButtonPanel)
        ExitButtonPanel->SetAlpha(0.0f);
    if (thisScrollRect)
        thisScrollRect->gameObject()->SetActive(false);
    // After the tutorial repair the screen disappears at once instead of fading. This test must
    // come before the flag is cleared below.
    if (fixingReduze && GeneralPanel)
        GeneralPanel->SetAlpha(0.0f);
    fixingReduze = false;
    OnPointerExitSpecificBlueprint();
    OnPointerExitAbility();
    hoveredBlueprint.Reset();
}

// Leaving is refused while either animation flag is set. The selection is cancelled last, and
// under a controller that also frees the animal buttons for the next visit.
void KnittingMachineUIController::OnExitKnittingMachine() {
    if (runningKnitter || runningPatcher)
        return;
    if (KnittingMachineController* machine = CurrentMachine())
        PlayAt(KnittingMachineOff, 1.0f, machine->ParticleSystemArm, false);
    if (UIManager::Instance)
        UIManager::Instance->OnToggleKnittingMachine(nullptr);
    OnCancelBodyPartSelection();
}

void KnittingMachineUIController::CheckForCamouflage() {
    if (const CreatureController* creature = ReduzeCreature())
        CheckForCamouflage(*creature);
}

// --- The knitter ---------------------------------------------------------------------------------

void KnittingMachineUIController::InitKnitter() {
    OnSetAbilityPanel();
    // The catalogue has one entry per body part, so an animal can occur several times. The search
    // keeps its name single: five known parts of one animal add one name.
    if (allAnimals)
        for (const BodyPartInfo& entry : *allAnimals)
            if (entry.Known && std::find(KnownBlueprintAnimalList.begin(), KnownBlueprintAnimalList.end(),
                                         entry.Name) == KnownBlueprintAnimalList.end())
                KnownBlueprintAnimalList.push_back(entry.Name);
    if (!AnimalList)
        return;
    engine::Transform* list = AnimalList->transform();
    for (int i = 0; i < list->childCount(); ++i) {
        engine::GameObject* button = list->GetChild(i)->gameObject();
        if (std::find(KnownBlueprintAnimalList.begin(), KnownBlueprintAnimalList.end(), button->name()) !=
            KnownBlueprintAnimalList.end())
            button->SetActive(true);
    }
}

// Goes by the order of the buttons in the list, not by the order in which animals became known.
// Returns nullptr when none is known, and callers then leave the focus alone.
engine::GameObject* KnittingMachineUIController::FirstKnownAnimal() const {
    if (!AnimalList)
        return nullptr;
    engine::Transform* list = AnimalList->transform();
    for (int i = 0; i < list->childCount(); ++i) {
        engine::GameObject* button = list->GetChild(i)->gameObject();
        if (std::find(KnownBlueprintAnimalList.begin(), KnownBlueprintAnimalList.end(), button->name()) !=
            KnownBlueprintAnimalList.end())
            return button;
    }
    return nullptr;
}

void KnittingMachineUIController::SetAnimalButtonsInteractable(bool _value) {
    if (!AnimalList)
        return;
    engine::Transform* list = AnimalList->transform();
    for (int i = 0; i < list->childCount(); ++i)
        if (auto* button = list->GetChild(i)->gameObject()->GetComponent<engine::Button>())
            button->SetInteractable(_value);
}

// Only a running patcher blocks the choice. During a knit another animal may be picked, and
// OnSetBodyPart then uses it for the parts added to the running animation.
void KnittingMachineUIController::OnAnimalSelection(engine::GameObject* _animal) {
    if (runningPatcher || !_animal)
        return;
    if (UnderController()) {
        // Under a controller the animal buttons stay locked until one of the two cancel methods
        // frees them, while the focus moves to the head slot half a second later.
        SetAnimalButtonsInteractable(false);
        CancelInvoke("OnAnimalSelectionDelay");
        Invoke("OnAnimalSelectionDelay", 0.5f);
    }
    OnDeselectFabricItem();
    isBodyPartSelector = true;
    currentSelectedAnimal = _animal->name();
    if (!allAnimals)
        return;
    for (const BodyPartInfo& entry : *allAnimals) {
        // Known is tested per part, so only parts already known change the blueprint picture of
        // their slot.
        if (!entry.Known || entry.Name != currentSelectedAnimal || !entry.BodyPart)
            continue;
        if (engine::Image* image = SlotImage(entry.BodyPart->Type))
            image->SetSprite(entry.BodyPart->BluePrint);
    }
}

void KnittingMachineUIController::OnAnimalSelectionDelay() {
    if (engine::EventSystem* events = engine::EventSystem::current())
        if (engine::Image* head = BlueprintHeadSprite)
            events->SetSelectedGameObject(head->gameObject());
}

void KnittingMachineUIController::OnCancelBodyPartSelection() {
    if (!isBodyPartSelector)
        return;
    if (UnderController()) {
        SetAnimalButtonsInteractable(true);
        if (engine::EventSystem* events = engine::EventSystem::current())
            if (engine::GameObject* first = FirstKnownAnimal())
                events->SetSelectedGameObject(first);
    }
    OnDeselectFabricItem();
    isBodyPartSelector = false;
}

// Differs from OnCancelBodyPartSelection in one point: the controller focus is not sent back to
// the first known animal.
void KnittingMachineUIController::OnCancelBodyPartSelectionBecausePatching() {
    if (!isBodyPartSelector)
        return;
    if (UnderController())
        SetAnimalButtonsInteractable(true);
    OnDeselectFabricItem();
    isBodyPartSelector = false;
}

// The first entry with this name and slot wins, whether or not it is Known. A result that is not
// null has a BodyPart, which is why callers use it unchecked. It points into the database's own
// list and does not belong to the caller.
const BodyPartInfo* KnittingMachineUIController::FindPart(const std::string& _animal,
                                                          E_BodyPart _slot) const {
    if (!allAnimals)
        return nullptr;
    for (const BodyPartInfo& entry : *allAnimals)
        if (entry.BodyPart && entry.BodyPart->Type == _slot && entry.Name == _animal)
            return &entry;
    return nullptr;
}

void KnittingMachineUIController::OnSetBodyPart(int _slot) {
    if (runningPatcher)
        return;
    OnDeselectFabricItem();
    if (!reduzeObject)
        return;
    const auto slot = static_cast<E_BodyPart>(_slot);
    // The first part starts the coroutine and its animation. Parts chosen while runningKnitter is
    // set take the short path below and are put on directly.
    if (!runningKnitter) {
        StartCoroutine(Knit(slot));
        return;
    }
    if (!allowedSpeedHack)
        return;
    // Within the running animation: the part goes on at once, without a second one. An animal
    // without a part there has nothing to give; the last knit's part belongs to another slot.
    const BodyPartInfo* entry = FindPart(currentSelectedAnimal, slot);
    if (!entry || entry->Used)
        return;
    selectedBodyPart = entry->BodyPart->gameObject();
    if (auto* creature = reduzeObject->GetComponent<CreatureController>())
        creature->OnCreateCharacter(selectedBodyPart, slot);
}

// Runs in stages: start the machine, wait for its loop clip, build the part, let the machine
// finish, then show Reduze again. Every wait ends after kClipWaitLimit at the latest, so a clip or
// build that never comes cannot hold the knit forever.
engine::Routine KnittingMachineUIController::Knit(E_BodyPart _slot) {
    // Copied because currentSelectedAnimal can change during the waits. This knit still builds the
    // animal that was chosen when it started.
    const std::string animal = currentSelectedAnimal;
    runningKnitter = true;
    allowedSpeedHack = true;
    // Without a machine (the build after the credits) or its animator there is nothing to wait for
    // and nothing to veil.
    KnittingMachineController* machine = CurrentMachine();
    const engine::Ref<engine::Animator> animator = machine ? machine->KnittingMachineAnimator.Get() : nullptr;
    // Stays null when the machine has no animator, and this one value then switches off both the
    // veil and the two starting sounds.
    const engine::Ref<KnittingMachineController> current = animator ? machine : nullptr;
    if (animator)
        animator->SetTrigger("EnableKnitter");
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnHideReduze();
    HiddenParts(current);
    if (current) {
        PlayAt(KnitterAudio, 0.6f, current->ParticleSystemArm, true);
        PlayAt(WooshDown, 0.4f, current->ParticleSystemSwish, true);
    }

    float waited = 0.0f;
    while (animator && CurrentClip(*animator) != "KnitterLoop") {
        if (waited >= kClipWaitLimit) {
            WarnTimeout("The machine's \"KnitterLoop\"");
            break;
        }
        co_await engine::NextFrame();
        waited += engine::Time::deltaTime();
        HiddenParts(current);
    }

    engine::Ref<CreatureController> creature =
        reduzeObject ? reduzeObject->GetComponent<CreatureController>() : nullptr;
    const BodyPartInfo* entry = FindPart(animal, _slot);
    if (!entry)
        engine::Log::Warning("[KnittingMachineUIController] {} has no part for {}: Reduze keeps his", animal,
                             engine::EnumName(_slot));
    // With no part, or one already marked Used, nothing is built, but the machine still plays its
    // animation to the end and the flags are cleared as usual.
    if (entry && !entry->Used && creature) {
        selectedBodyPart = entry->BodyPart->gameObject();
        creature->OnCreateCharacter(selectedBodyPart, _slot);
        HiddenParts(current);
        // The build runs over several frames and CreatingReduze drops when it is done.
        // KnitterReady is triggered only after that, or after the time limit.
        for (waited = 0.0f; creature && creature->CreatingReduze; waited += engine::Time::deltaTime()) {
            if (waited >= kClipWaitLimit) {
                WarnTimeout("Reduze's build");
                break;
            }
            co_await engine::NextFrame();
        }
    }

    if (animator)
        animator->SetTrigger("KnitterReady");
    HiddenParts(current);
    co_await engine::NextFrame();
    CancelInvoke("FinishedKnittingDelay");
    Invoke("FinishedKnittingDelay", 1.0f);

    // Here an empty clip name is the goal: the loop lasts until layer 0 plays nothing. Without an
    // animator it ends at once.
    for (waited = 0.0f; animator && !CurrentClip(*animator).empty(); waited += engine::Time::deltaTime()) {
        if (waited >= kClipWaitLimit) {
            WarnTimeout("The machine's clip-less idle");
            break;
        }
        co_await engine::NextFrame();
        HiddenParts(current);
    }
    // Both flags are set and cleared as a pair. From here on, OnSetBodyPart starts a new knit
    // instead of adding to this one.
    runningKnitter = false;
    allowedSpeedHack = false;

    // A second wait is needed because a part added directly during the animation may have started
    // another build after the first wait was over. Reduze is shown only once that has finished or
    // timed out.
    for (waited = 0.0f; creature && creature->CreatingReduze; waited += engine::Time::deltaTime()) {
        if (waited >= kClipWaitLimit) {
            WarnTimeout("Reduze's build");
            break;
        }
        co_await engine::NextFrame();
    }
    if (CharactersManager* hub = CharactersManager::Instance.Get())
        hub->OnShowReduze();
    if (KnittingMachineController* now = CurrentMachine())
        now->OnDisableParticleHider();
    // Refreshed last, when the new parts are in place.
    OnSetAbilityPanel();
}

void KnittingMachineUIController::FinishedKnittingDelay() {
    if (KnittingMachineController* machine = CurrentMachine())
        PlayAt(WooshUp, 0.4f, machine->ParticleSystemSwish, true);
}

// --- Scripted knits ------------------------------------------------------------------------------

engine::Routine KnittingMachineUIController::OnFixTutorialReduze() {
    // While this is set the exit button follows the pointer, and the next disengage hides the
    // screen without a fade. OnDisengageKnittingMachineUI clears it.
    fixingReduze = true;
    currentSelectedAnimal = "Elephant";
    // The screen lives on the persistent HUD and cannot name Reduze in a region's scene: before a
    // first engage he is found through the hub.
    if (!reduzeObject)
        if (CreatureController* creature = ReduzeCreature())
            reduzeObject = creature->gameObject();
    // The first slot starts the animation; the others arrive while it runs and go on at once.
    for (int slot = 0; slot < 5; ++slot) {
        // The calls go out about 0, 0.1, 0.2, 0.3 and 0.4 s after the start. The repair relies on
        // the first knit still running at the last of them, since a later call would start an
        // animation of its own. FindPart ignores Known, so the animal need not have been
        // discovered.
        OnSetBodyPart(slot);
        co_await engine::WaitForSeconds(0.1f);
    }
}

} // namespace brisal
