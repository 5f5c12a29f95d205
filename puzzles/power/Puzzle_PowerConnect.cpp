/*
 * Carries the chain from its saved state to what its completion sets off. Start reads the save,
 * claims the tiles and feeds the first one; a fully lit end tile leads to OnCompleted and from
 * there to Completed. Load and live play share Completed, and its flag tells them apart.
 * isComplete guards the live call, so the tubes, the gate and the moon are not set off a second
 * time after a load.
 */
#include "puzzles/power/Puzzle_PowerConnect.h"

#include "abilities/power/OctoStampObject.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioManager.h"
#include "creature/moon/MoonPositioner_Manager.h"
#include "puzzles/gate/Puzzle_Gate.h"
#include "puzzles/pattern/PuzzleSteps.h"
#include "puzzles/power/Puzzle_ActivatePower.h"

#include "engine/audio/AudioClip.h"
#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_PowerConnect)

void Puzzle_PowerConnect::Reflect(engine::TypeBuilder<Puzzle_PowerConnect>& t) {
    ENGINE_FIELD(StampObjects);
    ENGINE_FIELD(FirstPart);
    ENGINE_FIELD(PowerTubesActivate);
    ENGINE_FIELD(GotPowerAudio);
    ENGINE_FIELD(PuzzelBeachGate);
    ENGINE_HANDLER(OnLosePower);
    ENGINE_HANDLER(OnGivePower);
    ENGINE_HANDLER(OnCompleted);
}

void Puzzle_PowerConnect::Start() {
    // Comes before the loop because Completed sets isComplete, which the loop reads to leave a
    // solved chain unscrambled.
    if (Serializer::OnLoadBool(UniqueID::GetUniqueString(this)))
        Completed(true);
    for (const engine::Ref<OctoStampObject>& part : StampObjects) {
        if (!part)
            continue;
        part->MainScript = this;
        // A solved chain keeps the tiles as the scene sets them: connected.
        if (!isComplete)
            part->OnSetRotation();
    }
    // Stands last so that the tiles have their MainScript before power can reach the end tile.
    OnGivePower();
}

void Puzzle_PowerConnect::OnLosePower() {
    for (const engine::Ref<OctoStampObject>& part : StampObjects)
        if (part)
            part->OnLosePower();
}

void Puzzle_PowerConnect::OnGivePower() {
    if (!FirstPart) {
        LogError("field 'FirstPart' is not set; no power enters the chain");
        return;
    }
    FirstPart->OnGivePower();
}

void Puzzle_PowerConnect::OnCompleted() {
    if (GotPowerAudio && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(GotPowerAudio, 1.0f, transform()->position());
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    // The sound and the save above repeat with each report; only a chain not yet complete goes on
    // to the tube show and the gate or moon.
    if (!isComplete)
        Completed(false);
}

void Puzzle_PowerConnect::Completed(bool instantly) {
    // Without tubes only the light show is skipped; the steps after it still happen.
    if (PowerTubesActivate) {
        if (instantly)
            PowerTubesActivate->OnCompleteInstantly();
        else
            PowerTubesActivate->OnUse();
    }
    // The tiles' stamp markers are found through these spheres: a connected chain is not undone.
    for (const engine::Ref<OctoStampObject>& part : StampObjects)
        if (part)
            if (auto* sphere = part->GetComponent<engine::SphereCollider>())
                sphere->SetEnabled(false);
    isComplete = true;
    LogInfo("the power is connected ({})", PuzzelBeachGate ? "beach gate" : "Desert moon");
    if (PuzzelBeachGate) {
        // At load the gate asks for the chain by itself.
        if (!instantly)
            if (Puzzle_Gate* gate = PuzzleSteps::Gate(*this, reportedNoGate_))
                gate->OnPowerConnected();
        // Keeps a beach chain from reaching the moon call below.
        return;
    }
    // Also at load: the moon's descent and the finale replay from a chain connected before.
    if (MoonPositioner_Manager::Instance)
        MoonPositioner_Manager::Instance->OnFinalMoonLocation();
    else
        LogError("no MoonPositioner_Manager; the Desert moon does not descend");
}

} // namespace brisal
