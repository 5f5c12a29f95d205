/*
 * Plays a story volume in two acts. TriggerEnter puts spiders and action music in front of the
 * common entry, and WaitForEnd is the whole second act in one coroutine, from the new narration to
 * the end of the shot. Start handles a volume that is already done: it puts the scene into the
 * state the second act leaves and removes the volume.
 */
#include "encounters/levelends/CinematicTriggerJustBeforeEnd.h"

#include "characters/camera/CameraController.h"
#include "core/sound/AudioFileObjectClass.h"
#include "core/sound/AudioManager.h"
#include "core/sound/MusicManager.h"
#include "encounters/cinematics/CinematicTrain.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicTriggerJustBeforeEnd)

void CinematicTriggerJustBeforeEnd::Reflect(engine::TypeBuilder<CinematicTriggerJustBeforeEnd>& t) {
    ENGINE_FIELD(Repeat);
    ENGINE_FIELD(AudioObject2);
    ENGINE_FIELD(FixedCameraPosition2);
    ENGINE_FIELD(Spiders1);
    ENGINE_FIELD(Spiders2);
    ENGINE_FIELD(Door);
    ENGINE_FIELD(DoorEnd);
    ENGINE_FIELD(NavMeshObstacleDoor);
    ENGINE_FIELD(DoorSFX);
    ENGINE_HANDLER(OnSave);
}

void CinematicTriggerJustBeforeEnd::Start() {
    if (!AudioObject)
        LogError(
            "field 'AudioObject' is not set; the second act, the door and the end of the shot never come");
    // The second act always ends the shot: the common field that would close the cinematic is
    // not this volume's.
    if (EndCinematic)
        LogError("field 'EndCinematic' is not read by this volume; its second act ends the shot");
    if (!LoadVolume())
        return;
    // The act does not play again, so its result is set directly: the obstacle is on and the door
    // stands at DoorEnd without a slide. If Door or DoorEnd is missing, the obstacle is still
    // switched on.
    CinematicSteps::SetActive(NavMeshObstacleDoor.Get(), true);
    if (Door && DoorEnd)
        Door->transform()->SetPosition(DoorEnd->transform()->position());
    engine::Destroy(gameObject());
}

void CinematicTriggerJustBeforeEnd::TriggerEnter(engine::GameObject*) {
    if (!FirstEntry())
        return;
    CinematicSteps::SetActive(Spiders1.Get(), true);
    if (MusicManager* music = MusicManager::Instance.Get())
        music->OnActionMusic(true, 0.0f);
    Enter();
}

engine::Routine CinematicTriggerJustBeforeEnd::WaitForEnd(float t) {
    co_await engine::WaitForSecondsRealtime(t);

    // With a chain, saving goes to the train here, before the act plays; without one, the volume
    // saves itself as the last step.
    if (CinematicTrain* train = CinematicSteps::ChainOf(*this))
        train->OnSaveAll();
    CinematicSteps::Narrate(*this, AudioObject2.get());
    CinematicSteps::FixedShot(thisCameraController.Get(), FixedCameraPosition2.Get(),
                              E_CameraTransitions::Fade);
    CinematicSteps::SetActive(Spiders2.Get(), true);
    // Scaled time from here on, unlike the wait above. It takes 4 s to the door, about 2 s for the
    // slide and 12 s of hold, so the shot ends about 18 s after the second act begins.
    co_await engine::WaitForSeconds(kDoorDelay);

    if (Door && DoorEnd) {
        LogInfo("the door shuts");
        if (DoorSFX && AudioManager::Instance)
            AudioManager::Instance->OnPlaySFX(DoorSFX, 1.0f, Door->transform()->position(),
                                              {.pitchShift = true, .parent = Door->transform()});
        // Each frame blends from where the door stands now, so it covers most of the way at once
        // and creeps onto its closed place, which it reaches when d does.
        float d = 0.0f;
        // d grows by 0.5 a second, so the slide lasts about 2 s. With frames of 0.1 s, d is 0.05,
        // 0.1, 0.15 and the distance left falls to 95%, 85.5% and 72.7%; after one second about 3%
        // is left. Both references are tested on each pass because either object may go away
        // during the wait for the next frame.
        while (d < 1.0f && Door && DoorEnd) {
            d += engine::Time::deltaTime() * kDoorSpeed;
            engine::Transform* door = Door->transform();
            door->SetPosition(engine::VectorMath::Lerp(door->position(), DoorEnd->transform()->position(),
                                                       std::min(d, 1.0f)));
            co_await engine::NextFrame();
        }
        LogInfo("the door is shut");
    }
    // Comes after the slide, so the obstacle is not on while the door still moves; it is also
    // reached when there is no door.
    CinematicSteps::SetActive(NavMeshObstacleDoor.Get(), true);
    co_await engine::WaitForSeconds(kHold);

    CinematicSteps::EndFixedShot(thisCameraController.Get(), E_CameraTransitions::Lerp);
    if (MusicManager* music = MusicManager::Instance.Get())
        music->OnActionMusic(false, 0.0f);
    CinematicSteps::SavePlayerLocation();
    if (!CinematicSteps::ChainOf(*this))
        OnSave();
}

} // namespace brisal
