#pragma once
// The lobster race in Pink Hills. So far the two side paths that the lured turtles block: the
// flags the race reads when its lobster reaches the fork; the race itself comes with the puzzles.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class Puzzle_LobsterRace : public engine::Behaviour {
    ENGINE_COMPONENT(Puzzle_LobsterRace, engine::Behaviour)
public:
    /// A turtle stands in side path 1 / 2.
    bool path1Blocked = false;
    bool path2Blocked = false;

    static void Reflect(engine::TypeBuilder<Puzzle_LobsterRace>& t);

    /// Sets whether path 1 is blocked.
    void OnPath1Blocked(bool _value);
    /// Sets whether path 2 is blocked.
    void OnPath2Blocked(bool _value);
};

} // namespace brisal
