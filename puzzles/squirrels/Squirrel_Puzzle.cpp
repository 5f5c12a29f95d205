#include "puzzles/squirrels/Squirrel_Puzzle.h"

#include "abilities/animals/Squirrel_Behaviour.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"
#include "core/sound/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Squirrel_Puzzle)

namespace {
const engine::Name kTriggerSequence("TriggerSequence");
const engine::Name kReduzeTime("ReduzeTime");
const engine::Name kCheckCompletion("CheckCompletion");
} // namespace

void Squirrel_Puzzle::Reflect(engine::TypeBuilder<Squirrel_Puzzle>& t) {
    ENGINE_FIELD(Squirrels);
    ENGINE_FIELD(SquirrelNoise);
    ENGINE_FIELD(SquirrelComplain);
    ENGINE_HANDLER(OnSequenceCompleted);
    ENGINE_HANDLER(OnWrongSequence);
    ENGINE_HANDLER(TriggerSequence);
    ENGINE_HANDLER(ReduzeTime);
    ENGINE_HANDLER(CheckCompletion);
}

void Squirrel_Puzzle::Start() {
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    if (isComplete)
        return;
    if (Squirrels.empty()) {
        LogError("field 'Squirrels' lists no place; the row never starts");
        return;
    }
    Restart();
}

void Squirrel_Puzzle::Restart() {
    currentSquirrelnumber = 0;
    ReduzeMomentForNoise = false;
    reduzeCompletedSequence = false;
    Invoke(kTriggerSequence, kBeat);
}

void Squirrel_Puzzle::TriggerSequence() {
    const int count = static_cast<int>(Squirrels.size());
    if (currentSquirrelnumber < 0 || currentSquirrelnumber >= count)
        return;
    // The empty place stays silent; the window stays open through it.
    if (Squirrel_Behaviour* squirrel = Squirrels[static_cast<size_t>(currentSquirrelnumber)].Get()) {
        ReduzeMomentForNoise = false;
        if (SquirrelNoise && AudioManager::Instance)
            AudioManager::Instance->OnPlaySFX(SquirrelNoise, 1.0f, transform()->position(), false, false,
                                              false, nullptr);
        squirrel->OnMakeNoise();
    }
    ++currentSquirrelnumber;
    if (currentSquirrelnumber >= count) {
        Invoke(kCheckCompletion, kBeat);
        return;
    }
    Invoke(kTriggerSequence, kBeat);
    if (!Squirrels[static_cast<size_t>(currentSquirrelnumber)])
        Invoke(kReduzeTime, kWindowDelay);
}

void Squirrel_Puzzle::ReduzeTime() {
    ReduzeMomentForNoise = true;
}

void Squirrel_Puzzle::CheckCompletion() {
    ReduzeMomentForNoise = false;
    if (!reduzeCompletedSequence) {
        Restart();
        return;
    }
    isComplete = true;
    Serializer::OnSave(UniqueID::GetUniqueString(this), true);
    LogInfo("solved: the row is complete");
    for (const engine::Ref<Squirrel_Behaviour>& squirrel : Squirrels)
        if (squirrel)
            squirrel->OnGetReward();
}

void Squirrel_Puzzle::OnSequenceCompleted() {
    if (!reduzeCompletedSequence)
        LogInfo("Reduze's noise came in time");
    reduzeCompletedSequence = true;
}

void Squirrel_Puzzle::OnWrongSequence() {
    if (isComplete)
        return;
    LogInfo("a noise out of time; the row starts again");
    CancelInvoke();
    for (const engine::Ref<Squirrel_Behaviour>& squirrel : Squirrels)
        if (squirrel)
            squirrel->OnAngry();
    if (SquirrelComplain && AudioManager::Instance)
        AudioManager::Instance->OnPlaySFX(SquirrelComplain, 1.0f, transform()->position(), false, false,
                                          false, nullptr);
    Restart();
}

} // namespace brisal
