/*
 * Runs the in-game HUD: the ability bar, the two controller wheels, the carried item's icon and
 * the fading of the whole. Start hands the ability buttons to the CharactersManager; after that
 * Update advances the icon animation, the wheels and the opacity every frame. The handlers mostly
 * set flags that Update acts on, with ForceHideUI and ForceShowUI choosing between fading and
 * following the game state. The wheels pass through opened, closing and closed in the UIManager's
 * CurrentRadialMenuState, driven by one signed trigger value: positive for the Reduze wheel,
 * negative for the Rovuza wheel.
 */
#include "characters/hud/GameUIController.h"

#include "characters/camera/CameraController.h"
#include "characters/fronts/AbilityButtons.h"
#include "characters/fronts/PartAbilities.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hud/UIManager.h"
#include "characters/input/ControllerManager.h"
#include "core/flow/GameManager.h"
#include "core/fronts/Front.h"
#include "core/sound/SubtitleManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/VectorMath.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace brisal {

ENGINE_REGISTER_COMPONENT(GameUIController)

void GameUIController::Reflect(engine::TypeBuilder<GameUIController>& t) {
    ENGINE_FIELD(MainMenuButton);
    ENGINE_FIELD(AbilitiesCanvasGroup);
    ENGINE_FIELD(AbilitiesControllerCanvasGroup);
    ENGINE_FIELD(ReduzeAbilityButtons);
    ENGINE_FIELD(RovuzaAbilityButtons);
    ENGINE_FIELD(ReduzeAbilityRadialButtons);
    ENGINE_FIELD(RovuzaAbilityRadialButtons);
    ENGINE_FIELD(ReduzeAbilitySelector);
    ENGINE_FIELD(RovuzaAbilitySelector);
    ENGINE_FIELD(RunButton);
    ENGINE_FIELD(UseButton);
    ENGINE_FIELD(PushButton);
    ENGINE_FIELD(FlyButton);
    ENGINE_FIELD(JumpButton);
    ENGINE_FIELD(StampButton);
    ENGINE_FIELD(PickupButton);
    ENGINE_FIELD(NoiseButton);
    ENGINE_FIELD(SingButton);
    ENGINE_FIELD(Sing1Button);
    ENGINE_FIELD(Sing2Button);
    ENGINE_FIELD(Sing3Button);
    ENGINE_FIELD(UseButtonRadial);
    ENGINE_FIELD(PushButtonRadial);
    ENGINE_FIELD(FlyButtonRadial);
    ENGINE_FIELD(JumpButtonRadial);
    ENGINE_FIELD(StampButtonRadial);
    ENGINE_FIELD(PickupButtonRadial);
    ENGINE_FIELD(NoiseButtonRadial);
    ENGINE_FIELD(Sing1ButtonRadial);
    ENGINE_FIELD(Sing2ButtonRadial);
    ENGINE_FIELD(Sing3ButtonRadial);
    ENGINE_FIELD(ActivateButtonRadial);
    ENGINE_FIELD(BiglightButtonRadial);
    ENGINE_FIELD(ScanButtonRadial);
    ENGINE_FIELD(PickUpImage);
    ENGINE_FIELD(PickUpImageRadial);
    ENGINE_FIELD(PickUpIconImage);
    ENGINE_FIELD(PickUpIconImageRadial);
    ENGINE_FIELD(cancelRadialDelay);
    ENGINE_FIELD(PickupImageCurve);
    ENGINE_FIELD(PickupIcon);
    ENGINE_FIELD(DropIcon);
    ENGINE_FIELD(duration);
    ENGINE_HANDLER(OnForceHideUI);
    ENGINE_HANDLER(OnForceShowUI);
    ENGINE_HANDLER(OnNormalUI);
    ENGINE_HANDLER(OnForceHideRovuzaUI);
    ENGINE_HANDLER(OnForceNormalRovuzaUI);
    ENGINE_HANDLER(OnForceHideReduzeUI);
    ENGINE_HANDLER(OnForceNormalReduzeUI);
    ENGINE_HANDLER(OnUpdateReduzeAbilityButtons);
    ENGINE_HANDLER(CloseRadial);
    ENGINE_HANDLER(UpdatePickupDelay);
}

namespace {

using engine::Vector3;

// Both strings must match handler names registered in Reflect; they are used to schedule, cancel
// and query the delayed calls.
const engine::Name kCloseRadial("CloseRadial");
const engine::Name kUpdatePickupDelay("UpdatePickupDelay");

constexpr float kWheelButtonSize = 125.0f;
// How far the trigger value must be from zero, on either side, before a wheel counts as opened. A
// smaller pull such as 0.1 still scales the wheel but neither opens the menu nor aims a pointer.
constexpr float kOpenThreshold = 0.15f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (object && object->activeSelf() != value)
        object->SetActive(value);
}

void SetScale(const engine::Ref<engine::GameObject>& object, const Vector3& scale) {
    if (object)
        object->transform()->SetLocalScale(scale);
}

void SetWheelButtonSize(const engine::Ref<engine::GameObject>& button) {
    if (!button)
        return;
    if (auto* rect = button->GetComponent<engine::RectTransform>())
        rect->SetSizeDelta(engine::Vector2(kWheelButtonSize, kWheelButtonSize));
}

void SetSprite(const engine::Ref<engine::Image>& image, const std::shared_ptr<engine::Sprite>& sprite) {
    if (image)
        image->SetSprite(sprite);
}

// Without a hub the HUD behaves as under the mouse scheme: bar on, wheels off.
E_ControlScheme Scheme() {
    return CharactersManager::Instance ? CharactersManager::Instance->CurrentControlScheme : E_ControlScheme::Mouse;
}

// Opacity steps towards full or none; groups already there are left alone.
void Fade(const engine::Ref<engine::CanvasGroup>& group, float step) {
    if (!group)
        return;
    if (step > 0.0f && group->alpha() < 1.0f)
        group->SetAlpha(group->alpha() + step);
    else if (step < 0.0f && group->alpha() > 0.0f)
        group->SetAlpha(group->alpha() + step);
}

void SetAlpha(const engine::Ref<engine::CanvasGroup>& group, float alpha) {
    if (group && group->alpha() != alpha)
        group->SetAlpha(alpha);
}

// A wheel shrinks back to nothing, snapping shut once small.
void ShrinkWheel(const engine::Ref<engine::GameObject>& wheel) {
    if (!wheel)
        return;
    engine::Transform* transform = wheel->transform();
    // Already shut. This exact comparison with zero works because the snap below writes a true
    // zero.
    if (transform->localScale().x == 0.0f)
        return;
    // Moves a fraction of the remaining way, so it would approach zero without reaching it; the
    // 0.1 limit ends it. At 60 frames a second the fraction is about 0.167, and a wheel at scale 1
    // goes to 0.83, then 0.69, and snaps shut after about 13 frames.
    const Vector3 scale =
        engine::VectorMath::Lerp(transform->localScale(), Vector3(0, 0, 0), 10.0f * engine::Time::deltaTime());
    transform->SetLocalScale(scale.x < 0.1f ? Vector3(0, 0, 0) : scale);
}

// A wheel grows toward the trigger's value, starting from its bar group's scale.
void GrowWheel(const engine::Ref<engine::GameObject>& wheel, const engine::Ref<engine::GameObject>& bar,
               float value) {
    if (!wheel)
        return;
    // The start is read anew on every call. With a bar group the result depends on the bar's scale
    // and not on the wheel's last one: bar scale 1, trigger 0.5 and a 0.02 s frame give 1 + (0.5 -
    // 1) * 0.1 = 0.95. Without a bar the wheel continues from its own scale.
    const Vector3 from = bar ? bar->transform()->localScale() : wheel->transform()->localScale();
    wheel->transform()->SetLocalScale(
        engine::VectorMath::Lerp(from, Vector3(value, value, value), 5.0f * engine::Time::deltaTime()));
}

// The pointer of a wheel faces the stick, or vanishes while the stick rests in its dead square.
void AimPointer(const engine::Ref<engine::GameObject>& pointer, engine::Vector2 stick, float deadZone,
                float angle) {
    if (!pointer)
        return;
    engine::Transform* transform = pointer->transform();
    // The axes are tested separately, so with a dead zone of 0.25 a stick at (0.2, 0.2) rests
    // although its length is about 0.28, while (0.3, 0) aims.
    const bool resting = std::abs(stick.x) < deadZone && std::abs(stick.y) < deadZone;
    transform->SetLocalScale(resting ? Vector3(0, 0, 0) : Vector3(1, 1, 1));
    const Vector3 euler = transform->localEulerAngles();
    // Turns about z alone. A ControllerAbilitySelector sitting off the pivot is carried round by
    // this turn, which decides the button nearest to it.
    transform->SetLocalEulerAngles(Vector3(euler.x, euler.y, resting ? 0.0f : angle));
}

} // namespace

// --- Start: the buttons go to the hub --------------------------------------------------------------

void GameUIController::Start() {
    // The bar and the wheels are switched on and off by scheme: on the HUD's own object that would
    // switch the HUD itself off for good.
    for (auto* group : {&AbilitiesCanvasGroup, &AbilitiesControllerCanvasGroup}) {
        if (*group && (*group)->gameObject() == gameObject()) {
            LogError("{} is on the HUD's own object; it must be a child group: not used",
                     group == &AbilitiesCanvasGroup ? "AbilitiesCanvasGroup" : "AbilitiesControllerCanvasGroup");
            // Dropping the reference is enough: the code that fades or switches these groups
            // treats an empty one as absent.
            group->Reset();
        }
    }
    // Needs the CharactersManager to be registered by now, because the hand-over is not tried
    // again later.
    RegisterButtons();
}

void GameUIController::RegisterButtons() {
    // The hub's button groups use every button they are handed, so a missing one is left out here.
    // The sing button only opens the three notes and is not handed over.
    const std::pair<const char*, engine::Ref<engine::GameObject>*> buttons[] = {
        {"RunButton", &RunButton},
        {"UseButton", &UseButton},
        {"PushButton", &PushButton},
        {"FlyButton", &FlyButton},
        {"JumpButton", &JumpButton},
        {"StampButton", &StampButton},
        {"PickupButton", &PickupButton},
        {"NoiseButton", &NoiseButton},
        {"Sing1Button", &Sing1Button},
        {"Sing2Button", &Sing2Button},
        {"Sing3Button", &Sing3Button},
        {"UseButtonRadial", &UseButtonRadial},
        {"PushButtonRadial", &PushButtonRadial},
        {"FlyButtonRadial", &FlyButtonRadial},
        {"JumpButtonRadial", &JumpButtonRadial},
        {"StampButtonRadial", &StampButtonRadial},
        {"PickupButtonRadial", &PickupButtonRadial},
        {"NoiseButtonRadial", &NoiseButtonRadial},
        {"Sing1ButtonRadial", &Sing1ButtonRadial},
        {"Sing2ButtonRadial", &Sing2ButtonRadial},
        {"Sing3ButtonRadial", &Sing3ButtonRadial},
    };
    // A HUD without any bar (a menu-only canvas) has nothing to hand over; a bar with holes is reported.
    const bool anySet = std::any_of(std::begin(buttons), std::end(buttons), [](const auto& b) { return bool(*b.second); });
    // Comes before the hub check, so a canvas without buttons gives no warning about a missing
    // hub.
    if (!anySet)
        return;
    CharactersManager* hub = CharactersManager::Instance.Get();
    if (!hub) {
        LogWarning("no CharactersManager: the ability buttons are not registered");
        return;
    }
    for (const auto& [field, button] : buttons) {
        if (!*button) {
            LogWarning("{} is not set: left out of the ability buttons", field);
            continue;
        }
        // The hub gets the object and not the component, so the component's presence is checked
        // here first.
        if (!(*button)->GetComponent<ReduzeAbilityButton>()) {
            LogWarning("{} '{}' has no ReduzeAbility_Button: left out of the ability buttons", field,
                       (*button)->name());
            continue;
        }
        hub->OnAssignButtons(button->Get());
    }
}

// --- Visibility modes ------------------------------------------------------------------------------

void GameUIController::SetHudInteractive(bool value) {
    // The wheels' group is left out on purpose of its own cycle: UpdateRadialMenus sets its
    // interactable flag every frame under the controller scheme.
    for (const engine::Ref<engine::CanvasGroup>* group : {&AbilitiesCanvasGroup, &MainMenuButton}) {
        if (*group) {
            (*group)->SetInteractable(value);
            (*group)->SetBlocksRaycasts(value);
        }
    }
}

// Clicks are blocked at once, while the opacity goes down over the following frames in
// UpdateVisibility. The two force flags are kept exclusive by clearing one whenever the other is
// set. Raising modeChanges_ lets a pending UpdatePickupDelay see that the mode has been set again.
void GameUIController::OnForceHideUI() {
    ForceHideUI = true;
    ForceShowUI = false;
    SetHudInteractive(false);
    ++modeChanges_;
}

void GameUIController::OnForceShowUI() {
    ForceShowUI = true;
    ForceHideUI = false;
    SetHudInteractive(true);
    ++modeChanges_;
}

// Clearing both flags returns the opacity to the game state's control, so the next
// UpdateVisibility may jump straight to 0 or 1 instead of fading.
void GameUIController::OnNormalUI() {
    ForceHideUI = false;
    ForceShowUI = false;
    SetHudInteractive(true);
    ++modeChanges_;
}

// Switches the bar group and the wheel together, so the hiding holds under either control scheme.
// The force flags and the mode count are not touched, and the Reduze side stays as it is.
void GameUIController::OnForceHideRovuzaUI() {
    SetActive(RovuzaAbilityButtons, false);
    SetActive(RovuzaAbilityRadialButtons, false);
}

void GameUIController::OnForceNormalRovuzaUI() {
    SetActive(RovuzaAbilityButtons, true);
    SetActive(RovuzaAbilityRadialButtons, true);
}

void GameUIController::OnForceHideReduzeUI() {
    SetActive(ReduzeAbilityButtons, false);
    SetActive(ReduzeAbilityRadialButtons, false);
}

// Switches on the two groups, not the buttons inside them; which of those show is decided by
// OnUpdateReduzeAbilityButtons.
void GameUIController::OnForceNormalReduzeUI() {
    SetActive(ReduzeAbilityButtons, true);
    SetActive(ReduzeAbilityRadialButtons, true);
}

void GameUIController::UpdateVisibility() {
    // Two units of opacity a second, so a full fade takes about half a second at any frame rate.
    const float step = 2.0f * engine::Time::deltaTime();
    if (ForceShowUI && !ForceHideUI) {
        Fade(AbilitiesCanvasGroup, step);
        Fade(MainMenuButton, step);
        return;
    }
    if (ForceHideUI && !ForceShowUI) {
        Fade(AbilitiesCanvasGroup, -step);
        Fade(MainMenuButton, -step);
        return;
    }
    // Both flags set at once matches neither fade, and the opacity is left as it is. The handlers
    // above do not produce this combination.
    if (ForceHideUI || ForceShowUI)
        return;
    const GameManager* game = GameManager::Instance.Get();
    if (!game)
        return;
    // Without a forced mode the opacity jumps instead of fading. In the game but during the
    // introduction, or with no main camera, neither branch runs and the last opacity stays.
    if (game->CurrentGameState != GameState::IsGame) {
        SetAlpha(AbilitiesCanvasGroup, 0.0f);
        SetAlpha(MainMenuButton, 0.0f);
    } else if (game->CurrentProgressionState != ProgressionState::Introduction && engine::Camera::main()) {
        SetAlpha(AbilitiesCanvasGroup, 1.0f);
        SetAlpha(MainMenuButton, 1.0f);
    }
}

// --- The bar's buttons -----------------------------------------------------------------------------

void GameUIController::OnUpdateReduzeAbilityButtons() {
    for (const engine::Ref<engine::GameObject>* button : {&ActivateButtonRadial, &BiglightButtonRadial, &ScanButtonRadial})
        SetWheelButtonSize(*button);

    // Everything is hidden first and the available buttons are shown again below, so an ability
    // that has been lost leaves no button behind. RunButton and the bar's three note buttons are
    // not shown again here.
    for (const engine::Ref<engine::GameObject>* button :
         {&RunButton, &UseButton, &PushButton, &FlyButton, &JumpButton, &StampButton, &PickupButton, &NoiseButton,
          &SingButton, &Sing1Button, &Sing2Button, &Sing3Button, &UseButtonRadial, &PushButtonRadial,
          &FlyButtonRadial, &JumpButtonRadial, &StampButtonRadial, &PickupButtonRadial, &NoiseButtonRadial,
          &Sing1ButtonRadial, &Sing2ButtonRadial, &Sing3ButtonRadial})
        SetActive(*button, false);

    // Running and heaviness have no button: running is by input.
    const struct {
        E_ReduzeAbility ability;
        engine::Ref<engine::GameObject>* bar;
        engine::Ref<engine::GameObject>* wheel;
    } shown[] = {
        {E_ReduzeAbility::Use, &UseButton, &UseButtonRadial},
        {E_ReduzeAbility::Push, &PushButton, &PushButtonRadial},
        {E_ReduzeAbility::Fly, &FlyButton, &FlyButtonRadial},
        {E_ReduzeAbility::Jump, &JumpButton, &JumpButtonRadial},
        {E_ReduzeAbility::Stamp, &StampButton, &StampButtonRadial},
        {E_ReduzeAbility::PickUp, &PickupButton, &PickupButtonRadial},
        {E_ReduzeAbility::Noise, &NoiseButton, &NoiseButtonRadial},
    };
    // The front and its ability list can each be missing, and both cases end in the warning branch
    // with the sing buttons still shown.
    const PartAbilities* parts = Front<PartAbilities>::Get();
    if (const std::vector<E_ReduzeAbility>* worn = parts ? parts->OnGetCurrentAbilities() : nullptr) {
        const std::vector<E_ReduzeAbility>& abilities = *worn;
        for (const auto& entry : shown) {
            // An ability not in the list keeps the hidden state set above. One found shows its bar
            // and wheel buttons together, so the two schemes offer the same abilities.
            if (std::find(abilities.begin(), abilities.end(), entry.ability) == abilities.end())
                continue;
            SetActive(*entry.bar, true);
            SetActive(*entry.wheel, true);
            SetWheelButtonSize(*entry.wheel);
        }
    } else {
        LogWarning("no BodyPartDatabase: only the sing buttons are shown");
    }

    // Every creature can sing.
    SetActive(SingButton, true);
    for (const engine::Ref<engine::GameObject>* button : {&Sing1ButtonRadial, &Sing2ButtonRadial, &Sing3ButtonRadial}) {
        SetActive(*button, true);
        SetWheelButtonSize(*button);
    }
}

// --- The carried item's icon -----------------------------------------------------------------------

void GameUIController::OnUpdatePickupIcon(PickupInfo _pickupInfo) {
    // Starts both pictures from nothing, so the old scale is not seen on the new item before the
    // animation's first step.
    for (const engine::Ref<engine::Image>* image : {&PickUpImage, &PickUpImageRadial})
        if (*image)
            (*image)->transform()->SetLocalScale(Vector3(0, 0, 0));

    // An icon in the info means an item is now carried; none means the hands are empty.
    if (_pickupInfo.PickupIcon) {
        if (UIManager* ui = UIManager::Instance.Get())
            ui->OnForceShowGameUI();
        else
            OnForceShowUI();
        // Remember which force-show this is: the delayed return to normal leaves any later mode alone.
        pickupShowMode_ = modeChanges_;
        // Restarts the wait: with pickups at 0 s and 1.5 s the HUD returns to normal at 3.5 s, not
        // at 2 s.
        CancelInvoke(kUpdatePickupDelay);
        Invoke(kUpdatePickupDelay, 2.0f);
        // While something is carried the button offers dropping it, hence the drop icon; the other
        // branch puts the pickup icon back.
        SetSprite(PickUpIconImage, DropIcon);
        SetSprite(PickUpIconImageRadial, DropIcon);
        isPickup = true;
        for (const engine::Ref<engine::Image>* image : {&PickUpImage, &PickUpImageRadial}) {
            if (*image) {
                (*image)->SetSprite(_pickupInfo.PickupIcon);
                (*image)->SetEnabled(true);
            }
        }
    } else {
        // The item's picture is not cleared here. It has to stay visible while it shrinks, and
        // UpdatePickupAnimation removes it at the end.
        SetSprite(PickUpIconImage, PickupIcon);
        SetSprite(PickUpIconImageRadial, PickupIcon);
        isPickup = false;
    }
    // Resetting the progress lets a new change take over from an animation still under way.
    t = 0.0f;
    pickupAnimationRunning = true;
}

void GameUIController::UpdatePickupDelay() {
    // Returns to normal only if the show mode from the pickup is still in force. If it was noted
    // at count 5 and a later OnForceHideUI raised the count to 6, that later mode stays. Comparing
    // counts also catches a second force-show, which the flags alone would not reveal.
    if (!ForceShowUI || ForceHideUI || modeChanges_ != pickupShowMode_)
        return; // a machine, a cinematic or another caller has set the mode since
    if (UIManager* ui = UIManager::Instance.Get())
        ui->OnForceNormalGameUI();
    else
        OnNormalUI();
}

void GameUIController::UpdatePickupAnimation() {
    if (!pickupAnimationRunning)
        return;
    // Progress from 0 to 1 over `duration` seconds: with 0.5 s and frames of 0.02 s it grows by
    // 0.04 and ends after about 25 frames.
    t += engine::Time::deltaTime() / duration;
    float scale = 0.0f;
    if (isPickup) {
        // Multiplying by the progress makes the growth start at zero whatever the curve gives
        // there. A curve value of 1.2 halfway gives 0.6. The cap at 1 keeps a last step beyond the
        // end from enlarging the picture.
        scale = PickupImageCurve.Evaluate(t) * std::min(t, 1.0f);
        if (t >= 1.0f)
            pickupAnimationRunning = false;
    } else {
        // The same curve turned round for shrinking. The clamp matters when the curve overshoots:
        // a value of 1.2 would give -0.2, a mirrored picture, and becomes 0.
        scale = engine::Mathf::Clamp01(1.0f - PickupImageCurve.Evaluate(t));
        if (t >= 1.0f) {
            pickupAnimationRunning = false;
            for (const engine::Ref<engine::Image>* image : {&PickUpImage, &PickUpImageRadial}) {
                if (*image) {
                    (*image)->SetEnabled(false);
                    (*image)->SetSprite(nullptr);
                }
            }
        }
    }
    if (PickUpImage)
        PickUpImage->transform()->SetLocalScale(Vector3(scale, scale, scale));
    // Runs after the bar's picture has been scaled and copies it, so both show the same size;
    // without a bar picture it takes the computed scale.
    if (PickUpImageRadial)
        PickUpImageRadial->transform()->SetLocalScale(PickUpImage ? PickUpImage->transform()->localScale()
                                                                  : Vector3(scale, scale, scale));
}

// --- Radial menus ----------------------------------------------------------------------------------

void GameUIController::CloseRadial() {
    // Cleared here so that a press made in this round does not delay the next closing.
    pressedButton = false;
    if (UIManager* ui = UIManager::Instance.Get())
        ui->CurrentRadialMenuState = E_RadialMenuState::closed;
    if (AbilitiesControllerCanvasGroup)
        AbilitiesControllerCanvasGroup->SetInteractable(false);
}

// Gives the trigger axis, or 0 whenever the wheels must stay shut. UpdateRadialMenus treats that 0
// like a released trigger, so a wheel that is open when a cinematic starts shrinks and closes by
// the normal path.
float GameUIController::GatedTriggers() const {
    const CharactersManager* hub = CharactersManager::Instance.Get();
    const GameManager* game = GameManager::Instance.Get();
    const SubtitleManager* subtitles = SubtitleManager::Instance.Get();
    if (ForceHideUI || !game || game->CurrentGameState != GameState::IsGame)
        return 0.0f;
    if (hub && (hub->CurrentCameraState == E_CameraStates::FixedCinematicPositionLerp ||
                hub->CurrentCameraState == E_CameraStates::FixedCinematicPositionFade))
        return 0.0f;
    // Relies on the order of E_CharacterStates: every state placed after Rotating blocks the
    // wheels, so a new state's position in the enum matters. The block is lifted while the
    // subtitle manager reports IsCinematicEnabled.
    if (hub && hub->CurrentCharacterState > E_CharacterStates::Rotating && !(subtitles && subtitles->IsCinematicEnabled))
        return 0.0f;
    return ControllerManager::GetAxis("Triggers");
}

void GameUIController::UpdateRadialMenus() {
    engine::GameObject* bar = AbilitiesCanvasGroup ? AbilitiesCanvasGroup->gameObject() : nullptr;
    engine::GameObject* wheels = AbilitiesControllerCanvasGroup ? AbilitiesControllerCanvasGroup->gameObject() : nullptr;
    if (Scheme() != E_ControlScheme::Controller) {
        if (bar && !bar->activeSelf())
            bar->SetActive(true);
        if (wheels && wheels->activeSelf())
            wheels->SetActive(false);
        return;
    }
    if (wheels && !wheels->activeSelf())
        wheels->SetActive(true);
    // Off by default in every frame; the opened and closing branches below switch it on again, so
    // a closed menu takes no input.
    if (AbilitiesControllerCanvasGroup)
        AbilitiesControllerCanvasGroup->SetInteractable(false);
    if (bar && bar->activeSelf())
        bar->SetActive(false);

    const float a = GatedTriggers();
    // One value drives both wheels, so at most one grows while the other shrinks. At exactly 0
    // neither grows and both shrink.
    if (a > 0.0f)
        GrowWheel(ReduzeAbilityRadialButtons, ReduzeAbilityButtons, a);
    else if (a < 0.0f)
        GrowWheel(RovuzaAbilityRadialButtons, RovuzaAbilityButtons, -a);
    if (a <= 0.0f)
        ShrinkWheel(ReduzeAbilityRadialButtons);
    if (a >= 0.0f)
        ShrinkWheel(RovuzaAbilityRadialButtons);

    UIManager* ui = UIManager::Instance.Get();
    if (std::abs(a) > kOpenThreshold) {
        if (AbilitiesControllerCanvasGroup)
            AbilitiesControllerCanvasGroup->SetInteractable(true);
        if (ui)
            ui->CurrentRadialMenuState = E_RadialMenuState::opened;
        // Pulling the trigger again during the delay must cancel the pending close, or it would
        // shut the menu while it is open.
        CancelInvoke(kCloseRadial);
        if (engine::Camera* camera = engine::Camera::main())
            if (auto* controller = camera->GetComponent<CameraController>())
                controller->OnResetTimer();
        if (a > 0.0f) {
            SetScale(RovuzaAbilitySelector, Vector3(0, 0, 0));
            const engine::Vector2 stick = ControllerManager::JoyR;
            // Radians to degrees, with 0 where the right stick has y = -1 and x = 0; x = 1 gives
            // -90. The left stick below uses the opposite sign for y, so its 0 lies at y = 1,
            // while x = 1 gives -90 there too.
            AimPointer(ReduzeAbilitySelector, stick, 0.25f, std::atan2(-stick.x, -stick.y) * 57.29578f);
        } else {
            SetScale(ReduzeAbilitySelector, Vector3(0, 0, 0));
            const engine::Vector2 stick = ControllerManager::JoyL;
            AimPointer(RovuzaAbilitySelector, stick, 0.15f, std::atan2(-stick.x, stick.y) * 57.29578f);
        }
        return;
    }
    // The phase is stored on the UIManager, so without one there is no closing to carry out.
    if (!ui)
        return;
    // Reached at the earliest one frame after the trigger fell back, since the opened branch below
    // only moves the phase on. That leaves a frame in which a press on release can be noted in
    // pressedButton, with the group still interactable. Without a press the menu closes at once;
    // with one it waits cancelRadialDelay seconds.
    if (ui->CurrentRadialMenuState == E_RadialMenuState::closing) {
        if (AbilitiesControllerCanvasGroup)
            AbilitiesControllerCanvasGroup->SetInteractable(true);
        if (!pressedButton)
            CloseRadial();
        else if (!IsInvoking(kCloseRadial))
            Invoke(kCloseRadial, cancelRadialDelay);
    } else if (ui->CurrentRadialMenuState == E_RadialMenuState::opened) {
        if (AbilitiesControllerCanvasGroup)
            AbilitiesControllerCanvasGroup->SetInteractable(true);
        // The order of the two branches matters: testing for closing first keeps this change from
        // being acted on in the same frame.
        ui->CurrentRadialMenuState = E_RadialMenuState::closing;
    }
}

// Called in every mode; the three steps decide for themselves whether there is anything to do. The
// wheels come before the opacity, so a bar switched on again by a scheme change gets its opacity
// in the same frame.
void GameUIController::Update() {
    UpdatePickupAnimation();
    UpdateRadialMenus();
    UpdateVisibility();
}

} // namespace brisal
