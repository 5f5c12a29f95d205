#include "creature/parts/BodyPartDatabase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(BodyPartDatabase)

engine::SingletonRef<BodyPartDatabase> BodyPartDatabase::Instance;

void BodyPartDatabase::Reflect(engine::TypeBuilder<BodyPartDatabase>& t) {
    ENGINE_FIELD(CurrentAbilities);
}

void BodyPartDatabase::Awake() {
    Instance.Claim(this);
}

void BodyPartDatabase::OnDestroy() {
    Instance.Release(this);
}

engine::GameObject* BodyPartDatabase::OnGetCurrentBodyPart(E_BodyPart) const {
    return nullptr;
}

} // namespace brisal
