#pragma once
// The scan as the hub runs it: the scan targets and the wave over the camera's image live with
// the abilities above this folder and derive from these component types, which the hub's scan
// fields and its look-ups by type find.

#include "core/common/E_AllFabrics.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/ImageEffect.h"

#include <memory>

namespace engine {
class Material;
}

namespace brisal {

class ScanTarget : public engine::Behaviour {
    ENGINE_COMPONENT(ScanTarget, engine::Behaviour)
public:
    /// The scan's size: the wave's final distance and the scan's length in seconds.
    float ObjectSize = 2.0f;
    /// The object may be scanned now.
    bool Scanable = true;
    /// The fabric granted and shown.
    E_AllFabrics FabricReward = E_AllFabrics::Simple1;
    /// Set by the hub while the scan wave covers the object.
    bool BeingScanned = false;

    /// A scan of this object ended well.
    virtual void OnScanningComplete() = 0;
};

class ScanWave : public engine::ImageEffect {
    ENGINE_COMPONENT(ScanWave, engine::ImageEffect)
public:
    /// World centre of the wave.
    engine::Vector3 Origin{0.0f};
    /// The scan material.
    std::shared_ptr<engine::Material> Material;
    /// Radius of the wave.
    float scanDistance = 0.0f;

protected:
    // Only the wave's own component is made: this type names no component in the data.
    ScanWave() = default;
};

} // namespace brisal
