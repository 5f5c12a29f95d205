#pragma once
// The fabric catalogue on the persistent root: one record per child fabric object, in child order,
// and the fabrics the player knows, saved as "savedKnownFabrics" (each id followed by ";").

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

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
