/*
 * Answers a look-up of a fabric id with that fabric's albedo, normal and smoothness textures. The
 * catalogue instance is fetched anew on each call, so the registered front keeps no state of its
 * own.
 */
#include "creature/fabrics/CatalogueFabricLooks.h"

#include "core/fronts/FabricLooks.h"
#include "core/fronts/Front.h"
#include "creature/fabrics/Fabric.h"
#include "creature/fabrics/FabricDatabase.h"

namespace brisal {

namespace {

/// Looks in the registered catalogue (FabricDatabase::Instance).
class CatalogueFabricLooks final : public FabricLooks {
public:
    std::optional<FabricLook> LookOf(std::string_view id) const override {
        const FabricDatabase* catalogue = FabricDatabase::Instance.Get();
        const FabricInfo record = catalogue ? catalogue->OnReturnFabric(id) : FabricInfo{};
        const Fabric* fabric = record.Fabric.Get();
        if (!fabric)
            return std::nullopt;
        return FabricLook{fabric->Albedo, fabric->Normal, fabric->Smoothness};
    }
};

} // namespace

void RegisterCatalogueFabricLooks() {
    // A local static, because the front is registered by address and must outlive this call.
    static CatalogueFabricLooks front;
    Front<FabricLooks>::Register(&front);
}

} // namespace brisal
