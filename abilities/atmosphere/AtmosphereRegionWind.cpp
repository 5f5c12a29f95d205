#include "abilities/atmosphere/AtmosphereRegionWind.h"

#include "abilities/atmosphere/WindFXManager.h"
#include "core/fronts/Front.h"
#include "core/fronts/RegionWind.h"

namespace brisal {

namespace {

/// The registered wind manager shows the wind; without one the wind is not set.
class AtmosphereRegionWind final : public RegionWind {
public:
    void SetRegionWind(WindTypes wind) override {
        if (WindFXManager::Instance)
            WindFXManager::Instance->WindType = wind;
    }
};

} // namespace

void RegisterAtmosphereRegionWind() {
    static AtmosphereRegionWind front;
    Front<RegionWind>::Register(&front);
}

} // namespace brisal
