#pragma once
// Position, rotation and scale in a parent/child hierarchy. Left-handed, Y up, forward +Z.

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class Space { World, Self };

class Transform;

/// Hears when the world pose of a transform it watches may have changed: the transform's own
/// pose, an ancestor's, or its parent. Told once per transform until it calls TakeChange, so a
/// transform moved many times between two looks costs one call.
class TransformObserver {
public:
    virtual void TransformChanged(Transform& transform) = 0;

protected:
    ~TransformObserver() = default;
};

class Transform : public Component {
    ENGINE_COMPONENT(Transform, Component)
public:
    Transform() = default;

    Transform* parent() const { return parent_; }
    /// Reparents; with `worldPositionStays` the world pose is kept, otherwise the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    /// The direct child of that name; "a/b" walks down.
    Transform* Find(std::string_view name) const;
    Transform* root() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* ancestor) const;
    void DetachChildren();

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    // Inline: the game reads world poses thousands of times a frame, nearly always kept ones.
    Vector3 position() const {
        if (!parent_)
            return localPosition_;
        if (!(kept_ & kPosition))
            KeepPosition();
        return worldPosition_;
    }
    void SetPosition(const Vector3& p);
    Quaternion rotation() const {
        if (!parent_)
            return localRotation_;
        if (!(kept_ & kRotation))
            KeepRotation();
        return worldRotation_;
    }
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    /// A move to a world position worked out before it is made: the local position SetPosition
    /// would set, and the world position position() would read after it. A mover that turns
    /// towards where the move leaves it reads that from here, and writes move and turn with
    /// one SetPose. Made from the ancestors' pose as it is: write it before any of them changes.
    struct PlannedMove {
        Vector3 local;
        Vector3 world;
    };
    PlannedMove PlanPosition(const Vector3& p) const;
    /// SetPosition then SetRotation(q), to the same local pose, with the subtree forgotten and
    /// reported once and the moved world position kept as the plan gives it.
    void SetPose(const PlannedMove& move, const Quaternion& q);
    /// SetPosition alone, the moved world position kept.
    void SetPose(const PlannedMove& move);
    /// The local rotation SetRotation(q) would set.
    Quaternion LocalRotationFor(const Quaternion& q) const;

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& direction);

    Matrix4x4 localToWorldMatrix() const;
    /// A number for the world pose as it is now: it stands while neither this transform nor an
    /// ancestor changes its local pose (nor the parent changes), so a reader that kept something
    /// made from the pose compares one number. A pose left never gets its number back.
    std::uint64_t worldStamp() const {
        if (!(kept_ & kStamp))
            KeepStamp();
        return worldStamp_;
    }
    /// worldStamp(), and from now until that number is left, leaving it counts in
    /// WatchedStampsLeft(): a reader holding many stamps that stand for long compares one count
    /// a frame instead of every stamp.
    std::uint64_t WatchStamp() const {
        const std::uint64_t stamp = worldStamp();
        kept_ |= kWatched;
        return stamp;
    }
    /// Counts the watched stamps left so far, by any transform.
    static std::uint64_t WatchedStampsLeft() { return watchedLeft_; }
    Matrix4x4 worldToLocalMatrix() const;
    /// `local`, a box in this transform's space, as a box in world space: bit for bit what
    /// local.Transformed(localToWorldMatrix()) gives, without building the matrix.
    Bounds TransformBounds(const Bounds& local) const;
    /// A ball holding the box TransformBounds(local) would give, but for the rounding of the box's
    /// own sums, made without the box: its centre is this transform's world position as the
    /// parent's world frame takes it there, its radius the local box's centre and extents lengths
    /// stretched as much as the world pose can stretch (the parent's frame's size times this
    /// level's largest scale part). Cheaper than the box while the parent's frame is kept, as it is
    /// for a moving object under standing ones; non-finite parts give a non-finite ball.
    void BoundingBall(const Bounds& local, Vector3& center, float& radius) const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& offset, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3(0, 1, 0));

    // --- engine-internal ---------------------------------------------------------------------
    /// The one observer told of this transform's world-pose changes (the physics world, while
    /// colliders sit on it); null stops the reports.
    void SetChangeObserver(TransformObserver* observer);
    TransformObserver* changeObserver() const { return observer_; }
    /// True while a change was reported and the observer has not taken it yet.
    bool ChangeReported() const { return changeReported_; }
    /// The observer has looked at the pose; the next change is reported again.
    void TakeChange() { changeReported_ = false; }
    /// Counts the changes to the local pose and the place in the hierarchy of transforms the UI
    /// layout watches (and to their lists of children), so a frame where the count stands still
    /// can skip looking at every rectangle's Transform.
    void WatchForUi() { uiWatched_ = true; }
    static std::uint64_t UiChanges() { return uiChanges_; }

private:
    friend class GameObject;
    friend class LifeCycle;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    // glm::inverse(localRotation_), made on first use after the rotation was set: bringing points
    // in undoes each level's rotation, and its four divisions need not be made at every call.
    mutable Quaternion localInverse_{1, 0, 0, 0};
    mutable bool hasLocalInverse_ = false;
    /// Sets the local rotation and drops its inverse.
    void AssignLocalRotation(const Quaternion& r) {
        localRotation_ = r;
        hasLocalInverse_ = false;
        NotePlain();
    }
    // The local rotation is the identity and the scale one, as most group objects above the moving
    // ones have: bringing a point through this level only adds or takes away the position, bit for
    // bit what the full formula gives for a point none of whose parts is zero or infinite (the
    // identity turn adds zeros to each part, and a zero added leaves a non-zero number as it is).
    bool plain_ = true;
    void NotePlain() { plain_ = localRotation_ == Quaternion(1, 0, 0, 0) && localScale_ == Vector3(1.0f); }
    const Quaternion& LocalInverse() const {
        if (!hasLocalInverse_) {
            localInverse_ = glm::inverse(localRotation_);
            hasLocalInverse_ = true;
        }
        return localInverse_;
    }
    /// `inParent` brought into this transform's own space (one level of InverseTransformPoint).
    Vector3 FromParent(const Vector3& inParent) const;
    /// `inSelf` brought into the parent's space (one level of TransformPoint).
    Vector3 ToParent(const Vector3& inSelf) const;
    /// glm::inverse(rotation()), kept like the other world values.
    const Quaternion& InverseRotation() const;
    /// Takes `child` out of the list; constant time for the last one, as a tree is released.
    void RemoveChild(Transform* child);
    void AddChild(Transform* child);
    /// Renumbers the children from `first` on after the list changed there.
    void Renumber(size_t first);

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // This transform's place in its parent's list, kept with the list so neither a sibling index
    // nor leaving a wide parent needs a search.
    size_t siblingIndex_ = 0;

    /// Tells the observers in this subtree that their world pose moved.
    void ReportChange();
    /// Adds `delta` to the observed count of this transform and its ancestors.
    void CountObserved(int delta);
    TransformObserver* observer_ = nullptr;
    // Observed transforms in this subtree (this one included), so a change walks only the
    // branches someone watches: a moved character skips its bones.
    int observedBelow_ = 0;
    bool changeReported_ = false;
    bool uiWatched_ = false;
    void NoteUiChange() const {
        if (uiWatched_)
            ++uiChanges_;
    }
    static std::uint64_t uiChanges_;

    // The world pose, kept between reads and worked out again only after this transform or an
    // ancestor changed. Each value is made by the same formula as without keeping (the parent's
    // kept value combined with this local pose), so a kept value equals a fresh one bit for bit.
    // The stamp counts as a kept value: dropped with the others, a new one is given on the next read.
    enum Kept : std::uint8_t {
        kPosition = 1,
        kRotation = 2,
        kScale = 4,
        kMatrix = 8,
        kInverseRotation = 16,
        kStamp = 32,
        kFrame = 64,
        kWatched = 128, // the stamp is watched: leaving it counts in watchedLeft_
    };
    void KeepPosition() const;
    void KeepRotation() const;
    void KeepStamp() const;
    // What a world box needs of the world matrix: its first three columns, which equal the
    // matrix's but for the sign of a zero (a box takes their absolute values, and a zero's sign
    // decides nothing in the sums it adds to), and its exact fourth column. A third of the
    // matrix's work: the products with the local matrix's exact zeros and ones are left out.
    // Four lanes to a column (the fourth unused), so each column is worked out in one go; each
    // lane is the sum the scalar formula makes, in the same order.
    using Lanes = float __attribute__((vector_size(16)));
    struct Frame {
        Lanes axis[3];
        Lanes origin;
    };
    const Frame& WorldFrame() const;
    /// Drops the kept values of this subtree; stops at once where nothing below keeps any.
    void ForgetWorld();
    /// After a change of the local pose: forgets the subtree's kept values but this transform's own
    /// in `keep` (those the change leaves as they were), then tells the UI and the observers.
    void ChangedKeeping(std::uint8_t keep);
    /// Records that this transform keeps a value, so a change above reaches it.
    void NoteKept() const;
    /// Sets the local pose to `position` and, when `turns`, `rotation`; forgets once and keeps
    /// `world` as the world position.
    void WritePose(const PlannedMove& move, bool turns, const Quaternion& rotation);
    mutable Matrix4x4 worldMatrix_{1.0f};
    mutable Frame frame_{};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable Vector3 worldPosition_{0, 0, 0};
    mutable Vector3 worldScale_{1, 1, 1};
    mutable Quaternion worldInverse_{1.0f, -0.0f, -0.0f, -0.0f};
    mutable std::uint64_t worldStamp_ = 0;
    static std::uint64_t lastStamp_;
    static std::uint64_t watchedLeft_;
    mutable std::uint8_t kept_ = 0;
    // This transform or one below it keeps a value; never true where the parent's is false.
    mutable bool keptBelow_ = false;
};

} // namespace engine
