#pragma once
// The fabric catalogue on the persistent root: one record per child fabric object, in child order,
// and the fabrics the player knows, saved as "savedKnownFabrics" (each id followed by ";"). It also
// keeps, for the creature's dressing, which fabric each slot's colour channel wears.

#include "creature/fabrics/FabricInfo.h"
#include "engine/core/Component.h"
#include "engine/core/SingletonRef.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class FabricDatabase : public engine::Behaviour {
    ENGINE_COMPONENT(FabricDatabase, engine::Behaviour)
public:
    /// The registered database: the first one created.
    static engine::SingletonRef<FabricDatabase> Instance;

    /// One record per child fabric object, in child order.
    std::vector<FabricInfo> Fabrics;
    /// Ids of the known fabrics ("Knitted12") in the order they became known.
    std::vector<std::string> knownFabricsList;
    /// The stored text as read at creation.
    std::string savedKnownFabrics;

    static void Reflect(engine::TypeBuilder<FabricDatabase>& t);

    /// True when the fabric with that id is known; false for an id no fabric has. No side effect.
    bool OnCheckKnown(std::string_view _name) const;
    /// Marks the fabric with that id known; the first time also lists and saves it. An id no
    /// fabric has changes nothing.
    void OnAddKnown(std::string_view _name);
    /// A copy of the first record whose fabric object is named `_name`; the empty record when none.
    FabricInfo OnReturnFabric(std::string_view _name) const;
    /// Copies of the known records, in catalogue order.
    std::vector<FabricInfo> OnReturnFabrics() const;
    /// Makes every fabric known; saves the list once.
    void OnAddAllFabrics();
    /// The id of the fabric stored for a slot's channel ("Legs", "Red"); "" when none is stored.
    std::string OnLoadUsedFabrics(std::string_view bodyPart, std::string_view RGBMask) const;
    /// Stores the fabric id `fabricName` for a slot's channel.
    void OnSaveUsedFabrics(std::string_view bodyPart, std::string_view RGBMask, std::string_view fabricName);


protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// The id of a record: its fabric object's name; "" when the fabric is gone.
    static std::string_view IdOf(const FabricInfo& info);
    bool Listed(std::string_view id) const;
    void SaveKnown() const;
};

} // namespace brisal
