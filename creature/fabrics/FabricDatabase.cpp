#include "creature/fabrics/FabricDatabase.h"

#include "engine/core/Reflection.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(FabricDatabase)

engine::SingletonRef<FabricDatabase> FabricDatabase::Instance;

void FabricDatabase::Reflect(engine::TypeBuilder<FabricDatabase>& t) {
    ENGINE_FIELD(knownFabricsList);
}

void FabricDatabase::Awake() {
    Instance.Claim(this);
}

void FabricDatabase::OnDestroy() {
    Instance.Release(this);
}

bool FabricDatabase::OnCheckKnown(std::string_view _name) const {
    return std::find(knownFabricsList.begin(), knownFabricsList.end(), _name) != knownFabricsList.end();
}

void FabricDatabase::OnAddKnown(std::string_view _name) {
    if (!OnCheckKnown(_name))
        knownFabricsList.emplace_back(_name);
}

FabricInfo FabricDatabase::OnReturnFabric(std::string_view) const {
    return {};
}

} // namespace brisal
