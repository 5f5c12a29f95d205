/*
 * Switches an obstacle on at the first trigger and remembers it across loads. Start and
 * TriggerEnter both go through Succes, where isComplete tells whether the save is still to be
 * made.
 */
#include "abilities/paths/RovuzaOnlyPath.h"

#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"

#include "core/common/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(RovuzaOnlyPath)

void RovuzaOnlyPath::Reflect(engine::TypeBuilder<RovuzaOnlyPath>& t) {
    ENGINE_FIELD(NavmeshObstacle);
    ENGINE_HANDLER(TriggerEnter);
}

void RovuzaOnlyPath::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    if (!NavmeshObstacle)
        LogError("field 'NavmeshObstacle' is empty: the path never closes");
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
    // isComplete is already true here, so Succes skips the save and only activates the obstacle.
    if (isComplete)
        Succes();
}

void RovuzaOnlyPath::Succes() {
    if (!isComplete) {
        Serializer::OnSave(UniqueID::GetUniqueString(this), true);
        isComplete = true;
    }
    if (NavmeshObstacle)
        NavmeshObstacle->SetActive(true);
}

void RovuzaOnlyPath::TriggerEnter(engine::GameObject*) {
    Succes();
}

} // namespace brisal
