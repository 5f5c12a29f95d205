/*
 * Plays a story volume from load to end. Start removes a volume whose done flag is set; otherwise
 * the first TriggerEnter runs Enter, which starts the narration's coroutine and then the walk and
 * the shot, at once or through Invoke. WaitForEnd later closes the cinematic and saves, while
 * Update moves the viewpoint once Enter has set isTriggered. The started flag keeps all this to
 * one play per load.
 */
#include "encounters/cinematics/CinematicVolume.h"

#include "characters/camera/CameraController.h"
#include "core/sound/AudioFileObjectClass.h"
#include "encounters/cinematics/CinematicTrain.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicVolume)

void CinematicVolume::Reflect(engine::TypeBuilder<CinematicVolume>& t) {
    ENGINE_FIELD(CameraTransition);
    ENGINE_FIELD(AudioObject);
    ENGINE_FIELD(ReduzePosition);
    ENGINE_FIELD(IsRun);
    ENGINE_FIELD(MovementDelay);
    ENGINE_FIELD(EndCinematic);
    ENGINE_FIELD(FixedCameraPosition);
    ENGINE_FIELD(LerpLocation);
    ENGINE_FIELD(duration);
    ENGINE_FIELD(CinematicLookAt);
    ENGINE_FIELD(thisCurve);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(Movement);
    ENGINE_HANDLER(CameraTween);
}

bool CinematicVolume::LoadVolume() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    thisCollider = GetComponent<engine::Collider>();
    if (LerpLocation && !FixedCameraPosition)
        LogError("field 'LerpLocation' is set without 'FixedCameraPosition'; there is no viewpoint to glide, "
                 "the glide is skipped");
    // With Repeat the flag is not read at all, so isComplete stays false even if an earlier play
    // saved it.
    if (Repeat)
        return false;
    isComplete = flag.Load(*this);
    // Removal waits for the end of the frame: a pulse in this frame must not start it.
    if (isComplete)
        started = true;
    return isComplete;
}

void CinematicVolume::Start() {
    if (LoadVolume())
        engine::Destroy(gameObject());
}

bool CinematicVolume::FirstEntry() {
    if (started)
        return false;
    started = true;
    LogInfo("entered");
    return true;
}

void CinematicVolume::TriggerEnter(engine::GameObject*) {
    if (FirstEntry())
        Enter();
}

void CinematicVolume::Enter() {
    thisCameraController = CinematicSteps::Camera();
    if (LerpLocation && FixedCameraPosition) {
        isTriggered = true;
        glide.Begin(*FixedCameraPosition);
    }
    CinematicSteps::SwitchOff(thisCollider.Get());
    if (AudioObject) {
        const float length = CinematicSteps::Narrate(*this, AudioObject.get());
        StartCoroutine(WaitForEnd(length + 1.0f));
    } else {
        // A silent volume starts no WaitForEnd that could save it later, so it saves here; a chain
        // member leaves that to its chain.
        if (rules_.saves && !CinematicSteps::ChainOf(*this))
            OnSave();
        if (rules_.silentEndAtEntry && EndCinematic) {
            EndOfCinematic();
            return;
        }
    }
    if (ReduzePosition) {
        if (rules_.landsReduze)
            CinematicSteps::LandReduze();
        // The walk and the shot share one delay so that they begin together. The return keeps the
        // direct CameraTween below from taking the shot a second time.
        Invoke("Movement", MovementDelay);
        Invoke("CameraTween", MovementDelay);
        return;
    }
    if (rules_.stopsWithoutMark)
        CinematicSteps::StopReduze();
    CameraTween();
}

void CinematicVolume::CameraTween() {
    CinematicSteps::Shot(thisCameraController.Get(), FixedCameraPosition.Get(), CameraTransition, CinematicLookAt);
}

void CinematicVolume::Movement() {
    if (ReduzePosition)
        CinematicSteps::SendReduze(*ReduzePosition, *ReduzePosition, IsRun);
}

float CinematicVolume::NarrationWait(float t) const {
    // A 6 s clip arrives as 7 and goes back to 6 under this rule. The max keeps a t below 1 from
    // becoming a negative wait.
    return rules_.waitsNarrationOnly ? std::max(0.0f, t - 1.0f) : t;
}

engine::Routine CinematicVolume::WaitForEnd(float t) {
    co_await engine::WaitForSecondsRealtime(NarrationWait(t));
    if (EndCinematic)
        EndOfCinematic();
    if (rules_.saves && !CinematicSteps::ChainOf(*this))
        OnSave();
}

void CinematicVolume::EndOfCinematic() {
    LogInfo("the cinematic ends");
    // Outside a chain nothing is written here: the silent entry has saved already, and WaitForEnd
    // saves after this returns.
    if (rules_.saves)
        if (CinematicTrain* train = CinematicSteps::ChainOf(*this))
            train->OnSaveAll();
    CinematicSteps::EndShot(thisCameraController.Get(), static_cast<bool>(FixedCameraPosition),
                            static_cast<bool>(LerpLocation));
}

void CinematicVolume::OnSave() {
    LogInfo("saved");
    flag.Save(*this);
}

void CinematicVolume::Update() {
    if (!isTriggered || !LerpLocation || !FixedCameraPosition)
        return;
    // The clip's length replaces the field itself, so the value from the data counts only while
    // there is no clip.
    if (AudioObject && AudioObject->AudioClip)
        duration = CinematicSteps::ClipLength(AudioObject.get());
    glide.Step(*FixedCameraPosition, *LerpLocation, thisCurve, engine::Time::deltaTime(), duration);
}

} // namespace brisal
