/*
 * Registers ProtocolProbe with the engine from a single source file.
 */
#include "tests/abilities/AbilityMarkerFixture.h"

namespace brisal::test {

ENGINE_REGISTER_COMPONENT(ProtocolProbe)

} // namespace brisal::test
