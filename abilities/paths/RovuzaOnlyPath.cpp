#include "abilities/paths/RovuzaOnlyPath.h"

#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(RovuzaOnlyPath)

namespace {
/// The layer ray queries skip by default; the hub's sphere queries still find the path there.
constexpr int kIgnoreRaycastLayer = 2;
} // namespace

void RovuzaOnlyPath::Reflect(engine::TypeBuilder<RovuzaOnlyPath>& t) {
    ENGINE_FIELD(NavmeshObstacle);
    ENGINE_HANDLER(TriggerEnter);
}

void RovuzaOnlyPath::Start() {
    gameObject()->SetLayer(kIgnoreRaycastLayer);
    if (!NavmeshObstacle)
        LogError("field 'NavmeshObstacle' is empty: the path never closes");
    isComplete = Serializer::OnLoadBool(UniqueID::GetUniqueString(this));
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
