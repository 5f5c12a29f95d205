#include "puzzles/water/Puzzle_WaterPump.h"

#include "engine/core/Enum.h"
#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_WaterPump)

void Puzzle_WaterPump::Reflect(engine::TypeBuilder<Puzzle_WaterPump>& t) {
    ENGINE_HANDLER(OnDropPickup);
}

void Puzzle_WaterPump::OnDropPickup(std::array<E_PickUpable, 2> _pickups) {
    if (_pickups[0] != _pickups[1] || complete_)
        return;
    complete_ = true;
    LogInfo("completed with {}", engine::EnumName(_pickups[1]));
}

} // namespace brisal
