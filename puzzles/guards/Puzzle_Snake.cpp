/*
 * Stages one meeting with a snake as a short cinematic whose outcome is settled at the start.
 * TriggerEnter tests the camouflage once, applies the result, plays the matching narration and
 * schedules StopCinematic for when it ends; isComplete carries the outcome across that delay.
 * Start restores a saved result without the cinematic. The generic variant reuses all of this and
 * adds a delayed Dress on a second renderer, using the fabric record that the base Start looked
 * up.
 */
#include "puzzles/guards/Puzzle_Snake.h"

#include "characters/hub/Hub.h"
#include "characters/hud/UIManager.h"
#include "characters/movement/PlayerMovementController.h"
#include "core/sound/AudioFileObjectClass.h"
#include "creature/fabrics/Fabric.h"
#include "puzzles/guards/Camouflage.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_Snake)
ENGINE_REGISTER_COMPONENT(Puzzle_Snake_Generic)

namespace {
const engine::Name kCorrect("Correct");
const engine::Name kWrong("Wrong");
} // namespace

void Puzzle_Snake::Reflect(engine::TypeBuilder<Puzzle_Snake>& t) {
    ENGINE_FIELD(FabricNeeded);
    ENGINE_FIELD(NavMeshObstacle);
    ENGINE_FIELD(MyAnimator);
    ENGINE_FIELD(SnakeRender);
    ENGINE_FIELD(SnakeCorrect);
    ENGINE_FIELD(SnakeWrong);
    ENGINE_FIELD(SnakeWrongButClose);
    ENGINE_FIELD(ReduzeEnterLocation);
    ENGINE_FIELD(CameraStaticLocation);
    ENGINE_FIELD(CameraStaticLocation_Failed);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(StopCinematic);
}

void Puzzle_Snake::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    // Has to come before Dress, which reads this member and does nothing while the record is
    // empty.
    fabric = Camouflage::Lookup(*this, FabricNeeded);
    Dress(SnakeRender.Get(), 1, "SnakeRender");
    if (PuzzleSteps::Load(*this)) {
        isComplete = true;
        LogInfo("loaded complete");
        PuzzleSteps::Trigger(MyAnimator.Get(), kCorrect);
        PuzzleSteps::Show(NavMeshObstacle.Get(), false);
    }
}

void Puzzle_Snake::Dress(engine::Renderer* renderer, size_t material, const char* field) const {
    // Without the fabric the snake keeps the look it was given in the scene.
    if (!fabric.Fabric)
        return;
    if (!renderer) {
        LogError("field '{}' is not set; the fabric is not shown", field);
        return;
    }
    std::vector<std::shared_ptr<engine::Material>> materials = renderer->materials();
    if (material >= materials.size() || !materials[material]) {
        // The index is counted from 0 but reported from 1, so a missing index 1 is logged as
        // material 2.
        LogError("field '{}' has no material {}; the fabric is not shown", field, material + 1);
        return;
    }
    engine::Material& m = *materials[material];
    m.SetTexture("_MainTex", fabric.Fabric->Albedo);
    m.SetTexture("_BumpMap", fabric.Fabric->Normal);
    m.SetTexture("_MetallicGlossMap", fabric.Fabric->Smoothness);
    m.SetFloat("_GlossMapScale", kGlossScale);
    // The keywords go with the normal and gloss maps set above; shaders that select their variants
    // by keyword ignore such maps while these are off.
    m.EnableKeyword("_NORMALMAP");
    m.EnableKeyword("_METALLICGLOSSMAP");
}

void Puzzle_Snake::TriggerEnter() {
    if (isComplete)
        return;
    // Taken once, before the shot and the walk begin, so a change of camouflage during the
    // cinematic does not alter this meeting's result.
    const bool camouflaged = Camouflage::Test(FabricNeeded);
    PuzzleSteps::Shot(*this, CameraStaticLocation.Get(), "CameraStaticLocation", E_CameraTransitions::Lerp,
                      0);
    if (PlayerMovementController* movement = hub::ReduzeMovement())
        if (ReduzeEnterLocation)
            movement->SetGroundDestination(ReduzeEnterLocation->transform()->position(),
                                           ReduzeEnterLocation->transform()->rotation(), false);
    // Both are filled in by whichever branch runs, so the narration and the field name passed with
    // it stay matched. The pointer is borrowed from the shared_ptr fields, which keep the clip
    // alive.
    const AudioFileObjectClass* narration = nullptr;
    const char* field = nullptr;
    if (camouflaged) {
        // Set before StopCinematic is scheduled, which reads it to choose the closing shot. It
        // also turns later entries away at the top of this method.
        isComplete = true;
        if (UIManager* ui = UIManager::Instance.Get())
            ui->OnTriggerFoundNewSnake("");
        PuzzleSteps::Trigger(MyAnimator.Get(), kCorrect);
        PuzzleSteps::Show(NavMeshObstacle.Get(), false);
        narration = SnakeCorrect.get();
        field = "SnakeCorrect";
        PuzzleSteps::Save(*this, true);
        LogInfo("Reduze is camouflaged; the snake lets him pass");
    } else {
        PuzzleSteps::Trigger(MyAnimator.Get(), kWrong);
        PuzzleSteps::Show(NavMeshObstacle.Get(), true);
        // Any share above 0 is close enough: 5 percent picks SnakeWrongButClose, 0 picks
        // SnakeWrong. Without a creature the share is 0, so the plain wrong narration is used.
        const bool close = Camouflage::Percentage(FabricNeeded) > 0.0f;
        narration = close ? SnakeWrongButClose.get() : SnakeWrong.get();
        field = close ? "SnakeWrongButClose" : "SnakeWrong";
        if (close)
            LogInfo("wrong, but close: the path stays closed");
        else
            LogInfo("wrong: the path stays closed");
    }
    PuzzleSteps::Narrate(*this, narration, field);
    Invoke("StopCinematic", PuzzleSteps::NarrationLength(narration));
}

void Puzzle_Snake::StopCinematic() {
    // On success the camera is handed back. On failure the opening shot, started with a duration
    // of 0, is replaced by a 7 s one from the other camera.
    if (isComplete)
        PuzzleSteps::EndShot(*this, E_CameraTransitions::Lerp);
    else
        PuzzleSteps::Shot(*this, CameraStaticLocation_Failed.Get(), "CameraStaticLocation_Failed",
                          E_CameraTransitions::Fade, kFailedShot);
}

void Puzzle_Snake_Generic::Reflect(engine::TypeBuilder<Puzzle_Snake_Generic>& t) {
    ENGINE_FIELD(RequiredPatternScanObject);
    ENGINE_HANDLER(LateStart);
}

void Puzzle_Snake_Generic::Start() {
    // The base has to run first: it fills the fabric record that LateStart needs.
    Puzzle_Snake::Start();
    Invoke("LateStart", kLateStartDelay);
}

void Puzzle_Snake_Generic::LateStart() {
    // Uses material 0, unlike the snake's own body, which is dressed on index 1.
    Dress(RequiredPatternScanObject.Get(), 0, "RequiredPatternScanObject");
}

} // namespace brisal
