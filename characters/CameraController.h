#pragma once
// The gameplay camera on the main camera. So far only the orbit sensitivities that the game
// options set; the camera states, orbit and input come later.

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

class CameraController : public engine::Behaviour {
    ENGINE_COMPONENT(CameraController, engine::Behaviour)
public:
    /// Horizontal orbit sensitivity, from the options.
    float MouseOverrideXSensitivity = 5.0f;
    /// Vertical orbit sensitivity, from the options.
    float MouseOverrideYSensitivity = 5.0f;

    static void Reflect(engine::TypeBuilder<CameraController>& t);

    /// Takes the two orbit sensitivities of the options.
    void OnUpdateSensitivity(int sensitivityX, int sensitivityY);
};

} // namespace brisal
