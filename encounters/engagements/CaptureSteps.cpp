/*
 * Stages the capture of Reduze by a spider. The steps are static, keep no state of their own and
 * reach the player, camera, fades and sound through the hub and the global managers.
 * SpiderCaptureSequence strings them together in time: Reduze is placed, the opening shot and
 * remark play, the spider pounces, the screen goes black, he is put into the escape room and the
 * picture returns. The caller owns the running flag and the random source; the waypoint and
 * turning helpers work only on what they are handed.
 */
#include "encounters/engagements/CaptureSteps.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "characters/hub/ReduzeLocations.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/flow/FadeController.h"
#include "core/flow/GameManager.h"
#include "core/sound/AudioManager.h"
#include "core/sound/MusicManager.h"
#include "encounters/cinematics/CinematicSteps.h"
#include "puzzles/escape/Puzzle_EscapeRoom.h"
#include "puzzles/guards/Camouflage.h"
#include "puzzles/rides/Lift_Controller.h"

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"

#include <limits>

namespace brisal {

engine::GameObject* CaptureStaging::At(size_t index) const {
    return index < marks.size() ? marks[index].Get() : nullptr;
}

bool CaptureSteps::CheckStaging(const engine::Component& self,
                                const std::vector<engine::Ref<engine::GameObject>>& marks, const char* field) {
    size_t set = 0;
    // Entries past the fourth are ignored: a list of five whose third is empty counts 3 and fails.
    for (size_t i = 0; i < marks.size() && i < CaptureStaging::kMarks; ++i)
        set += marks[i] ? 1 : 0;
    if (set == CaptureStaging::kMarks)
        return true;
    self.LogError("field '{}' has {} of its {} marks (opening shot, pounce shot, Reduze's mark, attack "
                  "spider); a capture skips the missing ones",
                  field, set, CaptureStaging::kMarks);
    return false;
}

engine::GameObject* CaptureSteps::NextWaypoint(const std::vector<engine::Ref<engine::GameObject>>& waypoints,
                                               engine::GameObject* current, const engine::Vector3& reduze) {
    // The bar stays fixed while current changes. With Reduze 10 from current and waypoints at 4
    // and then 7, both pass and the one at 7 is returned; the next call has a bar of 7 and picks
    // the one at 4. Without a current, the infinite bar lets a set waypoint at any finite distance
    // pass.
    const float bar = current ? engine::VectorMath::Distance(reduze, current->transform()->position())
                              : std::numeric_limits<float>::infinity();
    for (const engine::Ref<engine::GameObject>& waypoint : waypoints) {
        engine::GameObject* candidate = waypoint.Get();
        if (candidate && candidate != current &&
            engine::VectorMath::Distance(reduze, candidate->transform()->position()) < bar)
            current = candidate;
    }
    return current;
}

void CaptureSteps::Face(engine::Transform& spider, const engine::Vector3& reduze, float factor) {
    engine::Vector3 towards = reduze - spider.position();
    // Dropping the height keeps the spider from tilting when Reduze stands higher or lower.
    // Straight above or below it, no direction is left to normalize, so the rotation stays as it
    // is.
    towards.y = 0.0f;
    if (engine::VectorMath::Magnitude(towards) < 1e-5f)
        return;
    const engine::Quaternion facing = engine::QuaternionMath::LookRotation(engine::VectorMath::Normalize(towards));
    spider.SetRotation(engine::QuaternionMath::Slerp(spider.rotation(), facing, factor));
}

engine::Vector3 CaptureSteps::ReduzeRoot() {
    const ReduzeLocations* anchors = hub::ReduzeLocation();
    if (anchors && anchors->Root)
        return anchors->Root->transform()->position();
    const engine::GameObject* body = hub::ReduzeBody();
    return body ? body->transform()->position() : engine::Vector3{0, 0, 0};
}

bool CaptureSteps::Camouflaged(E_AllFabrics fabric) {
    return Camouflage::Test(fabric);
}

void CaptureSteps::StopReduze() {
    if (PlayerMovementController* movement = hub::ReduzeMovement())
        movement->StopMovement();
}

void CaptureSteps::TeleportReduze(const engine::GameObject* mark) {
    if (PlayerMovementController* movement = hub::ReduzeMovement(); movement && mark)
        movement->OnTeleport(mark->transform()->position());
}

void CaptureSteps::SendReduze(const engine::GameObject* mark) {
    if (PlayerMovementController* movement = hub::ReduzeMovement(); movement && mark)
        movement->SetGroundDestination(mark->transform()->position(), mark->transform()->rotation(), false);
}

void CaptureSteps::ForceRunning() {
    hub::OnForceRunning();
}

void CaptureSteps::Shot(engine::GameObject* viewpoint, float delay) {
    if (CameraController* camera = CinematicSteps::Camera(); camera && viewpoint)
        camera->OnToggleFixedCinematic(viewpoint, E_CameraTransitions::Fade, delay);
}

void CaptureSteps::EndShot() {
    CinematicSteps::EndFixedShot(CinematicSteps::Camera(), E_CameraTransitions::Fade);
}

void CaptureSteps::ShakeCamera(Shake kind, float seconds) {
    CameraController* camera = CinematicSteps::Camera();
    if (!camera)
        return;
    switch (kind) {
    case Shake::SuperSmall:
        camera->OnShakeSuperSmall(seconds);
        break;
    case Shake::Small:
        camera->OnShakeSmall(seconds);
        break;
    case Shake::Normal:
        camera->OnShake(seconds);
        break;
    case Shake::Big:
        camera->OnShakeBig(seconds);
        break;
    }
}

void CaptureSteps::Show(engine::GameObject* object, bool shown) {
    if (object)
        object->SetActive(shown);
}

void CaptureSteps::Trigger(engine::GameObject* object, engine::Name trigger) {
    // A null object and one without an Animator both end as null here, and the trigger is dropped.
    if (engine::Animator* animator = object ? object->GetComponent<engine::Animator>() : nullptr)
        animator->SetTrigger(trigger);
}

void CaptureSteps::FadeToBlack(float seconds) {
    GameManager* game = GameManager::Instance.Get();
    // Without a manager or a fade controller the screen stays as it is, but the capture sequence
    // still waits out its times.
    if (FadeController* fade = game ? game->ThisFadeController.Get() : nullptr)
        fade->OnFadeToBlack(seconds);
}

void CaptureSteps::FadeToGame(float seconds) {
    GameManager* game = GameManager::Instance.Get();
    if (FadeController* fade = game ? game->ThisFadeController.Get() : nullptr)
        fade->OnFadeToGame(seconds);
}

void CaptureSteps::ActionMusic(bool on) {
    if (MusicManager* music = MusicManager::Instance.Get())
        music->OnActionMusic(on, 0.0f);
}

void CaptureSteps::Play2D(const std::shared_ptr<engine::AudioClip>& clip) {
    if (AudioManager* audio = AudioManager::Instance.Get(); audio && clip)
        audio->OnPlaySFX(clip, 1.0f);
}

float CaptureSteps::Narrate(const engine::Component& self, const AudioFileObjectClass* asset) {
    return CinematicSteps::Narrate(self, asset);
}

float CaptureSteps::NarrateOneOf(const engine::Component& self,
                                 const std::vector<std::shared_ptr<AudioFileObjectClass>>& assets,
                                 engine::Random& random) {
    // An empty list leaves before the draw, as there is no index to pick. For three remarks the
    // draw is Range(0, 3), which must leave out the 3 to stay inside the list.
    if (assets.empty())
        return 0.0f;
    const size_t pick = static_cast<size_t>(random.Range(0, static_cast<int>(assets.size())));
    return Narrate(self, assets[pick].get());
}

// The cast and the staging are taken by value because the coroutine lives on after the call that
// made it. The random source, the running flag and what the cast's raw pointers refer to are not
// copied, so they must outlive the whole sequence. Without attack remarks the waits add up to 4 +
// 1 + 0.7 + 0.5 + 3 + 1 = 10.2 s; with them, the remark's length replaces the 4.
engine::Routine CaptureSteps::SpiderCaptureSequence(engine::Behaviour& owner, SpiderCapture cast,
                                                    CaptureStaging staging, engine::Random& random,
                                                    bool& running) {
    // The flag is set but not tested here, so the caller has to check it before starting another
    // capture.
    running = true;
    owner.LogInfo("Reduze is caught");
    // 1. Placed, the opening shot, the attack spider in the walking one's place.
    switch (cast.placing) {
    case SpiderCapture::Placing::TeleportAndSend:
        TeleportReduze(staging.ReduzeMark());
        SendReduze(staging.ReduzeMark());
        break;
    // Reduze is not teleported in this case, he only gets a destination, and the lift is told to
    // go down before he is sent. Without a lift he is still sent.
    case SpiderCapture::Placing::LiftDownAndSend:
        if (cast.lift)
            cast.lift->OnForceLiftDown();
        SendReduze(staging.ReduzeMark());
        break;
    case SpiderCapture::Placing::Teleport:
        TeleportReduze(staging.ReduzeMark());
        break;
    }
    ForceRunning();
    Shot(staging.Opening());
    ShakeCamera(Shake::Small, 1.0f);
    // The walking spider is hidden as the actor appears, so the two do not stand side by side. The
    // actor is active before its animator gets the trigger.
    Show(cast.spider.Get(), false);
    Show(staging.Actor(), true);
    Trigger(staging.Actor(), "Intimidate");
    Play2D(cast.encounter);
    if (cast.attacks) {
        const float length = NarrateOneOf(owner, *cast.attacks, random);
        // A remark of 2 s asks for a 6 s shake, which is longer than the wait below, so the
        // request reaches into the pounce. An empty list gives length 0 and the pounce follows
        // without a pause.
        ShakeCamera(Shake::Normal, 3.0f * length);
        co_await engine::WaitForSeconds(length);
    } else {
        ShakeCamera(Shake::Normal, 30.0f);
        co_await engine::WaitForSeconds(4.0f);
    }
    // 2. The pounce.
    Trigger(staging.Actor(), "Pounce");
    Shot(staging.Pounce());
    co_await engine::WaitForSeconds(1.0f);
    ShakeCamera(Shake::Small, 1.0f);
    co_await engine::WaitForSeconds(0.7f);
    // 4.-5. Black, and Reduze is in the escape room.
    FadeToBlack(0.5f);
    ShakeCamera(Shake::Normal, 5.0f);
    // This wait equals the fade's length, so the shot ends and Reduze changes place only once the
    // screen has had time to turn black. The 3 s after it hide the arrival.
    co_await engine::WaitForSeconds(0.5f);
    EndShot();
    Captured(owner, cast.room.Get());
    co_await engine::WaitForSeconds(3.0f);
    FadeToGame(1.0f);
    co_await engine::WaitForSeconds(1.0f);
    // 7. The closing remark; the walking spider is back.
    if (cast.closing && (!cast.closingOnce || *cast.closingOnce)) {
        if (cast.closingOnce)
            *cast.closingOnce = false;
        Narrate(owner, cast.closing);
    }
    // The spiders swap back before running is cleared, so a new capture does not start with the
    // actor still on show.
    Show(cast.spider.Get(), true);
    Show(staging.Actor(), false);
    running = false;
}

void CaptureSteps::Captured(const engine::Component& self, Puzzle_EscapeRoom* room) {
    // Reduze's position is read at this moment, after he was placed and sent, so the room gets
    // where he stands now and not where he was first caught.
    if (room)
        room->OnCaptured(ReduzeRoot());
    else
        self.LogError("field 'ThisEscapeRoom' is not set; Reduze stays where he was caught");
}

} // namespace brisal
