#pragma once
// The scan wave over the main camera's image: a full-screen pass while the characters hub keeps it
// switched on during a scan.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include <memory>

namespace engine {
class Camera;
class Material;
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class ScannerEffect : public engine::Behaviour {
    ENGINE_COMPONENT(ScannerEffect, engine::Behaviour)
public:
    /// World centre of the wave.
    engine::Vector3 Origin{0.0f};
    /// The scan material.
    std::shared_ptr<engine::Material> Material;
    /// Radius of the wave.
    float scanDistance = 0.0f;
    /// The camera of its own object.
    engine::Ref<engine::Camera> thisCamera;

    void SetScanDistance(float _distance) { scanDistance = _distance; }
    std::shared_ptr<engine::Material> GetMaterial() const { return Material; }

    static void Reflect(engine::TypeBuilder<ScannerEffect>& t);
};

} // namespace brisal
