/*
 * Drives a plant whose behaviour follows from one distance, taken each frame from its tail bone to
 * Rovuza. While Reduze is in the area, Update turns the stalk, picks a distance band and sends the
 * head to Rovuza, the rest pose or the ready pose through Approach. gotRovuza remembers a catch
 * between frames, so that Hold and Release can switch the light, Reduze's agent and the hub's
 * captured flag. OnActivateAbility ends all this: from then on Update only runs Retreat until the
 * plant is destroyed.
 */
#include "encounters/setpieces/MetalEatingPlant.h"

#include "abilities/markers/RovuzaLocations.h"
#include "characters/camera/CameraController.h"
#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"
#include "core/sound/AudioManager.h"
#include "encounters/cinematics/CinematicSteps.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(MetalEatingPlant)

namespace {
engine::NavMeshAgent* ReduzeAgent(CharactersManager& hub) {
    if (!hub.ReduzeLocation || !hub.ReduzeLocation->Reduze)
        return nullptr;
    return hub.ReduzeLocation->Reduze->GetComponent<engine::NavMeshAgent>();
}

void Sound(const std::shared_ptr<engine::AudioClip>& clip, const engine::GameObject* at) {
    if (clip && at && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(clip, 1.0f, at->transform()->position());
}
} // namespace

void MetalEatingPlant::Reflect(engine::TypeBuilder<MetalEatingPlant>& t) {
    ENGINE_FIELD(EntireObject);
    ENGINE_FIELD(NeckBone);
    ENGINE_FIELD(HeadBone);
    ENGINE_FIELD(TailBone);
    ENGINE_FIELD(ReadyPosition);
    ENGINE_FIELD(RestPosition);
    ENGINE_FIELD(MyAnimator);
    ENGINE_FIELD(AudioShriek);
    ENGINE_FIELD(AudioSnap);
    ENGINE_FIELD(RovuzaFollowObject);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
    ENGINE_HANDLER(OnActivateAbility);
}

// Reports just the first missing field. Switching the component off keeps Update from running,
// which is why Update and its helpers use these objects without checking them. The animator and
// the sounds may be empty.
void MetalEatingPlant::Start() {
    const char* missing = !TailBone             ? "TailBone"
                          : !HeadBone           ? "HeadBone"
                          : !NeckBone           ? "NeckBone"
                          : !RovuzaFollowObject ? "RovuzaFollowObject"
                          : !ReadyPosition      ? "ReadyPosition"
                          : !RestPosition       ? "RestPosition"
                          : !EntireObject       ? "EntireObject"
                                                : nullptr;
    if (missing) {
        LogError("field '{}' is not set; the plant stays still", missing);
        SetEnabled(false);
    }
}

void MetalEatingPlant::TriggerEnter(engine::GameObject*) {
    isTriggered = true;
}

void MetalEatingPlant::TriggerExit(engine::GameObject*) {
    // Once the plant is scared off, leaving the area no longer counts, because Update needs
    // isTriggered to carry the retreat to its end.
    if (!PlantOff)
        isTriggered = false;
}

void MetalEatingPlant::OnActivateAbility() {
    // A second call would set leaveSpeed back to 0 and make the retreat start over.
    if (PlantOff)
        return;
    LogInfo("the plant is scared off");
    PlantOff = true;
    // Undoes a hold by hand: with PlantOff set, Update no longer reaches the bands, so Release
    // would not be called.
    gotRovuza = false;
    RovuzaLight(true);
    FreeReduze();
    if (CameraController* camera = CinematicSteps::Camera())
        camera->OnShakeSmall(1.0f);
    Sound(AudioShriek, HeadBone.Get());
    Trigger("Scare");
    leaveSpeed = 0.0f;
}

void MetalEatingPlant::Update() {
    if (!isTriggered)
        return;
    const float dt = engine::Time::deltaTime();
    if (PlantOff) {
        Retreat(dt);
        return;
    }
    CharactersManager* hub = CharactersManager::Instance.Get();
    engine::GameObject* rovuza = hub ? hub->RovuzaObject.Get() : nullptr;
    if (!rovuza)
        return;
    engine::Transform& tail = *TailBone->transform();
    const engine::Vector3 target = rovuza->transform()->position();
    const float d = engine::VectorMath::Distance(tail.position(), target);
    if (d < kTrack) {
        // speed is the share of the way the head covers in Approach. It climbs from 0 to 1 in
        // about a second, and only inside the tracking range; farther out it keeps its last value.
        speed = speed < 1.0f ? speed + dt : 1.0f;
        engine::Transform& follow = *RovuzaFollowObject->transform();
        // The follow point covers a part of the remaining gap each frame, 4% at 0.02 s, so the
        // stalk swings after Rovuza with a lag.
        follow.SetPosition(engine::VectorMath::Lerp(follow.position(), target, 2.0f * dt));
        tail.LookAt(follow.position());
    }
    // The edges matter: exactly 3 counts as too close and exactly 10 falls into the keeping band.
    if (d > kTooClose && d < kSnap) {
        // True just for the first frame of a catch, since Hold sets gotRovuza below. The snap,
        // shake and sound therefore play once, and the head starts slowly from speed 0.
        if (!gotRovuza) {
            LogInfo("the plant snaps at Rovuza");
            speed = 0.0f;
            Trigger("Attack");
            if (CameraController* camera = CinematicSteps::Camera())
                camera->OnShake(1.0f);
            Sound(AudioSnap, HeadBone.Get());
        }
        Hold(*rovuza);
    } else if (d <= kTooClose) {
        if (gotRovuza)
            Release();
        const engine::Vector3 toRest = RestPosition->transform()->position() - tail.position();
        // LookAt has just aimed the tail at the follow point; this is the rotation that would
        // bring its forward axis round to the rest position instead.
        const engine::Quaternion turn =
            engine::QuaternionMath::FromToRotation(tail.forward(), toRest) * tail.rotation();
        tail.SetRotation(engine::QuaternionMath::Slerp(tail.rotation(), turn,
                                                       std::min(1.0f, 0.1f * engine::Time::time())));
        Approach(*RestPosition);
    } else if (d < kKeep) {
        // Between 10 and 11 a catch is kept but none is made. At 10.5 a held Rovuza stays held and
        // a free one stays free, so small moves around 10 do not switch the hold on and off.
        if (gotRovuza)
            Hold(*rovuza);
    } else {
        if (gotRovuza)
            Release();
        RovuzaLight(true);
        Approach(*ReadyPosition);
    }
}

// leaveSpeed is a timer that grows by 0.25 a second. At 5 units a second the tail backs off about
// 20 units before it passes 1.
void MetalEatingPlant::Retreat(float dt) {
    leaveSpeed += dt * 0.25f;
    engine::Transform& tail = *TailBone->transform();
    tail.SetPosition(tail.position() - tail.forward() * (5.0f * dt));
    if (leaveSpeed > 1.0f) {
        LogInfo("the plant is gone");
        engine::Destroy(EntireObject.Get());
        // Stops Update from touching the bones once their object has been given up for
        // destruction.
        isTriggered = false;
    }
}

// Called each frame of a hold, so anything that sets Reduze moving in between is stopped again on
// the next one.
void MetalEatingPlant::Hold(const engine::GameObject& rovuza) {
    Approach(rovuza);
    if (!gotRovuza)
        LogInfo("the plant holds Rovuza");
    gotRovuza = true;
    RovuzaLight(false);
    CharactersManager* hub = CharactersManager::Instance.Get();
    if (!hub)
        return;
    if (engine::NavMeshAgent* agent = ReduzeAgent(*hub)) {
        agent->speed = 0.0f;
        agent->SetIsStopped(true);
    }
    hub->IsCaptured = true;
}

// A release by distance frees Reduze too: held by nothing, he must be able to walk away by keys.
void MetalEatingPlant::Release() {
    LogInfo("the plant lets Rovuza go");
    RovuzaLight(true);
    // The head leaves for its next pose from a standstill instead of jumping there at full share.
    speed = 0.0f;
    gotRovuza = false;
    Trigger("Lure");
    FreeReduze();
}

// The share applies per frame to what is left of the way: at 0.5 the head halves the gap, at 1 it
// sits on the target. The neck is set afterwards because it copies the head's new pose.
void MetalEatingPlant::Approach(const engine::GameObject& target) {
    engine::Transform& head = *HeadBone->transform();
    head.SetPosition(engine::VectorMath::Lerp(head.position(), target.transform()->position(), speed));
    NeckBone->transform()->SetPosition(head.position());
    NeckBone->transform()->SetRotation(head.rotation());
}

void MetalEatingPlant::FreeReduze() {
    CharactersManager* hub = CharactersManager::Instance.Get();
    if (!hub)
        return;
    if (engine::NavMeshAgent* agent = ReduzeAgent(*hub))
        agent->SetIsStopped(false);
    // Cleared even when Reduze has no agent, so the hub does not go on reporting him as captured.
    hub->IsCaptured = false;
}

void MetalEatingPlant::RovuzaLight(bool on) {
    CharactersManager* hub = CharactersManager::Instance.Get();
    if (hub && hub->RovuzaLocation && hub->RovuzaLocation->MainLight)
        hub->RovuzaLocation->MainLight->SetActive(on);
}

void MetalEatingPlant::Trigger(const char* name) const {
    if (MyAnimator)
        MyAnimator->SetTrigger(name);
}

} // namespace brisal
