#pragma once
// The wind of the current region: carries the scene's wind zone, shows the dust effect, and keeps
// the streak swarm running while there is a wind look, telling it the region's look once a second.

#include "core/common/WindTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SingletonRef.h"

#include <memory>

namespace engine {
class GameObject;
class Prefab;
class WindZone;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class WindFlyController;

class WindFXManager : public engine::Behaviour {
    ENGINE_COMPONENT(WindFXManager, engine::Behaviour)
public:
    /// The registered manager: the first one created.
    static engine::SingletonRef<WindFXManager> Instance;

    /// The dust effect's template, and its copy under the manager.
    std::shared_ptr<engine::Prefab> DustFX;
    engine::Ref<engine::GameObject> dustFX;
    /// The streak swarm's template (its root carries a WindFlyController), and its copy.
    std::shared_ptr<engine::Prefab> WindFlyFX;
    engine::Ref<WindFlyController> windFlyFX;
    /// The dust effect is shown.
    bool EnableDust = false;
    /// Streaks per unit of wind strength; also scales the fog's external forces.
    int WindMultiplier = 100;
    /// The wind look asked for; 7 (the credits) keeps the swarm on with the streaks it had.
    WindTypes WindType = WindTypes::none;

    /// Whether the streak swarm runs: any wind type but none, the unnamed 7 included.
    static bool IsWindOn(WindTypes type) { return type != WindTypes::none; }
    /// Whether the type names a streak template of its own; MachineWorld and 7 keep the previous.
    static bool HasOwnStreakTemplate(WindTypes type) {
        return type >= WindTypes::Meadows && type <= WindTypes::Desert;
    }

    /// The wind zone on the manager's object; null when the scene gave it none.
    engine::WindZone* Zone() const;
    /// The zone's main strength, 0 without a zone.
    float WindStrength() const;

    static void Reflect(engine::TypeBuilder<WindFXManager>& t);

    /// Once a second: the dust's switch, the swarm's switch and its region look.
    void SlowUpdate();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The zone Zone() found last: the fog asks for the strength every frame, and a search of the
    // object's components costs more than the rest of its frame. Looked for again once it is gone
    // or asked to go; a zone added later stands behind it, so it would not be the one found.
    mutable engine::Ref<engine::WindZone> zone_;
};

} // namespace brisal
