#pragma once
// The curves of the clip a layer plays, tied to what they move under one animator's object: the
// targets are looked up once when the layer's clip changes, so sampling a frame looks nothing up
// and allocates nothing. A target that is missing (no child at the path, no component or float
// field of that name) is reported once, naming the clip and the curve, and its curve is skipped.

#include "engine/animation/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Transform;
struct FieldInfo;

class CurveBindings {
public:
    /// Ties `clip`'s curves to the objects under `root`; an empty clip (or none) unties them.
    void Bind(GameObject& root, const std::shared_ptr<AnimationClip>& clip);
    /// The clip bound last.
    const AnimationClip* clip() const { return clip_.get(); }
    /// Sets every bound target to its curve's value at `clipTime` seconds into the clip.
    void Apply(double clipTime);

private:
    struct Binding {
        const ClipCurve* curve = nullptr;
        Ref<Transform> transform;
        Ref<Component> component;
        const FieldInfo* field = nullptr;
        /// Euler curves: the object's angles when bound, and whether this is its last Euler curve.
        Vector3 euler{0, 0, 0};
        bool lastOfObject = true;
    };

    std::shared_ptr<AnimationClip> clip_;
    std::vector<Binding> bindings_;
};

} // namespace engine
