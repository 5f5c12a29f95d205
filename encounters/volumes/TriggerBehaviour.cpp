/*
 * Makes the proximity messages visible by moving its own object up or down, with one flag for each
 * message. It keeps no state but the transform, so the moves add up until an exit sets the height.
 */
#include "encounters/volumes/TriggerBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(TriggerBehaviour)

void TriggerBehaviour::Reflect(engine::TypeBuilder<TriggerBehaviour>& t) {
    ENGINE_FIELD(ListenToEnter);
    ENGINE_FIELD(ListenToExit);
    ENGINE_FIELD(ListentoRunning);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(Trigger);
    ENGINE_HANDLER(TriggerExit);
}

void TriggerBehaviour::TriggerEnter(engine::GameObject*) {
    if (ListenToEnter)
        transform()->SetPosition(transform()->position() + engine::Vector3{0, 1, 0});
}

void TriggerBehaviour::Trigger() {
    if (ListentoRunning)
        transform()->SetPosition(transform()->position() + engine::Vector3{0, 0.01f, 0});
}

void TriggerBehaviour::TriggerExit() {
    if (!ListenToExit)
        return;
    // Only y is replaced. After an entry and ten stays, 0.63 has become about 1.73, and the exit
    // brings it back to about 0.63.
    engine::Vector3 position = transform()->position();
    position.y = kRestHeight;
    transform()->SetPosition(position);
}

} // namespace brisal
