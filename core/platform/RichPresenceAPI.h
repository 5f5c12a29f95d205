#pragma once
// The hook that shows the player's current region to friends; on this platform it does nothing.

#include "engine/core/Enum.h"

namespace brisal {

/// The regions the hook knows.
ENGINE_ENUM(RichPresenceID, Meadows = 0, Hills = 1, Beach = 2, Jungle = 3, Desert = 4, Metal = 5)

class RichPresenceAPI {
public:
    using RichPresenceID = ::brisal::RichPresenceID;

    /// Reports the region (called by the game flow after a region loads); does nothing here.
    static void SetRichPresence(RichPresenceID _richPresence);
};

} // namespace brisal
