/*
 * Get falls back to one shared default front, so callers never have to test for null.
 */
#include "core/fronts/HubFront.h"

namespace brisal {

namespace {

HubFront& Default() {
    static HubFront front;
    return front;
}

HubFront* registered = nullptr;

} // namespace

HubFront& HubFront::Get() {
    return registered ? *registered : Default();
}

void HubFront::Register(HubFront* front) {
    registered = front;
}

} // namespace brisal
