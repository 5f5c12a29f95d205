#include "abilities/fronts/PuzzleReports.h"

#include "engine/core/Reflection.h"

namespace brisal {

// Abstract: no factory and not named in scene data; the type records make the type tests and the
// reference fields work.
ENGINE_REGISTER_COMPONENT(TurtleBlockedPaths)
ENGINE_REGISTER_COMPONENT(MoleChain)
ENGINE_REGISTER_COMPONENT(EggnutMoles)
ENGINE_REGISTER_COMPONENT(SquirrelRow)
ENGINE_REGISTER_COMPONENT(PowerChain)
ENGINE_REGISTER_COMPONENT(SymbolGate)
ENGINE_REGISTER_COMPONENT(RockTarget)
ENGINE_REGISTER_COMPONENT(WoolCollector)

} // namespace brisal
