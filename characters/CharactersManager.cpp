/*
 * Keeps one hub reachable through Instance and writes the player's pose to the save on request.
 * Awake claims Instance if it is free, and OnDestroy gives it up.
 */
#include "characters/CharactersManager.h"

#include "core/SaveFeedback.h"
#include "core/Serializer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(CharactersManager)

engine::Ref<CharactersManager> CharactersManager::Instance;

void CharactersManager::Reflect(engine::TypeBuilder<CharactersManager>& t) {
    t.Field("ReduzeLocation", &CharactersManager::ReduzeLocation);
    t.Field("ThisSaveFeedBack", &CharactersManager::ThisSaveFeedBack);
    t.Handler("OnSavePlayerLocation", &CharactersManager::OnSavePlayerLocation);
}

void CharactersManager::Awake() {
    if (!Instance)
        Instance = this;
}

void CharactersManager::OnDestroy() {
    // A second hub being destroyed must not clear the entry of the registered one.
    if (Instance.Get() == this)
        Instance.Reset();
}

void CharactersManager::OnSavePlayerLocation() {
    if (OnIsFlying())
        return;
    engine::GameObject* body = ReduzeLocation.Get();
    // Without a body there is no pose to write, so neither key changes and the save indicator
    // stays as it is.
    if (!body) {
        engine::Log::Error("[CharactersManager] '" + gameObject()->name() +
                           "': ReduzeLocation is not set; the player location is not saved");
        return;
    }
    Serializer::OnSave("PlayerLocation", body->transform()->position());
    Serializer::OnSave("PlayerRotation", body->transform()->eulerAngles());
    if (ThisSaveFeedBack)
        ThisSaveFeedBack->gameObject()->SetActive(true);
}

} // namespace brisal
