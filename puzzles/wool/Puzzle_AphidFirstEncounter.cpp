/*
 * Runs a one-time encounter with two outcomes. Until it is solved, TriggerEnter plays the scare
 * and OnActivateAbility plays the success; both use Shot for the camera and RunTo for Reduze.
 * PuzzleSolved is the end shared by a fresh success and a loaded one, and it sets puzzleCompleted,
 * which silences both handlers.
 */
#include "puzzles/wool/Puzzle_AphidFirstEncounter.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "puzzles/wool/AphidWoolTransport.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_AphidFirstEncounter)

void Puzzle_AphidFirstEncounter::Reflect(engine::TypeBuilder<Puzzle_AphidFirstEncounter>& t) {
    ENGINE_FIELD(ReduzeGoToLocationScared);
    ENGINE_FIELD(ReduzeGoToLocationSucces);
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(CameraStaticLocation_Succes);
    ENGINE_FIELD(AphidBlockingWay);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(OnActivateAbility);
}

void Puzzle_AphidFirstEncounter::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    if (!AphidBlockingWay)
        LogError("field 'AphidBlockingWay' is not set; no aphid leaves the way");
    // The key must match the one OnActivateAbility saves under. A loaded success goes straight to
    // PuzzleSolved, without camera shot or run; the aphid copes with being called before its own
    // Start.
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    if (isComplete)
        PuzzleSolved();
}

// Without a main camera, its controller or a viewpoint the shot is skipped, and the rest of the
// encounter goes on.
void Puzzle_AphidFirstEncounter::Shot(engine::GameObject* viewpoint, bool lerp, float seconds) const {
    engine::Camera* main = engine::Camera::main();
    CameraController* camera = main ? main->GetComponent<CameraController>() : nullptr;
    if (camera && viewpoint)
        camera->OnToggleFixedCinematic(viewpoint,
                                       lerp ? E_CameraTransitions::Lerp : E_CameraTransitions::Fade, seconds);
}

void Puzzle_AphidFirstEncounter::RunTo(const engine::GameObject* mark) {
    PlayerMovementController* movement = hub::ReduzeMovement();
    if (!movement || !mark)
        return;
    movement->SetGroundDestination(mark->transform()->position(), mark->transform()->rotation(), true);
    hub::OnForceRunning();
}

// Sets no flag, so the scare repeats on each entry until the encounter is solved.
void Puzzle_AphidFirstEncounter::TriggerEnter(engine::GameObject*) {
    if (puzzleCompleted)
        return;
    LogInfo("the aphid scares Reduze back");
    Shot(CameraStaticLocation.Get(), false, kScareShot);
    RunTo(ReduzeGoToLocationScared.Get());
}

void Puzzle_AphidFirstEncounter::OnActivateAbility() {
    if (puzzleCompleted)
        return;
    isComplete = true;
    // Saved before the 8 s shot and the run begin, so the success does not depend on their
    // finishing.
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    LogInfo("the aphid makes way");
    Shot(CameraStaticLocation_Succes.Get(), true, kSuccessShot);
    RunTo(ReduzeGoToLocationSucces.Get());
    PuzzleSolved();
}

void Puzzle_AphidFirstEncounter::PuzzleSolved() {
    puzzleCompleted = true;
    if (AphidBlockingWay)
        AphidBlockingWay->OnStartWandering();
}

} // namespace brisal
