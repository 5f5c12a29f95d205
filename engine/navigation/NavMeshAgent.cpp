#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/GameObject.h"
#include "engine/base/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/navigation/NavigationWorld.h"

#include "DetourNavMeshQuery.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

ENGINE_REGISTER_COMPONENT(NavMeshAgent)

namespace {
constexpr int kMaxPath = 256;
constexpr int kAllCorners = 128;
// Closer than this to the end of the path counts as there.
constexpr float kArrived = 1e-3f;

Vector3 At(const float* v) {
    return Vector3(v[0], v[1], v[2]);
}
} // namespace

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    ENGINE_FIELD(speed);
    ENGINE_FIELD(acceleration);
    ENGINE_FIELD(angularSpeed);
    ENGINE_FIELD(stoppingDistance);
    ENGINE_FIELD(autoBraking);
    ENGINE_FIELD(baseOffset);
    ENGINE_FIELD(radius);
    ENGINE_FIELD(height);
    ENGINE_FIELD(areaMask);
    ENGINE_FIELD(updatePosition);
    ENGINE_FIELD(updateRotation);
    ENGINE_FIELD(updateUpAxis);
}

NavMeshAgent::NavMeshAgent()
    : corridor_(kMaxPath), filter_(std::make_unique<dtQueryFilter>()) {}

NavMeshAgent::~NavMeshAgent() {
    if (world_)
        world_->Unregister(this);
}

NavigationWorld* NavMeshAgent::World() const {
    return world_;
}

const dtQueryFilter& NavMeshAgent::Filter() const {
    if (filterCosts_ != world_->AreaCostsStamp() || filterMask_ != areaMask) {
        world_->MakeFilter(areaMask, *filter_);
        filterCosts_ = world_->AreaCostsStamp();
        filterMask_ = areaMask;
    }
    return *filter_;
}

void NavMeshAgent::OnEnable() {
    world_ = NavigationWorld::Find();
    if (!world_)
        return;
    world_->Register(this);
    warned_ = false;
    filterCosts_ = 0; // another world's costs, or none yet
    // While a scene loads its sources the mesh is rebuilt once they are all in; the rebuild
    // places every agent then.
    if (!world_->RebuildPending())
        placed_ = Place(transform()->position() - Vector3(0.0f, baseOffset, 0.0f), true);
}

void NavMeshAgent::OnDisable() {
    if (world_)
        world_->Unregister(this);
    world_ = nullptr;
    placed_ = false;
    hasPath_ = false;
    velocity_ = Vector3(0.0f);
    desired_ = Vector3(0.0f);
}

bool NavMeshAgent::isOnNavMesh() const {
    if (!world_ || !isActiveAndEnabled())
        return false;
    world_->Refresh();
    return placed_;
}

bool NavMeshAgent::Place(const Vector3& position, bool warn) {
    if (!world_ || !world_->Mesh())
        return false;
    const dtQueryFilter& filter = Filter();
    const Vector3 reach = glm::max(world_->SearchExtents(), Vector3(radius * 2.0f, height, radius * 2.0f));
    Vector3 nearest;
    const dtPolyRef ref = world_->FindNearest(position, reach, filter, nearest);
    if (!ref) {
        if (warn && !warned_) {
            LogWarning("not close enough to the navigation mesh; it stays off it");
            warned_ = true;
        }
        return false;
    }
    // Placed anew: the mesh may be another world's, whose numbers say nothing of this one's.
    corridor_.Forget();
    corridor_.Reset(ref, nearest);
    cornersKept_ = false;
    position_ = nearest;
    WriteTransform();
    return true;
}

void NavMeshAgent::MeshRebuilt() {
    if (!world_)
        return;
    Replace(placed_ ? position_ : transform()->position() - Vector3(0.0f, baseOffset, 0.0f));
}

bool NavMeshAgent::Replace(const Vector3& at) {
    const bool had = hasPath_;
    const Vector3 goal = destination_;
    hasPath_ = false;
    placed_ = Place(at, true);
    if (!placed_) {
        velocity_ = Vector3(0.0f);
        return false;
    }
    if (had)
        PlanTo(goal);
    return true;
}

bool NavMeshAgent::PlanTo(const Vector3& target) {
    const dtPolyRef start = corridor_.FirstPoly();
    if (!start)
        return false;
    const dtQueryFilter& filter = Filter();
    NavMeshPath& p = plan_;
    Vector3 end;
    bool ok = world_->FindPath(start, position_, target, filter, world_->SearchExtents(), p, end);
    if (!ok) {
        // The target is off the mesh: head for the nearest mesh point in a wider box.
        const Vector3 wide = glm::max(world_->SearchExtents() * 5.0f, Vector3(height * 5.0f));
        ok = world_->FindPath(start, position_, target, filter, wide, p, end);
        if (ok)
            p.status = NavMeshPathStatus::PathPartial;
    }
    if (!ok)
        return false;
    corridor_.Reset(start, position_);
    corridor_.SetCorridor(end, p.polys_.data(), static_cast<int>(p.polys_.size()));
    cornersKept_ = false;
    hasPath_ = true;
    pathStatus_ = p.status;
    destination_ = end;
    UpdateRemaining();
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!world_)
        return false;
    world_->Refresh();
    if (!placed_)
        return false;
    return PlanTo(target);
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (!world_)
        return false;
    world_->Refresh();
    if (!placed_)
        return false;
    if (path.status == NavMeshPathStatus::PathInvalid || path.corners.empty()) {
        ResetPath();
        return false;
    }
    const dtPolyRef current = corridor_.FirstPoly();
    if (path.generation_ == world_->Generation()) {
        auto it = std::find(path.polys_.begin(), path.polys_.end(), current);
        if (it != path.polys_.end()) {
            const Vector3 end = path.corners.back();
            corridor_.Reset(current, position_);
            corridor_.SetCorridor(end, &*it, static_cast<int>(path.polys_.end() - it));
            cornersKept_ = false;
            hasPath_ = true;
            pathStatus_ = path.status;
            destination_ = end;
            UpdateRemaining();
            return true;
        }
    }
    // Made on an older mesh or from elsewhere: go to the same end.
    const NavMeshPathStatus status = path.status;
    if (!PlanTo(path.corners.back()))
        return false;
    pathStatus_ = std::max(pathStatus_, status);
    return true;
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    path.ClearCorners();
    if (!world_)
        return false;
    world_->Refresh();
    if (!placed_)
        return false;
    const dtQueryFilter& filter = Filter();
    Vector3 end;
    return world_->FindPath(corridor_.FirstPoly(), position_, target, filter, world_->SearchExtents(),
                            path, end);
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    remaining_ = 0.0f;
    velocity_ = Vector3(0.0f);
    desired_ = Vector3(0.0f);
    if (placed_)
        corridor_.Reset(corridor_.FirstPoly(), position_);
    cornersKept_ = false;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!world_)
        return false;
    world_->Refresh();
    if (!Place(position, false))
        return false;
    placed_ = true;
    hasPath_ = false;
    velocity_ = Vector3(0.0f);
    desired_ = Vector3(0.0f);
    return true;
}

void NavMeshAgent::Move(const Vector3& offset) {
    if (!world_)
        return;
    world_->Refresh();
    if (!placed_)
        return;
    const dtQueryFilter& filter = Filter();
    const Vector3 goal = position_ + offset;
    MoveCorridor(goal, filter);
    cornersKept_ = false;
    position_ = corridor_.Pos();
    WriteTransform();
    if (hasPath_)
        UpdateRemaining();
}

void NavMeshAgent::SetIsStopped(bool value) {
    stopped_ = value;
    if (value) {
        velocity_ = Vector3(0.0f);
        desired_ = Vector3(0.0f);
    }
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath p;
    if (!hasPath_ || !world_ || !world_->Query())
        return p;
    std::vector<float> corners(size_t(kAllCorners) * 3);
    std::vector<unsigned char> flags(kAllCorners);
    std::vector<dtPolyRef> refs(kAllCorners);
    const int n = corridor_.FindCorners(corners.data(), flags.data(), refs.data(), kAllCorners, *world_->Query());
    p.corners.push_back(position_);
    for (int i = 0; i < n; ++i)
        p.corners.push_back(At(&corners[size_t(i) * 3]));
    if (n == 0)
        p.corners.push_back(destination_);
    p.status = pathStatus_;
    p.polys_.assign(corridor_.Path(), corridor_.Path() + corridor_.PathCount());
    p.generation_ = world_->Generation();
    return p;
}

Vector3 NavMeshAgent::steeringTarget() const {
    return hasPath_ ? steer_ : position_;
}

void NavMeshAgent::FindCorners() {
    float corners[3 * kAllCorners];
    unsigned char flags[kAllCorners];
    dtPolyRef refs[kAllCorners];
    const int n = corridor_.FindCorners(corners, flags, refs, kAllCorners, *world_->Query());
    corners_.clear();
    legs_.clear();
    bool offMesh = false;
    for (int i = 0; i < n; ++i) {
        corners_.push_back(At(&corners[i * 3]));
        legs_.push_back(i > 0 ? glm::length(corners_[size_t(i)] - corners_[size_t(i) - 1]) : 0.0f);
        offMesh = offMesh || (flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0;
    }
    // A cut-off list or a link off the mesh is looked at afresh each time.
    cornersKept_ = n < kAllCorners && !offMesh;
    keptPos_ = corridor_.Pos();
    keptTarget_ = corridor_.Target();
    keptFirstPoly_ = corridor_.FirstPoly();
    keptPathCount_ = corridor_.PathCount();
    keptGeneration_ = world_->Generation();
}

bool NavMeshAgent::CornersHold() const {
    return cornersKept_ && corridor_.Pos() == keptPos_ && corridor_.Target() == keptTarget_ &&
           corridor_.FirstPoly() == keptFirstPoly_ && corridor_.PathCount() == keptPathCount_ &&
           world_->Generation() == keptGeneration_;
}

void NavMeshAgent::KeepCornersAfterStep(const Vector3& goal, uint32_t firstPoly, int pathCount) {
    // Well short of the corner, so the look would neither drop it as reached nor weigh it
    // against a point almost on it.
    constexpr float kCornerMargin = 0.05f;
    const Vector3 at = corridor_.Pos();
    const float dx = corners_.empty() ? 0.0f : corners_.front().x - at.x;
    const float dz = corners_.empty() ? 0.0f : corners_.front().z - at.z;
    if (!cornersKept_ || at.x != goal.x || at.z != goal.z || corridor_.FirstPoly() != firstPoly ||
        corridor_.PathCount() != pathCount || dx * dx + dz * dz <= kCornerMargin * kCornerMargin) {
        cornersKept_ = false;
        return;
    }
    keptPos_ = at;
}

void NavMeshAgent::UpdateRemaining() {
    if (!CornersHold())
        FindCorners();
    const size_t n = corners_.size();
    // From the agent to the first corner, then the legs between corners as the look found them:
    // the same lengths added in the same order.
    float total = 0.0f;
    Vector3 from = position_;
    if (n > 0) {
        total += glm::length(corners_.front() - from);
        for (size_t i = 1; i < n; ++i)
            total += legs_[i];
        from = corners_.back();
    }
    // Past the last corner found (a very long path): straight on to the end.
    if (n == 0 || n == size_t(kAllCorners))
        total += glm::length(destination_ - from);
    remaining_ = total;
    steer_ = n > 0 ? corners_.front() : destination_;
}

bool NavMeshAgent::RestsAt(const Vector3& end) const {
    return restKept_ && end == restEnd_ && corridor_.Pos() == restPos_ &&
           corridor_.FirstPoly() == restPoly_ && corridor_.PathCount() == 1 &&
           world_->Generation() == restGeneration_ && filterCosts_ == restFilterCosts_ && areaMask == restMask_;
}

void NavMeshAgent::SettleAt(const Vector3& end, const dtQueryFilter& filter) {
    const Vector3 from = corridor_.Pos();
    const uint32_t poly = corridor_.FirstPoly();
    MoveCorridor(end, filter);
    const Vector3 to = corridor_.Pos();
    // One already there stays on its polygon: its corridor, and so its corners, are as they were.
    if (to != position_)
        cornersKept_ = false;
    position_ = to;
    // A corridor of one polygon is all in that polygon and the point; when the move left both as
    // they were, the same move from them gives them again, until one of its inputs changes.
    restKept_ = to == from && corridor_.FirstPoly() == poly && corridor_.PathCount() == 1;
    restEnd_ = end;
    restPos_ = to;
    restPoly_ = poly;
    restGeneration_ = world_->Generation();
    restFilterCosts_ = filterCosts_;
    restMask_ = filterMask_;
}

bool NavMeshAgent::WriteHolds(const Vector3& to) const {
    // The same bits asked for again, with neither the object nor anything above it changed since:
    // the local position SetPosition would work out is the one it left. (NaN is never the same.)
    return writeKept_ && to == to && std::memcmp(&to, &writtenTo_, sizeof to) == 0 &&
           transform()->worldStamp() == writtenStamp_;
}

void NavMeshAgent::NoteWrite(const Vector3& to) {
    Transform* t = transform();
    writtenTo_ = to;
    writtenStamp_ = t->worldStamp();
    writeKept_ = true;
    written_ = t->position();
}

void NavMeshAgent::MoveCorridor(const Vector3& goal, const dtQueryFilter& filter) {
    if (dtNavMesh* mesh = world_->Mesh(); mesh && world_->Query())
        corridor_.MovePosition(goal, *mesh, *world_->Query(), filter, world_->Generation());
}

void NavMeshAgent::WriteTransform() {
    if (!updatePosition) {
        written_ = transform()->position();
        return;
    }
    const Vector3 to = position_ + Vector3(0.0f, baseOffset, 0.0f);
    // An agent holding still writes where it stands every frame.
    if (WriteHolds(to)) {
        written_ = transform()->position();
        return;
    }
    transform()->SetPosition(to);
    NoteWrite(to);
}

void NavMeshAgent::Update() {
    if (!world_)
        return;
    world_->Refresh();
    if (!placed_) {
        // Not on the mesh yet: try where the object is now (it may have been moved onto it).
        placed_ = Place(transform()->position() - Vector3(0.0f, baseOffset, 0.0f), false);
        if (!placed_)
            return;
    }
    const Vector3 now = transform()->position();
    if (updatePosition && glm::length(now - written_) > 1e-3f) {
        // Game code moved the object: the agent goes where it was put, keeping its destination.
        if (!Replace(now - Vector3(0.0f, baseOffset, 0.0f)))
            return;
    }
    const float dt = Time::deltaTime();
    if (!hasPath_ || stopped_ || dt <= 0.0f) {
        if (!hasPath_ || stopped_) {
            velocity_ = Vector3(0.0f);
            desired_ = Vector3(0.0f);
        }
        return;
    }
    Steer(dt);
}

void NavMeshAgent::Steer(float dt) {
    const dtQueryFilter& filter = Filter();
    UpdateRemaining();
    const float stopAt = std::max(stoppingDistance, 0.0f);
    const Vector3 end = destination_;
    auto holdStill = [&] {
        velocity_ = Vector3(0.0f);
        desired_ = Vector3(0.0f);
        WriteTransform();
    };
    if (remaining_ <= std::max(stopAt, kArrived)) {
        if (stopAt <= kArrived) {
            if (!RestsAt(end))
                SettleAt(end, filter);
            remaining_ = 0.0f;
        }
        holdStill();
        return;
    }

    const Vector3 toNext = steer_ - position_;
    const float toNextLength = glm::length(toNext);
    const Vector3 dir = toNextLength > 1e-6f ? toNext / toNextLength : Vector3(0.0f);
    float wanted = std::max(speed, 0.0f);
    if (autoBraking && acceleration > 0.0f)
        wanted = std::min(wanted, std::sqrt(2.0f * acceleration * (remaining_ - stopAt)));
    desired_ = dir * wanted;
    velocity_ =
        acceleration > 0.0f ? VectorMath::MoveTowards(velocity_, desired_, acceleration * dt) : desired_;

    // The agent walks where it steers, along the current leg, never past its corner or the stop.
    const float stepLength = glm::length(velocity_) * dt;
    const bool lastLeg = remaining_ - stopAt <= toNextLength + kArrived;
    const bool arriving = lastLeg && stepLength >= remaining_ - stopAt;
    const Vector3 goal =
        arriving && stopAt <= kArrived
            ? end
            : position_ + dir * std::min(arriving ? remaining_ - stopAt : stepLength, toNextLength);
    const Vector3 before = position_;
    const uint32_t firstPoly = corridor_.FirstPoly();
    const int pathCount = corridor_.PathCount();
    MoveCorridor(goal, filter);
    KeepCornersAfterStep(goal, firstPoly, pathCount);
    position_ = corridor_.Pos();
    // Straight towards the next corner, the path shortens by exactly the distance walked.
    remaining_ = std::max(remaining_ - glm::length(position_ - before), 0.0f);
    if (arriving) {
        if (stopAt <= kArrived)
            remaining_ = 0.0f;
        holdStill();
        return;
    }
    const Vector3 flat(velocity_.x, 0.0f, velocity_.z);
    if (!updateRotation || angularSpeed <= 0.0f || glm::length(flat) <= 1e-3f) {
        WriteTransform();
        return;
    }
    // Moved and turned towards where it goes in one write; moving leaves the world rotation the
    // turn starts from as it was.
    Transform* t = transform();
    const Quaternion target = QuaternionMath::LookRotation(flat);
    const Quaternion turned = QuaternionMath::RotateTowards(t->rotation(), target, angularSpeed * dt);
    if (!updatePosition) {
        written_ = t->position();
        t->SetRotation(turned);
        return;
    }
    const Vector3 to = position_ + Vector3(0.0f, baseOffset, 0.0f);
    t->SetPose(t->PlanPosition(to), turned);
    NoteWrite(to);
}

} // namespace engine
