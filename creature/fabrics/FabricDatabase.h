#pragma once
// The fabric registry on the persistent root. So far only the question the characters hub asks of
// it: is this fabric known? The catalogue, its saved knowledge and the rewards come later.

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

    /// Ids of the fabrics known so far ("Knitted12").
    std::vector<std::string> knownFabrics;

    static void Reflect(engine::TypeBuilder<FabricDatabase>& t);

    /// True when the fabric with that id is known; false for an id no fabric has. No side effect.
    bool OnCheckKnown(std::string_view _name) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
