/*
 * Moves a moon over the middle of the magnets that are on, and with all four on lowers the ring
 * and shows the way. A later call to OnFinalMoonLocation sinks the moon into its socket, and
 * landing there with all four on leads to the finale that loads the next level. Handlers only set
 * the old and new positions and the moving flag; Update carries out the move and, at its end,
 * decides what follows. Steps are chained by Invoke, and finalMoonLocation, finaleBegun_,
 * finaleStarted_ and leftThroughTheMoon_ keep the stages apart. Start restores the saved state
 * before a delayed CheckStatus places the moon.
 */
#include "creature/moon/MoonPositioner_Manager.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/flow/GameManager.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "core/sound/MusicManager.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(MoonPositioner_Manager)

engine::SingletonRef<MoonPositioner_Manager> MoonPositioner_Manager::Instance;

namespace {
// The first five names are given to Invoke and match handlers registered in Reflect, so a method,
// its handler entry and its name here have to change together.
const engine::Name kCheckStatus("CheckStatus");
const engine::Name kDelayAnimation("DelayAnimation");
const engine::Name kPauseForAnimation("PauseForAnimation");
const engine::Name kShowWhereToGoNow("ShowWhereToGoNow");
const engine::Name kPauseForFinalAnimation("PauseForFinalAnimation");
const engine::Name kGoDown("GoDown");
const engine::Name kOpen("Open");
const engine::Name kEmission("_EmissionColor");
// Also the number of narrations OnUpdateMoonLocation can choose from, so a change here affects
// that table as well.
constexpr int kMagnets = 4;
constexpr float kCheckDelay = 1.0f;          // every magnet machine has reported by then
constexpr float kRingShotDelay = 5.0f;       // the ring's sinking before the way is shown
constexpr float kWayShotTime = 10.0f;        // the way shown before the camera returns
constexpr float kDescentDelay = 10.0f;       // awesome music before the final descent
constexpr float kFinaleDelay = 5.0f;         // the moon settled before the finale
constexpr float kRedRate = 10.0f;            // seconds to full red
constexpr float kRedLoop = 2.0f;             // the red loop's timer end: 20 s at that rate
constexpr float kPanicTime = 10.8f;
constexpr float kWorldOnFireFloor = 5.0f;
constexpr float kDesertExitTime = 2.0f;
constexpr float kFadeTime = 2.0f;
} // namespace

// Reads one flag from a boolean or from the integers 0 and 1. Values such as 2, 1.0 or a quoted
// "true" are refused: the error quotes the value found and out keeps what it had.
bool MagnetFlag::FromJson(const nlohmann::json& json, MagnetFlag& out, std::string& error) {
    if (json.is_boolean()) {
        out.on = json.get<bool>();
        return true;
    }
    if (json.is_number_integer() && (json.get<int>() == 0 || json.get<int>() == 1)) {
        out.on = json.get<int>() == 1;
        return true;
    }
    error = "expected true or false, found " + json.dump();
    return false;
}

void MoonPositioner_Manager::Reflect(engine::TypeBuilder<MoonPositioner_Manager>& t) {
    ENGINE_FIELD(MoonEndLocation);
    ENGINE_FIELD(Moon);
    ENGINE_FIELD(MoonLookat);
    ENGINE_FIELD(MoonSurface);
    ENGINE_FIELD(Moth);
    ENGINE_FIELD(NavMeshObstacle);
    ENGINE_FIELD(EnergyRingLower);
    ENGINE_FIELD(MoonMove);
    ENGINE_FIELD(MoonInserted);
    ENGINE_FIELD(MoonHitFloor);
    ENGINE_FIELD(MoonTurnRed);
    ENGINE_FIELD(ScaryMoment);
    ENGINE_FIELD(OpenHatch);
    ENGINE_FIELD(MothFlyAudioLoop);
    ENGINE_FIELD(movementCurve);
    ENGINE_FIELD(moveTime);
    ENGINE_FIELD(Magnets);
    ENGINE_FIELD(MagnetsFrames);
    ENGINE_FIELD(MagnetsParticles);
    ENGINE_FIELD(EnergyRing);
    ENGINE_FIELD(NavMeshObstaclesRing);
    ENGINE_FIELD(SpiderParent);
    ENGINE_FIELD(SpiderAnimators);
    ENGINE_FIELD(ExitHatch);
    ENGINE_FIELD(ReduzePositionExitHatch);
    ENGINE_FIELD(MagnetsActive);
    ENGINE_FIELD(CameraLocation_Moon);
    ENGINE_FIELD(CameraLocation_EnergyRing);
    ENGINE_FIELD(CameraLocation_WhereToGoNowRingIsGone);
    ENGINE_FIELD(CameraLocation_FinalMoon);
    ENGINE_FIELD(CameraLocation_PanicLocations);
    ENGINE_FIELD(CameraLocation_WorldOnFire);
    ENGINE_FIELD(CameraLocation_DesertExit);
    ENGINE_FIELD(AudioObject1);
    ENGINE_FIELD(AudioObject2);
    ENGINE_FIELD(AudioObject3);
    ENGINE_FIELD(AudioObject4);
    ENGINE_FIELD(AudioMoonSocket);
    ENGINE_FIELD(AudioMoonSocket2);
    ENGINE_FIELD(AudioMoonSocket3);
    ENGINE_HANDLER(OnUpdateMoonLocation);
    ENGINE_HANDLER(OnFinalMoonLocation);
    ENGINE_HANDLER(CheckStatus);
    ENGINE_HANDLER(DelayAnimation);
    ENGINE_HANDLER(PauseForAnimation);
    ENGINE_HANDLER(ShowWhereToGoNow);
    ENGINE_HANDLER(PauseForFinalAnimation);
    ENGINE_HANDLER(Oncompleted);
}

void MoonPositioner_Manager::Awake() {
    Instance.Claim(this);
}

void MoonPositioner_Manager::OnDestroy() {
    Instance.Release(this);
}

void MoonPositioner_Manager::Start() {
    const size_t magnets = MagnetsActive.size();
    if (magnets != static_cast<size_t>(kMagnets))
        LogError("field 'MagnetsActive' lists {} magnets, not {}; the ring sinks only with {} on", magnets,
                 kMagnets, kMagnets);
    const std::pair<const std::vector<engine::Ref<engine::GameObject>>*, const char*> lists[] = {
        {&Magnets, "Magnets"}, {&MagnetsFrames, "MagnetsFrames"}, {&MagnetsParticles, "MagnetsParticles"}};
    // The three lists run parallel to MagnetsActive: index k is the same magnet in each. A short
    // list is only reported here; the code that uses it checks k against its size.
    for (const auto& [list, field] : lists)
        if (list->size() < magnets)
            LogError("field '{}' lists {} entries for {} magnets; the missing ones are skipped", field,
                     list->size(), magnets);
    if (SpiderAnimators.empty())
        LogError("field 'SpiderAnimators' is empty; no spider panics");
    if (!Moon || !MoonLookat)
        LogError("field '{}' is not set; the moon does not move", Moon ? "MoonLookat" : "Moon");
    // Has to be read before the delayed check below, because Oncompleted sets finalMoonLocation,
    // which CheckStatus tests to decide whether the way is shown.
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    if (isComplete)
        Oncompleted();
    Invoke(kCheckStatus, kCheckDelay);
}

// Restores a finished moon after a load by hanging it above the socket, not in it; the descent
// itself is left to OnFinalMoonLocation. The flag is set before the early return, so a missing end
// location does not bring back the earlier stage.
void MoonPositioner_Manager::Oncompleted() {
    finalMoonLocation = true;
    if (!MoonEndLocation) {
        LogError("field 'MoonEndLocation' is not set; the moon stays where it hangs");
        return;
    }
    const engine::Vector3 socket = MoonEndLocation->transform()->position();
    if (MoonLookat)
        MoonLookat->transform()->SetPosition(socket + engine::Vector3(0, -kSocketLookatDrop, 0));
    if (Moon)
        Moon->transform()->SetPosition(socket + engine::Vector3(0, kHoverHeight, 0));
    Face();
}

// Only counts, whereas ComputeTarget also switches particles on and overwrites the target, so this
// one can be asked in the middle of a move.
int MoonPositioner_Manager::ActiveMagnets() const {
    return static_cast<int>(std::count_if(MagnetsActive.begin(), MagnetsActive.end(),
                                          [](const MagnetFlag& flag) { return flag.on; }));
}

// Only the magnets present in the scene count towards the middle; the heights are absolute.
int MoonPositioner_Manager::ComputeTarget() {
    // The present positions are the fallback: with no magnet on, or none of those on placed in the
    // scene, the target is where the moon already hangs.
    newPosition = Moon ? Moon->transform()->position() : engine::Vector3(0, 0, 0);
    newLookatPosition = MoonLookat ? MoonLookat->transform()->position() : engine::Vector3(0, 0, 0);
    engine::Vector3 sum(0, 0, 0);
    int active = 0;
    int placed = 0;
    for (size_t k = 0; k < MagnetsActive.size(); ++k) {
        if (!MagnetsActive[k].on)
            continue;
        // Counted before the object checks: the result is the number of flags on, while the mean
        // below divides by the objects really found. Four flags with one missing object return 4
        // but average 3 positions.
        ++active;
        if (k < MagnetsParticles.size() && MagnetsParticles[k])
            MagnetsParticles[k]->SetActive(true);
        if (k < Magnets.size() && Magnets[k]) {
            sum += Magnets[k]->transform()->position();
            ++placed;
        }
    }
    if (placed > 0) {
        const engine::Vector3 mean = sum / static_cast<float>(placed);
        // Two magnets at x 10, z 0 and x 20, z 8 put the moon over x 15, z 4. Moon and look-at
        // point share x and z and differ only in height, so the moon keeps facing along the
        // vertical.
        newPosition = engine::Vector3(mean.x, kHoverHeight, mean.z);
        newLookatPosition = engine::Vector3(mean.x, kLookatHeight, mean.z);
    }
    return active;
}

// Turns the moon to its look-at point and the magnets that are on to the moon; the others keep
// their direction. It has to run after the moon was placed, or everything would aim at the
// previous position.
void MoonPositioner_Manager::Face() {
    if (!Moon)
        return;
    if (MoonLookat)
        Moon->transform()->LookAt(MoonLookat->transform());
    const engine::Vector3 moon = Moon->transform()->position();
    for (size_t k = 0; k < MagnetsActive.size(); ++k) {
        if (!MagnetsActive[k].on)
            continue;
        if (k < Magnets.size() && Magnets[k])
            Magnets[k]->transform()->LookAt(Moon->transform());
        if (k < MagnetsFrames.size() && MagnetsFrames[k]) {
            engine::Transform* frame = MagnetsFrames[k]->transform();
            // The aim point takes the frame's own height, so the frame only swings sideways. With
            // a frame at height 3 and the moon at 40 it looks at a point at height 3, while the
            // magnet itself tilts up.
            frame->LookAt(engine::Vector3(moon.x, frame->position().y, moon.z));
        }
    }
}

// Brings the scene in line with the flags a moment after loading: the moon jumps to its place
// without a tween, and with all four magnets on the ring goes down again.
void MoonPositioner_Manager::CheckStatus() {
    const int active = ComputeTarget();
    if (Moon)
        Moon->transform()->SetPosition(newPosition);
    if (MoonLookat)
        MoonLookat->transform()->SetPosition(newLookatPosition);
    Face();
    if (active != kMagnets)
        return;
    Shot(CameraLocation_EnergyRing, "CameraLocation_EnergyRing", E_CameraTransitions::Fade);
    for (const engine::Ref<engine::GameObject>& obstacle : NavMeshObstaclesRing)
        if (obstacle)
            obstacle->SetActive(false);
    PlaySound(EnergyRingLower, 0.5f);
    for (const engine::Ref<engine::Animator>& ring : EnergyRing)
        if (ring)
            ring->SetTrigger(kGoDown);
    // Once the moon has been sent to its socket, pointing out the way is over, so the chain of way
    // shots is not started.
    if (!finalMoonLocation)
        Invoke(kPauseForAnimation, kRingShotDelay);
}

// Starts a move after the magnet flags have changed. It only records the two ends and resets the
// tween; Update does the moving. A call during a move starts a new one from where the moon is at
// that moment.
void MoonPositioner_Manager::OnUpdateMoonLocation() {
    PlaySound(MoonMove, 1.0f);
    moving = true;
    oldPosition = Moon ? Moon->transform()->position() : engine::Vector3(0, 0, 0);
    oldLookatPosition = MoonLookat ? MoonLookat->transform()->position() : engine::Vector3(0, 0, 0);
    const int active = ComputeTarget();
    if (active > 0) {
        Shot(CameraLocation_Moon, "CameraLocation_Moon", E_CameraTransitions::Fade);
        const std::shared_ptr<AudioFileObjectClass>* narrations[] = {&AudioObject1, &AudioObject2, &AudioObject3,
                                                                     &AudioObject4};
        // The narration goes by the number of magnets on, not by which ones: with three on
        // AudioObject3 plays. The bound guards the table against a longer flag list.
        if (active <= 4)
            Narrate(*narrations[active - 1]);
    }
    if (Moon && MoonLookat)
        Moon->transform()->LookAt(MoonLookat->transform());
    currentMoveTween = 0.0f;
}

void MoonPositioner_Manager::Update() {
    if (!moving)
        return;
    if (CameraLocation_Moon && Moon)
        CameraLocation_Moon->transform()->LookAt(Moon->transform());
    if (Moon && MoonLookat)
        Moon->transform()->LookAt(MoonLookat->transform());
    // Counts the share of the move done, not seconds: with a moveTime of 5, a frame of 0.02 s adds
    // 0.004, so the move takes about 250 frames.
    currentMoveTween += engine::Time::deltaTime() / moveTime;
    if (currentMoveTween < 1.0f) {
        // The curve shapes only the position; the end of the move is judged by the raw value, so
        // it comes after moveTime whatever the curve returns.
        const float t = movementCurve.Evaluate(currentMoveTween);
        if (Moon)
            Moon->transform()->SetPosition(oldPosition + (newPosition - oldPosition) * t);
        if (MoonLookat)
            MoonLookat->transform()->SetPosition(oldLookatPosition + (newLookatPosition - oldLookatPosition) * t);
    } else {
        if (CameraController* camera = Camera())
            camera->OnShakeBig(1.0f);
        // Sets the exact target, since the last curve value need not be 1.
        if (Moon)
            Moon->transform()->SetPosition(newPosition);
        if (MoonLookat)
            MoonLookat->transform()->SetPosition(newLookatPosition);
        // Decides once per move what follows: the finale for a moon sent to its socket, the ring
        // and then the way for the fourth magnet before that, and otherwise the end of the shot. A
        // full set after Reduze has left through the moon also takes the last branch.
        const bool all = ActiveMagnets() == kMagnets;
        if (all && finalMoonLocation && !leftThroughTheMoon_) {
            // In the socket with all four magnets on (the last may have come on after the chain): the
            // finale plays from here, so the way out stays shut.
            finaleBegun_ = true;
            PlaySound(MoonHitFloor, 0.5f);
            PlaySound(MoonInserted, 0.5f);
            Invoke(kPauseForFinalAnimation, kFinaleDelay);
        } else if (all && !finalMoonLocation) {
            LowerRing();
            Invoke(kPauseForAnimation, kRingShotDelay);
        } else {
            EndShot();
        }
        // Only now, so the whole landing block runs once and the next Update returns at its first
        // test.
        moving = false;
    }
    Face();
}

void MoonPositioner_Manager::LowerRing() {
    Shot(CameraLocation_EnergyRing, "CameraLocation_EnergyRing", E_CameraTransitions::Fade);
    for (const engine::Ref<engine::Animator>& ring : EnergyRing)
        if (ring)
            ring->SetTrigger(kGoDown);
    for (const engine::Ref<engine::GameObject>& obstacle : NavMeshObstaclesRing)
        if (obstacle)
            obstacle->SetActive(false);
}

// Second link of the chain that starts with the ring shot: the way is shown 5 s after the ring
// starts down and held for 10 s, so the camera is freed about 15 s after the ring shot began.
void MoonPositioner_Manager::PauseForAnimation() {
    Shot(CameraLocation_WhereToGoNowRingIsGone, "CameraLocation_WhereToGoNowRingIsGone", E_CameraTransitions::Lerp);
    Invoke(kShowWhereToGoNow, kWayShotTime);
}

// Asked with a fade and ended at once: the camera returns to Reduze through a fade.
void MoonPositioner_Manager::ShowWhereToGoNow() {
    Shot(CameraLocation_WhereToGoNowRingIsGone, "CameraLocation_WhereToGoNowRingIsGone", E_CameraTransitions::Fade);
    if (CameraController* camera = Camera())
        camera->OnToggleFixedCinematic(nullptr, E_CameraTransitions::Fade, 0.0f);
}

void MoonPositioner_Manager::OnFinalMoonLocation() {
    if (leftThroughTheMoon_) {
        LogInfo("Reduze is leaving through the moon; the finale stays off");
        return;
    }
    // Only a chain connected with all four magnets on sends the moon into the finale; with fewer the
    // moon only sinks into its socket and no finale plays yet, so a chain stamped early must not shut
    // the way out through the moon: that stays open until the last magnet comes on.
    if (ActiveMagnets() == kMagnets)
        finaleBegun_ = true;
    if (MusicManager::Instance)
        MusicManager::Instance->OnAwesomeMusic(true, false);
    // Called live and again at load by a chain connected before: one descent at a time.
    CancelInvoke(kDelayAnimation);
    Invoke(kDelayAnimation, kDescentDelay);
}

// Bars the finale in two places: OnFinalMoonLocation refuses to start a descent, and a descent
// still under way lands without the finale and simply ends its shot.
void MoonPositioner_Manager::OnLeaveThroughTheMoon() {
    leftThroughTheMoon_ = true;
}

void MoonPositioner_Manager::DelayAnimation() {
    PlaySound(MoonMove, 1.0f);
    Shot(CameraLocation_Moon, "CameraLocation_Moon", E_CameraTransitions::Fade);
    Narrate(AudioMoonSocket);
    // Set as the descent begins, so that Update takes the landing branch at its end and not the
    // ring. The save is written here too: quitting during the descent still loads as completed.
    finalMoonLocation = true;
    isComplete = true;
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    moving = true;
    oldPosition = Moon ? Moon->transform()->position() : engine::Vector3(0, 0, 0);
    oldLookatPosition = MoonLookat ? MoonLookat->transform()->position() : engine::Vector3(0, 0, 0);
    if (MoonEndLocation) {
        newPosition = MoonEndLocation->transform()->position();
        // The look-at point ends below the socket on the same vertical, so the moon still faces
        // down when it arrives.
        newLookatPosition = newPosition + engine::Vector3(0, -kSocketLookatDrop, 0);
    } else {
        LogError("field 'MoonEndLocation' is not set; the moon descends where it hangs");
        // Start and target are the same, yet the move still runs its full time, so the landing and
        // what follows it are reached.
        newPosition = oldPosition;
        newLookatPosition = oldLookatPosition;
    }
    currentMoveTween = 0.0f;
}

// More than one landing can queue this call; the flag lets only the first start the coroutine, as
// a second would run the shots and the level change twice.
void MoonPositioner_Manager::PauseForFinalAnimation() {
    if (finaleStarted_)
        return;
    finaleStarted_ = true;
    StartCoroutine(FinalDesertAnimation());
}

// Plays the ending as one timed sequence, each wait setting the length of the stage before it.
// Missing objects, clips or shots are skipped so that it always gets to its last step.
engine::Routine MoonPositioner_Manager::FinalDesertAnimation() {
    // 1. The moon turns red.
    CameraController* camera = Camera();
    if (camera)
        camera->OnShakeSmall(50.0f);
    if (MusicManager::Instance) {
        MusicManager::Instance->OnAwesomeMusic(false, false);
        MusicManager::Instance->OnActionMusic(true, 0.0f);
    }
    Shot(CameraLocation_FinalMoon, "CameraLocation_FinalMoon", E_CameraTransitions::Fade);
    // Taken just before the narration starts, so that stage 4 can work out how much of it is left
    // after the waits in between.
    const float started = engine::Time::realtimeSinceStartup();
    const float socket2 = TimingLength(AudioMoonSocket2, "AudioMoonSocket2");
    Narrate(AudioMoonSocket2);
    PlaySound(MoonTurnRed, 2.0f);
    std::shared_ptr<engine::Material> surface = MoonSurface ? MoonSurface->material() : nullptr;
    // Read once before the loop: blending from a fixed start gives an even ramp, while reading the
    // changed colour back each frame would speed it up.
    const engine::Color from = surface ? surface->GetColor(kEmission) : engine::Color::Black;
    // 2. Full red after 10 s; the loop lasts 20 s.
    for (float timer = 0.0f; timer < kRedLoop;) {
        timer += engine::Time::deltaTime() / kRedRate;
        if (surface)
            surface->SetColor(kEmission, engine::Color::Lerp(from, engine::Color::Red, timer));
        co_await engine::NextFrame();
    }
    // 3. The spiders panic; the last one keeps its pace.
    PlaySound(ScaryMoment, 0.5f);
    Shot(CameraLocation_PanicLocations, "CameraLocation_PanicLocations", E_CameraTransitions::Fade);
    if (SpiderParent)
        SpiderParent->SetActive(true);
    // Looked up again because the main camera may have changed during the red stage.
    if ((camera = Camera()))
        camera->OnShakeSmall(50.0f);
    // Writing i + 1 < size instead of i < size - 1 matters for an empty list, where the unsigned
    // subtraction would wrap to a huge count. With five spiders the first four get a random pace.
    for (size_t i = 0; i + 1 < SpiderAnimators.size(); ++i)
        if (SpiderAnimators[i])
            SpiderAnimators[i]->speed = engine::Random::Global().Range(0.7f, 1.2f);
    co_await engine::WaitForSeconds(kPanicTime);
    // 4. The world on fire until the red moon's narration ends, never less than 5 s.
    Shot(CameraLocation_WorldOnFire, "CameraLocation_WorldOnFire", E_CameraTransitions::Fade);
    // About 30.8 s have passed by now, 20 of red and 10.8 of panic. A 40 s narration leaves a wait
    // of about 9.2 s; a 33 s one leaves 2.2 s, so the floor of 5 s applies.
    co_await engine::WaitForSeconds(
        std::max(kWorldOnFireFloor, socket2 - (engine::Time::realtimeSinceStartup() - started)));
    // 5. The way out.
    Shot(CameraLocation_DesertExit, "CameraLocation_DesertExit", E_CameraTransitions::Fade);
    co_await engine::WaitForSeconds(kDesertExitTime);
    // 6. The hatch opens.
    PlaySound(OpenHatch, 0.5f);
    if (MothFlyAudioLoop)
        MothFlyAudioLoop->SetActive(true);
    if (ExitHatch)
        ExitHatch->SetTrigger(kOpen);
    if (Moth)
        Moth->SetActive(true);
    if (NavMeshObstacle)
        NavMeshObstacle->SetActive(false);
    const float socket3 = TimingLength(AudioMoonSocket3, "AudioMoonSocket3");
    Narrate(AudioMoonSocket3);
    // The last narration is split in two: for a 12 s clip Reduze starts running after 6 s and the
    // fade begins 6 s later. With a length of 0 both waits vanish and the sequence goes straight
    // on.
    co_await engine::WaitForSeconds(socket3 * 0.5f);
    // 7. Reduze runs out.
    PlayerMovementController* movement = hub::ReduzeMovement();
    if (movement && ReduzePositionExitHatch)
        movement->SetGroundDestination(ReduzePositionExitHatch->transform()->position(),
                                       ReduzePositionExitHatch->transform()->rotation(), false);
    else
        LogError("{}; Reduze is not sent to the hatch",
                 ReduzePositionExitHatch ? "Reduze has no movement controller" : "field 'ReduzePositionExitHatch' is not set");
    hub::OnForceRunning();
    co_await engine::WaitForSeconds(socket3 * 0.5f);
    // 8. Fade out.
    if (GameManager::Instance)
        GameManager::Instance->OnFadeToBlackPrep();
    co_await engine::WaitForSeconds(kFadeTime);
    // 9. The Desert ends.
    EndShot();
    if (GameManager::Instance)
        GameManager::Instance->OnLoadNextLevel();
    else
        LogError("no GameManager; the Desert does not end");
}

// Null without a main camera or without the component on it, so callers test the result. It is
// fetched on each call and not kept, so a change of main camera is picked up.
CameraController* MoonPositioner_Manager::Camera() const {
    engine::Camera* main = engine::Camera::main();
    return main ? main->GetComponent<CameraController>() : nullptr;
}

// A missing shot is told and skipped: asking with no shot would end the one that runs.
void MoonPositioner_Manager::Shot(engine::GameObject* shot, const char* field, E_CameraTransitions transition) {
    if (!shot) {
        LogError("field '{}' is not set; the camera keeps its shot", field);
        return;
    }
    if (CameraController* camera = Camera())
        camera->OnToggleFixedCinematic(shot, transition, 0.0f);
}

// Passing no shot ends the running one. Shot asks with a duration of 0, which holds until
// replaced, so a chain that opened one has to end here or in ShowWhereToGoNow.
void MoonPositioner_Manager::EndShot() {
    if (CameraController* camera = Camera())
        camera->OnToggleFixedCinematic(nullptr, E_CameraTransitions::Lerp, 0.0f);
}

// A clip left unset, or no AudioManager, means silence without a log entry; unlike the lengths in
// TimingLength, no wait depends on these sounds.
void MoonPositioner_Manager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volume) const {
    if (clip && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, volume);
}

void MoonPositioner_Manager::Narrate(const std::shared_ptr<AudioFileObjectClass>& narration) const {
    if (narration)
        AudioFileObjectClass::PlayNarration(narration.get(), "MoonPositioner_Manager");
}

// The finale's waits come from these lengths: a missing one counts as 0 so the Desert still ends.
float MoonPositioner_Manager::TimingLength(const std::shared_ptr<AudioFileObjectClass>& narration,
                                           const char* field) const {
    if (narration && narration->AudioClip)
        return narration->AudioClip->length();
    LogError("field '{}' has no narration clip; its wait counts as 0 s", field);
    return 0.0f;
}

} // namespace brisal
