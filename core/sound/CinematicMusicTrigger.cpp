#include "core/sound/CinematicMusicTrigger.h"

#include "core/sound/MusicManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CinematicMusicTrigger)

void CinematicMusicTrigger::Reflect(engine::TypeBuilder<CinematicMusicTrigger>& t) {
    ENGINE_FIELD(MusicTrigger);
    ENGINE_FIELD(Time);
    ENGINE_HANDLER(TriggerEnter);
}

void CinematicMusicTrigger::TriggerEnter() {
    // The pulse sends this once per entry; a new entry within the time asks for the action music
    // again (something else may have ended it), while the time still runs from the first entry.
    triggered = true;
    if (MusicTrigger == E_MusicTypes::Action && MusicManager::Instance) {
        LogInfo("the action music plays for {} s", Time);
        MusicManager::Instance->OnActionMusic(true, 0.0f);
    }
}

void CinematicMusicTrigger::Update() {
    if (!triggered)
        return;
    timer += engine::Time::deltaTime();
    if (timer < Time)
        return;
    if (MusicTrigger == E_MusicTypes::Action && MusicManager::Instance) {
        LogInfo("the action music ends");
        MusicManager::Instance->OnActionMusic(false, 0.0f);
    }
    triggered = false;
    engine::Destroy(this);
}

} // namespace brisal
