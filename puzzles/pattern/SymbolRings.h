#pragma once
// The ring rule the symbol rings and the connection parts share: rings turn in 60 degree steps
// about their own up axis, each turn lasting 1 s, and the rings are set when every sensor on them
// lies within 1 unit of its mark. At load the rings start 60 to 300 degrees from their scene
// orientation, never at it.

#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine {
class Component;
class GameObject;
class Transform;
} // namespace engine

namespace brisal {

/// One running turn of a ring (and the gear that turns with it).
class RingTurn {
public:
    /// Degrees of one step.
    static constexpr float kStep = 60.0f;

    /// Starts turning `ring` one step about its own up axis and `gear` (may be null) one step about
    /// its own forward axis, from where they are now.
    void Begin(engine::Transform* ring, engine::Transform* gear);
    /// True from Begin until the turn has ended.
    bool Running() const { return running_; }
    /// Moves the turn on by `seconds`; true in the step it ends.
    bool Step(float seconds);

private:
    engine::Ref<engine::Transform> ring_;
    engine::Ref<engine::Transform> gear_;
    engine::Quaternion ringFrom_{1, 0, 0, 0}, ringTo_{1, 0, 0, 0};
    engine::Quaternion gearFrom_{1, 0, 0, 0}, gearTo_{1, 0, 0, 0};
    float t_ = 0;
    bool running_ = false;
};

class SymbolRings {
public:
    /// Distance under which a sensor counts as on its mark.
    static constexpr float kOnMark = 1.0f;

    /// Turns each ring about its own up axis by k steps, k from 1 to 5 for each ring.
    static void Scramble(const std::vector<engine::Ref<engine::GameObject>>& rings);
    /// The sensors lying on their marks, counted over the shorter list.
    static int SensorsOnMarks(const std::vector<engine::Ref<engine::GameObject>>& sensors,
                              const std::vector<engine::Ref<engine::GameObject>>& marks);
    /// Reports (on `self`) sensor lists of unequal length; true when they match.
    static bool CheckLists(const engine::Component& self, const std::vector<engine::Ref<engine::GameObject>>& sensors,
                           const std::vector<engine::Ref<engine::GameObject>>& marks);
};

} // namespace brisal
