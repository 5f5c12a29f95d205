/*
 * Works out the object's local height from game time and a divisor drawn once in Start, so nothing
 * adds up from frame to frame.
 */
#include "abilities/birds/Duck_Offsets.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(Duck_Offsets)

void Duck_Offsets::Reflect(engine::TypeBuilder<Duck_Offsets>&) {}

void Duck_Offsets::Start() {
    speed = static_cast<float>(engine::Random::Global().RangeInclusive(250, 499));
}

float Duck_Offsets::HeightAt(float time) const {
    // PingPong runs between 0 and 0.001, where SmoothStep gives about 100 * 3 * 0.001², so the
    // height peaks near 0.0003. At a speed of 250 one rise takes 0.25 s.
    return engine::Mathf::SmoothStep(0.0f, 100.0f, engine::Mathf::PingPong(time / speed, 0.001f));
}

void Duck_Offsets::Update() {
    engine::Transform* self = transform();
    engine::Vector3 local = self->localPosition();
    local.y = HeightAt(engine::Time::time());
    self->SetLocalPosition(local);
}

} // namespace brisal
