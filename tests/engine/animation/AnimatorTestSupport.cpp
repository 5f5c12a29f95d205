#include "tests/engine/animation/AnimatorTestSupport.h"

namespace animtest {
ENGINE_REGISTER_COMPONENT(EventReceiver)
ENGINE_REGISTER_STATE_BEHAVIOUR(Recorder)
} // namespace animtest
