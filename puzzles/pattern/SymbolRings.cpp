/*
 * Turns rings in fixed steps and counts the sensors that rest on their marks. A caller starts a
 * turn with Begin, then passes elapsed time to Step until it returns true. Scrambling and counting
 * keep no state, and the count compares positions rather than angles.
 */
#include "puzzles/pattern/SymbolRings.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"

#include <algorithm>

namespace brisal {

using engine::QuaternionMath;

// Call it only when no turn is running. The target is taken from the present orientation, so a
// turn begun halfway through another, at 30 degrees, would end at 90 and leave the 60 degree grid.
void RingTurn::Begin(engine::Transform* ring, engine::Transform* gear) {
    ring_ = ring;
    gear_ = gear;
    if (ring) {
        ringFrom_ = ring->rotation();
        // Multiplying on the right applies the step about the ring's own axis, however the ring is
        // tilted.
        ringTo_ = ringFrom_ * QuaternionMath::AngleAxis(kStep, engine::Vector3(0, 1, 0));
    }
    if (gear) {
        gearFrom_ = gear->rotation();
        gearTo_ = gearFrom_ * QuaternionMath::AngleAxis(kStep, engine::Vector3(0, 0, 1));
    }
    t_ = 0;
    running_ = true;
}

bool RingTurn::Step(float seconds) {
    if (!running_)
        return false;
    // A turn lasts 1 second, so seconds serve directly as the fraction done. The cap makes the
    // last step land on the target: 0.98 plus 0.05 gives 1, not 1.03.
    t_ = std::min(1.0f, t_ + seconds);
    if (engine::Transform* ring = ring_.Get())
        ring->SetRotation(QuaternionMath::Lerp(ringFrom_, ringTo_, t_));
    if (engine::Transform* gear = gear_.Get())
        gear->SetRotation(QuaternionMath::Lerp(gearFrom_, gearTo_, t_));
    if (t_ < 1.0f)
        return false;
    running_ = false;
    return true;
}

void SymbolRings::Scramble(const std::vector<engine::Ref<engine::GameObject>>& rings) {
    engine::Random& random = engine::Random::Global();
    for (const engine::Ref<engine::GameObject>& ring : rings) {
        if (!ring)
            continue;
        // Zero is left out, and so is 6, which would be a full turn back to the start.
        const int k = random.RangeInclusive(1, 5);
        engine::Transform* t = ring->transform();
        t->SetRotation(t->rotation() * QuaternionMath::AngleAxis(RingTurn::kStep * float(k), engine::Vector3(0, 1, 0)));
    }
}

int SymbolRings::SensorsOnMarks(const std::vector<engine::Ref<engine::GameObject>>& sensors,
                                const std::vector<engine::Ref<engine::GameObject>>& marks) {
    int count = 0;
    // Sensors and marks pair up by index. A pair with a missing object is not counted, so the
    // result then stays below the list length.
    for (size_t i = 0; i < std::min(sensors.size(), marks.size()); ++i) {
        const engine::GameObject* s = sensors[i].Get();
        const engine::GameObject* m = marks[i].Get();
        if (s && m && glm::distance(s->transform()->position(), m->transform()->position()) < kOnMark)
            ++count;
    }
    return count;
}

bool SymbolRings::CheckLists(const engine::Component& self, const std::vector<engine::Ref<engine::GameObject>>& sensors,
                             const std::vector<engine::Ref<engine::GameObject>>& marks) {
    if (sensors.size() == marks.size())
        return true;
    self.LogError("fields 'Sensors' ({}) and 'SensorsGoTo' ({}) differ in length; the shorter list is counted",
                  sensors.size(), marks.size());
    return false;
}

} // namespace brisal
