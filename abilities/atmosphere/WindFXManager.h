#pragma once
// The wind of the current region. So far only the region's wind look that the game flow sets when
// it loads a region; the wind zone, dust and streak swarm come later.

#include "engine/core/SingletonRef.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

/// The wind looks of the regions.
ENGINE_ENUM(WindTypes, none = 0, Meadows = 1, PinkHills = 2, Beach = 3, Jungle = 4, Desert = 5,
            MachineWorld = 6)

class WindFXManager : public engine::Behaviour {
    ENGINE_COMPONENT(WindFXManager, engine::Behaviour)
public:
    /// The registered manager: the first one created.
    static engine::SingletonRef<WindFXManager> Instance;

    /// The wind look asked for. The game flow writes progression − 2, so the credits give 7, a
    /// value with no name: the swarm stays on and keeps the streak template it had.
    WindTypes WindType = WindTypes::none;

    /// Whether the streak swarm runs: any wind type but none, the unnamed 7 included.
    static bool IsWindOn(WindTypes type) { return type != WindTypes::none; }
    /// Whether the type names a streak template of its own; MachineWorld and 7 keep the previous.
    static bool HasOwnStreakTemplate(WindTypes type) {
        return type >= WindTypes::Meadows && type <= WindTypes::Desert;
    }

    /// Field "WindType".
    static void Reflect(engine::TypeBuilder<WindFXManager>& t);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace brisal
