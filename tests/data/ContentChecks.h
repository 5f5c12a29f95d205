#pragma once
// The checks a region's content must pass, each a function over a loaded region that returns one
// line per fault: "REGION: 'Object' (Type): what is wrong". Content meant to break a rule (a
// backdrop beyond the ground, the sea a player never walks into) is named in one list, each with
// its reason, and left out.

#include <string>
#include <string_view>
#include <vector>

namespace brisal::test {

class ContentRegion;

using ContentFindings = std::vector<std::string>;

struct ContentCheck {
    const char* name;
    ContentFindings (*run)(const ContentRegion&);
};

/// Every marker, volume, trigger, walk-to spot and ride stop lies within its reach of the mesh
/// walked from the start.
ContentFindings CheckReach(const ContentRegion& region);
/// The objects a puzzle reaches by a broadcast to its own object and children lie below it.
ContentFindings CheckBroadcastReceivers(const ContentRegion& region);
/// Each light lure's lamps lead its object, lamp by lamp within its attract distance, from where it
/// rests to where the lure is solved.
ContentFindings CheckLureLamps(const ContentRegion& region);
/// Every kind a drop place or a wool tube asks for is given by a source in the region (a pick-up or
/// a wool dispenser).
ContentFindings CheckPickupSources(const ContentRegion& region);
/// No placed object stands beyond the region's ground.
ContentFindings CheckInsideGround(const ContentRegion& region);
/// A child whose local position is its parent's world position was written in world positions.
ContentFindings CheckLocalPositions(const ContentRegion& region);
/// Every ride's stops stand on the region's ground and its mesh.
ContentFindings CheckRideStops(const ContentRegion& region);

/// Story volumes stand apart, so the pulse never finds two at once, unless one's mark leads into
/// the other.
ContentFindings CheckStoryVolumesApart(const ContentRegion& region);

/// A teleport, which writes no flag, stands in a chain or beside a volume that saves.
ContentFindings CheckTeleportsSaved(const ContentRegion& region);
/// A trigger a puzzle switches on for the player ("...Trigger" fields) carries something that
/// answers him.
ContentFindings CheckTriggersAnswered(const ContentRegion& region);

/// Places only a ride leads into (the escape room's cell by a capture, the moon's inside by the
/// cart) are not walked to without it.
ContentFindings CheckWaysIn(const ContentRegion& region);

/// The checks in the order they are reported.
const std::vector<ContentCheck>& ContentChecks();

/// The entry of the list of things meant to break a rule that names `object` of `region` for
/// `check` (the object or an ancestor of it); -1 when none does.
int MeantAsIs(std::string_view check, std::string_view region, std::string_view object);
/// The list's entries in order, each "check region 'object': reason".
std::vector<std::string> MeantEntries();

} // namespace brisal::test
