#pragma once
// The physics layers the game's code names. Their numbers are those data/layers.json gives the
// same names (the scenes and the layer queries use the names); a test keeps the two in step.

namespace engine {
class Transform;
}

namespace brisal::layers {

inline constexpr int kDefault = 0;
/// Volumes, markers and machines: rays (the camera's, the pointer's, the ground probes) pass them.
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kReduze = 3;
inline constexpr int kRovuza = 4;
/// The walkable ground and the solid bodies on it.
inline constexpr int kTerrain = 8;
inline constexpr int kCritters = 12;
/// What the pointer can pick.
inline constexpr int kPointable = 20;
/// Renderers lit by an emission light.
inline constexpr int kMushrooms = 21;

/// Puts `transform`'s object and every descendant on `layer`, depth first.
void SetLayerDeep(engine::Transform* transform, int layer);

} // namespace brisal::layers
