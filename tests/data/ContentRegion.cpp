/*
 * Loads a scene and works out which navigation mesh polygons can be reached from its start by
 * walking, by riding and through doors that open on the way. Load gathers objects, ground, rides
 * and doors in that order, then walks once for each ride kind left out and last with all rides.
 * Walk repeats Ride while doors open, Ride repeats Flood while rides lead to new polygons, and
 * Distance measures a box against the whole mesh or one saved set. All walks share one navigation
 * world, whose door obstacles each walk resets and then switches off.
 */
#include "tests/data/ContentRegion.h"

#include "abilities/responders/AbilityJump_Component.h"
#include "puzzles/elevator/Puzzle_ElevatorRoom.h"
#include "puzzles/escape/Puzzle_EscapeRoom.h"
#include "puzzles/rides/CartTrack.h"
#include "puzzles/rides/Lift_Controller.h"
#include "puzzles/rides/Puzzle_Turtle.h"
#include "puzzles/train/Puzzle_TrainMovement.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/PathAnimator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace brisal::test {

namespace {

// Stands for "nothing found": it is above any reach, so a test of the form distance <= reach fails
// without a special case.
constexpr float kFar = std::numeric_limits<float>::max();

// May be null. Load and Distance test for that; Walk and Flood use the result directly and so may
// run only after Load's test.
engine::NavigationWorld* Navigation() {
    return engine::NavigationWorld::Find();
}

// Parents come before their children, and no test of the active state is made, so switched-off
// objects are listed too.
void Gather(engine::GameObject* object, std::vector<engine::GameObject*>& out) {
    out.push_back(object);
    engine::Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i)
        Gather(t->GetChild(i)->gameObject(), out);
}

// World box of a local box. The corners are transformed one by one because a turned box needs more
// room: a cube of side 2 turned 45 degrees about y reaches 1.41 from its centre in x and z, not 1.
engine::Bounds BoxOfCorners(const engine::Transform& t, const engine::Vector3& centre,
                            const engine::Vector3& half) {
    engine::Bounds box(t.TransformPoint(centre), engine::Vector3(0.0f));
    // The three low bits of i choose the signs: 0 is the corner (-x, -y, -z), 5 is (+x, -y, +z).
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 corner =
            centre + engine::Vector3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                     (i & 4) ? half.z : -half.z);
        box.Encapsulate(t.TransformPoint(corner));
    }
    return box;
}

// Absolute values let a mirrored object count by its size: a scale of (1, -3, 2) gives 3.
float MaxScale(const engine::Transform& t) {
    const engine::Vector3 s = glm::abs(t.lossyScale());
    return std::max({s.x, s.y, s.z});
}

// A collider's world box from its own fields: inactive objects' colliders are not in the physics
// world, so the engine's bounds of them would be a point.
engine::Bounds ColliderBox(const engine::Collider& collider) {
    const engine::Transform& t = *collider.gameObject()->transform();
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider))
        return BoxOfCorners(t, box->center(), box->size() * 0.5f);
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        const float r = sphere->radius() * MaxScale(t);
        // The box is built from its full size, hence twice the radius.
        return engine::Bounds(t.TransformPoint(sphere->center()), engine::Vector3(2.0f * r));
    }
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
        engine::Vector3 half(capsule->radius());
        // The height includes the round ends, so it cannot make the capsule shorter than its
        // diameter: radius 0.5 and height 0.6 give a half length of 0.5, not 0.3. The direction is
        // the index of the long axis.
        half[capsule->direction()] = std::max(capsule->radius(), capsule->height() * 0.5f);
        return BoxOfCorners(t, capsule->center(), half);
    }
    // Same rule as the capsule, but the long axis is y.
    if (const auto* body = dynamic_cast<const engine::CharacterController*>(&collider)) {
        const engine::Vector3 half(body->radius(), std::max(body->radius(), body->height() * 0.5f),
                                   body->radius());
        return BoxOfCorners(t, body->center(), half);
    }
    // Meshes and terrains: the point they stand at (their shapes live in the physics world only).
    return engine::Bounds(t.position(), engine::Vector3(0.0f));
}

// Zero for a point inside the box. For a box at the origin with extents of 1, the point (4, 5, 0)
// is 3 and 4 outside, so 5 away.
float BoxDistance(const engine::Bounds& box, const engine::Vector3& p) {
    const engine::Vector3 d = glm::max(glm::abs(p - box.center) - box.extents, engine::Vector3(0.0f));
    return glm::length(d);
}

engine::Vector3 ClosestInBox(const engine::Bounds& box, const engine::Vector3& p) {
    return glm::clamp(p, box.min(), box.max());
}

// Unset stops are dropped, and a ride with no boarding point or no stop left is not added, so
// callers may pass references without testing them. The kind is what a walk compares to leave a
// ride out, so it must match the names Load uses.
void Add(std::vector<ContentRide>& rides, engine::GameObject& owner, const char* kind,
         engine::GameObject* from, std::vector<engine::GameObject*> to) {
    std::erase(to, nullptr);
    if (!from || to.empty())
        return;
    rides.push_back({PathOf(owner) + " (" + kind + ")", kind, &owner, from, std::move(to)});
}

std::vector<engine::GameObject*> StopsOf(const std::vector<engine::Ref<engine::GameObject>>& refs) {
    std::vector<engine::GameObject*> out;
    for (const auto& r : refs)
        if (r)
            out.push_back(r.Get());
    return out;
}

// Every stop of a ride to every other one.
void AddStops(std::vector<ContentRide>& rides, engine::GameObject& owner, const char* kind,
              const std::vector<engine::GameObject*>& stops) {
    // Stops A, B and C give three rides: A to B and C, B to A and C, C to A and B. With a single
    // stop set, Add drops them all.
    for (engine::GameObject* from : stops) {
        std::vector<engine::GameObject*> others;
        for (engine::GameObject* to : stops)
            if (to != from)
                others.push_back(to);
        Add(rides, owner, kind, from, others);
    }
}

// Detour's own test of a polygon's flags, which the system library builds out of line.
bool Passes(const dtQueryFilter& filter, const dtPoly& poly) {
    return (poly.flags & filter.getIncludeFlags()) != 0 && (poly.flags & filter.getExcludeFlags()) == 0;
}

// Where an animator's clips leave `marks`: a mark object of its own for each clip's end, made
// beside the animator, so a finding names the clip ("Platform/Mark at Move1").
std::vector<engine::GameObject*> MarksAtClipEnds(engine::Animator* animator,
                                                 const std::vector<engine::GameObject*>& marks) {
    // Poses the parts by hand instead of playing the clips: each clip's position curves are set to
    // their value at the clip's end, the marks are read off, and the parts are put back before the
    // next clip. Curves for anything but position are passed over.
    std::vector<engine::GameObject*> stops;
    if (!animator || !animator->runtimeAnimatorController())
        return stops;
    engine::Transform* root = animator->transform();
    for (const auto& clip : animator->runtimeAnimatorController()->animationClips()) {
        std::vector<std::pair<engine::Transform*, engine::Vector3>> moved;
        for (const engine::ClipCurve& curve : clip->curves()) {
            if (curve.target != engine::CurveTarget::LocalPosition)
                continue;
            // An empty path means the animator's own object.
            engine::Transform* part = curve.path.empty() ? root : root->Find(curve.path);
            if (!part)
                continue;
            // Noted before every single axis, so a part with curves for x and y is entered twice,
            // the second time with x already moved.
            moved.emplace_back(part, part->localPosition());
            engine::Vector3 at = part->localPosition();
            at[curve.axis] = curve.Evaluate(clip->length());
            part->SetLocalPosition(at);
        }
        // A clip that moves no part leaves the marks where they were and adds no stop.
        if (!moved.empty())
            for (engine::GameObject* mark : marks) {
                const std::string path = PathOf(*mark);
                const std::string from = PathOf(*root->gameObject());
                const std::string name =
                    path.starts_with(from + "/") ? path.substr(from.size() + 1) : mark->name();
                // These objects are made after Load has filled objects_, so they serve as ride
                // stops and do not appear in the list of the region's objects.
                engine::GameObject* stop = engine::GameObject::Create(
                    fmt::format("{} at {}", name, clip->name()), root->gameObject()->scene());
                stop->transform()->SetParent(root, false);
                stop->transform()->SetPosition(mark->transform()->position());
                stops.push_back(stop);
            }
        // Backwards, so the oldest entry is written last. A part at (0, 0, 0) moved to x 2 and
        // then y 8 has the entries (0, 0, 0) and (2, 0, 0); going forwards would leave it at x 2.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            it->first->SetLocalPosition(it->second);
    }
    return stops;
}

// The elevator's stops: its marks where they stand at load and where each clip leaves them.
std::vector<engine::GameObject*> ElevatorStops(Puzzle_ElevatorRoom& elevator) {
    // Two marks and two clips that move something give six stops, each joined to the five others
    // by AddStops.
    std::vector<engine::GameObject*> stops = StopsOf(elevator.ElevatorLocations);
    const std::vector<engine::GameObject*> more = MarksAtClipEnds(elevator.ElevatorAnimator.Get(), stops);
    stops.insert(stops.end(), more.begin(), more.end());
    return stops;
}

// The object a component's field names (a component's own object for a component field).
engine::GameObject* Named(engine::Component& component, const char* field) {
    // Null when the component has no such field or the field is unset.
    const engine::FieldInfo* info = component.GetType().FindField(field);
    engine::GameObject* named = nullptr;
    // The remap is used only to read: it hands over each reference and stores what comes back, so
    // the callback must return the target unchanged. If a field holds several references, the last
    // one is kept.
    if (info && info->remap)
        info->remap(component, [&](engine::Object* target) -> engine::Object* {
            if (auto* object = dynamic_cast<engine::GameObject*>(target))
                named = object;
            else if (auto* c = dynamic_cast<engine::Component*>(target))
                named = c->gameObject();
            return target;
        });
    return named;
}

// A volume that seats Reduze in a cart and lets him go where the cart stops: at its path's end
// when it rides one (CogsPath2), else where its cart's clips leave the seat.
std::vector<engine::GameObject*> CartRideEnds(engine::Component& volume) {
    engine::GameObject* seat = Named(volume, "ReduzeLocation");
    if (!seat)
        return {};
    // A track without a PathAnimator falls through to the clips below.
    if (engine::GameObject* track = Named(volume, "CogsPath2"))
        if (const auto* path = track->GetComponent<engine::PathAnimator>()) {
            // The path's points are where the cart stands: the seat keeps its offset from it.
            const engine::Vector3 carried = path->Evaluate(1.0f) - track->transform()->position();
            engine::GameObject* end =
                engine::GameObject::Create(fmt::format("{} at the path's end", seat->name()), seat->scene());
            end->transform()->SetParent(track->transform(), false);
            end->transform()->SetPosition(seat->transform()->position() + carried);
            return {end};
        }
    // The field occurs in two spellings, so both are tried.
    engine::GameObject* cart = Named(volume, "MineCartAnimator");
    if (!cart)
        cart = Named(volume, "MinecartAnimator");
    return cart ? MarksAtClipEnds(cart->GetComponent<engine::Animator>(), {seat})
                : std::vector<engine::GameObject*>{};
}

} // namespace

// Without a collider this is a box of no size at the object's position.
engine::Bounds ObjectBox(const engine::GameObject& object) {
    bool any = false;
    engine::Bounds box(object.transform()->position(), engine::Vector3(0.0f));
    for (const auto& c : object.Components()) {
        const auto* collider = dynamic_cast<const engine::Collider*>(c.get());
        if (!collider)
            continue;
        const engine::Bounds b = ColliderBox(*collider);
        // The first collider replaces the starting point instead of growing it; otherwise a
        // collider set away from its object would give a box stretched back to the object's
        // origin.
        if (!any) {
            box = b;
            any = true;
        } else {
            box.Encapsulate(b.min());
            box.Encapsulate(b.max());
        }
    }
    return box;
}

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name();
    for (engine::Transform* p = object.transform()->parent(); p; p = p->parent())
        path = p->gameObject()->name() + "/" + path;
    return path;
}

// An object counts as below itself.
bool IsBelow(const engine::GameObject& object, const engine::GameObject& ancestor) {
    for (const engine::Transform* t = object.transform(); t; t = t->parent())
        if (t == ancestor.transform())
            return true;
    return false;
}

// "3. Harbour" becomes "Harbour"; a name without ". " is kept whole.
std::string ContentRegion::RegionName(const std::string& sceneName) {
    const size_t dot = sceneName.find(". ");
    return dot == std::string::npos ? sceneName : sceneName.substr(dot + 2);
}

// False means the scene could not be loaded. A scene without a start or a mesh still gives true,
// with nothing reached, so that checks which need no walk can run.
bool ContentRegion::Load(int buildIndex) {
    auto load = engine::SceneManager::LoadSceneAsync(buildIndex);
    if (!load)
        return false;
    // The load has to finish within the single step that follows; one still open after it counts
    // as failed.
    load->immediate = true;
    engine::Engine::Current().Step();
    if (!load->isDone())
        return false;
    engine::Scene* scene = engine::SceneManager::GetSceneByBuildIndex(buildIndex);
    if (!scene)
        return false;
    name_ = RegionName(scene->name());
    objects_.clear();
    for (engine::GameObject* root : scene->GetRootGameObjects())
        Gather(root, objects_);
    // Only a root object counts as the start; if several carry the name, the last one is taken.
    for (engine::GameObject* o : objects_)
        if (o->name() == "StartingLocation" && !o->transform()->parent())
            start_ = o;
    GatherGround();
    GatherRides();
    reached_.clear();
    reachedWithout_.clear();
    if (!start_ || !Navigation() || !Navigation()->HasMesh())
        return true;
    FindDoors();
    // Each result is stored under its kind, which ReachableWithout looks up.
    for (const char* kind : {"capture", "cart"})
        reachedWithout_.emplace_back(kind, Walk(kind));
    reached_ = Walk(""); // last: the mesh stays as the whole walk leaves it
    return true;
}

namespace {
// How near Reduze's head must come to an object for it to act: its marker's pulse radius, a
// volume's 3, the widest radius for a puzzle's object that has no collider of its own.
float OpenerReach(const engine::GameObject& object) {
    struct Reach {
        const char* type;
        float reach;
    };
    // The first row that fits wins, whatever the order of the components: an object that is both a
    // ReduzeAbility_Object and a ScanableObject gets 2.0. A type name that is not registered is
    // skipped.
    static const Reach kReaches[] = {
        {"ReduzeAbility_Object", 2.0f}, {"ScanableObject", 4.0f}, {"RovuzaAbility_Object", 5.0f}};
    for (const Reach& r : kReaches)
        if (const engine::TypeInfo* type = engine::TypeInfo::Find(r.type))
            for (const auto& c : object.Components())
                if (c->GetType().IsA(*type))
                    return r.reach;
    return object.GetComponent<engine::Collider>() ? 3.0f : ContentRegion::kOpenReach;
}
} // namespace

// Doors, gates and blockers are obstacles a puzzle takes away: an obstacle that a component names
// is a door, and that component's object is what opens it. A
// door opens for the walk once its opener lies within reach of the walk, and the walk goes on
// through it; an obstacle nothing names is a wall.
void ContentRegion::FindDoors() {
    doors_.clear();
    // Maps each object to the objects whose components refer to it or to one of its components.
    // References within one object are left out. A namer may be listed several times, which does
    // no harm since one opener within reach is enough.
    std::unordered_map<const engine::GameObject*, std::vector<engine::GameObject*>> namedBy;
    for (engine::GameObject* o : objects_)
        for (const auto& c : o->Components())
            for (const engine::FieldInfo* field : c->GetType().AllFields())
                if (field->remap)
                    field->remap(*c, [&](engine::Object* target) -> engine::Object* {
                        engine::GameObject* named = dynamic_cast<engine::GameObject*>(target);
                        if (auto* component = dynamic_cast<engine::Component*>(target))
                            named = component->gameObject();
                        if (named && named != o)
                            namedBy[named].push_back(o);
                        return target;
                    });
    for (engine::GameObject* o : objects_)
        for (auto* obstacle : o->GetComponents<engine::NavMeshObstacle>()) {
            Door door{obstacle, {}};
            if (auto it = namedBy.find(o); it != namedBy.end())
                for (engine::GameObject* namer : it->second) {
                    // A reference from the obstacle's own children does not make it a door.
                    if (IsBelow(*namer, *o))
                        continue;
                    // The door's own object names its obstacle: what names that door opens it, or
                    // the door itself when nothing does (a puzzle that opens its own gate).
                    std::vector<engine::GameObject*> outer;
                    // If Gate names its child Blocker, which holds the obstacle, and Lever names
                    // Gate, the opener is Lever. If nothing outside Gate names it, the opener is
                    // Gate itself.
                    if (IsBelow(*o, *namer))
                        if (auto up = namedBy.find(namer); up != namedBy.end())
                            for (engine::GameObject* n : up->second)
                                if (!IsBelow(*n, *namer))
                                    outer.push_back(n);
                    if (outer.empty())
                        door.openers.push_back(namer);
                    else
                        door.openers.insert(door.openers.end(), outer.begin(), outer.end());
                }
            if (!door.openers.empty())
                doors_.push_back(std::move(door));
        }
}

// The doors are closed first because the walk before left its own open, which would let this one
// through too early. It ends because every further round needs at least one door newly opened, and
// none closes again during a walk.
ContentRegion::Polygons ContentRegion::Walk(const std::string& without) {
    for (Door& door : doors_)
        door.obstacle->SetEnabled(true);
    Navigation()->Refresh();
    for (;;) {
        bool opened = false;
        Polygons reached = Ride(without);
        for (Door& door : doors_) {
            if (!door.obstacle->enabled())
                continue;
            const bool near =
                std::any_of(door.openers.begin(), door.openers.end(), [&](engine::GameObject* opener) {
                    const float reach = OpenerReach(*opener);
                    // The search goes 4 beyond the reach, but the comparison with the reach
                    // decides: a reach of 3 looks at polygons up to 7 away and opens only within
                    // 3.
                    return Distance(ObjectBox(*opener), kHead, reach + 4.0f, &reached) <= reach;
                });
            if (near) {
                door.obstacle->SetEnabled(false);
                opened = true;
            }
        }
        if (!opened)
            return reached;
        // Refreshed only after all doors were tried, so the reached polygons are measured on the
        // mesh they came from. The next round then starts again from an empty set.
        Navigation()->Refresh();
    }
}

ContentRegion::Polygons ContentRegion::Ride(const std::string& without) const {
    Polygons reached;
    // The start is flooded first, since a ride can be boarded only from polygons already reached.
    Flood(start_->transform()->position(), reached);
    // Each ride whose boarding point lies on the walked mesh opens its other stops; again until
    // no ride opens anything new.
    for (bool grew = true; grew;) {
        // The order of the rides does not matter: one listed before the ride that leads to its
        // boarding point is taken in the next pass.
        grew = false;
        for (const ContentRide& ride : rides_) {
            if (ride.kind == without ||
                Distance(ObjectBox(*ride.from), 0.0f, kStopReach, &reached) > kStopReach)
                continue;
            // With |= every stop is flooded even when an earlier one already opened something; a
            // short-circuiting || would skip the rest.
            for (engine::GameObject* to : ride.to)
                grew |= Flood(to->transform()->position(), reached);
        }
    }
    return reached;
}

// Collects the world boxes of walkable surfaces, for the source alone or with everything below it.
// Parts without a collider are left out, as they would count as ground at a single point.
void ContentRegion::GatherGround() {
    ground_.clear();
    for (engine::GameObject* o : objects_) {
        const auto* source = o->GetComponent<engine::NavMeshSource>();
        if (!source || source->area != "Walkable")
            continue;
        std::vector<engine::GameObject*> parts;
        if (source->includeChildren)
            Gather(o, parts);
        else
            parts.push_back(o);
        for (engine::GameObject* part : parts)
            if (part->GetComponent<engine::Collider>())
                ground_.push_back(ObjectBox(*part));
    }
}

// Height is ignored. Against a ground box ending at x 10, a point at x 13 is over it with a margin
// of 3 but not with 2. Without any ground the answer is false.
bool ContentRegion::OverGround(const engine::Vector3& point, float margin) const {
    return std::any_of(ground_.begin(), ground_.end(), [&](const engine::Bounds& g) {
        return point.x >= g.min().x - margin && point.x <= g.max().x + margin &&
               point.z >= g.min().z - margin && point.z <= g.max().z + margin;
    });
}

// A capture: from the engagement's spots (its own volume, and every volume naming it) into the
// escape room's cell.
void ContentRegion::GatherCaptures() {
    for (engine::GameObject* o : objects_)
        for (const auto& c : o->Components()) {
            // The engagement is known by its field, not its type. The escape room is passed over
            // even if it has that field, since it is where the ride leads.
            const engine::FieldInfo* field = c->GetType().FindField("ThisEscapeRoom");
            if (!field || !field->remap || c->GetType().IsA(Puzzle_EscapeRoom::StaticType()))
                continue;
            Puzzle_EscapeRoom* room = nullptr;
            field->remap(*c, [&](engine::Object* target) -> engine::Object* {
                if (auto* r = dynamic_cast<Puzzle_EscapeRoom*>(target))
                    room = r;
                return target;
            });
            if (!room || !room->ReduzeCapturedLocation)
                continue;
            std::vector<engine::GameObject*> spots;
            if (o->GetComponent<engine::Collider>())
                spots.push_back(o);
            for (engine::GameObject* spot : objects_) {
                if (spot == o || !spot->GetComponent<engine::Collider>())
                    continue;
                bool names = false;
                for (const auto& sc : spot->Components())
                    for (const engine::FieldInfo* f : sc->GetType().AllFields())
                        if (f->remap)
                            f->remap(*sc, [&](engine::Object* target) -> engine::Object* {
                                // A reference to the component or to its object counts, and a
                                // match found earlier is kept.
                                names |= target == c.get() || target == o;
                                return target;
                            });
                if (names)
                    spots.push_back(spot);
            }
            // One ride for each spot, so reaching any one of them is enough to be captured.
            for (engine::GameObject* spot : spots)
                Add(rides_, *o, "capture", spot, {room->ReduzeCapturedLocation.Get()});
        }
}

void ContentRegion::GatherRides() {
    rides_.clear();
    GatherCaptures();
    for (engine::GameObject* o : objects_) {
        if (auto* jump = o->GetComponent<AbilityJump_Component>())
            Add(rides_, *o, "jump", jump->JumpStartPoint.Get(), {jump->JumpEndPoint.Get()});
        if (auto* spot = o->GetComponent<TurtleJumpSpot>()) {
            // Puzzle_Turtle2 is a kind of TurtleJumpSpot, so it has to be told apart before the
            // plain jump is added.
            if (auto* ferry = dynamic_cast<Puzzle_Turtle2*>(spot)) {
                // The ferry: from a bank's take-off to the other bank's, where the landing jumps ashore.
                Puzzle_Turtle* turtle = ferry->PuzzleTurtleScript.Get();
                for (engine::GameObject* other : objects_) {
                    auto* bank = other->GetComponent<Puzzle_Turtle2>();
                    // Two banks with the same turtle give one ride each way, as each finds the
                    // other on its turn. Without the test for null, banks with no turtle set would
                    // be joined to each other.
                    if (bank && bank != ferry && turtle && bank->PuzzleTurtleScript.Get() == turtle)
                        Add(rides_, *o, "ferry", ferry->JumpStartPoint.Get(), {bank->JumpStartPoint.Get()});
                }
            } else {
                Add(rides_, *o, "jump", spot->JumpStartPoint.Get(), {spot->JumpEndPoint.Get()});
            }
        }
        if (auto* lift = o->GetComponent<Lift_Controller>())
            AddStops(rides_, *o, "lift", {lift->BottomLocation.Get(), lift->TopLocation.Get()});
        if (auto* cart = o->GetComponent<CartTrack>())
            AddStops(rides_, *o, "cart", {cart->StartTrigger.Get(), cart->EndTrigger.Get()});
        if (auto* train = o->GetComponent<Puzzle_TrainMovement>())
            AddStops(rides_, *o, "train", StopsOf(train->Stops));
        // Known by its fields rather than its type. The object itself is where the cart is
        // boarded, and when no end is found Add drops the ride.
        for (const auto& c : o->Components())
            if (c->GetType().FindField("ReduzeLocation") &&
                (c->GetType().FindField("CogsPath2") || c->GetType().FindField("MineCartAnimator") ||
                 c->GetType().FindField("MinecartAnimator")))
                Add(rides_, *o, "cart", o, CartRideEnds(*c));
        // Starts in the cell, so it opens once the cell has been reached by a capture or by any
        // other way.
        if (auto* room = o->GetComponent<Puzzle_EscapeRoom>())
            Add(rides_, *o, "escape", room->ReduzeCapturedLocation.Get(),
                StopsOf(room->ReduzeEscapeLocation));
        if (auto* elevator = o->GetComponent<Puzzle_ElevatorRoom>())
            AddStops(rides_, *o, "elevator", ElevatorStops(*elevator));
    }
}

// Adds all polygons linked to the one nearest the point. Returns true only when something new was
// added, which is what ends the loop in Ride.
bool ContentRegion::Flood(const engine::Vector3& point, Polygons& reached) {
    engine::NavigationWorld* nav = Navigation();
    dtQueryFilter filter;
    nav->MakeFilter(-1, filter);
    engine::Vector3 nearest;
    const uint32_t first =
        nav->FindNearest(point, engine::Vector3(kStopReach, kStopReach, kStopReach), filter, nearest);
    // No mesh near the point opens nothing. A polygon already in the set needs no second look,
    // because the flood that added it ran to its end and took its neighbours too.
    if (!first || reached.count(first))
        return false;
    const dtNavMesh* mesh = nav->Mesh();
    // Polygons enter the set when they are put on the stack, not when taken off, so none is
    // stacked twice.
    std::vector<dtPolyRef> open{first};
    reached.insert(first);
    while (!open.empty()) {
        const dtPolyRef ref = open.back();
        open.pop_back();
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(mesh->getTileAndPolyByRef(ref, &tile, &poly)))
            continue;
        // A polygon's links form a chain of indices in its tile, and a link may lead into another
        // tile, so each neighbour's tile is looked up anew.
        for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            const dtPolyRef next = tile->links[l].ref;
            if (!next || reached.count(next))
                continue;
            const dtMeshTile* nextTile = nullptr;
            const dtPoly* nextPoly = nullptr;
            // Links exist to polygons the filter bars too; without this test the walk would cross
            // them.
            if (dtStatusFailed(mesh->getTileAndPolyByRef(next, &nextTile, &nextPoly)) ||
                !Passes(filter, *nextPoly))
                continue;
            reached.insert(next);
            open.push_back(next);
        }
    }
    return true;
}

float ContentRegion::ReachableDistance(const engine::Bounds& box, float lift, float within) const {
    return Distance(box, lift, within, &reached_);
}

float ContentRegion::ReachableWithout(const std::string& kind, const engine::Bounds& box, float lift,
                                      float within) const {
    for (const auto& [k, polygons] : reachedWithout_)
        if (k == kind)
            return Distance(box, lift, within, &polygons);
    // A kind that has no walk of its own is measured against the whole walk.
    return Distance(box, lift, within, &reached_);
}

float ContentRegion::MeshDistance(const engine::Bounds& box, float lift, float within) const {
    return Distance(box, lift, within, nullptr);
}

// Distance from the box to the nearest mesh point raised by the lift, as for a head at that height
// above the floor. With a set given, only its polygons count. The result can be larger than
// `within`, which only bounds the search, so callers compare it with their own reach.
float ContentRegion::Distance(const engine::Bounds& box, float lift, float within,
                              const Polygons* only) const {
    engine::NavigationWorld* nav = Navigation();
    if (!nav || !nav->HasMesh())
        return kFar;
    dtNavMeshQuery* query = nav->Query();
    dtQueryFilter filter;
    nav->MakeFilter(-1, filter);
    const engine::Vector3 up(0.0f, lift, 0.0f);
    // The search is lowered to the floor instead of raising the mesh: with a lift of 1.5, a box
    // centred at height 3 is looked for around height 1.5.
    const engine::Vector3 centre = box.center - up;
    const engine::Vector3 half = box.extents + engine::Vector3(within, within + 2.0f, within);
    std::array<dtPolyRef, 512> polys{};
    int count = 0;
    query->queryPolygons(&centre.x, &half.x, &filter, polys.data(), &count, static_cast<int>(polys.size()));
    float best = kFar;
    for (int i = 0; i < count; ++i) {
        if (only && !only->count(polys[static_cast<size_t>(i)]))
            continue;
        // Nearest to the box's centre, then nearest to the box's point nearest that: two steps
        // find the closest pair well enough for boxes the size of volumes.
        engine::Vector3 target = centre;
        for (int step = 0; step < 3; ++step) {
            engine::Vector3 onPoly;
            if (dtStatusFailed(
                    query->closestPointOnPoly(polys[static_cast<size_t>(i)], &target.x, &onPoly.x, nullptr)))
                break;
            // The smallest value over all steps is kept, so a later step cannot make the result
            // worse.
            best = std::min(best, BoxDistance(box, onPoly + up));
            // The box is compared at head height, while the query works on the mesh, so the lift
            // is added before and taken off after.
            target = ClosestInBox(box, onPoly + up) - up;
        }
    }
    return best;
}

} // namespace brisal::test
