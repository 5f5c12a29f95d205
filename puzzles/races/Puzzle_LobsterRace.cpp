#include "puzzles/races/Puzzle_LobsterRace.h"

#include "engine/core/Reflection.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Puzzle_LobsterRace)

void Puzzle_LobsterRace::Reflect(engine::TypeBuilder<Puzzle_LobsterRace>& t) {
    ENGINE_FIELD(path1Blocked);
    ENGINE_FIELD(path2Blocked);
    ENGINE_HANDLER(OnPath1Blocked);
    ENGINE_HANDLER(OnPath2Blocked);
}

void Puzzle_LobsterRace::OnPath1Blocked(bool _value) {
    path1Blocked = _value;
    LogInfo("path 1 {}", _value ? "blocked" : "free");
}

void Puzzle_LobsterRace::OnPath2Blocked(bool _value) {
    path2Blocked = _value;
    LogInfo("path 2 {}", _value ? "blocked" : "free");
}

} // namespace brisal
