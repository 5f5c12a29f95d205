/*
 * Turns a layer mask into the number of its highest bit: 8 has width 4, giving 3.
 */
#include "core/flow/Layer.h"

#include <bit>

namespace brisal {

int Layer::GetLayerMask(int mask) {
    if (mask <= 0)
        return -1;
    return std::bit_width(static_cast<unsigned>(mask)) - 1;
}

int Layer::Value(int bitmask) {
    if (bitmask <= 0)
        return 31;
    return std::bit_width(static_cast<unsigned>(bitmask)) - 1;
}

} // namespace brisal
