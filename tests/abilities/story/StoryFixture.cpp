/*
 * Registers the shot recorder component here, once, because several test files include its header.
 */
#include "tests/abilities/story/StoryFixture.h"

namespace brisal::test {

ENGINE_REGISTER_COMPONENT(ShotRecorder)

} // namespace brisal::test
