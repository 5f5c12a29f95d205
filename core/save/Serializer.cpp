/*
 * Opens each save store from its component's Awake and logs the store it got. A store that an
 * earlier call already created is handed back without reading its file again.
 */
#include "core/save/Serializer.h"

#include "engine/base/Log.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Serializer)
ENGINE_REGISTER_COMPONENT(SerializerSystem)

namespace {
void LogGotStore(SerializerAPI& store) {
    engine::Log::Info("[Serializer] Awake() Got serializer api {}", store.Description());
}
} // namespace

void Serializer::Awake() {
    SerializerAPI::CreateOrGetSerializerAPI(SaveFileType::GAME, LogGotStore);
}

void SerializerSystem::Awake() {
    SerializerAPI::CreateOrGetSerializerAPI(SaveFileType::SETTINGS, LogGotStore);
}

} // namespace brisal
