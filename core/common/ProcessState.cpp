/*
 * Resets game-wide state in one function, which the engine reaches through a registered function
 * pointer.
 */
#include "core/common/ProcessState.h"

#include "core/debug/LogRenderer.h"
#include "core/flow/DontDestroyOnLoad.h"
#include "core/platform/AchievementsAPI.h"
#include "core/save/SaveFeedback.h"
#include "core/save/SerializerAPI.h"
#include "engine/core/Engine.h"

namespace brisal {

void ResetGameProcessState() {
    SerializerAPI::ResetForTests();
    SaveFeedback::ResetForTests();
    LogRenderer::ResetForTests();
    AchievementsAPI::ResetForTests();
    // Clears only the flag; a root that still exists is left in place.
    DontDestroyOnLoad::created = false;
}

void AddGameProcessReset() {
    engine::Engine::RegisterProcessReset("brisal", &ResetGameProcessState);
}

} // namespace brisal
