#pragma once
// The camouflage test the creatures that guard a place share: Reduze passes when he is camouflaged
// in the fabric the creature needs. Also how much of him is dressed in a fabric, for the snakes'
// wrong-but-close narration, and the needed fabric's catalogue record.

#include "core/common/E_AllFabrics.h"

#include <string>

namespace engine {
class Component;
} // namespace engine

namespace brisal {

struct FabricInfo;

class Camouflage {
public:
    /// The fabric's id: the value's name ("Knitted12").
    static std::string Id(E_AllFabrics fabric);
    /// True when Reduze is camouflaged in `fabric`; false without a HUD.
    static bool Test(E_AllFabrics fabric);
    /// Reduze's share (0 to 100) dressed in `fabric`; 0 without his creature.
    static float Percentage(E_AllFabrics fabric);
    /// The catalogue's record of `fabric`; the empty record (reported on `self`, naming the field
    /// 'FabricNeeded') when the catalogue holds none.
    static FabricInfo Lookup(const engine::Component& self, E_AllFabrics fabric);
};

} // namespace brisal
