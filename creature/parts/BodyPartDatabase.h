#pragma once
// The body-part registry on the persistent root. So far only what the HUD reads of it: the
// abilities Reduze's current parts bring. The catalogue, its saved knowledge and the current parts
// come later.

#include "abilities/registry/E_ReduzeAbility.h"
#include "engine/core/Component.h"
#include "engine/core/SingletonRef.h"

#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BodyPartDatabase : public engine::Behaviour {
    ENGINE_COMPONENT(BodyPartDatabase, engine::Behaviour)
public:
    /// The registered database: the first one created.
    static engine::SingletonRef<BodyPartDatabase> Instance;

    /// The abilities of Reduze's current body parts, each once.
    std::vector<E_ReduzeAbility> CurrentAbilities;

    static void Reflect(engine::TypeBuilder<BodyPartDatabase>& t);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
