/*
 * Passes the fabric questions and the "now known" mark on to the catalogue instance, fetched on
 * each call. Without a catalogue, nothing is known and an added id is dropped.
 */
#include "creature/fabrics/CatalogueFabrics.h"

#include "characters/fronts/Fabrics.h"
#include "core/fronts/Front.h"
#include "creature/fabrics/Fabric.h"
#include "creature/fabrics/FabricDatabase.h"

namespace brisal {

namespace {

/// Asks the registered catalogue (FabricDatabase::Instance).
class CatalogueFabrics final : public FabricCatalogue {
public:
    bool HasCatalogue() const override { return FabricDatabase::Instance.Get() != nullptr; }
    bool OnCheckKnown(std::string_view _name) const override {
        const FabricDatabase* catalogue = FabricDatabase::Instance.Get();
        return catalogue && catalogue->OnCheckKnown(_name);
    }
    void OnAddKnown(std::string_view _name) override {
        if (FabricDatabase* catalogue = FabricDatabase::Instance.Get())
            catalogue->OnAddKnown(_name);
    }
    FabricDefinition* OnReturnFabricDefinition(std::string_view _name) const override {
        const FabricDatabase* catalogue = FabricDatabase::Instance.Get();
        // The record is a temporary copy, but the pointer taken from it is the catalogue's own
        // fabric, so it stays usable after this statement; an unknown id gives null.
        return catalogue ? catalogue->OnReturnFabric(_name).Fabric.Get() : nullptr;
    }
};

} // namespace

void RegisterCatalogueFabrics() {
    static CatalogueFabrics front;
    Front<FabricCatalogue>::Register(&front);
}

} // namespace brisal
