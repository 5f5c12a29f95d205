/*
 * Inspects a loaded region for content mistakes a player would feel: things out of reach,
 * broadcasts that miss their piece, lamps that cannot lead a lure, objects off the ground, story
 * volumes that talk over each other. The checks take the same ContentRegion and return readable
 * findings; they keep no state between calls, so none depends on another having run. Component
 * types are mostly looked up by name through the reflection data, and their references are
 * followed through the fields' remap functions. ContentChecks() is the table a runner walks. The
 * checks report deliberate exceptions too: the caller matches a finding against MeantAsIs() to
 * excuse it.
 */
#include "tests/data/ContentChecks.h"

#include "abilities/lights/EmissionLightComponent.h"
#include "abilities/pickups/AbilityResult_PickUp_Component.h"
#include "abilities/wool/BallOfWoolDrop.h"
#include "encounters/cinematics/CinematicTrain.h"
#include "puzzles/lights/LightLure.h"
#include "puzzles/wool/WoolTube.h"
#include "tests/data/ContentRegion.h"

#include "engine/core/Enum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

namespace brisal::test {

namespace {

// Height at which the pulse is measured. It comes from ContentRegion so that these checks and the
// region's own measurements cannot drift apart.
constexpr float kHead = ContentRegion::kHead;

// What is meant to break a rule, each with why: backdrops and the sea are seen, never walked to.
struct Meant {
    // Must equal a key in the ContentChecks() table, such as "ground" or "story"; an entry with
    // another key never excuses that check's findings.
    const char* check;
    // The region's name, or "*" for every region.
    const char* region;
    const char* object; // the object's path, or the path of an ancestor
    const char* reason;
};
// MeantAsIs() returns positions in this array and MeantEntries() lists it in the same order. Where
// two entries cover one object the earlier wins, so a narrower entry belongs before a wider one if
// it is to be the one matched.
const Meant kMeantAsIs[] = {
    {"ground", "*", "Atmosphere/Backdrop", "the horizon's painted planes, seen far beyond the ground"},
    {"ground", "Meadows", "DistantHills", "hills on the horizon, a backdrop no one walks to"},
    {"ground", "Meadows", "Scenery/DistantHillsLook", "the look of those hills"},
    {"ground", "Beach", "Creatures/Whale/Sea", "the sea the whale swims in, off the shore"},
    {"ground", "Beach", "Creatures/Whale/WhaleBody", "the whale, out at sea"},
    {"ground", "Beach", "Creatures/Whale/BreachWhale", "the whale's breach, out at sea"},
    {"ground", "Beach", "Creatures/Whale/SeaRock", "a rock in the sea the whale sounds against"},
    {"ground", "Beach", "EscapeBird/PerchRock", "the escape bird's rock in the sea, where it waits to be called"},
    {"ground", "Beach", "EscapeBird/BeachBird", "the escape bird, perched on its rock in the sea"},
    {"story", "Meadows", "Cinematics/MeadowsChain/ToTheBeach",
     "the chain's end opens the waves' narration beside it, which is meant to follow at once"},
};

std::string Pos(const engine::Vector3& p) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", p.x, p.y, p.z);
}

// A distance, or how far was looked when nothing was found.
std::string Dist(float d, float looked) {
    // The searches here start from 1e30, so anything above 1e6 stands for "nothing found" rather
    // than a length. With a reach of 3.0 and a search of 11.0, a miss reads "more than 11.0".
    return d > 1e6f ? fmt::format("more than {:.1f}", looked) : fmt::format("{:.1f}", d);
}

// Gives the findings one shape, region, object path, type and then the complaint, so the path in
// the text is the one to copy into kMeantAsIs.
std::string Line(const ContentRegion& region, const engine::GameObject& object, std::string_view type,
                 const std::string& what) {
    return fmt::format("{}: '{}' ({}): {}", region.Name(), PathOf(object), type, what);
}

// Null when no type of that name is registered. ComponentOf() accepts that null and finds nothing,
// so a misspelt or renamed type in the tables below silently switches its row off instead of
// failing.
const engine::TypeInfo* Type(const char* name) {
    return engine::TypeInfo::Find(name);
}

// Matches derived types as well, through IsA, and stops at the first match: a second component of
// the same kind on one object is not looked at by callers that use this.
engine::Component* ComponentOf(const engine::GameObject& object, const engine::TypeInfo* type) {
    if (!type)
        return nullptr;
    for (const auto& c : object.Components())
        if (c->GetType().IsA(*type))
            return c.get();
    return nullptr;
}

bool HasCollider(const engine::GameObject& object) {
    return object.GetComponent<engine::Collider>() != nullptr;
}

// The first component of the object that answers one of `messages`, other than `skip`.
const engine::Component* Answering(const engine::GameObject& object,
                                   std::initializer_list<const char*> messages) {
    // Components are the outer loop, so the result is the first component in the object's order
    // that has a handler for any of the names, whatever the order of the names.
    for (const auto& c : object.Components())
        for (const char* m : messages)
            if (c->GetType().FindHandler(engine::Name(m)))
                return c.get();
    return nullptr;
}

// Every object a component's fields refer to (a component's own object for a component).
template <class Visit>
void ForEachReferenced(engine::Component& component, const engine::FieldInfo* only, Visit visit) {
    // Borrows the remap hook, made for rewriting references, as a reader: returning the target as
    // it came leaves the field unchanged. A null reference fails both casts and is never visited.
    const auto fn = [&](engine::Object* target) -> engine::Object* {
        if (auto* object = dynamic_cast<engine::GameObject*>(target))
            visit(object);
        else if (auto* c = dynamic_cast<engine::Component*>(target))
            visit(c->gameObject());
        return target;
    };
    // With a field given, only that one is visited, and a field without remap holds no references
    // to follow. A null `only` means all the component's fields, so callers that look a field up
    // by name must mind the difference.
    if (only) {
        if (only->remap)
            only->remap(component, fn);
        return;
    }
    for (const engine::FieldInfo* field : component.GetType().AllFields())
        if (field->remap)
            field->remap(component, fn);
}

// --- reach ---------------------------------------------------------------------------------------

// Where Reduze must stand for a marker, a volume or a trigger to find him. The pulse's spheres are
// the hub's radii round his head; a physics trigger meets his body's capsule.
struct MarkerReach {
    // Looked up with ComponentOf(), so types derived from this one are held to the same reach.
    const char* type;
    float reach;
    const char* what;
};
const MarkerReach kMarkers[] = {
    {"ReduzeAbility_Object", 2.0f, "Reduze's ability marker"},
    {"ScanableObject", 4.0f, "scan target"},
    {"RovuzaAbility_Object", 5.0f, "Rovuza's marker"},
};
// Also used by MarksInto() and CheckWaysIn(), so changing it shifts what counts as a volume being
// found in those checks as well.
constexpr float kVolumeReach = 3.0f;
// Much smaller than the pulse's reaches, because a contact needs the body itself to arrive at the
// trigger.
constexpr float kBodyReach = 0.5f;
// The spots Reduze walks to (his agent finds the mesh within about a unit and a half).
constexpr float kWalkReach = 1.5f;
// A ride's stop: the landing mark beside a platform, a track's or a station's carved edge.
constexpr float kStopReach = ContentRegion::kStopReach;
// Applies only to rides of kind "jump", measured from the owner's position to the take-off's.
constexpr float kTakeOffReach = 3.0f;
// Story volumes stand this far apart (box to box), so no step of Reduze's finds two at once.
constexpr float kStoryGap = 5.0f;
struct WalkTo {
    const char* type;
    const char* field;
};
// Type and field are plain strings matched against the reflection data, so renaming either in the
// game code means renaming it here too. A type may have several rows if it names several spots.
const WalkTo kWalkTo[] = {
    {"AbilityResult_PickUp_Component", "PickupOrDropLocation"},
    {"AbilityPush_Component", "GoLocation"},
    {"PushForSymbolChange", "GoLocation"},
    {"PushRockOnSpider", "GoToLocationGameObject"},
    {"PushableBlock3Time_Component", "GoToLocationGameObject"},
    {"PushableBlock_Component", "GoToLocationGameObject"},
    {"FlipableTurtle", "WalkLocation"},
    {"WoolTube", "PushLocation"},
    {"Puzzle_WallDoor", "PushLocation"},
    {"PumpkinPush_Controller", "GoToLocationMark"},
    {"Block_ArmadilloRun", "StandLocation"},
    {"Engagement_Turtles", "WalkLocation"},
    {"AbilityJump_Component", "JumpStartPoint"},
    {"TurtleJumpSpot", "JumpStartPoint"},
    {"KnittingMachineController", "ReduzeEnterObject"},
    {"BluePrintMachineController", "ReduzeEnterObject"},
};

// Collects the findings of CheckReach(). It holds the region by reference, so it must not outlive
// the region it was made from.
struct ReachFinder {
    const ContentRegion& region;
    ContentFindings out;
    // Object and label pairs already judged, whether they passed or not. The same object can still
    // be judged again under another label, since a marker, a trigger and a walk spot have
    // different reaches.
    std::set<std::pair<const engine::GameObject*, std::string>> seen;

    void Need(const engine::GameObject& object, std::string_view type, float reach, float liftLow,
              float liftHigh, const char* what) {
        // Recorded before measuring, so a spot that many components refer to through the same type
        // and field is searched for once and reported at most once.
        if (!seen.insert({&object, std::string(type)}).second)
            return;
        const engine::Bounds box = ObjectBox(object);
        float best = 1e30f;
        // Tries several heights and keeps the best, since the body can touch a trigger anywhere
        // from feet to head. When both lifts are equal the loop runs once; the small tolerance
        // keeps float rounding from dropping a step that lands on the upper end. The search goes 8
        // units past the reach so that a near miss can be reported with its real distance.
        for (float lift = liftLow; lift <= liftHigh + 1e-3f; lift += 0.6f)
            best = std::min(best, region.ReachableDistance(box, lift, reach + 8.0f));
        if (best <= reach)
            return;
        // Second search, over the whole mesh and not just the part connected to the start. It runs
        // only for a failure and tells two causes apart: no mesh near the object, or mesh that is
        // there but cut off from the start.
        float any = 1e30f;
        for (float lift = liftLow; lift <= liftHigh + 1e-3f; lift += 0.6f)
            any = std::min(any, region.MeshDistance(box, lift, reach + 8.0f));
        std::string line = fmt::format("{} at {} lies {} from the mesh walked from the start (reach {:.1f})",
                                       what, Pos(box.center), Dist(best, reach + 8.0f), reach);
        if (any <= reach)
            line += ", on a part of the mesh the start does not lead to";
        // Inactive objects are measured like the others, as play may switch them on later; the
        // note tells the reader why the object may not be visible at load.
        if (!object.activeInHierarchy())
            line += " [inactive at load]";
        out.push_back(Line(region, object, type, line));
    }
};

} // namespace

// Gathers what Reduze has to get to, in two passes: objects with their markers, volumes, triggers
// and walk spots, then the stops of rides. Each goes through ReachFinder::Need() with the reach
// and heights that fit how it is found.
ContentFindings CheckReach(const ContentRegion& region) {
    ReachFinder f{region, {}, {}};
    for (const engine::GameObject* o : region.Objects()) {
        bool marker = false;
        for (const MarkerReach& m : kMarkers) {
            if (!ComponentOf(*o, Type(m.type)))
                continue;
            marker = true;
            // A marker without a collider gets this finding in place of a distance, since the
            // pulse could not find it even from right beside it.
            if (!HasCollider(*o)) {
                if (f.seen.insert({o, m.type}).second)
                    f.out.push_back(Line(region, *o, m.type,
                                         std::string(m.what) +
                                             " has no collider on its object: the pulse never finds it"));
                continue;
            }
            f.Need(*o, m.type, m.reach, kHead, kHead, m.what);
        }
        // A marker has just been judged by its own radius, so the general volume reach is not
        // applied on top: a scan target is fine at 4.0 and would wrongly fail at 3.0.
        if (!marker && HasCollider(*o))
            if (const engine::Component* c = Answering(*o, {"TriggerEnter", "Trigger", "TriggerExit"}))
                f.Need(*o, c->GetType().Name(), kVolumeReach, kHead, kHead, "volume");
        // Not limited to unmarked objects: a physics trigger on a marker still needs the body to
        // reach it, whatever the pulse can find from further off.
        if (HasCollider(*o))
            if (const engine::Component* c =
                    Answering(*o, {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}))
                f.Need(*o, c->GetType().Name(), kBodyReach, 0.0f, kHead, "physics trigger");
        for (const WalkTo& w : kWalkTo) {
            engine::Component* c = ComponentOf(*o, Type(w.type));
            if (!c)
                continue;
            // The field may refer to several objects, and each is judged as a spot of its own.
            // Lift is 0 because a walk ends at the feet, not at head height.
            ForEachReferenced(*c, c->GetType().FindField(w.field), [&](engine::GameObject* spot) {
                f.Need(*spot, std::string(w.type) + "." + w.field, kWalkReach, 0.0f, 0.0f,
                       "spot Reduze walks to");
            });
        }
    }
    for (const ContentRide& ride : region.Rides()) {
        // Both ends are tested, because the start must be walkable before the ride and the landing
        // must join the mesh the region counts as reachable. The label is the ride's `what`, so a
        // stop shared by rides with the same label is judged once.
        f.Need(*ride.from, ride.what, kStopReach, 0.0f, 0.0f, "ride stop");
        for (const engine::GameObject* to : ride.to)
            f.Need(*to, ride.what, kStopReach, 0.0f, 0.0f, "ride stop");
    }
    return f.out;
}

// --- broadcasts ----------------------------------------------------------------------------------

namespace {
// The puzzles that speak to their pieces by a broadcast to their own object and children.
struct Broadcast {
    // The component that sends. Any object with a component of this type, or one derived from it,
    // is treated as a sender.
    const char* type;
    const char* message;
};
const Broadcast kBroadcasts[] = {
    {"Squirrel_Puzzle", "OnSetIsReady"},
    {"Squirrel_Behaviour", "OnSetIsReady"},
    {"Apple_Puzzle", "OnSetIsReady"},
    {"Puzzle_Bison_Behaviour", "OnSetIsReady"},
    {"Block_ArmadilloRun", "OnActivateAbility"},
    {"PushableBlock_Component", "OnActivateAbility"},
    {"MeerkatInHole_Generic_Controller", "OnNoise"},
    {"MoveObject_Push", "OnUpdatePosition_B"},
};
} // namespace

// Looks for pieces linked to a puzzle by reference but placed outside its branch of the tree,
// where a broadcast to the puzzle's object and children cannot arrive. Links are followed in both
// directions, then narrowed to objects that really handle the message.
ContentFindings CheckBroadcastReceivers(const ContentRegion& region) {
    ContentFindings out;
    // Who refers to whom: a piece names its puzzle as often as the puzzle names its pieces.
    std::map<const engine::GameObject*, std::vector<engine::GameObject*>> namedBy;
    // Built once up front by reading all references in the region; otherwise each puzzle would
    // need its own pass over every object to learn who names it. Objects naming themselves are
    // left out, and an object that names a target twice is listed twice, which `told` evens out
    // later.
    for (engine::GameObject* o : region.Objects())
        for (const auto& c : o->Components())
            ForEachReferenced(*c, nullptr, [&](engine::GameObject* target) {
                if (target && target != o)
                    namedBy[target].push_back(o);
            });
    for (const engine::GameObject* o : region.Objects())
        for (const Broadcast& b : kBroadcasts) {
            engine::Component* c = ComponentOf(*o, Type(b.type));
            if (!c)
                continue;
            std::vector<engine::GameObject*> pieces;
            ForEachReferenced(*c, nullptr, [&](engine::GameObject* target) { pieces.push_back(target); });
            if (auto it = namedBy.find(o); it != namedBy.end())
                pieces.insert(pieces.end(), it->second.begin(), it->second.end());
            std::unordered_set<const engine::GameObject*> told;
            // Objects above the puzzle are skipped as well as those below it: an ancestor that
            // names the puzzle is its container, not a piece gone astray. Inserting into `told`
            // stands last in the condition so that it records only objects that passed the other
            // tests, and a second mention of the same piece then drops out.
            for (const engine::GameObject* target : pieces) {
                // A partner of the same kind broadcasts to its own pieces.
                if (!target || IsBelow(*target, *o) || IsBelow(*o, *target) ||
                    ComponentOf(*target, Type(b.type)) || !told.insert(target).second)
                    continue;
                // A reference alone proves nothing, as puzzles also name doors, sounds or marks.
                // Only a target with a handler for this very message was expecting to hear it.
                const engine::Component* receiver = Answering(*target, {b.message});
                if (!receiver)
                    continue;
                out.push_back(
                    Line(region, *target, receiver->GetType().Name(),
                         fmt::format("answers \"{}\", which '{}' ({}) broadcasts to its own object and "
                                     "children only, but stands outside it",
                                     b.message, PathOf(*o), b.type)));
            }
        }
    return out;
}

// --- light lures ---------------------------------------------------------------------------------

ContentFindings CheckLureLamps(const ContentRegion& region) {
    ContentFindings out;
    for (const engine::GameObject* o : region.Objects()) {
        auto* lure = o->GetComponent<LightLure>();
        if (!lure)
            continue;
        const std::string type = lure->GetType().Name();
        engine::GameObject* lured = lure->ObjectAttractedToLight.Get();
        // Without a lured object there is no starting place, so the remaining tests for this lure
        // would have nothing to measure from.
        if (!lured) {
            out.push_back(Line(region, *o, type, "has no ObjectAttractedToLight"));
            continue;
        }
        const float step = lure->MaxAttractDistance;
        std::vector<engine::Vector3> goals;
        for (const auto& g : lure->GoalLightObjects)
            if (g)
                goals.push_back(g->transform()->position());
        // Where the lured object rests when let go at `p`: the goal nearest it.
        const auto restAt = [&](const engine::Vector3& p) {
            // Starts from `p` itself, so a lure without goals leaves the object where it was let
            // go. Between two goals equally near, the one listed first is kept.
            engine::Vector3 best = p;
            float d = 1e30f;
            for (const engine::Vector3& g : goals)
                if (glm::distance(g, p) < d) {
                    d = glm::distance(g, p);
                    best = g;
                }
            return best;
        };
        // Only lamps below the lure in the tree count as its own; a lamp elsewhere in the region
        // belongs to some other puzzle even if it is close enough.
        std::vector<const engine::GameObject*> lamps;
        for (const engine::GameObject* l : region.Objects())
            if (l != o && IsBelow(*l, *o) && l->GetComponent<EmissionLightComponent>())
                lamps.push_back(l);
        // Every place the object can be led: from where it rests, each lamp within the attract
        // distance of a place already reached, and the goal it drifts to from there.
        std::vector<engine::Vector3> places{lured->transform()->position(),
                                            restAt(lured->transform()->position())};
        std::vector<bool> lit(lamps.size(), false);
        // Repeats until a whole pass lights nothing new, because a lamp may come within range only
        // through one listed after it. With distance 5, the object at 0, no goals and lamps at 8,
        // 4 and 20: the first pass skips 8 and lights 4, the second lights 8 from 4, the third
        // changes nothing and ends the loop. A lit lamp is never tested again, so there is at most
        // one pass more than there are lamps.
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t i = 0; i < lamps.size(); ++i) {
                if (lit[i])
                    continue;
                const engine::Vector3 at = lamps[i]->transform()->position();
                if (std::none_of(places.begin(), places.end(),
                                 [&](const engine::Vector3& p) { return glm::distance(p, at) <= step; }))
                    continue;
                lit[i] = grew = true;
                // Both the lamp and the resting place after it are kept: the next lamp may be lit
                // while the object is still at this one, or after it has drifted to a goal.
                places.push_back(at);
                places.push_back(restAt(at));
            }
        }
        for (size_t i = 0; i < lamps.size(); ++i)
            if (!lit[i]) {
                // Measured to the finished set of places, so the figure is the gap that remains
                // after every possible lead. In the example above, the lamp at 20 is 12.0 from the
                // place at 8.
                float nearest = 1e30f;
                for (const engine::Vector3& p : places)
                    nearest = std::min(nearest, glm::distance(p, lamps[i]->transform()->position()));
                out.push_back(
                    Line(region, *lamps[i], "EmissionLightComponent",
                         fmt::format("lamp at {} is {:.1f} from anywhere '{}' can be led (attract distance "
                                     "{:.1f}): it never draws it",
                                     Pos(lamps[i]->transform()->position()), nearest, PathOf(*lured), step)));
            }
        if (auto* path = dynamic_cast<Puzzle_LightPath*>(lure)) {
            engine::NavMeshAgent* frog = path->BullfrogAgent.Get();
            if (!frog) {
                out.push_back(Line(region, *o, type, "has no BullfrogAgent"));
                continue;
            }
            const engine::Vector3 at = frog->transform()->position();
            float nearest = 1e30f;
            for (const engine::Vector3& p : places)
                nearest = std::min(nearest, glm::distance(p, at));
            // A distance equal to kFollowDistance already fails, so the light has to come strictly
            // closer than that for the frog to follow.
            if (nearest >= Puzzle_LightPath::kFollowDistance)
                out.push_back(
                    Line(region, *o, type,
                         fmt::format("the lamps lead the light no nearer than {:.1f} to the bullfrog at {} "
                                     "(it follows within {:.0f}): never solved",
                                     nearest, Pos(at), Puzzle_LightPath::kFollowDistance)));
        }
        if (auto* butterfly = dynamic_cast<Puzzle_LureMetalButterfly*>(lure)) {
            engine::GameObject* goal = butterfly->GoalLight.Get();
            if (!goal) {
                out.push_back(Line(region, *o, type, "has no GoalLight"));
                continue;
            }
            const engine::Vector3 g = goal->transform()->position();
            // Tests where the butterfly would come to rest, not whether it passes near: each
            // reachable place is sent through restAt() and the result must coincide with the goal,
            // up to rounding. The starting place is included, so a butterfly that already rests at
            // its goal counts as reached.
            const bool reached = std::any_of(places.begin(), places.end(), [&](const engine::Vector3& p) {
                return glm::distance(restAt(p), g) < 1e-3f;
            });
            if (!reached)
                out.push_back(
                    Line(region, *o, type,
                         fmt::format("no lamp leads the butterfly to where it rests at its goal '{}' {}",
                                     PathOf(*goal), Pos(g))));
        }
    }
    return out;
}

// --- pick-ups ------------------------------------------------------------------------------------

ContentFindings CheckPickupSources(const ContentRegion& region) {
    ContentFindings out;
    // What the region gives: its pick-ups, and the balls of wool its dispensers shoot out.
    std::set<std::string> given;
    // The supply must be complete before any demand is judged, since a drop place may be listed
    // ahead of the pick-up that feeds it. That is why the region is walked twice.
    for (const engine::GameObject* o : region.Objects()) {
        for (auto* p : o->GetComponents<AbilityResult_PickUp_Component>())
            if (!p->isDropLocation)
                given.insert(engine::EnumName(p->Pickupable));
        // Sources are stored by the enum value's name, so a dispenser's Color matches a Pickupable
        // or a tube's CorrectBallOfWool only if the names are spelled alike.
        for (auto* dispenser : o->GetComponents<BallOfWoolDrop>())
            given.insert(engine::EnumName(dispenser->Color));
    }
    for (const engine::GameObject* o : region.Objects()) {
        for (auto* p : o->GetComponents<AbilityResult_PickUp_Component>()) {
            const std::string kind = engine::EnumName(p->Pickupable);
            if (p->isDropLocation && !given.count(kind))
                out.push_back(
                    Line(region, *o, "AbilityResult_PickUp_Component",
                         fmt::format("drop place asks for \"{}\", which nothing in the region gives", kind)));
        }
        for (auto* tube : o->GetComponents<WoolTube>()) {
            const std::string kind = engine::EnumName(tube->CorrectBallOfWool);
            if (!given.count(kind))
                out.push_back(Line(
                    region, *o, "WoolTube",
                    fmt::format("tube opens its door for \"{}\", which nothing in the region gives", kind)));
        }
    }
    return out;
}

// --- the ground ----------------------------------------------------------------------------------

namespace {
// Objects that are neither drawn nor collide, such as empty groups and marks, have no visible
// place and may stand anywhere.
bool Placed(const engine::GameObject& object) {
    return object.GetComponent<engine::Renderer>() || object.GetComponent<engine::Collider>();
}

// Walks from the object itself up to the root, so one NavMeshSource on a parent covers its whole
// branch. Pieces of the ground must be left out, or they would be judged against bounds they
// themselves help to form.
bool PartOfGround(const engine::GameObject& object) {
    for (const engine::Transform* t = object.transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<engine::NavMeshSource>())
            return true;
    return false;
}

// Distance over the ground plane to the nearest ground box, 0 inside or on the edge of one; height
// is ignored. For a box from 0 to 10 in x and z, a point at x 13 and z 14 gives dx 3 and dz 4, so
// 5.0. A region with no ground boxes gives 1e30, which makes everything count as outside.
float OutsideBy(const ContentRegion& region, const engine::Vector3& p) {
    float best = 1e30f;
    for (const engine::Bounds& g : region.Ground()) {
        const float dx = std::max({g.min().x - p.x, 0.0f, p.x - g.max().x});
        const float dz = std::max({g.min().z - p.z, 0.0f, p.z - g.max().z});
        best = std::min(best, std::sqrt(dx * dx + dz * dz));
    }
    return best;
}
} // namespace

ContentFindings CheckInsideGround(const ContentRegion& region) {
    ContentFindings out;
    std::unordered_set<const engine::GameObject*> flagged;
    for (const engine::GameObject* o : region.Objects()) {
        const engine::Transform* parent = o->transform()->parent();
        // Below a reported object nothing more is reported, and marking the child carries this on
        // to its own children, so a misplaced group yields one finding. This relies on a parent
        // coming before its children in Objects().
        if (parent && flagged.count(parent->gameObject())) {
            flagged.insert(o);
            continue;
        }
        if (!Placed(*o) || PartOfGround(*o))
            continue;
        const engine::Vector3 p = o->transform()->position();
        // Judges the pivot, not the extent: a large object may overhang the edge as long as its
        // position is inside. The half unit allowed below keeps props set right on the border from
        // being reported.
        const float by = OutsideBy(region, p);
        if (by <= 0.5f)
            continue;
        flagged.insert(o);
        out.push_back(Line(region, *o, o->GetComponent<engine::Collider>() ? "Collider" : "Renderer",
                           fmt::format("stands at {}, {:.1f} beyond the region's ground", Pos(p), by)));
    }
    return out;
}

// Catches a world position typed into a local one, which moves the object by its parent's offset a
// second time. With an unrotated, unscaled parent at (40, 0, 30), a child meant to stand at (41,
// 0, 30) but given that as its local position ends up at (81, 0, 60).
ContentFindings CheckLocalPositions(const ContentRegion& region) {
    ContentFindings out;
    for (const engine::GameObject* o : region.Objects()) {
        const engine::Transform* parent = o->transform()->parent();
        if (!parent)
            continue;
        const engine::Vector3 at = parent->position();
        const engine::Vector3 local = o->transform()->localPosition();
        // Near the origin, world and local positions resemble each other by chance, so both must
        // be at least 5 long before the likeness means anything. Beyond that, a local position
        // more than 3 from the parent's world position is taken as a genuine offset.
        if (glm::length(at) < 5.0f || glm::length(local) < 5.0f || glm::distance(local, at) > 3.0f)
            continue;
        out.push_back(Line(
            region, *o, "Transform",
            fmt::format("local position {} lies {:.1f} from its parent's world position {}: written as "
                        "a world position? it stands at {}",
                        Pos(local), glm::distance(local, at), Pos(at), Pos(o->transform()->position()))));
    }
    return out;
}

// Tests where rides start and land: on the region's ground, near some walkable mesh and, for
// jumps, near the marker that fires them. Whether that mesh can be walked to from the start is the
// concern of CheckReach().
ContentFindings CheckRideStops(const ContentRegion& region) {
    ContentFindings out;
    std::set<const engine::GameObject*> seen;
    const auto check = [&](const engine::GameObject& stop, const std::string& what) {
        // A station shared by several rides is judged once and reported under the first ride that
        // uses it. The take-off test further down is outside this guard, because it depends on the
        // pair of marker and stop.
        if (!seen.insert(&stop).second)
            return;
        const engine::Vector3 p = stop.transform()->position();
        const float by = OutsideBy(region, p);
        // Leaves no slack, unlike the half unit in CheckInsideGround(). A stop beyond the ground
        // gets only this finding, as its distance from the mesh would just repeat the same
        // mistake.
        if (by > 0.0f) {
            out.push_back(
                Line(region, stop, what,
                     fmt::format("stop at {} stands {:.1f} beyond the region's ground", Pos(p), by)));
            return;
        }
        // The stop is passed as a box of no size, a point at its pivot. The search goes out to
        // 4.0, past the limit, so that a near miss is reported with its actual distance.
        const float d = region.MeshDistance(engine::Bounds(p, engine::Vector3(0.0f)), 0.0f, 4.0f);
        if (d > kStopReach)
            out.push_back(
                Line(region, stop, what,
                     fmt::format("stop at {} stands {} from any walkable mesh", Pos(p), Dist(d, 4.0f))));
    };
    for (const ContentRide& ride : region.Rides()) {
        // A jump leaves from beside its marker: Reduze fires it there and walks to the take-off.
        const float off =
            glm::distance(ride.owner->transform()->position(), ride.from->transform()->position());
        if (ride.kind == "jump" && off > kTakeOffReach)
            out.push_back(
                Line(region, *ride.from, ride.what,
                     fmt::format("take-off at {} lies {:.1f} from its marker '{}' at {} (at most {:.0f})",
                                 Pos(ride.from->transform()->position()), off, PathOf(*ride.owner),
                                 Pos(ride.owner->transform()->position()), kTakeOffReach)));
        check(*ride.from, ride.what);
        for (const engine::GameObject* to : ride.to)
            check(*to, ride.what);
    }
    return out;
}

// --- story volumes -------------------------------------------------------------------------------

namespace {
// A volume that speaks when Reduze comes near: a story volume's narration, a spider's remark or its
// domain's warning. Two of them that the pulse finds at once cut each other off.
const char* const kSpeakers[] = {"NarrationTrigger", "Engagement_SpiderCatch_Triggers",
                                 "Engagement_SpiderCatchArea"};

const engine::Component* Speaker(const engine::GameObject& object) {
    // An ability's result speaks when the ability fires, not as Reduze comes near.
    if (!HasCollider(object) || ComponentOf(object, Type("ReduzeAbility_Object")) ||
        ComponentOf(object, Type("RovuzaAbility_Object")))
        return nullptr;
    // Takes the first component that both reacts to the pulse's TriggerEnter and speaks. Having an
    // AudioObject field is enough to count as speaking, whether or not it is filled in; the names
    // in kSpeakers serve for types without that field and must match exactly, so derived types
    // need a row of their own.
    for (const auto& c : object.Components()) {
        if (!c->GetType().FindHandler(engine::Name("TriggerEnter")))
            continue;
        const bool narrates = c->GetType().FindField("AudioObject") != nullptr;
        if (narrates || std::any_of(std::begin(kSpeakers), std::end(kSpeakers),
                                    [&](const char* t) { return c->GetType().Name() == t; }))
            return c.get();
    }
    return nullptr;
}

// Members of one chain play in turn, the chain holding each until the one before has ended.
bool SameChain(const engine::GameObject& a, const engine::GameObject& b) {
    const engine::Transform* pa = a.transform()->parent();
    // Only direct children of the same chain count. Two objects at the root both have a null
    // parent, which the first test keeps from passing as a shared one.
    return pa && pa == b.transform()->parent() && pa->gameObject()->GetComponent<CinematicTrain>();
}

// On each axis at most one of the two differences is positive, and clamping at 0 drops the axes
// where the boxes overlap. Boxes 3 apart in x and 4 in z, level in y, give 5.0; touching or
// overlapping boxes give 0.
float Gap(const engine::Bounds& a, const engine::Bounds& b) {
    const engine::Vector3 d = glm::max(glm::max(a.min() - b.max(), b.min() - a.max()), engine::Vector3(0.0f));
    return glm::length(d);
}

// The volume's mark, where it sends Reduze: a volume meant to lead into the next one.
bool MarksInto(const engine::Component& volume, const engine::Bounds& other) {
    const engine::FieldInfo* mark = volume.GetType().FindField("ReduzePosition");
    bool into = false;
    // The test is needed because ForEachReferenced() reads a null field as "all fields", which
    // would let any reference of the volume pass for its mark.
    if (mark)
        ForEachReferenced(const_cast<engine::Component&>(volume), mark, [&](engine::GameObject* at) {
            into |= Gap(engine::Bounds(at->transform()->position(), engine::Vector3(0.0f)), other) <=
                    kVolumeReach;
        });
    return into;
}
} // namespace

ContentFindings CheckStoryVolumesApart(const ContentRegion& region) {
    ContentFindings out;
    std::vector<std::pair<const engine::GameObject*, const engine::Component*>> volumes;
    for (const engine::GameObject* o : region.Objects())
        if (const engine::Component* c = Speaker(*o))
            volumes.emplace_back(o, c);
    // Takes each pair once, so a finding is filed under whichever volume comes first in Objects()
    // and names the other in its text. An exception in kMeantAsIs therefore has to give the path
    // of the first one.
    for (size_t i = 0; i < volumes.size(); ++i)
        for (size_t j = i + 1; j < volumes.size(); ++j) {
            const auto& [a, ca] = volumes[i];
            const auto& [b, cb] = volumes[j];
            const engine::Bounds boxA = ObjectBox(*a);
            const engine::Bounds boxB = ObjectBox(*b);
            const float gap = Gap(boxA, boxB);
            // Closeness is allowed in three cases: one volume lies within the other's branch, both
            // are held in turn by the same chain, or either one sends Reduze into the other. The
            // marks are tried both ways, as the list order says nothing about play order. A gap of
            // exactly kStoryGap passes.
            if (gap >= kStoryGap || IsBelow(*a, *b) || IsBelow(*b, *a) || SameChain(*a, *b) ||
                MarksInto(*ca, boxB) || MarksInto(*cb, boxA))
                continue;
            out.push_back(
                Line(region, *a, ca->GetType().Name(),
                     fmt::format("lies {:.1f} from '{}' ({}): the pulse can find both at once (keep {:.0f} "
                                 "apart)",
                                 gap, PathOf(*b), cb->GetType().Name(), kStoryGap)));
        }
    return out;
}

// --- volumes that save through others, and triggers nothing answers -----------------------------

ContentFindings CheckTeleportsSaved(const ContentRegion& region) {
    ContentFindings out;
    const engine::TypeInfo* teleport = Type("CinematicTeleport");
    for (const engine::GameObject* o : region.Objects()) {
        // Also guards the use of `teleport` below: if the type is not registered, ComponentOf()
        // finds nothing and the null pointer is never dereferenced.
        if (!ComponentOf(*o, teleport))
            continue;
        // Removed at later loads with the first object up its tree that a chain or a saving volume
        // of its own removes.
        bool chained = false;
        bool beside = false;
        for (const engine::Transform* t = o->transform(); t && !chained && !beside; t = t->parent()) {
            const engine::Transform* parent = t->parent();
            // Asks whether this level is a direct child of a chain, so a group that a chain plays
            // covers the teleports anywhere inside it.
            chained = parent && parent->gameObject()->GetComponent<CinematicTrain>();
            const auto& parts = t->gameObject()->Components();
            // Another teleport does not count, since it would not save either; without that
            // exclusion the object's own CinematicTeleport would satisfy the test at the first
            // step.
            beside = std::any_of(parts.begin(), parts.end(), [&](const auto& other) {
                return other->GetType().FindHandler(engine::Name("TriggerEnter")) &&
                       !other->GetType().IsA(*teleport);
            });
        }
        if (!chained && !beside)
            out.push_back(
                Line(region, *o, "CinematicTeleport",
                     "writes no flag and stands in no chain, beside no volume that saves: it is armed "
                     "again at every load"));
    }
    return out;
}

// Finds trigger colliders that some component holds in a field but that have nothing on or below
// them to react. The search goes by field name, so it covers only fields whose name contains
// "Trigger" and that hold references.
ContentFindings CheckTriggersAnswered(const ContentRegion& region) {
    ContentFindings out;
    std::set<const engine::GameObject*> seen;
    for (const engine::GameObject* o : region.Objects())
        for (const auto& c : o->Components())
            for (const engine::FieldInfo* field : c->GetType().AllFields()) {
                if (field->name.find("Trigger") == std::string::npos || !field->remap)
                    continue;
                ForEachReferenced(*c, field, [&](engine::GameObject* target) {
                    const auto* collider = target->GetComponent<engine::Collider>();
                    // `seen` holds only triggers already reported, so one named by several
                    // components is listed once, under the first of them.
                    if (!collider || !collider->isTrigger() || seen.count(target))
                        return;
                    // Anything on it, or below it, that the pulse or a contact speaks to.
                    for (const engine::GameObject* part : region.Objects())
                        if (IsBelow(*part, *target) &&
                            (Answering(*part, {"TriggerEnter", "Trigger", "TriggerExit", "OnTriggerEnter",
                                               "OnTriggerStay", "OnActivateAbility"}) ||
                             ComponentOf(*part, Type("ReduzeAbility_Object")) ||
                             ComponentOf(*part, Type("RovuzaAbility_Object"))))
                            return;
                    // Reached only when no part answered, because the return inside the loop
                    // leaves the whole visit for this target.
                    seen.insert(target);
                    out.push_back(
                        Line(region, *target, "Collider",
                             fmt::format("is '{}' ({}).{}, a trigger nothing answers: switching it on does "
                                         "nothing for the player",
                                         PathOf(*o), c->GetType().Name(), field->name)));
                });
            }
    return out;
}

// --- ways in -------------------------------------------------------------------------------------

namespace {
// Places a ride is meant to be the only way into: a player must not walk there without it.
struct OnlyBy {
    // The component that marks the place; derived types count as well.
    const char* type;
    const char* field; // the place the component names; null for its own object
    // The ride kind that ContentRegion::ReachableWithout() leaves out of the walk; it has to be
    // spelled as the region's rides spell it.
    const char* ride;
    const char* what;
};
const OnlyBy kOnlyBy[] = {
    {"Puzzle_EscapeRoom", "ReduzeCapturedLocation", "capture", "the escape room's cell"},
    {"MoonMemoryMachineController", nullptr, "cart", "the moon's memory machine"},
    {"CinematicTriggerEnterTheMoon", nullptr, "cart", "the moon's door volume"},
};
} // namespace

// The reverse of CheckReach(): here being close is the mistake. The walk from the start is
// repeated without the one ride meant to lead there, and a place that can still be approached has
// a way in that skips the ride.
ContentFindings CheckWaysIn(const ContentRegion& region) {
    ContentFindings out;
    for (const engine::GameObject* o : region.Objects())
        for (const OnlyBy& only : kOnlyBy) {
            engine::Component* c = ComponentOf(*o, Type(only.type));
            if (!c)
                continue;
            std::vector<engine::GameObject*> places;
            if (only.field)
                ForEachReferenced(*c, c->GetType().FindField(only.field),
                                  [&](engine::GameObject* p) { places.push_back(p); });
            else
                places.push_back(const_cast<engine::GameObject*>(o));
            for (const engine::GameObject* place : places) {
                const engine::Bounds box = ObjectBox(*place);
                // A named spot is measured at the feet and an object of its own at head height,
                // matching how CheckReach() treats walk spots and volumes. The search radius of
                // 7.0 exceeds both limits used below, so it never hides a place that should be
                // reported.
                const float d =
                    region.ReachableWithout(only.ride, box, only.field ? 0.0f : kHead, kVolumeReach + 4.0f);
                const float reach = only.field ? kWalkReach : kVolumeReach;
                if (d <= reach)
                    out.push_back(Line(
                        region, *place, only.type,
                        fmt::format("{} at {} is walked to without the {} (the walk from the start comes "
                                    "within {:.1f})",
                                    only.what, Pos(box.center), only.ride, d)));
            }
        }
    return out;
}

// --- the table ------------------------------------------------------------------------------------

const std::vector<ContentCheck>& ContentChecks() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid. A
    // new check needs a row here to be run from the table, and its key is what entries in
    // kMeantAsIs refer to.
    static const std::vector<ContentCheck> checks = {
        {"reach", &CheckReach},
        {"broadcast", &CheckBroadcastReceivers},
        {"lure", &CheckLureLamps},
        {"pickups", &CheckPickupSources},
        {"ground", &CheckInsideGround},
        {"local", &CheckLocalPositions},
        {"stops", &CheckRideStops},
        {"story", &CheckStoryVolumesApart},
        {"teleport", &CheckTeleportsSaved},
        {"answered", &CheckTriggersAnswered},
        {"waysin", &CheckWaysIn},
    };
    return checks;
}

// Returns the index of the first entry that excuses a finding, or -1 for none. Being an index into
// MeantEntries() as well, it lets a caller note which entries were used and spot those that no
// longer excuse anything.
int MeantAsIs(std::string_view check, std::string_view region, std::string_view object) {
    for (size_t i = 0; i < std::size(kMeantAsIs); ++i) {
        const Meant& m = kMeantAsIs[i];
        const std::string_view prefix = m.object;
        if (check != m.check || (region != m.region && std::string_view(m.region) != "*"))
            continue;
        // An entry covers its object and everything below it, and the '/' keeps it from spilling
        // over to names that merely begin alike: "Creatures/Whale/Sea" covers
        // "Creatures/Whale/Sea/Foam" but not "Creatures/Whale/SeaRock", which has its own entry.
        if (object == prefix ||
            (object.starts_with(prefix) && object.size() > prefix.size() && object[prefix.size()] == '/'))
            return static_cast<int>(i);
    }
    return -1;
}

// Must keep the order of kMeantAsIs, one line per entry with none left out, or the indices from
// MeantAsIs() would point at the wrong text.
std::vector<std::string> MeantEntries() {
    std::vector<std::string> entries;
    for (const Meant& m : kMeantAsIs)
        entries.push_back(fmt::format("{} {} '{}': {}", m.check, m.region, m.object, m.reason));
    return entries;
}

} // namespace brisal::test
