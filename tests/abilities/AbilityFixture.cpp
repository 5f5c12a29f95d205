#include "tests/abilities/AbilityFixture.h"

namespace brisal::test {

ENGINE_REGISTER_COMPONENT(ProtocolProbe)

} // namespace brisal::test
