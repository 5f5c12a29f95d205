#include "engine/ui/EventTrigger.h"

#include "engine/core/Reflection.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(EventTrigger)

void EventTrigger::Entry::Reflect(StructBuilder<Entry>& s) {
    ENGINE_STRUCT_FIELD(eventID);
    ENGINE_STRUCT_FIELD(callback);
}

void EventTrigger::Reflect(TypeBuilder<EventTrigger>& t) {
    ENGINE_FIELD(triggers);
}

void EventTrigger::Fire(EventTriggerType type) {
    // An entry's call may change the list; go by index over the current size. One may destroy
    // this object at once: that waits until the loop is through.
    GameObject::DeliveryScope scope(*gameObject());
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type)
            triggers[i].callback.Invoke();
}

} // namespace engine
