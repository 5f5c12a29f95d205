/*
 * Puts the catalogue behind the PartAbilities front by looking up the registered BodyPartDatabase
 * at each query, so no catalogue pointer is kept between calls.
 */
#include "creature/parts/CataloguePartAbilities.h"

#include "characters/fronts/PartAbilities.h"
#include "core/fronts/Front.h"
#include "creature/parts/BodyPartDatabase.h"

namespace brisal {

namespace {

/// Asks the registered catalogue (BodyPartDatabase::Instance).
class CataloguePartAbilities final : public PartAbilities {
public:
    const std::vector<E_ReduzeAbility>* OnGetCurrentAbilities() const override {
        const BodyPartDatabase* parts = BodyPartDatabase::Instance.Get();
        // Points into the catalogue itself, so the result must not outlive it.
        return parts ? &parts->CurrentAbilities : nullptr;
    }
};

} // namespace

void RegisterCataloguePartAbilities() {
    static CataloguePartAbilities front;
    Front<PartAbilities>::Register(&front);
}

} // namespace brisal
