#pragma once
// The gameplay camera on the main camera. So far only the orbit sensitivities that the game
// options set; the camera states, orbit and input come later.

#include "characters/camera/E_CameraStates.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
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
    /// How dark the camera's view is (below -0.5 the music turns mystic); the exposure sets it.
    float gradingValue = 0.0f;

    static void Reflect(engine::TypeBuilder<CameraController>& t);

    /// Takes the two orbit sensitivities of the options.
    void OnUpdateSensitivity(int sensitivityX, int sensitivityY);

    // Used by the game flow and the menus. So far the shots only keep their transition; the
    // camera movement comes later.
    /// Orbit distance now.
    float camDistanceCurrent = 5.0f;
    /// Orbit distance wanted.
    float desiredDistance = 4.0f;
    /// Orbit angles.
    float mouseX = 0.0f;
    float mouseY = 10.0f;
    /// Orbit distance before an occluder pulled the camera in.
    float preOccludedDistance = 5.0f;
    /// The transition of the current or last fixed shot.
    E_CameraTransitions storedTransition = E_CameraTransitions::None;
    /// A fixed shot runs.
    bool inFixedShot = false;

    /// Puts the orbit back to its defaults (level loading).
    void OnResetDefaults();
    /// With a viewpoint: starts a fixed shot; with none: ends the current one.
    void OnToggleFixedCinematic(engine::GameObject* _fixedCinematicPosition,
                                E_CameraTransitions _camTransition, float _delay);
    /// Leaves the idle shot (back from the pause menu).
    void OnStopIdleCinematic();
    /// A region was entered: the look-at pivot jumps to the follow target.
    void OnStartLevel();
    /// The current press has become a camera drag (no ground click then).
    bool LookingAround = false;
    /// Seconds without input; the idle shot starts after 30.
    float idleTimer = 0.0f;
    /// Input happened: the idle clock restarts and an idle shot ends.
    void OnResetTimer();
};

} // namespace brisal
