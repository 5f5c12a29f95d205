/*
 * A bird passes through three stages. AttachToManager gives it a leader, a size and a place; Start
 * stops its wings and schedules AnimationDelay; that call sets updating, and from then on Update
 * flies the bird. In flight, Choose redraws the goals on a timer, while Update eases speed and
 * heading towards them by the current damping.
 */
#include "abilities/birds/FlogMovement.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FlogMovement)

void FlogMovement::Reflect(engine::TypeBuilder<FlogMovement>& t) {
    ENGINE_FIELD(MinSize);
    ENGINE_FIELD(MaxSize);
    ENGINE_FIELD(MinSpeed);
    ENGINE_FIELD(MaxSpeed);
    ENGINE_FIELD(MyAnimation);
    ENGINE_FIELD(AnimationSync);
    ENGINE_FIELD(MinDamp);
    ENGINE_FIELD(MaxDamp);
    ENGINE_FIELD(DistanceX);
    ENGINE_FIELD(DistanceY);
    ENGINE_FIELD(DistanceZ);
    // Start reaches this method by name through Invoke, so the name here and the string there must
    // agree.
    ENGINE_HANDLER(AnimationDelay);
}

void FlogMovement::Awake() {
    _myTransform = transform();
}

engine::Vector3 FlogMovement::PointNearLeader() const {
    engine::Random& random = engine::Random::Global();
    const engine::GameObject* leader = MyManager.Get();
    // Without a leader the box is centred on the bird itself, so each new goal lies around
    // wherever it has got to.
    const engine::Vector3 centre = leader ? leader->transform()->position() : transform()->position();
    return centre + engine::Vector3(random.Range(-DistanceX, DistanceX), random.Range(-DistanceY, DistanceY),
                                    random.Range(-DistanceZ, DistanceZ));
}

void FlogMovement::AttachToManager(engine::GameObject* _leader) {
    MyManager = _leader;
    target = PointNearLeader();
    const float size = engine::Random::Global().Range(MinSize, MaxSize);
    transform()->SetLocalScale(engine::Vector3(size, size, size));
    // A second draw, separate from the goal above, so the bird starts away from the point it will
    // fly at.
    transform()->SetPosition(PointNearLeader());
}

void FlogMovement::Start() {
    view_.Find(*gameObject());
    thisRenderer = view_.renderer();
    // The time since start-up stands in for the time since the last choice, so the first comes at once.
    currentUpdateTime = engine::Time::time();
    if (MyAnimation)
        MyAnimation->speed = 0.0f;
    Invoke("AnimationDelay", engine::Random::Global().Range(0.1f, 4.0f));
}

void FlogMovement::AnimationDelay() {
    updating = true;
}

void FlogMovement::Choose() {
    engine::Random& random = engine::Random::Global();
    newSpeed = random.Range(MinSpeed, MaxSpeed);
    // Either 1 or 2 whole seconds, nothing between.
    newUpdateMoment = static_cast<float>(random.RangeInclusive(1, 2));
    damping = random.Range(MinDamp, MaxDamp);
    if (MyAnimation)
        MyAnimation->speed = AnimationSync;
    target = PointNearLeader();
    currentUpdateTime = 0.0f;
}

void FlogMovement::Update() {
    bool visible = true;
    // Checked before the updating test, so a bird still waiting to take off also has its animator
    // switched. Being out of view stops the animator but not the flight.
    if (view_.Changed(visible)) {
        toggle = !visible;
        if (MyAnimation)
            MyAnimation->SetEnabled(visible);
    }
    if (!updating)
        return;

    const float dt = engine::Time::deltaTime();
    currentUpdateTime += dt;
    // newUpdateMoment starts at 0, so the first frame after take-off gets here and Choose also
    // sets the wings going.
    if (currentUpdateTime > newUpdateMoment)
        Choose();

    engine::Transform* self = transform();
    // With a frame of 0.02 s and a damping of 5, a tenth of the gap closes each frame: from 0
    // towards 10 the speed goes to 1, then 1.9.
    actualSpeed = engine::Mathf::Lerp(actualSpeed, newSpeed, dt * damping);
    // A step ahead along its own forward, and a turn towards the target from where the step ends,
    // written at once. Moving leaves the world rotation as it was, so it is read once.
    const engine::Quaternion turn = self->rotation();
    // The factor of 10 means that an actualSpeed of 2 covers 20 units a second.
    const engine::Transform::PlannedMove move =
        self->PlanPosition(self->position() + turn * engine::Vector3(0.0f, 0.0f, dt * actualSpeed * 10.0f));

    const engine::Vector3 towards = target - move.world;
    // A goal within 0.0001 of the step's end gives no usable direction, so then the position is
    // written and the heading kept.
    if (glm::dot(towards, towards) > 1e-8f) {
        rotation = engine::QuaternionMath::LookRotation(towards);
        self->SetPose(move, engine::QuaternionMath::Slerp(turn, rotation, dt * damping));
    } else {
        self->SetPose(move);
    }
}

} // namespace brisal
