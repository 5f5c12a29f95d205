#pragma once
// A region load sets the wind of the region's atmosphere; the atmosphere lives above the game
// flow and registers this front (Front<RegionWind>) at startup.

#include "core/common/WindTypes.h"

namespace brisal {

class RegionWind {
public:
    virtual ~RegionWind() = default;
    /// The wind the loaded region's atmosphere shows from now on (nothing without an atmosphere).
    virtual void SetRegionWind(WindTypes wind) = 0;
};

} // namespace brisal
