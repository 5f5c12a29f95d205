/*
 * Holds the shared state of Reduze and Rovuza and drives both from one component. Awake claims the
 * single instance, and Update then steps Reduze's ability sequences, Rovuza's state and abilities,
 * and the idle narration, in that order. The ability work is done by the helpers sequences_,
 * rovuza_ and pulse_, to which the hub forwards; pulse_ runs on a slower repeating call that
 * OnPlayerPosition starts. The rest places the characters, shows or hides them, and ties them to a
 * moving object for cinematics, with the two character states telling who is in control.
 */
#include "characters/hub/CharactersManager.h"

#include "characters/fronts/AbilityButtons.h"
#include "characters/fronts/RovuzaAnchors.h"
#include "characters/fronts/ScanFronts.h"
#include "characters/camera/CameraController.h"
#include "characters/fronts/CameraFocus.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/hud/UIManager.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/flow/DontDestroyOnLoad.h"
#include "core/flow/GameManager.h"
#include "core/save/SaveFeedback.h"
#include "core/save/Serializer.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/MusicManager.h"
#include "core/sound/SubtitleManager.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(CharactersManager)

engine::SingletonRef<CharactersManager> CharactersManager::Instance;

namespace {

// As a mask, -1 has every bit set and so includes every layer. SetStartDelay takes any other
// culling mask as a sign that something is being hidden.
constexpr int kAllLayers = -1;
// A stored location counts as absent when all three coordinates are at or below this. For example,
// (-9999, -9999, -9999) sends Reduze to the starting place, while (-9995, 0, 12) is used as it is.
constexpr float kNoLocation = -9990.0f;

// The engine tells its modules when a scene is about to unload, before its objects go; this one
// hands that to the hub, which rescues the character holder from a region left mid-lock.
class CharacterHolderGuard final : public engine::EngineModule {
public:
    void OnSceneUnloading(engine::Scene& scene) override {
        if (CharactersManager* hub = CharactersManager::Instance.Get())
            hub->OnSceneUnloading(scene);
    }
};

// Also false without a game manager, which UpdateGeneralNarration relies on: once this has
// returned true it reads GameManager::Instance without another test.
bool InGame() {
    return GameManager::Instance && GameManager::Instance->CurrentGameState == GameState::IsGame;
}

} // namespace

// The module keeps no pointer to the hub but looks it up at each unload, so it can be added before
// a hub exists and does no harm after the hub has gone.
void AddCharacterHolderGuard() {
    engine::Engine::AddGameModule("CharacterHolderGuard",
                                  [](engine::Engine&) { return std::make_unique<CharacterHolderGuard>(); });
}

// The names listed here are the ones data and calls by name use. SetStartDelay, DelayAudio and
// SlowUpdate are started below from strings, so renaming one means changing its string as well.
// The two required references are still tested for null wherever they are used.
void CharactersManager::Reflect(engine::TypeBuilder<CharactersManager>& t) {
    ENGINE_FIELD(ReduzeLocation).Required();
    ENGINE_FIELD(ThisSaveFeedBack);
    ENGINE_HANDLER(OnSavePlayerLocation);
    ENGINE_FIELD(CurrentControlScheme);
    ENGINE_FIELD(InEscapeRoom);
    ENGINE_HANDLER(OnResetGeneralNarrationTimer);
    ENGINE_FIELD(CharacterHolder).Required();
    ENGINE_FIELD(RovuzaLocation);
    ENGINE_FIELD(MainCamera);
    ENGINE_FIELD(CameraNormal);
    ENGINE_FIELD(CameraHideReduze);
    ENGINE_FIELD(CameraHideReduzeRovuza);
    ENGINE_FIELD(DontDestroyOnLoadObject);
    ENGINE_FIELD(ReduzeLayerMask);
    ENGINE_FIELD(ReduzeRovuzaLayerMask);
    ENGINE_FIELD(RovuzaLayerMask);
    ENGINE_FIELD(PositiveMovementEffect);
    ENGINE_FIELD(NegativeMovementEffect);
    ENGINE_FIELD(PositiveMovementSFX);
    ENGINE_FIELD(NegativeMovementSFX);
    ENGINE_FIELD(RovuzaObject);
    ENGINE_FIELD(RovuzaRotator);
    ENGINE_FIELD(PulseUpdateSpeed);
    ENGINE_FIELD(TriggerRadius);
    ENGINE_FIELD(LookAtRadius);
    ENGINE_FIELD(ReduzeAbilityRadius);
    ENGINE_FIELD(ScanRadius);
    ENGINE_FIELD(RovuzaAbilityRadius);
    ENGINE_HANDLER(OnPlayerPosition);
    ENGINE_HANDLER(OnStartNewGame);
    ENGINE_HANDLER(SlowUpdate);
    ENGINE_HANDLER(OnSetStart);
    ENGINE_HANDLER(SetStartDelay);
    ENGINE_HANDLER(OnHideReduze);
    ENGINE_HANDLER(OnShowReduze);
    ENGINE_HANDLER(OnHideRovuza);
    ENGINE_HANDLER(OnToggleRovuza);
    ENGINE_HANDLER(OnHideReduzeRovuza);
    ENGINE_HANDLER(OnSaveReduze);
    ENGINE_HANDLER(DelayAudio);
    ENGINE_HANDLER(OnEnableCinematicEvent);
    ENGINE_HANDLER(OnDisableCinematicEvent);
    ENGINE_HANDLER(UpdateRovuzaStates);

    // Abilities, flight, run mode, solvers, buttons and icons.
    ENGINE_FIELD(JumpTweenTime);
    ENGINE_FIELD(StampTweenTime);
    ENGINE_FIELD(PickUpTweenTime);
    ENGINE_FIELD(PushTweenTime);
    ENGINE_FIELD(UseTweenTime);
    ENGINE_FIELD(NoiseTweenTime);
    ENGINE_FIELD(SingTweenTime);
    ENGINE_FIELD(jumpCurve);
    ENGINE_FIELD(jumpFromToCurve);
    ENGINE_FIELD(StampAndJumpEffect);
    ENGINE_FIELD(PushEffect);
    ENGINE_FIELD(NoiseEffect);
    ENGINE_FIELD(SingEffect1);
    ENGINE_FIELD(SingEffect2);
    ENGINE_FIELD(SingEffect3);
    ENGINE_FIELD(AudioJumpUp);
    ENGINE_FIELD(AudioJumpDown);
    ENGINE_FIELD(AudioStamp);
    ENGINE_FIELD(AudioPush);
    ENGINE_FIELD(AudioUse);
    ENGINE_FIELD(AudioPickup);
    ENGINE_FIELD(AudioPickupNoPickup);
    ENGINE_FIELD(AudioPickupDrop);
    ENGINE_FIELD(Note1_Audio);
    ENGINE_FIELD(Note2_Audio);
    ENGINE_FIELD(Note3_Audio);
    ENGINE_FIELD(Noice_Audio);
    ENGINE_FIELD(AllButtonsRovuza);
    ENGINE_FIELD(FeedBackIcons);
    ENGINE_HANDLER(LocationNotFound);
    ENGINE_HANDLER(PickupDelay);
    ENGINE_HANDLER(EnableAllReduzeButtons);
    ENGINE_HANDLER(DisableAllReduzeButtons);
    ENGINE_HANDLER(Sing);
    ENGINE_HANDLER(OnToggleFly);
    ENGINE_HANDLER(ToggleRunning);
    ENGINE_HANDLER(OnForceRunning);
    ENGINE_HANDLER(OnForceWalking);
    ENGINE_HANDLER_OF(OnAssignButtons, engine::GameObject*);
    ENGINE_HANDLER(OnPushByObject);
    ENGINE_HANDLER(OnUseByObject);

    // Rovuza's abilities and pointing; the story moments and cinematics call the light and the
    // tutorial entry by name.
    ENGINE_FIELD(RovuzaAnimator);
    ENGINE_FIELD(BigLightTweenTime);
    ENGINE_FIELD(pulseSpeed);
    ENGINE_FIELD(ScanFadeOutSpeed);
    ENGINE_FIELD(Leading);
    ENGINE_FIELD(Middle);
    ENGINE_FIELD(Trail);
    ENGINE_FIELD(HorizontalBar);
    ENGINE_FIELD(LeadingError);
    ENGINE_FIELD(MiddleError);
    ENGINE_FIELD(TrailError);
    ENGINE_FIELD(HorizontalBarError);
    ENGINE_FIELD(RovuzaScanStart);
    ENGINE_FIELD(RovuzaScanNegative);
    ENGINE_FIELD(ScanBeam);
    ENGINE_HANDLER(OnBigLight);
    ENGINE_HANDLER(EnableBigLight);
    ENGINE_HANDLER(SemiEnableBigLight);
    ENGINE_HANDLER(DisableBigLight);
    ENGINE_HANDLER(OnTutorialActivate);
    ENGINE_HANDLER(OnTutorialDeactivate);
}

// The scan wave is looked up on the camera that is the main one at this moment, by its base type,
// so the concrete wave component need not be known here. The beam's particles stay off until
// something switches their emission on.
void CharactersManager::Awake() {
    Instance.Claim(this);
    if (ScanBeam)
        ScanBeam->emission.enabled = false;
    mainCamera = engine::Camera::main();
    if (mainCamera)
        Scanner = mainCamera->GetComponent<ScanWave>();
}

void CharactersManager::Start() {
    if (ScanWave* scanner = rovuza_.ScanEffect())
        scanner->SetEnabled(false);
    // Drawn before the early return below, so the narration clock has a valid first end even when
    // there is no game manager.
    timerEnd = engine::Random::Global().Range(30.0f, 120.0f);
    if (!GameManager::Instance)
        return;
    const ProgressionState progression = GameManager::Instance->CurrentProgressionState;
    // Covers Meadows and every progression value ordered before it, so the order of the
    // enumerators matters here.
    if (progression <= ProgressionState::Meadows)
        OnStartNewGame();
    // In the Jungle Reduze counts as missing until OnSaveReduze has stored the flag. Until then
    // his buttons and his body are hidden and the camera state is Rovuza's; once the flag is
    // stored, this block changes nothing.
    if (progression == ProgressionState::Jungle) {
        SavedReduze = Serializer::OnLoadBool("savedReduze");
        if (!SavedReduze) {
            Invoke("DelayAudio", 1.0f);
            if (UIManager::Instance)
                UIManager::Instance->OnForceHideReduzeUI();
            OnHideReduze();
            CurrentCameraState = E_CameraStates::Rovuza;
        }
    }
}

void CharactersManager::OnDestroy() {
    Instance.Release(this);
}

// Rovuza's state is chosen before the ability check, the big light, the scan and the rotation, so
// whatever reads it there sees this frame's mouse button. The rotation step is left out while no
// camera can be found.
void CharactersManager::Update() {
    UpdateCheckAbility();
    UpdateJumping();
    UpdateStamping();
    UpdatePickUp();
    UpdateDrop();
    UpdatePush();
    UpdateUse();
    UpdateNoise();
    UpdateSing();
    UpdateRovuzaStates();
    UpdateCheckAbilityRovuza();
    UpdateBigLight();
    UpdateScanning();
    if (MainCam())
        UpdateRovuzaRotating();
    UpdateGeneralNarration();
}

// Prefers the separate body object and falls back to the object that carries ReduzeLocation. It is
// looked up anew on each call, so a body assigned later is picked up; callers must expect null
// when ReduzeLocation is unset.
engine::GameObject* CharactersManager::ReduzeBody() const {
    if (!ReduzeLocation)
        return nullptr;
    if (ReduzeLocation->Reduze)
        return ReduzeLocation->Reduze.Get();
    return ReduzeLocation->gameObject();
}

PlayerMovementController* CharactersManager::ReduzeMovement() const {
    engine::GameObject* body = ReduzeBody();
    return body ? body->GetComponent<PlayerMovementController>() : nullptr;
}

engine::NavMeshAgent* CharactersManager::ReduzeAgent() const {
    engine::GameObject* body = ReduzeBody();
    return body ? body->GetComponent<engine::NavMeshAgent>() : nullptr;
}

// Code that moves Reduze by writing his transform switches the agent off first and on again
// afterwards, so the agent does not steer him during the move. Without a body or an agent this
// does nothing.
void CharactersManager::SetAgentEnabled(bool value) const {
    if (engine::NavMeshAgent* agent = ReduzeAgent())
        agent->SetEnabled(value);
}

// The camera cached in Awake wins for as long as it exists, even if another one becomes the main
// camera. After that the current main camera is asked for on each call, and the result can be
// null.
engine::Camera* CharactersManager::MainCam() const {
    if (mainCamera)
        return mainCamera.Get();
    return engine::Camera::main();
}

// Nothing is stored in flight, so the last place saved before take-off remains the one to return
// to. The pose comes from the object carrying ReduzeLocation, and the feedback object is switched
// on only after both values are handed to the serializer.
void CharactersManager::OnSavePlayerLocation() {
    if (OnIsFlying())
        return;
    engine::GameObject* body = ReduzeLocation ? ReduzeLocation->gameObject() : nullptr;
    if (!body)
        return;
    Serializer::OnSave("PlayerLocation", body->transform()->position());
    Serializer::OnSave("PlayerRotation", body->transform()->eulerAngles());
    if (ThisSaveFeedBack)
        ThisSaveFeedBack->gameObject()->SetActive(true);
}

// Without a body or a movement component the answer is false, so saving and cinematics treat
// Reduze as being on the ground.
bool CharactersManager::OnIsFlying() const {
    PlayerMovementController* movement = ReduzeMovement();
    return movement && movement->isFlying;
}

// --- Placement -----------------------------------------------------------------------------------

void CharactersManager::PlaceAtStart(engine::GameObject& start) {
    if (engine::Transform* holder = CharacterHolder ? CharacterHolder->transform() : nullptr) {
        holder->SetPosition(start.transform()->position());
        StandUpright(start.transform()->eulerAngles().y);
    }
    // The holder has taken the start's position, so any offset left in the body has to go: a body
    // that had wandered 3 units from its parent would otherwise stand 3 units away from the start.
    if (engine::GameObject* body = ReduzeBody())
        body->transform()->SetLocalPosition(engine::Vector3{0.0f});
}

// The heading is in degrees about the vertical axis. A pose with Euler angles (20, 90, 15) is
// passed in as 90 and comes out as (0, 90, 0).
void CharactersManager::StandUpright(float heading) {
    // Rides on birds and beetles leave the holder and the body tipped with their carrier; a tipped
    // Reduze enters no trigger and his use button finds nothing, so only the heading is kept.
    const engine::Quaternion upright = engine::QuaternionMath::Euler(0.0f, heading, 0.0f);
    // The holder is turned first, because turning it after the body would carry the body round
    // with it and spoil the rotation just set.
    if (CharacterHolder)
        CharacterHolder->transform()->SetRotation(upright);
    if (engine::GameObject* body = ReduzeBody())
        body->transform()->SetRotation(upright);
}

// Puts the characters at the stored location, or at the scene's StartingLocation when none is
// stored; if that object is missing too, they stay where they are. The camera and the pulse are
// started again in each of these cases.
void CharactersManager::OnPlayerPosition() {
    SetAgentEnabled(false);
    const engine::Vector3 location = Serializer::OnLoadVector3("PlayerLocation");
    const engine::Vector3 rotation = Serializer::OnLoadVector3("PlayerRotation");
    if (location.x <= kNoLocation && location.y <= kNoLocation && location.z <= kNoLocation) {
        if (engine::GameObject* start = engine::GameObject::Find("StartingLocation")) {
            PlaceAtStart(*start);
            // Stored at once, so the next load finds a real location and does not fall back again.
            OnSavePlayerLocation();
        }
    } else if (engine::Transform* holder = CharacterHolder ? CharacterHolder->transform() : nullptr) {
        holder->SetPosition(location);
        // Of the saved rotation just the y angle is used; a tilt that was saved with it is
        // dropped.
        StandUpright(rotation.y);
    }
    // Told after the move, so the camera starts from the characters' new place and not from the
    // old one.
    if (engine::Camera* camera = MainCam())
        if (auto* controller = camera->GetComponent<CameraController>())
            controller->OnStartLevel();
    SetAgentEnabled(true);
    // This method can run more than once, and without the cancel each run would add another
    // repeating pulse. The first pulse comes after one second, later ones every PulseUpdateSpeed
    // seconds.
    CancelInvoke("SlowUpdate");
    InvokeRepeating("SlowUpdate", 1.0f, PulseUpdateSpeed);
}

void CharactersManager::OnSetStart() {
    Invoke("SetStartDelay", 0.1f);
}

// Unlike OnPlayerPosition, this ignores the stored location and overwrites it with the start.
// OnSetStart calls it by name 0.1 seconds later.
void CharactersManager::SetStartDelay() {
    if (engine::GameObject* start = engine::GameObject::Find("StartingLocation")) {
        SetAgentEnabled(false);
        PlaceAtStart(*start);
        SetAgentEnabled(true);
        OnSavePlayerLocation();
    }
    const bool jungle =
        GameManager::Instance && GameManager::Instance->CurrentProgressionState == ProgressionState::Jungle;
    engine::Camera* camera = MainCam();
    // In the Jungle Reduze may still have to stay hidden, and a mask other than all layers means
    // the camera is already leaving something out, so neither case is overruled. With no camera at
    // all the code goes on: OnShowReduze then does nothing, but the camera state is still set.
    if (jungle || (camera && camera->cullingMask != kAllLayers))
        return;
    if (ReduzeLocation && ReduzeLocation->Root)
        ReduzeLocation->Root->transform()->SetLocalPosition(engine::Vector3{0.0f});
    OnShowReduze();
    CurrentCameraState = E_CameraStates::Reduze;
}

// Despite its name this clears nothing: it brings back the stored flags for Rovuza's light,
// Rovuza's body and the tutorial, and then shows Reduze. Start also calls it when the progression
// is Meadows or earlier.
void CharactersManager::OnStartNewGame() {
    if (RovuzaLocation) {
        if (RovuzaLocation->MainLight)
            RovuzaLocation->MainLight->SetActive(Serializer::OnLoadBool("RovuzaLight"));
        if (RovuzaLocation->Rotator) {
            RovuzaLocation->Rotator->SetActive(Serializer::OnLoadBool("RovuzaMainObject"));
            // Read after SetActive, so it reflects the flag just loaded: a body stored as switched
            // off takes Rovuza's buttons with it.
            if (!RovuzaLocation->Rotator->activeSelf() && UIManager::Instance)
                UIManager::Instance->OnForceHideRovuzaUI();
        }
    }
    finishedTutorial = Serializer::OnLoadBool("finishedTutorial");
    if (finishedTutorial && UIManager::Instance)
        UIManager::Instance->OnForceNormalGameUI();
    OnShowReduze();
}

// --- Showing and hiding --------------------------------------------------------------------------

void CharactersManager::OnHideReduze() {
    engine::Camera* camera = MainCam();
    if (!camera)
        return;
    // Reduze is hidden by the camera's layer mask alone. His objects stay active and their
    // components keep running, so code that must stop him has to do so separately.
    camera->cullingMask = CameraHideReduze;
    if (auto* focus = camera->GetComponent<CameraFocus>())
        focus->OnRovuzaAlone(true);
}

// Replaces the whole mask, so it also undoes the mask set by OnHideReduzeRovuza. It does not
// switch Rovuza's objects back on; that takes OnToggleRovuza(true).
void CharactersManager::OnShowReduze() {
    engine::Camera* camera = MainCam();
    if (!camera)
        return;
    camera->cullingMask = CameraNormal;
    if (auto* focus = camera->GetComponent<CameraFocus>())
        focus->OnRovuzaAlone(false);
}

// Rovuza is hidden by switching objects off, not through the camera mask. The light is a separate
// reference from the visible body, so both are switched here; the new setting is not stored.
void CharactersManager::OnToggleRovuza(bool _toggle) {
    if (!RovuzaLocation)
        return;
    if (RovuzaLocation->MainLight)
        RovuzaLocation->MainLight->SetActive(_toggle);
    if (RovuzaLocation->Rotator)
        RovuzaLocation->Rotator->SetActive(_toggle);
}

void CharactersManager::OnHideRovuza() {
    OnToggleRovuza(false);
}

void CharactersManager::OnHideReduzeRovuza() {
    OnHideRovuza();
    if (engine::Camera* camera = MainCam())
        camera->cullingMask = CameraHideReduzeRovuza;
}

// Stores that Reduze has been found, which Start reads in the Jungle. The camera mask is left
// alone, so making him visible again takes OnShowReduze as well.
void CharactersManager::OnSaveReduze() {
    SavedReduze = true;
    Serializer::OnSave("savedReduze", true);
    if (UIManager::Instance)
        UIManager::Instance->OnforceNormalReduzeUI();
    if (ReduzeLocation && ReduzeLocation->Root)
        ReduzeLocation->Root->transform()->SetLocalPosition(engine::Vector3{0.0f});
}

void CharactersManager::DelayAudio() {
    if (MusicManager::Instance)
        MusicManager::Instance->OnActionMusic(true, 0.0f);
}

// --- Cinematic lock ------------------------------------------------------------------------------

void CharactersManager::OnEnableCinematicEvent(engine::GameObject* _parentingObject) {
    // Refused before anything has changed, since the object is needed further down and a half-made
    // lock would leave the characters stuck.
    if (!_parentingObject) {
        LogError("OnEnableCinematicEvent without an object to ride on; the characters stay free");
        return;
    }
    // Flight and the big light are ended through their own toggles while the old states still
    // hold. Once the states are overwritten below, the test for BigLight could no longer succeed
    // and the light would be left as it was.
    if (OnIsFlying())
        OnToggleFly();
    if (CurrentRovuzaCharacterState == E_RovuzaCharacterStates::BigLight)
        OnBigLight();
    SetAgentEnabled(false);
    PlayerMovementController* movement = ReduzeMovement();
    if (movement)
        movement->StopMovement();
    // Any Rovuza state besides Idle and LookAtMouse makes UpdateRovuzaStates return early, so the
    // mouse cannot take Rovuza out of the lock.
    CurrentCharacterState = E_CharacterStates::LockedCinematic;
    CurrentRovuzaCharacterState = E_RovuzaCharacterStates::LockedCinematic;
    if (CharacterHolder)
        CharacterHolder->transform()->SetParent(_parentingObject->transform(), true);
    // Done after the holder has changed parent, so the body ends exactly on the object and then
    // follows its motion through the holder.
    if (engine::GameObject* body = ReduzeBody()) {
        body->transform()->SetPosition(_parentingObject->transform()->position());
        body->transform()->SetRotation(_parentingObject->transform()->rotation());
    }
    OnDisableFootIK();
    if (movement)
        movement->OnBackToIdle();
}

// Never null, as it falls back to the top of the hub's own hierarchy; the callers use the result
// without testing it.
engine::GameObject* CharactersManager::PersistentRoot() const {
    if (DontDestroyOnLoadObject)
        return DontDestroyOnLoadObject.Get();
    // The hub itself lives on the persistent root.
    return transform()->root()->gameObject();
}

// The reverse of OnEnableCinematicEvent. Rovuza's Idle lasts only until the next
// UpdateRovuzaStates, which turns it into LookAtMouse unless mouse button 1 is held. A missing
// spot is logged, but the rest still runs, so the characters are released either way.
void CharactersManager::OnDisableCinematicEvent(engine::GameObject* _reduzeLocation) {
    CurrentCharacterState = E_CharacterStates::Idle;
    CurrentRovuzaCharacterState = E_RovuzaCharacterStates::Idle;
    engine::GameObject* root = PersistentRoot();
    if (CharacterHolder)
        CharacterHolder->transform()->SetParent(root->transform(), true);
    if (engine::GameObject* body = ReduzeBody()) {
        if (_reduzeLocation) {
            body->transform()->SetPosition(_reduzeLocation->transform()->position());
            body->transform()->SetRotation(_reduzeLocation->transform()->rotation());
        } else {
            LogError("OnDisableCinematicEvent without a spot; Reduze stays where he is");
        }
    }
    // Switched on only after the body has its final place, so the agent resumes from there.
    SetAgentEnabled(true);
    OnEnableFootIK();
    if (auto* keeper = root->GetComponent<DontDestroyOnLoad>())
        keeper->OnFix();
}

void CharactersManager::OnSceneUnloading(engine::Scene& _scene) {
    engine::GameObject* holder = CharacterHolder.Get();
    // A holder in another scene is not affected by this unload, and one without a parent is not
    // riding on anything, so both are left alone.
    if (!holder || holder->scene() != &_scene || !holder->transform()->parent())
        return;
    // A ride or scene that locked the characters is going with its region: without this the
    // holder, Reduze and Rovuza would go with it.
    engine::Transform* parent = holder->transform()->parent();
    LogWarning("scene '{}' unloads while the characters ride on '{}'; CharacterHolder goes back under "
               "the root",
               _scene.name(), parent->gameObject()->name());
    engine::GameObject* root = PersistentRoot();
    // Moving under the root helps only if the root itself survives. When it belongs to the scene
    // being unloaded, the holder is first detached from its parent and then kept across loads by
    // itself.
    if (root->scene() != &_scene) {
        holder->transform()->SetParent(root->transform(), true);
        if (auto* keeper = root->GetComponent<DontDestroyOnLoad>())
            keeper->OnFix();
    } else {
        holder->transform()->SetParent(nullptr, true);
        engine::DontDestroyOnLoad(holder);
    }
}

// --- Rovuza's state and the idle narration -------------------------------------------------------

void CharactersManager::UpdateRovuzaStates() {
    // The other states belong to whatever set them, such as a cinematic or the big light. That
    // code must put Idle back before the mouse has a say again.
    if (CurrentRovuzaCharacterState != E_RovuzaCharacterStates::Idle &&
        CurrentRovuzaCharacterState != E_RovuzaCharacterStates::LookAtMouse)
        return;
    CurrentRovuzaCharacterState = engine::Input::GetMouseButton(1) ? E_RovuzaCharacterStates::Idle
                                                                   : E_RovuzaCharacterStates::LookAtMouse;
}

void CharactersManager::UpdateGeneralNarration() {
    timer += engine::Time::deltaTime();
    if (timer < timerEnd)
        return;
    engine::Random& random = engine::Random::Global();
    // The next end is drawn before the checks below, so a turn that falls into a cinematic is
    // dropped, not postponed: the next attempt comes 30 to 240 seconds later.
    timerEnd = random.Range(30.0f, 240.0f);
    timer = 0.0f;

    SubtitleManager* subtitles = SubtitleManager::Instance.Get();
    if ((subtitles && (subtitles->IsCinematicEnabled || subtitles->IsSubtitlesEnabled)) || !InGame() ||
        InEscapeRoom)
        return;

    int line = random.RangeInclusive(0, 20);
    // Draws again until the number differs from the previous one. With 21 numbers to choose from,
    // 20 always remain, so the loop ends.
    while (line == prevRandomInt)
        line = random.RangeInclusive(0, 20);
    // Remembered even if the line turns out to be missing, so a number without a recording is not
    // tried twice running either.
    prevRandomInt = line;

    const std::string path =
        fmt::format("GeneralNarration/{}/General{}",
                    engine::EnumName(GameManager::Instance->CurrentProgressionState), line);
    // Which lines a region has is content: a missing one is skipped quietly.
    if (!engine::Engine::Current().Assets().Exists(path))
        return;
    auto narration = engine::Assets::Load<AudioFileObjectClass>(path);
    if (!narration || !narration->AudioClip)
        return;
    AudioFileObjectClass::PlayNarration(narration.get(), "CharactersManager");
}

void CharactersManager::OnResetGeneralNarrationTimer() {
    // After this call at least 30 seconds remain. With an end of 100 and a timer at 80, the 20
    // seconds left are replaced by a fresh 30 to 60; with the timer at 50, the 50 seconds left are
    // kept.
    if (timerEnd - timer < 30.0f) {
        timerEnd = engine::Random::Global().Range(30.0f, 60.0f);
        timer = 0.0f;
    }
}

// --- The owned helpers' face ----------------------------------------------------------------------

void CharactersManager::SlowUpdate() {
    // Runs at the PulseUpdateSpeed interval and not every frame, and not at all until
    // OnPlayerPosition has started it.
    pulse_.Tick();
}

// Gathers straight away, apart from the SlowUpdate rhythm, for callers that cannot wait for a
// pulse.
void CharactersManager::OnRefreshReduzeAbilityObjects() {
    pulse_.GatherReduzeAbilityObjects();
}

// From here on the hub only forwards. Reduze's abilities go to sequences_, which keeps callers and
// handler names independent of the helper that does the work.
void CharactersManager::OnUseAbility(E_ReduzeAbility _ability, int _singId) {
    sequences_.OnUseAbility(_ability, _singId);
}
void CharactersManager::LocationNotFound() {
    sequences_.LocationNotFound();
}
void CharactersManager::Push() {
    sequences_.Push();
}
void CharactersManager::Use() {
    sequences_.Use();
}
void CharactersManager::Stamp() {
    sequences_.Stamp();
}
void CharactersManager::PickUp() {
    sequences_.PickUp();
}
void CharactersManager::Drop() {
    sequences_.Drop();
}
void CharactersManager::Jump() {
    sequences_.Jump();
}
void CharactersManager::Noise() {
    sequences_.Noise();
}
void CharactersManager::Sing(int _id) {
    sequences_.Sing(_id);
}
void CharactersManager::OnPushByObject() {
    sequences_.OnPushByObject();
}
void CharactersManager::OnUseByObject() {
    sequences_.OnUseByObject();
}
void CharactersManager::OnPickUpByObject(PickupSpot* _object) {
    sequences_.OnPickUpByObject(_object);
}
void CharactersManager::OnDropObject(PickupSpot* _object) {
    sequences_.OnDropObject(_object);
}
void CharactersManager::UpdateJumpingAtJumpSpot(engine::GameObject* _jumpFrom, engine::GameObject* _jumpTo) {
    sequences_.UpdateJumpingAtJumpSpot(_jumpFrom, _jumpTo);
}
// Registered as a handler in Reflect, so a call by name arrives at the hub and is passed on from
// here.
void CharactersManager::PickupDelay() {
    sequences_.PickupDelay();
}
// All eight sequences share one stepping function, and the enumerator picks which one moves on.
// Each wrapper is called once per frame from Update, so a new sequence needs both a wrapper and a
// call there.
void CharactersManager::UpdateJumping() {
    sequences_.Update(ReduzeAbilitySequences::Sequence::Jump);
}
void CharactersManager::UpdateStamping() {
    sequences_.Update(ReduzeAbilitySequences::Sequence::Stamp);
}
void CharactersManager::UpdatePickUp() {
    sequences_.Update(ReduzeAbilitySequences::Sequence::PickUp);
}
void CharactersManager::UpdateDrop() {
    sequences_.Update(ReduzeAbilitySequences::Sequence::Drop);
}
void CharactersManager::UpdatePush() {
    sequences_.Update(ReduzeAbilitySequences::Sequence::Push);
}
void CharactersManager::UpdateUse() {
    sequences_.Update(ReduzeAbilitySequences::Sequence::Use);
}
void CharactersManager::UpdateNoise() {
    sequences_.Update(ReduzeAbilitySequences::Sequence::Noise);
}
void CharactersManager::UpdateSing() {
    sequences_.Update(ReduzeAbilitySequences::Sequence::Sing);
}

// Rovuza's abilities go to rovuza_ in the same way, including the scan and the big light.
void CharactersManager::OnUseAbilityRovuza(E_RovuzaAbility _ability) {
    rovuza_.OnUseAbilityRovuza(_ability);
}
void CharactersManager::OnActivate() {
    rovuza_.OnActivate();
}
void CharactersManager::OnTutorialActivate() {
    rovuza_.OnTutorialActivate();
}
void CharactersManager::OnTutorialDeactivate() {
    rovuza_.OnTutorialDeactivate();
}
void CharactersManager::OnSetupAbilitiesRovuza() {
    rovuza_.OnSetupAbilitiesRovuza();
}
// Serves to end the light as well: OnEnableCinematicEvent calls it when the state is BigLight.
void CharactersManager::OnBigLight() {
    rovuza_.OnBigLight();
}
void CharactersManager::EnableBigLight() {
    rovuza_.EnableBigLight();
}
void CharactersManager::SemiEnableBigLight() {
    rovuza_.SemiEnableBigLight();
}
void CharactersManager::DisableBigLight() {
    rovuza_.DisableBigLight();
}
void CharactersManager::OnScanObject() {
    rovuza_.OnScanObject();
}
void CharactersManager::ResetScanner() {
    rovuza_.ResetScanner();
}
// Stepped every frame from Update, whether or not the light is in use, so the helper itself
// decides if there is anything to do.
void CharactersManager::UpdateBigLight() {
    rovuza_.UpdateBigLight();
}
void CharactersManager::UpdateScanning() {
    rovuza_.UpdateScanning();
}

} // namespace brisal
