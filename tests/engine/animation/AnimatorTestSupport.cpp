/*
 * Registers EventReceiver in one source file, as several include its header.
 */
#include "tests/engine/animation/AnimatorTestSupport.h"

namespace animtest {
ENGINE_REGISTER_COMPONENT(EventReceiver)
} // namespace animtest
