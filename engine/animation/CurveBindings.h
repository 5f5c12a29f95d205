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
    /// True when `clip` is the clip bound last and holds the curves it held then: a curve added
    /// since (which may move the others in memory) needs another Bind.
    bool BoundTo(const AnimationClip& clip) const {
        return clip_.get() == &clip && boundCurves_ == clip.curves().data() && boundCount_ == clip.curves().size();
    }
    /// Sets every bound target to its curve's value at `clipTime` seconds into the clip. Only
    /// what would change is worked out: a time equal to the last one gives the values it gave,
    /// and angles equal to those last written onto a rotation that has not moved since leave it.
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
        /// The curve's value at the last Apply.
        float value = 0;
        /// On an object's last Euler curve, once it wrote: the angles written and the local
        /// rotation right after.
        bool wrote = false;
        Vector3 written{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
    };

    std::shared_ptr<AnimationClip> clip_;
    const ClipCurve* boundCurves_ = nullptr;
    size_t boundCount_ = 0;
    std::vector<Binding> bindings_;
    float lastTime_ = 0;
    bool sampled_ = false; // Apply ran since the last Bind
};

} // namespace engine
