#pragma once
// One region scene of a data folder, loaded alone from no saves the way a new game meets it, and
// the part of its baked navigation mesh a player can walk to: the polygons linked to the one under
// "StartingLocation", grown through every ride and jump the region holds (a jump's take-off to its
// landing, the ferry's banks, a lift's landings, a cart's stops, the train's and the elevator's
// stops) whose boarding point is itself within reach.

#include "engine/math/Bounds.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {
class Component;
class NavMeshObstacle;
class GameObject;
} // namespace engine

namespace brisal::test {

/// A way from one spot to others that the region offers besides walking.
struct ContentRide {
    std::string what; // "GapJump (jump)": the ride's object and its kind
    std::string kind; // "jump", "ferry", "lift", "cart", "train", "elevator", "capture", "escape"
    engine::GameObject* owner = nullptr;
    engine::GameObject* from = nullptr;
    std::vector<engine::GameObject*> to;
};

class ContentRegion {
public:
    /// Head height above the feet: the proximity pulse is a sphere round Reduze's head.
    static constexpr float kHead = 1.2f;
    /// How near the mesh a ride's stop must lie for Reduze to board or leave there.
    static constexpr float kStopReach = 2.5f;
    /// How near a door's opener without a collider of its own (a puzzle's object) the walk must come
    /// for the door to open: the widest of the pulse's reaches.
    static constexpr float kOpenReach = 5.0f;

    /// Loads the build list's scene `buildIndex` in the running engine and walks its mesh.
    bool Load(int buildIndex);

    const std::string& Name() const { return name_; }
    /// Every object of the scene, active or not, parents before their children.
    const std::vector<engine::GameObject*>& Objects() const { return objects_; }
    const std::vector<ContentRide>& Rides() const { return rides_; }
    engine::GameObject* Start() const { return start_; }
    /// The ground: the box of each navigation source's colliders and meshes.
    const std::vector<engine::Bounds>& Ground() const { return ground_; }
    /// True when (x, z) lies over a ground box, `margin` units of slack on each side.
    bool OverGround(const engine::Vector3& point, float margin) const;

    /// Distance from the box to the nearest point `lift` units above the reachable mesh (the feet
    /// when 0, the head at kHead), looked for up to `within` units; a huge number when none.
    float ReachableDistance(const engine::Bounds& box, float lift, float within) const;
    /// The same over the mesh walked without the rides of `kind` ("capture", "cart"): what a player
    /// reaches on foot where a ride is meant to be the only way in.
    float ReachableWithout(const std::string& kind, const engine::Bounds& box, float lift,
                           float within) const;
    /// The same from any polygon of the mesh, reachable or not.
    float MeshDistance(const engine::Bounds& box, float lift, float within) const;
    size_t ReachablePolygons() const { return reached_.size(); }

    /// The region's name for lines of findings: the scene's name without its number ("Beach").
    static std::string RegionName(const std::string& sceneName);

private:
    using Polygons = std::unordered_set<uint64_t>;
    float Distance(const engine::Bounds& box, float lift, float within, const Polygons* only) const;
    /// The polygons walked from the start through every ride but those of `without`, each door
    /// opening once the walk reaches what opens it.
    Polygons Walk(const std::string& without);
    /// The same with the doors as they stand.
    Polygons Ride(const std::string& without) const;
    /// Adds the polygon under `point` and all linked to it to `reached`; true when anything was new.
    static bool Flood(const engine::Vector3& point, Polygons& reached);
    /// Finds the doors: obstacles a component names, with the objects that open them.
    void FindDoors();
    void GatherRides();
    void GatherCaptures();
    void GatherGround();

    std::string name_;
    std::vector<engine::GameObject*> objects_;
    std::vector<ContentRide> rides_;
    std::vector<engine::Bounds> ground_;
    engine::GameObject* start_ = nullptr;
    struct Door {
        engine::NavMeshObstacle* obstacle;
        std::vector<engine::GameObject*> openers;
    };
    std::vector<Door> doors_;
    Polygons reached_;
    std::vector<std::pair<std::string, Polygons>> reachedWithout_;
};

/// The world box of an object's colliders (triggers included, enabled or not); a point at its
/// position when it has none.
engine::Bounds ObjectBox(const engine::GameObject& object);
/// "Parent/Child": the object's path from its scene root.
std::string PathOf(const engine::GameObject& object);
/// True when `object` is `ancestor` or lies below it.
bool IsBelow(const engine::GameObject& object, const engine::GameObject& ancestor);

} // namespace brisal::test
