#pragma once
// A volume that blocks navigation while it is enabled on an active object: the mesh under it is
// cut away (grown by the agent radius), so paths go around it or end partial in front of it.
// Switching it on or off, or moving it, rebuilds the few mesh tiles it touches before the next
// query. A box is `size` around `center` in the object's axes; a capsule is an upright cylinder.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Types.h"
#include "engine/physics/PoseWatch.h"

namespace engine {

struct NavObstacleVolume;
template <class T>
class TypeBuilder;

ENGINE_ENUM(NavMeshObstacleShape, Capsule = 0, Box = 1)

class NavMeshObstacle : public Component {
    ENGINE_COMPONENT(NavMeshObstacle, Component)
public:
    /// Box or upright capsule.
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    /// Centre in the object's local space.
    Vector3 center{0.0f, 0.0f, 0.0f};
    /// Box size in local units.
    Vector3 size{1.0f, 1.0f, 1.0f};
    /// Capsule radius.
    float radius = 0.5f;
    /// Capsule height.
    float height = 2.0f;
    /// Whether it cuts the mesh (an obstacle that does not carve changes nothing here).
    bool carving = true;

    static void Reflect(TypeBuilder<NavMeshObstacle>& t);

    // --- engine-internal ---------------------------------------------------------------------
    /// The carved volume in world space, grown by `agentRadius`.
    NavObstacleVolume Volume(float agentRadius, float climb) const;
    /// True when the object moved or the fields changed since the last call.
    bool Moved();
    /// What Moved would answer now, without remembering anything.
    bool WouldMove() const;
    /// The world bounds last carved (for rebuilding where it was).
    Vector3 carvedMin{0.0f};
    Vector3 carvedMax{0.0f};
    bool hasCarved = false;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The watch's answer holds while the transform's world stamp is the one it was given for:
    /// the stamp stands only while no local pose in the chain changes, so the compares of every
    /// link are made only after a write somewhere above (which may have left the pose as it was).
    bool PoseChanged();
    bool PoseWouldChange() const;
    PoseWatch watch_;
    std::uint64_t watchedStamp_ = 0; // stamps start at 1
    Vector3 lastCenter_{0.0f};
    Vector3 lastSize_{0.0f};
    float lastRadius_ = 0.0f;
    float lastHeight_ = 0.0f;
    int lastShape_ = -1;
    bool registered_ = false;
};

} // namespace engine
