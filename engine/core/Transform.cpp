#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LifeCycle.h"
#include "engine/core/Reflection.h"
#include "engine/math/QuaternionMath.h"
#include "engine/core/SceneHost.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace engine {

ENGINE_REGISTER_COMPONENT(Transform)

namespace {
Quaternion Normalized(const Quaternion& q) {
    float len = glm::length(q);
    return len > 1e-12f ? q / len : Quaternion(1, 0, 0, 0);
}

/// No part zero, none infinite or NaN: turned by the identity, the vector comes back bit for bit.
/// Asked at every group level a point passes, so without a branch per part: a part is non-zero
/// and finite when its magnitude's bits lie in 1 .. 0x7f7fffff, the largest finite float's.
bool KeptByIdentity(const Vector3& v) {
    auto part = [](float x) {
        return (std::bit_cast<std::uint32_t>(x) & 0x7fffffffu) - 1u < 0x7f7fffffu;
    };
    return part(v.x) & part(v.y) & part(v.z);
}
} // namespace

inline Vector3 Transform::ToParent(const Vector3& inSelf) const {
    return plain_ && KeptByIdentity(inSelf) ? inSelf + localPosition_
                                            : localRotation_ * (localScale_ * inSelf) + localPosition_;
}

inline Vector3 Transform::FromParent(const Vector3& inParent) const {
    const Vector3 moved = inParent - localPosition_;
    if (plain_ && KeptByIdentity(moved))
        return moved;
    const Vector3 unrotated = LocalInverse() * moved;
    if (localScale_ == Vector3(1.0f))
        return unrotated; // most transforms have unit scale, and divided by one it stays as it is
    auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : 0.0f; };
    return Vector3(safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
                   safeDiv(unrotated.z, localScale_.z));
}

std::uint64_t Transform::uiChanges_ = 0;
std::uint64_t Transform::lastStamp_ = 0;
std::uint64_t Transform::watchedLeft_ = 0;

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_)
        return;
    if (parent && (parent == this || parent->IsChildOf(this)))
        return; // a transform cannot become its own descendant
    NoteUiChange();
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    GameObject* object = gameObject();
    bool wasActive = object->activeInHierarchy();

    if (parent_) {
        if (observedBelow_ != 0)
            parent_->CountObserved(-observedBelow_);
        parent_->RemoveChild(this);
    } else if (object->scene())
        Engine::Current().Host().RemoveRoot(*object->scene(), object);
    parent_ = parent;
    ForgetWorld();
    if (parent_) {
        if (observedBelow_ != 0)
            parent_->CountObserved(observedBelow_);
        parent_->AddChild(this);
        if (parent_->gameObject()->scene() != object->scene())
            object->SetSceneRecursive(parent_->gameObject()->scene());
    } else if (object->scene()) {
        Engine::Current().Host().AddRoot(*object->scene(), object);
    }
    object->RefreshActiveInHierarchy();
    GameObject::HierarchyChanged();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1, 1, 1);
        auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        localScale_ = Vector3(safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                              safeDiv(worldScale.z, parentScale.z));
        NotePlain();
        ForgetWorld();
    }
    // Even a kept world pose is recomputed through the new parent, so observers look again.
    ReportChange();

    bool isActive = object->activeInHierarchy();
    if (object->IsAwakeDone() && wasActive != isActive && Engine::TryCurrent()) {
        if (isActive)
            Engine::Current().Life().HierarchyActivated(object);
        else
            Engine::Current().Life().HierarchyDeactivated(object);
    }
}

void Transform::AddChild(Transform* child) {
    NoteUiChange();
    child->siblingIndex_ = children_.size();
    children_.push_back(child);
}

void Transform::RemoveChild(Transform* child) {
    size_t index = child->siblingIndex_;
    if (index >= children_.size() || children_[index] != child)
        return;
    NoteUiChange();
    children_.erase(children_.begin() + static_cast<long>(index));
    Renumber(index);
}

void Transform::Renumber(size_t first) {
    for (size_t i = first; i < children_.size(); ++i)
        children_[i]->siblingIndex_ = i;
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

Transform* Transform::Find(std::string_view name) const {
    size_t slash = name.find('/');
    std::string_view first = name.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject()->name() != first)
            continue;
        if (slash == std::string_view::npos)
            return child;
        if (Transform* found = child->Find(name.substr(slash + 1)))
            return found;
    }
    return nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        Scene* scene = gameObject()->scene();
        return scene ? std::max(Engine::Current().Host().RootIndex(*scene, gameObject()), 0) : 0;
    }
    return static_cast<int>(siblingIndex_);
}

void Transform::SetSiblingIndex(int index) {
    GameObject::HierarchyChanged(); // Find answers the first in sibling order
    if (!parent_) {
        // Roots are ordered in their scene.
        if (Scene* scene = gameObject()->scene())
            Engine::Current().Host().SetRootIndex(*scene, gameObject(), index);
        return;
    }
    NoteUiChange();
    parent_->NoteUiChange();
    auto& list = parent_->children_;
    size_t from = siblingIndex_;
    size_t to = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1));
    auto first = list.begin();
    auto at = [&first](size_t i) { return first + static_cast<long>(i); };
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else if (to < from)
        std::rotate(at(to), at(from), at(from + 1));
    parent_->Renumber(std::min(from, to));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(std::numeric_limits<int>::max());
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor)
            return true;
    return false;
}

void Transform::DetachChildren() {
    while (!children_.empty())
        children_.back()->SetParent(nullptr, true);
}

void Transform::ChangedKeeping(std::uint8_t keep) {
    const std::uint8_t own = kept_ & keep;
    ForgetWorld();
    if (own != 0) {
        kept_ = own;
        NoteKept();
    }
    NoteUiChange();
    ReportChange();
}

void Transform::SetLocalPosition(const Vector3& p) {
    if (p == localPosition_)
        return;
    localPosition_ = p;
    // Its own world position does not depend on its own rotation or scale, nor its rotation on
    // its position: those kept values of this transform stay.
    ChangedKeeping(kRotation | kInverseRotation | kScale);
}

void Transform::SetLocalRotation(const Quaternion& q) {
    const Quaternion r = Normalized(q);
    if (r == localRotation_)
        return;
    AssignLocalRotation(r);
    ChangedKeeping(kPosition | kScale);
}

void Transform::SetLocalScale(const Vector3& s) {
    if (s == localScale_)
        return;
    localScale_ = s;
    NotePlain();
    ChangedKeeping(kPosition | kRotation | kInverseRotation);
}

Vector3 Transform::localEulerAngles() const {
    return QuaternionMath::EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    const Quaternion r = QuaternionMath::Euler(degrees);
    if (r == localRotation_)
        return;
    AssignLocalRotation(r);
    ChangedKeeping(kPosition | kScale);
}

void Transform::KeepPosition() const {
    worldPosition_ = parent_->TransformPoint(localPosition_);
    kept_ |= kPosition;
    NoteKept();
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::KeepRotation() const {
    worldRotation_ = Normalized(parent_->rotation() * localRotation_);
    kept_ |= kRotation;
    NoteKept();
}

const Quaternion& Transform::InverseRotation() const {
    if (!parent_)
        return LocalInverse();
    if (!(kept_ & kInverseRotation)) {
        worldInverse_ = glm::inverse(rotation());
        kept_ |= kInverseRotation;
        NoteKept();
    }
    return worldInverse_;
}

void Transform::KeepStamp() const {
    worldStamp_ = ++lastStamp_;
    kept_ |= kStamp;
    NoteKept();
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? parent_->InverseRotation() * q : q);
}

Vector3 Transform::eulerAngles() const {
    return QuaternionMath::EulerAngles(rotation());
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(QuaternionMath::Euler(degrees));
}

Vector3 Transform::lossyScale() const {
    if (!parent_)
        return localScale_;
    if (!(kept_ & kScale)) {
        worldScale_ = parent_->lossyScale() * localScale_;
        kept_ |= kScale;
        NoteKept();
    }
    return worldScale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // The same local values SetPosition then SetRotation give (neither reads this transform's own
    // pose), with the parent's kept values read once and the subtree forgotten and reported once.
    SetPose(PlanPosition(p), q);
}

Transform::PlannedMove Transform::PlanPosition(const Vector3& p) const {
    if (!parent_)
        return {p, p};
    // What KeepPosition reads back after SetPosition wrote the local position: the parent's
    // InverseTransformPoint, then its TransformPoint, over one gathering of the chain.
    constexpr int kChain = 16;
    const Transform* chain[kChain];
    int depth = 0;
    for (const Transform* t = parent_; t; t = t->parent_) {
        if (depth == kChain) {
            const Vector3 local = parent_->InverseTransformPoint(p);
            return {local, parent_->TransformPoint(local)};
        }
        chain[depth++] = t;
    }
    Vector3 point = p;
    for (int i = depth; i-- > 0;)
        point = chain[i]->FromParent(point);
    const Vector3 local = point;
    for (int i = 0; i < depth; ++i)
        point = chain[i]->ToParent(point);
    return {local, point};
}

Quaternion Transform::LocalRotationFor(const Quaternion& q) const {
    return Normalized(parent_ ? parent_->InverseRotation() * q : q);
}

void Transform::SetPose(const PlannedMove& move, const Quaternion& q) {
    const Quaternion rotation = LocalRotationFor(q);
    WritePose(move, rotation != localRotation_, rotation);
}

void Transform::SetPose(const PlannedMove& move) {
    WritePose(move, false, localRotation_);
}

void Transform::WritePose(const PlannedMove& move, bool turns, const Quaternion& rotation) {
    const bool moves = move.local != localPosition_;
    if (moves || turns) {
        localPosition_ = move.local;
        if (turns)
            AssignLocalRotation(rotation);
        // What the setters one after the other would leave kept: a move keeps the rotation, a turn
        // the position, and neither the scale.
        std::uint8_t keep = kScale;
        if (!turns)
            keep |= kRotation | kInverseRotation;
        if (!moves)
            keep |= kPosition;
        ChangedKeeping(keep);
    }
    if (moves && parent_) {
        // The plan's world position is KeepPosition's formula on the same values. (Not moved, the
        // local position may be a zero of the other sign than the plan's: it is read as before.)
        worldPosition_ = move.world;
        kept_ |= kPosition;
        NoteKept();
    }
}

Vector3 Transform::forward() const {
    return QuaternionMath::Forward(rotation());
}
Vector3 Transform::right() const {
    return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
    return rotation() * Vector3(0, 1, 0);
}
void Transform::SetForward(const Vector3& direction) {
    SetRotation(QuaternionMath::LookRotation(direction));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    if (!(kept_ & kMatrix)) {
        Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
                          glm::scale(Matrix4x4(1.0f), localScale_);
        worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        kept_ |= kMatrix;
        NoteKept();
    }
    return worldMatrix_;
}

const Transform::Frame& Transform::WorldFrame() const {
    if (kept_ & kFrame)
        return frame_;
    if ((kept_ & kMatrix) != 0) {
        for (int j = 0; j < 3; ++j)
            frame_.axis[j] = Lanes{worldMatrix_[j].x, worldMatrix_[j].y, worldMatrix_[j].z, 0.0f};
        frame_.origin = Lanes{worldMatrix_[3].x, worldMatrix_[3].y, worldMatrix_[3].z, 0.0f};
    } else {
        // The local matrix as localToWorldMatrix builds it (translate * toMat4 * scale): its turn
        // columns are glm's mat3_cast scaled, its origin the position with -0 made +0 (the last
        // term translate adds is +0).
        const Quaternion& q = localRotation_;
        const float qxx = q.x * q.x, qyy = q.y * q.y, qzz = q.z * q.z;
        const float qxz = q.x * q.z, qxy = q.x * q.y, qyz = q.y * q.z;
        const float qwx = q.w * q.x, qwy = q.w * q.y, qwz = q.w * q.z;
        const Lanes local[3] = {
            Lanes{1.0f - 2.0f * (qyy + qzz), 2.0f * (qxy + qwz), 2.0f * (qxz - qwy), 0.0f} * localScale_.x,
            Lanes{2.0f * (qxy - qwz), 1.0f - 2.0f * (qxx + qzz), 2.0f * (qyz + qwx), 0.0f} * localScale_.y,
            Lanes{2.0f * (qxz + qwy), 2.0f * (qyz - qwx), 1.0f - 2.0f * (qxx + qyy), 0.0f} * localScale_.z,
        };
        const Lanes origin = Lanes{localPosition_.x, localPosition_.y, localPosition_.z, 0.0f} + 0.0f;
        if (!parent_) {
            frame_ = {{local[0], local[1], local[2]}, origin};
        } else {
            // The parent's matrix times the local one, in glm's order of sums; the fourth term of
            // a turn column is the parent's origin times a zero, so it is left out.
            const Frame& p = parent_->WorldFrame();
            for (int j = 0; j < 3; ++j)
                frame_.axis[j] = p.axis[0] * local[j][0] + p.axis[1] * local[j][1] + p.axis[2] * local[j][2];
            frame_.origin = p.axis[0] * origin[0] + p.axis[1] * origin[1] + p.axis[2] * origin[2] + p.origin;
        }
    }
    kept_ |= kFrame;
    NoteKept();
    return frame_;
}

Bounds Transform::TransformBounds(const Bounds& local) const {
    using Bits = std::int32_t __attribute__((vector_size(16)));
    const Frame& f = WorldFrame();
    const Vector3& c = local.center;
    const Vector3& e = local.extents;
    // In Bounds::Transformed's order of operations, so the bits are the same. Its std::abs
    // clears the sign bit, as the mask does (glm::abs would keep the sign of -0).
    const Bits noSign = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    auto abs = [&noSign](const Lanes& v) { return reinterpret_cast<Lanes>(reinterpret_cast<Bits>(v) & noSign); };
    const Lanes center = (f.axis[0] * c.x + f.axis[1] * c.y) + (f.axis[2] * c.z + f.origin);
    const Lanes extents = abs(f.axis[0]) * e.x + abs(f.axis[1]) * e.y + abs(f.axis[2]) * e.z;
    // Where the matrix met an infinity or a NaN its zeros stop being zeros: the matrix decides.
    // A finite value less itself is zero; an infinite or NaN one gives NaN.
    const Bits finite = ((center - center) == 0.0f) & ((extents - extents) == 0.0f);
    if (!(finite[0] && finite[1] && finite[2]))
        return local.Transformed(localToWorldMatrix());
    Bounds out;
    out.center = Vector3(center[0], center[1], center[2]);
    out.extents = Vector3(extents[0], extents[1], extents[2]);
    return out;
}

void Transform::BoundingBall(const Bounds& local, Vector3& center, float& radius) const {
    // With F the world frame's turn columns, the box's centre lies within |F c| of the world
    // position and each corner within ||F||_F |e| of the centre (|F| e is the sum of the columns'
    // sizes times e's parts); ||F||_F is at most the parent's ||P||_F times the largest local
    // scale part (a unit turn keeps lengths), or for a root the local scale's own length.
    const Vector3 s(std::abs(localScale_.x), std::abs(localScale_.y), std::abs(localScale_.z));
    const Vector3& c = local.center;
    const Vector3& e = local.extents;
    // The three lengths' squares side by side, so one root takes all three.
    Lanes squares = Lanes{c.x, e.x, 0.0f, 0.0f} * Lanes{c.x, e.x, 0.0f, 0.0f} +
                    Lanes{c.y, e.y, 0.0f, 0.0f} * Lanes{c.y, e.y, 0.0f, 0.0f} +
                    Lanes{c.z, e.z, 0.0f, 0.0f} * Lanes{c.z, e.z, 0.0f, 0.0f};
    float most = 1.0f;
    if (!parent_) {
        center = localPosition_;
        squares[2] = s.x * s.x + s.y * s.y + s.z * s.z;
    } else {
        const Frame& p = parent_->WorldFrame();
        const Lanes world = p.axis[0] * localPosition_.x + p.axis[1] * localPosition_.y +
                            p.axis[2] * localPosition_.z + p.origin;
        const Lanes size = p.axis[0] * p.axis[0] + p.axis[1] * p.axis[1] + p.axis[2] * p.axis[2];
        center = Vector3(world[0], world[1], world[2]);
        squares[2] = size[0] + size[1] + size[2];
        most = std::max(std::max(s.x, s.y), s.z);
    }
#if defined(__SSE2__)
    const Lanes lengths = _mm_sqrt_ps(squares);
#else
    const Lanes lengths = {std::sqrt(squares[0]), std::sqrt(squares[1]), std::sqrt(squares[2]), 0.0f};
#endif
    radius = lengths[2] * most * (lengths[0] + lengths[1]);
    // The largest part passes a NaN by, and the turn is taken to be of unit length: where either
    // is not finite the box is not, and neither must the ball be.
    const Quaternion& q = localRotation_;
    if (!std::isfinite(s.x + s.y + s.z + q.x + q.y + q.z + q.w))
        radius = std::numeric_limits<float>::quiet_NaN();
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Level by level up to the root, each applying its local pose to the point in its space.
    Vector3 point = p;
    for (const Transform* t = this; t; t = t->parent_)
        point = t->ToParent(point);
    return point;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // The root's pose is undone first; the chain is gathered on the stack, and one deeper than it
    // holds leaves the levels above to a recursive call.
    constexpr int kChain = 16;
    const Transform* chain[kChain];
    int depth = 0;
    const Transform* above = this;
    for (; above && depth < kChain; above = above->parent_)
        chain[depth++] = above;
    Vector3 point = above ? above->InverseTransformPoint(p) : p;
    while (depth > 0)
        point = chain[--depth]->FromParent(point);
    return point;
}

Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return InverseRotation() * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return TransformPoint(v) - TransformPoint(Vector3(0));
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return InverseTransformPoint(v) - InverseTransformPoint(Vector3(0));
}

void Transform::Translate(const Vector3& offset, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion q = QuaternionMath::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    Quaternion q = QuaternionMath::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = QuaternionMath::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    if (glm::length(dir) < 1e-6f)
        return;
    SetRotation(QuaternionMath::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target)
        LookAt(target->position(), worldUp);
}

void Transform::ForgetWorld() {
    if (!keptBelow_)
        return;
    keptBelow_ = false;
    // A kept stamp is left only here (the stamp is never one of the values a change keeps).
    if (kept_ & kWatched)
        ++watchedLeft_;
    kept_ = 0;
    for (Transform* child : children_)
        child->ForgetWorld();
}

void Transform::NoteKept() const {
    for (const Transform* t = this; t && !t->keptBelow_; t = t->parent_)
        t->keptBelow_ = true;
}

void Transform::SetChangeObserver(TransformObserver* observer) {
    if (observer == observer_)
        return;
    const int delta = (observer ? 1 : 0) - (observer_ ? 1 : 0);
    observer_ = observer;
    changeReported_ = false;
    if (delta != 0)
        CountObserved(delta);
}

void Transform::CountObserved(int delta) {
    for (Transform* t = this; t; t = t->parent_)
        t->observedBelow_ += delta;
}

void Transform::ReportChange() {
    if (observedBelow_ == 0)
        return;
    if (observer_ && !changeReported_) {
        changeReported_ = true;
        observer_->TransformChanged(*this);
    }
    if (observedBelow_ > (observer_ ? 1 : 0))
        for (Transform* child : Children())
            child->ReportChange();
}

} // namespace engine
