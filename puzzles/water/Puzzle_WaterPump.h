#pragma once
// The water pump that wants one kind of wool delivered at its drop place. So far its answer to a
// delivery; the pump's machinery and its saved state come with the puzzles.

#include "core/common/E_ReduzeAbility.h"
#include "engine/core/Component.h"

#include <array>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_WaterPump : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_WaterPump, engine::Behaviour)
public:
    static void Reflect(engine::TypeBuilder<Puzzle_WaterPump>& t);

    /// [0] the type the place wants, [1] the type Reduze brought: the pump completes on a match.
    void OnDropPickup(std::array<E_PickUpable, 2> _pickups);

    /// The right wool has been delivered.
    bool IsComplete() const { return complete_; }

private:
    bool complete_ = false;
};

} // namespace brisal
