#include "engine/animation/CurveBindings.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// A float field is written through its scene reader, which needs a context; a number never defers,
// looks anything up or fails, so this one only has to exist.
class NumberContext final : public ReadContext {
public:
    void Error(std::string_view message) override { Log::Error("curve: {}", message); }
    void Defer(std::function<void()>) override {}
    GameObject* FindObject(std::string_view) override { return nullptr; }
    std::shared_ptr<Asset> LoadAsset(std::string_view) override { return nullptr; }
};

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

void CurveBindings::Bind(GameObject& root, const std::shared_ptr<AnimationClip>& clip) {
    clip_ = clip;
    bindings_.clear();
    sampled_ = false;
    boundCurves_ = clip ? clip->curves().data() : nullptr;
    boundCount_ = clip ? clip->curves().size() : 0;
    if (!clip)
        return;
    bindings_.reserve(clip->curves().size());
    for (size_t i = 0; i < clip->curves().size(); ++i) {
        const ClipCurve& curve = clip->curves()[i];
        Transform* t = curve.path.empty() ? root.transform() : root.transform()->Find(curve.path);
        if (!t) {
            Log::Error("'{}': clip '{}', curves[{}]: no object '{}' under it; the curve moves nothing", root.name(),
                       clip->name(), i, curve.path);
            continue;
        }
        Binding b;
        b.curve = &curve;
        b.transform = t;
        if (curve.target == CurveTarget::FloatField) {
            Component* c = nullptr;
            for (const auto& owned : t->gameObject()->Components())
                if (!c && owned && owned->TypeOf().Name() == curve.component)
                    c = owned.get();
            const FieldInfo* f = c ? LookUpField(c->TypeOf(), curve.field) : nullptr;
            if (!f || f->typeName != "float") {
                Log::Error("'{}': clip '{}', curves[{}]: '{}' has no {} with a float field '{}'; the curve moves "
                           "nothing",
                           root.name(), clip->name(), i, t->gameObject()->name(), curve.component, curve.field);
                continue;
            }
            b.component = c;
            b.field = f;
        }
        bindings_.push_back(b);
    }
    // The Euler channels of one object are set together from the angles it had when bound: angles
    // read back from a rotation come out in another decomposition past 90 degrees.
    std::stable_sort(bindings_.begin(), bindings_.end(), [](const Binding& a, const Binding& b) {
        const bool ea = a.curve->target == CurveTarget::LocalEulerAngles;
        const bool eb = b.curve->target == CurveTarget::LocalEulerAngles;
        if (ea != eb)
            return !ea;
        return ea && a.transform.Get() < b.transform.Get();
    });
    for (size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        if (b.curve->target != CurveTarget::LocalEulerAngles)
            continue;
        b.euler = b.transform->localEulerAngles();
        b.lastOfObject = i + 1 == bindings_.size() || bindings_[i + 1].transform.Get() != b.transform.Get();
    }
}

void CurveBindings::Apply(double clipTime) {
    const float time = static_cast<float>(clipTime);
    // A clip held at its end, or an animator at speed 0, samples the same time frame after frame.
    const bool sameTime = sampled_ && SameBits(time, lastTime_);
    sampled_ = true;
    lastTime_ = time;
    Vector3 euler{0, 0, 0};
    bool first = true; // the next Euler binding starts another object's angles
    for (Binding& b : bindings_) {
        Transform* t = b.transform.Get();
        if (!t)
            continue;
        if (!sameTime)
            b.value = b.curve->Evaluate(time);
        const float value = b.value;
        const int axis = b.curve->axis;
        switch (b.curve->target) {
        case CurveTarget::LocalPosition: {
            Vector3 p = t->localPosition();
            if (p[axis] != value) {
                p[axis] = value;
                t->SetLocalPosition(p);
            }
            break;
        }
        case CurveTarget::LocalScale: {
            Vector3 s = t->localScale();
            if (s[axis] != value) {
                s[axis] = value;
                t->SetLocalScale(s);
            }
            break;
        }
        case CurveTarget::LocalEulerAngles:
            euler = first ? b.euler : euler;
            euler[axis] = value;
            first = b.lastOfObject;
            // The same angles give the same rotation, which the transform compares with its own
            // and leaves as it is when equal: while neither moved there is nothing to work out.
            if (b.lastOfObject &&
                !(b.wrote && SameBits(euler, b.written) && SameBits(t->localRotation(), b.rotation) &&
                  t->localRotation() == b.rotation)) { // a rotation that is not a number is set again
                t->SetLocalEulerAngles(euler);
                b.wrote = true;
                b.written = euler;
                b.rotation = t->localRotation();
            }
            break;
        case CurveTarget::FloatField:
            if (Component* c = b.component.Get()) {
                NumberContext context;
                b.field->read(nlohmann::json(value), *c, context);
            }
            break;
        }
    }
}

} // namespace engine
