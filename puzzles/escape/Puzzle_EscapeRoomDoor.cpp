/*
 * A door here has one entry, OnOpenDoor, and no request to close: each call renews a countdown,
 * and the door's own Update shuts it when calls stop and Reduze is away. The openers differ only
 * in how often they call. The lamp controller asks every frame while its conditions hold, the
 * noise wheel once per tick while it is loud enough, and the connector once per activation. None
 * of them keeps track of whether the door is open.
 */
#include "puzzles/escape/Puzzle_EscapeRoomDoor.h"

#include "abilities/lights/EmissionLightComponent.h"
#include "abilities/props/RotateMe.h"
#include "characters/hub/Hub.h"
#include "core/sound/LoopingAudioArea.h"
#include "puzzles/melody/MelodyVoice.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_EscapeRoomDoor)
ENGINE_REGISTER_COMPONENT(Puzzle_EscapeRoomDoorConnector)
ENGINE_REGISTER_COMPONENT(Puzzle_EscapeRoom_Controller)
ENGINE_REGISTER_COMPONENT(Puzzle_EscapeRoomNoise)

namespace {
constexpr float kDoorVolume = 0.5f;
// A charge of exactly this value already counts as lit.
constexpr float kLitCharge = 0.1f;
} // namespace

// --- The door ----------------------------------------------------------------------------------

void Puzzle_EscapeRoomDoor::Reflect(engine::TypeBuilder<Puzzle_EscapeRoomDoor>& t) {
    ENGINE_FIELD(LightsNeeded);
    ENGINE_FIELD(AutoCloseRange);
    ENGINE_FIELD(closeDelay);
    ENGINE_FIELD(DoorAnimation);
    ENGINE_FIELD(NavMeshObstacle);
    ENGINE_FIELD(DoorOpenAudio);
    ENGINE_HANDLER(OnOpenDoor);
}

// Sound, animation and obstacle change only on the step from closed to open; a request to an open
// door touches nothing but the countdown.
void Puzzle_EscapeRoomDoor::OnOpenDoor() {
    if (!open) {
        MelodyVoice::PlayAt(DoorOpenAudio, gameObject(), kDoorVolume);
        if (DoorAnimation) {
            // A "Close" trigger that the animator has not yet used up would otherwise fire after
            // the opening and shut the door again. Close clears "Open" for the same reason.
            DoorAnimation->ResetTrigger("Close");
            DoorAnimation->SetTrigger("Open");
        }
        open = true;
        if (NavMeshObstacle)
            NavMeshObstacle->SetActive(false);
        LogInfo("opens");
    }
    // The countdown restarts with every request, so an opener that keeps asking holds the door.
    currentcloseDelay = engine::Time::deltaTime();
}

// With the default 5 s and 5 units, a last request at 10 s lets the door close just after 15 s if
// Reduze is farther off; if he is near, it waits for the first frame in which he is not.
void Puzzle_EscapeRoomDoor::Update() {
    if (!open)
        return;
    currentcloseDelay += engine::Time::deltaTime();
    if (!(currentcloseDelay > closeDelay))
        return;
    // Without a body to measure, the time alone decides. A distance equal to AutoCloseRange still
    // holds the door.
    const engine::GameObject* reduze = hub::ReduzeBody();
    if (reduze && engine::VectorMath::Distance(reduze->transform()->position(), transform()->position()) <=
                      AutoCloseRange)
        return;
    Close();
}

void Puzzle_EscapeRoomDoor::Close() {
    if (NavMeshObstacle)
        NavMeshObstacle->SetActive(true);
    if (DoorAnimation) {
        DoorAnimation->ResetTrigger("Open");
        DoorAnimation->SetTrigger("Close");
    }
    MelodyVoice::PlayAt(DoorOpenAudio, gameObject(), kDoorVolume);
    open = false;
    LogInfo("closes");
}

// --- The connector -----------------------------------------------------------------------------

void Puzzle_EscapeRoomDoorConnector::Reflect(engine::TypeBuilder<Puzzle_EscapeRoomDoorConnector>& t) {
    ENGINE_FIELD(MyDoor);
    ENGINE_HANDLER(OnActivateAbility);
}

void Puzzle_EscapeRoomDoorConnector::OnActivateAbility(engine::Component*) {
    if (MyDoor)
        MyDoor->OnOpenDoor();
    else
        LogError("field 'MyDoor' is not set; the activation opens nothing");
}

// --- The lamps ---------------------------------------------------------------------------------

void Puzzle_EscapeRoom_Controller::Reflect(engine::TypeBuilder<Puzzle_EscapeRoom_Controller>& t) {
    ENGINE_FIELD(doors);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void Puzzle_EscapeRoom_Controller::TriggerEnter(engine::GameObject*) {
    isTriggered = true;
}

void Puzzle_EscapeRoom_Controller::TriggerExit(engine::GameObject*) {
    isTriggered = false;
}

// Leaving the volume ends the requests but does not close the doors; their own countdowns do that.
void Puzzle_EscapeRoom_Controller::Update() {
    if (!isTriggered)
        return;
    for (const engine::Ref<Puzzle_EscapeRoomDoor>& door : doors) {
        if (!door)
            continue;
        // Every lamp must be lit. An empty entry counts as dark and keeps the door shut, while a
        // door with no lamps listed is asked to open as soon as Reduze is inside.
        bool lit = true;
        for (const engine::Ref<EmissionLightComponent>& lamp : door->LightsNeeded)
            if (!lamp || lamp->charge < kLitCharge) {
                lit = false;
                break;
            }
        if (lit)
            door->OnOpenDoor();
    }
}

// --- The noise wheel ---------------------------------------------------------------------------

void Puzzle_EscapeRoomNoise::Reflect(engine::TypeBuilder<Puzzle_EscapeRoomNoise>& t) {
    ENGINE_FIELD(Door);
    ENGINE_FIELD(AphidAnimation);
    ENGINE_FIELD(GearRotate);
    ENGINE_FIELD(AphidWheekAudio);
    ENGINE_FIELD(timeStep);
    ENGINE_HANDLER(OnActivateAbility);
}

void Puzzle_EscapeRoomNoise::Start() {
    speed = 0.0f;
    if (!Door)
        LogError("field 'Door' is not set; the wheel opens nothing");
}

// Four quick noises take the level from 0 to 100, and only the fourth passes 85. From 100 the door
// is asked on 15 ticks, for levels 100 down to 86, which is about 3 s at the default timeStep; its
// own closeDelay then follows.
void Puzzle_EscapeRoomNoise::OnActivateAbility(engine::Component*) {
    if (speed < kFull)
        speed = std::min(kFull, speed + kNoiseStep);
    LogInfo("noise level {}", speed);
    if (AphidAnimation) {
        // One noise from rest gives the normal rate of 1, a full level gives 4.
        AphidAnimation->speed = speed / 25.0f;
        AphidAnimation->SetTrigger("Walk");
    }
    if (AphidWheekAudio && AphidWheekAudio->ThisAudioSource)
        AphidWheekAudio->ThisAudioSource->Play();
}

// At most one tick per frame, however long the frame was.
void Puzzle_EscapeRoomNoise::Update() {
    currentTimeStep += engine::Time::deltaTime();
    if (currentTimeStep > timeStep) {
        currentTimeStep = 0.0f;
        Tick();
    }
}

// Lowers the level by 1 and passes it on to animation, pitch and gear; the full 100 runs out in
// about 20 s at the default timeStep. At zero the resting branch repeats on every tick.
void Puzzle_EscapeRoomNoise::Tick() {
    engine::AudioSource* squeak = AphidWheekAudio ? AphidWheekAudio->ThisAudioSource.Get() : nullptr;
    if (speed > 0.0f) {
        // Tested before the decay, so a level of 86 still asks and 85 does not.
        if (speed > kOpenLevel && Door)
            Door->OnOpenDoor();
        speed -= 1.0f;
        if (AphidAnimation)
            AphidAnimation->speed = speed / 25.0f;
        if (squeak)
            squeak->pitch = speed / 20.0f;
    } else {
        if (squeak)
            squeak->Stop();
        if (AphidAnimation) {
            // The last decay step set the rate to 0, at which "Idle" would stand frozen.
            AphidAnimation->speed = 1.0f;
            AphidAnimation->SetTrigger("Idle");
        }
    }
    // Outside both branches, so the gear also gets its zero and stops.
    if (GearRotate)
        GearRotate->rotationSpeedY = -speed;
}

} // namespace brisal
