#pragma once
// The body-part registry on the persistent root. So far what the characters side asks of it: the
// abilities Reduze's parts bring and the part he wears in a slot. The catalogue of parts, their
// saved knowledge and the records of the worn parts come with the creature builder.

#include "abilities/registry/E_ReduzeAbility.h"
#include "creature/parts/E_BodyPart.h"
#include "engine/core/Component.h"
#include "engine/core/SingletonRef.h"

#include <vector>

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BodyPartDatabase : public engine::Behaviour {
    ENGINE_COMPONENT(BodyPartDatabase, engine::Behaviour)
public:
    /// The registered database: the first one created.
    static engine::SingletonRef<BodyPartDatabase> Instance;

    /// The abilities of Reduze's current body parts, distinct.
    std::vector<E_ReduzeAbility> CurrentAbilities;

    static void Reflect(engine::TypeBuilder<BodyPartDatabase>& t);

    /// The part object Reduze wears in that slot; none while no part is recorded.
    engine::GameObject* OnGetCurrentBodyPart(E_BodyPart _bodyPart) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
