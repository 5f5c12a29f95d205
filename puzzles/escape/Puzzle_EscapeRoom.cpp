/*
 * Runs the escape room from capture to release. A capture fixes which hatch the next escape uses
 * and moves Reduze into the room; the exit volume later starts a coroutine that takes him to that
 * hatch through a fixed series of waits. The hatch index goes through the save, so a capture made
 * before a load still decides the escape after it. The lighting component works apart from both:
 * its volume shows or hides the room, tells the hub, and sets the direction in which the main
 * light's shadows drift each frame.
 */
#include "puzzles/escape/Puzzle_EscapeRoom.h"

#include "abilities/story/StorySteps.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/flow/FadeController.h"
#include "core/flow/GameManager.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"
#include "engine/render/Light.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_EscapeRoom)
ENGINE_REGISTER_COMPONENT(Puzzle_EscapeRoomExit)
ENGINE_REGISTER_COMPONENT(Puzzle_EscapeRoomLighting)

namespace {

// Used for the fades both ways. The first wait and the fourth in Escape repeat this length as a
// literal 1.0, so change them together or Reduze is moved before the screen is black.
constexpr float kFadeSeconds = 1.0f;
// Playback rate of the hatch animators: at 1.5 a clip of 3 s plays in 2 s.
constexpr float kHatchSpeed = 1.5f;

// Null when there is no game manager or it has no fade controller. Callers then skip the fade but
// keep their waits, so the timing of the escape stays the same.
FadeController* Fade() {
    GameManager* game = GameManager::Instance.Get();
    return game ? game->ThisFadeController.Get() : nullptr;
}

void TriggerAll(const std::vector<engine::Ref<engine::Animator>>& animators, const char* trigger) {
    for (const engine::Ref<engine::Animator>& animator : animators)
        if (animator) {
            animator->SetTrigger(trigger);
            animator->speed = kHatchSpeed;
        }
}

// The move goes through the movement controller instead of writing Reduze's transform; without a
// controller nothing moves.
void Teleport(const engine::Vector3& position) {
    if (PlayerMovementController* movement = hub::ReduzeMovement())
        movement->OnTeleport(position);
}

} // namespace

// --- The room ----------------------------------------------------------------------------------

void Puzzle_EscapeRoom::Reflect(engine::TypeBuilder<Puzzle_EscapeRoom>& t) {
    // ReduzeCurrentEscapeLocation and isLock are not listed: they are running state, set by Start,
    // OnCaptured and Escape.
    ENGINE_FIELD(ReduzeCapturedLocation);
    ENGINE_FIELD(ReduzeEscapeLocation);
    ENGINE_FIELD(EscapeHatchAnimation);
    ENGINE_FIELD(CloseHatchAudio);
    ENGINE_FIELD(ThisAudio);
    ENGINE_HANDLER(OnCaptured);
}

// Filled on first use, by Start or by a capture, whichever comes first; loading and saving must
// share this one string.
const std::string& Puzzle_EscapeRoom::Key() {
    if (key_.empty())
        key_ = UniqueID::GetUniqueString(this);
    return key_;
}

void Puzzle_EscapeRoom::Start() {
    if (ReduzeEscapeLocation.empty()) {
        LogError("field 'ReduzeEscapeLocation' lists no hatch; an escape only fades back");
        return;
    }
    int index = Serializer::OnLoadInt(Key());
    // A scene whose hatch list shrank after the save: the first hatch, rather than none.
    if (index < 0 || index >= static_cast<int>(ReduzeEscapeLocation.size())) {
        LogWarning("saved hatch {} is beyond the {} listed; hatch 0 is used", index,
                   ReduzeEscapeLocation.size());
        index = 0;
    }
    ReduzeCurrentEscapeLocation = ReduzeEscapeLocation[static_cast<size_t>(index)];
}

// Finds the nearest hatch in one pass. With hatches 9, 4 and 4 units away, index 0 is taken first,
// index 1 replaces it, and index 2 does not, since 4 is not less than 4. Empty entries are skipped
// but keep their place, so the saved index fits the full list that Start reads.
void Puzzle_EscapeRoom::OnCaptured(engine::Vector3 _location) {
    float nearest = 0.0f;
    int chosen = -1;
    for (size_t i = 0; i < ReduzeEscapeLocation.size(); ++i) {
        const engine::GameObject* hatch = ReduzeEscapeLocation[i].Get();
        if (!hatch)
            continue;
        const float distance = engine::VectorMath::Distance(hatch->transform()->position(), _location);
        // The test for a negative index accepts the first hatch found; against the starting 0
        // alone no distance could ever be smaller.
        if (chosen < 0 || distance < nearest) {
            nearest = distance;
            chosen = static_cast<int>(i);
        }
    }
    // With no hatch found, the earlier choice and its saved index stay as they were.
    if (chosen >= 0) {
        ReduzeCurrentEscapeLocation = ReduzeEscapeLocation[static_cast<size_t>(chosen)];
        Serializer::OnSave(Key(), chosen);
        LogInfo("captured; the escape leaves by hatch {}", chosen);
    }
    if (ReduzeCapturedLocation)
        Teleport(ReduzeCapturedLocation->transform()->position());
    else
        LogError("field 'ReduzeCapturedLocation' is not set; Reduze stays where he was caught");
    // Must follow the teleport, or the place of capture would be saved instead of the room.
    hub::OnSavePlayerLocation();
}

engine::Routine Puzzle_EscapeRoom::OnEscaped() {
    return Escape(this);
}

// Static, and given a Ref instead of using this, because the room may be gone when a wait ends;
// self is therefore tested after every co_await before it is used. Counted from the start:
// teleport at 1 s, hatches open at 3 s, picture back from 3.5 s, hatches close at 4.5 s, end at
// 7.5 s.
engine::Routine Puzzle_EscapeRoom::Escape(engine::Ref<Puzzle_EscapeRoom> self) {
    if (!self || self->isLock)
        co_return;
    // Set before the first wait, so a second entry during the fade already finds the lock.
    self->isLock = true;
    self->LogInfo("the escape starts");
    if (FadeController* fade = Fade())
        fade->OnFadeToBlack(kFadeSeconds);
    co_await engine::WaitForSeconds(1.0f);
    if (!self)
        co_return;

    // Covers a room that holds no current hatch, for instance when the saved index pointed at an
    // empty entry.
    if (!self->ReduzeCurrentEscapeLocation && !self->ReduzeEscapeLocation.empty())
        self->ReduzeCurrentEscapeLocation = self->ReduzeEscapeLocation.front();
    engine::GameObject* hatch = self->ReduzeCurrentEscapeLocation.Get();
    if (!hatch) {
        // Nowhere to leave by: the screen must not stay black.
        self->LogError("no hatch to escape by (field 'ReduzeEscapeLocation'); back to the game");
        if (FadeController* fade = Fade())
            fade->OnFadeToGame(kFadeSeconds);
        self->isLock = false;
        co_return;
    }
    Teleport(hatch->transform()->position());
    co_await engine::WaitForSeconds(2.0f);
    if (!self)
        co_return;

    TriggerAll(self->EscapeHatchAnimation, "Open");
    CameraController* camera = StorySteps::Camera(*self);
    engine::Transform* mark =
        hatch->transform()->childCount() > 0 ? hatch->transform()->GetChild(0) : nullptr;
    // The shot needs both a camera and a mark. A missing mark is logged; a missing camera only
    // drops the shot, and the escape goes on.
    if (camera && mark)
        camera->OnToggleFixedCinematic(mark->gameObject(), E_CameraTransitions::Fade, 0.0f);
    else if (!mark)
        self->LogWarning("hatch '{}' has no camera mark as its first child; no shot", hatch->name());
    // Half a second under black for the shot to take hold before the picture returns.
    co_await engine::WaitForSeconds(0.5f);
    if (!self)
        co_return;

    if (FadeController* fade = Fade())
        fade->OnFadeToGame(kFadeSeconds);
    co_await engine::WaitForSeconds(1.0f);
    if (!self)
        co_return;

    TriggerAll(self->EscapeHatchAnimation, "Close");
    // Played once, however many hatches close, and at Reduze's root instead of at a hatch.
    if (self->CloseHatchAudio && AudioManager::Instance)
        if (engine::GameObject* root = hub::ReduzeLocation() ? hub::ReduzeLocation()->Root.Get() : nullptr)
            AudioManager::Instance->OnPlaySFX(self->CloseHatchAudio, 1.0f, root->transform()->position());
    co_await engine::WaitForSeconds(3.0f);
    if (!self)
        co_return;

    // The same test as at the start of the shot, so the camera is released only if it was taken.
    if (camera && mark)
        camera->OnToggleFixedCinematic(nullptr, E_CameraTransitions::Fade, 0.0f);
    hub::OnSavePlayerLocation();
    if (self->ThisAudio)
        AudioFileObjectClass::PlayNarration(self->ThisAudio.get(), "Puzzle_EscapeRoom");
    // Released last, on this path and on the one without a hatch; an early return that left it set
    // would block every later escape.
    self->isLock = false;
    self->LogInfo("escaped");
}

// --- The exit ----------------------------------------------------------------------------------

void Puzzle_EscapeRoomExit::Reflect(engine::TypeBuilder<Puzzle_EscapeRoomExit>& t) {
    ENGINE_FIELD(ThisEscapeRoom);
    ENGINE_HANDLER(TriggerEnter);
}

void Puzzle_EscapeRoomExit::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    if (!ThisEscapeRoom)
        LogError("field 'ThisEscapeRoom' is not set; the exit leads nowhere");
}

// The coroutine is started on the exit, not on the room. Entering again while an escape runs
// starts a second routine, which ends at once on isLock.
void Puzzle_EscapeRoomExit::TriggerEnter(engine::GameObject*) {
    if (ThisEscapeRoom)
        StartCoroutine(ThisEscapeRoom->OnEscaped());
}

// --- Presence and light ------------------------------------------------------------------------

void Puzzle_EscapeRoomLighting::Reflect(engine::TypeBuilder<Puzzle_EscapeRoomLighting>& t) {
    ENGINE_FIELD(ThisEscapeRoom);
    ENGINE_FIELD(LightsInEscapeRoom);
    ENGINE_FIELD(ChargeSpeed);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

// Hides the room directly instead of through Show, so the hub's flag is not touched at load.
void Puzzle_EscapeRoomLighting::Start() {
    isEnabled = false;
    if (ThisEscapeRoom)
        ThisEscapeRoom->SetActive(false);
    for (const engine::Ref<engine::GameObject>& light : LightsInEscapeRoom)
        if (light)
            light->SetActive(false);
    if (engine::GameObject* sun = engine::GameObject::Find("Directional Light"))
        mainLight = sun->GetComponent<engine::Light>();
    // Read before Update has changed the light: this is the level the shadows return to after each
    // visit.
    if (mainLight)
        mainLightShadowStrength = mainLight->shadowStrength;
    else
        LogInfo("no scene object 'Directional Light' with a light; the shadows stay as they are");
}

// The one switch for entering and leaving. isEnabled also answers OnInEscapeRoom, which the
// singing speaker asks before it plays.
void Puzzle_EscapeRoomLighting::Show(bool inside) {
    hub::SetInEscapeRoom(inside);
    if (ThisEscapeRoom)
        ThisEscapeRoom->SetActive(inside);
    isEnabled = inside;
    for (const engine::Ref<engine::GameObject>& light : LightsInEscapeRoom)
        if (light)
            light->SetActive(inside);
}

void Puzzle_EscapeRoomLighting::TriggerEnter(engine::GameObject*) {
    Show(true);
}

void Puzzle_EscapeRoomLighting::TriggerExit(engine::GameObject*) {
    Show(false);
}

// Moves the shadow strength towards 1 inside and back to the starting level outside. From 0.4 at a
// ChargeSpeed of 0.5 either way takes about 1.2 s; leaving halfway turns it round from where it
// is.
void Puzzle_EscapeRoomLighting::Update() {
    if (!mainLight)
        return;
    const float step = ChargeSpeed * engine::Time::deltaTime();
    if (isEnabled && mainLight->shadowStrength < 1.0f)
        mainLight->shadowStrength += step;
    else if (!isEnabled && mainLight->shadowStrength > mainLightShadowStrength)
        mainLight->shadowStrength -= step;
}

} // namespace brisal
