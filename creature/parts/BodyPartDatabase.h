#pragma once
// The body-part catalogue on the persistent root: one record per child part object, in child
// order, the animals the player knows (saved as "savedKnownBodyParts", each name followed by ";"),
// the part Reduze wears in each slot (saved per part as "<animal>_<slot>", 1 or 0) and the
// abilities those parts bring. Making an animal known makes its abilities known too.

#include "core/common/E_BodyPart.h"
#include "core/common/E_ReduzeAbility.h"
#include "creature/parts/BodyPartInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SingletonRef.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class BodyPart;

class BodyPartDatabase : public engine::Behaviour {
    ENGINE_COMPONENT(BodyPartDatabase, engine::Behaviour)
public:
    /// The registered catalogue: the first one created.
    static engine::SingletonRef<BodyPartDatabase> Instance;

    /// One record per child part object, in child order.
    std::vector<BodyPartInfo> BodyParts;
    /// The abilities of the parts in use, each once, in the order of first appearance over the
    /// legs, body, left arm, right arm and head.
    std::vector<E_ReduzeAbility> CurrentAbilities;
    /// The known animals, in the order they became known.
    std::vector<std::string> knownBodyPartList;
    /// The stored text as read at creation.
    std::string savedKnownBodyParts;
    /// The animal whose parts fill every slot with no part in use; Reduze starts as it.
    std::string StartCreature = "ElephantDamaged";
    /// An animal known from the start.
    std::string DefaultCreature = "Elephant";
    /// The start creature's part object of each slot (`DefaultArmLegs` holds the legs).
    engine::Ref<engine::GameObject> DefaultArmLeft;
    engine::Ref<engine::GameObject> DefaultArmRight;
    engine::Ref<engine::GameObject> DefaultBody;
    engine::Ref<engine::GameObject> DefaultHead;
    engine::Ref<engine::GameObject> DefaultArmLegs;

    static void Reflect(engine::TypeBuilder<BodyPartDatabase>& t);

    /// Makes every part of the animal known and passes their abilities to the ability registry
    /// (also for an animal known already); the first time also lists and saves the animal.
    void OnAddKnown(const std::string& _name);
    /// The object of the first used part of that slot; the start creature's part when none is
    /// used; none for a value that is no slot.
    engine::GameObject* OnGetCurrentBodyPart(E_BodyPart _bodyPart) const;
    /// The catalogue's own parts Reduze now wears: they alone are used, and their abilities
    /// become `CurrentAbilities`.
    void OnSetCurrentBodyParts(BodyPart* _legs, BodyPart* _body, BodyPart* _armLeft, BodyPart* _armRight,
                               BodyPart* _head);
    /// Writes the used flag of every part whose stored flag differs; nothing else.
    void OnSaveCurrentBodyPartsToDisk() const;
    const std::vector<E_ReduzeAbility>& OnGetCurrentAbilities() const { return CurrentAbilities; }
    const std::vector<BodyPartInfo>& OnGetAllAnimals() const { return BodyParts; }
    /// Makes the whole catalogue known; saves the list once.
    void OnAddAllAnimals();
    /// Appends Push, Use, Fly, Jump, Stamp, Heavy, PickUp and Noise to the current abilities
    /// (repeats included) and rebuilds the ability buttons.
    void OnGiveAllAbilities();

    /// The save key of a part's used flag: "<animal>_<slot>" ("Elephant_Legs").
    static std::string UsedKey(const BodyPart& part);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool Listed(std::string_view name) const;
    /// Known flag on, the part's abilities passed to the ability registry.
    static void MakeKnown(BodyPartInfo& entry);
    void SaveKnown() const;
    void SetDefaultPreset();
};

} // namespace brisal
