#pragma once
// Layer numbers from one-layer masks, for moving objects to a layer with all their children and
// for the camera's level-of-detail step.

namespace brisal {

class Layer {
public:
    /// The index of the highest set bit of the mask; -1 for an empty or negative mask.
    static int GetLayerMask(int mask);
    /// The index of the highest set bit of a positive mask; 31 for zero or a negative mask.
    static int Value(int bitmask);
};

} // namespace brisal
