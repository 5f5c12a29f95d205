#include "creature/fabrics/FabricDatabase.h"

#include "engine/core/Reflection.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(FabricDatabase)

engine::SingletonRef<FabricDatabase> FabricDatabase::Instance;

void FabricDatabase::Reflect(engine::TypeBuilder<FabricDatabase>& t) {
    ENGINE_FIELD(knownFabrics);
}

void FabricDatabase::Awake() {
    Instance.Claim(this);
}

void FabricDatabase::OnDestroy() {
    Instance.Release(this);
}

bool FabricDatabase::OnCheckKnown(std::string_view _name) const {
    return std::find(knownFabrics.begin(), knownFabrics.end(), _name) != knownFabrics.end();
}

} // namespace brisal
