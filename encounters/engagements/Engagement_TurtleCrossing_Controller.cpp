/*
 * Moves each turtle to and fro about its start point and rolls it over when an ability goes off.
 * The controller only passes the ability on; each turtle decides for itself in OnStartle. From
 * there the turtle runs its own cycle: OnFlip sets up the roll, Flip plays it and schedules
 * UnStartle, and UnStartle calls OnFlip again once Reduze is away. The flags IsFlipped, exclude
 * and isProperlyFlipped decide which movement Update makes in a frame.
 */
#include "encounters/engagements/Engagement_TurtleCrossing_Controller.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/VectorMath.h"
#include "engine/navigation/NavMeshObstacle.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Engagement_TurtleCrossing_Controller)
ENGINE_REGISTER_COMPONENT(Engagement_TurtleCrossing_Component)

namespace {

// Invoke gets this name alone, so it has to match the handler registered in Reflect. The other two
// are animator triggers.
const engine::Name kUnStartle("UnStartle");
const engine::Name kSwim("Swim");
const engine::Name kIdle("Idle");

constexpr float kTurnDrift = 0.1f;
constexpr float kDrift = 2.0f;

} // namespace

// --- The crossing ----------------------------------------------------------------------------------

void Engagement_TurtleCrossing_Controller::Reflect(engine::TypeBuilder<Engagement_TurtleCrossing_Controller>& t) {
    ENGINE_FIELD(Turtles);
    ENGINE_HANDLER(OnActivateAbility);
}

void Engagement_TurtleCrossing_Controller::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
    if (Turtles.empty())
        LogError("field 'Turtles' is empty; an ability here startles nothing");
}

void Engagement_TurtleCrossing_Controller::OnActivateAbility(ReduzeAbility_Object*) {
    LogInfo("the turtles are startled");
    for (const engine::Ref<Engagement_TurtleCrossing_Component>& turtle : Turtles)
        if (turtle)
            turtle->OnStartle();
}

// --- One turtle ------------------------------------------------------------------------------------

void Engagement_TurtleCrossing_Component::Reflect(engine::TypeBuilder<Engagement_TurtleCrossing_Component>& t) {
    ENGINE_FIELD(FlipObject);
    ENGINE_FIELD(ThisAnimator);
    ENGINE_FIELD(ThisObstacle);
    ENGINE_FIELD(ThisFlipCurve);
    ENGINE_HANDLER(OnStartle);
    ENGINE_HANDLER(OnFlip);
    ENGINE_HANDLER(UnStartle);
}

void Engagement_TurtleCrossing_Component::Start() {
    startinglocation = transform()->position();
    // Each turtle draws from a sequence of its own place, so that the turtles differ and a load
    // draws the same for each again.
    random_.SetSeed(engine::Random::kDefaultSeed ^ static_cast<std::uint32_t>(std::lround(startinglocation.x * 73856093.0f)) ^
                    static_cast<std::uint32_t>(std::lround(startinglocation.z * 19349663.0f)));
    PuzzleSteps::Trigger(ThisAnimator.Get(), kSwim);
    // These draws follow the seeding in this order, so adding or swapping one changes every later
    // value, the roll lengths in OnFlip included.
    maxDistance = random_.Range(20.0f, 40.0f);
    speed = random_.Range(2.5f, 5.0f);
    if (ThisAnimator)
        ThisAnimator->speed = speed * 0.5f;
    if (!FlipObject)
        LogError("field 'FlipObject' is not set; the turtle rolls over unseen");
}

// With no root the result is the largest float, so OnStartle refuses as out of range and UnStartle
// rolls the turtle back.
float Engagement_TurtleCrossing_Component::ReduzeDistance() const {
    const engine::GameObject* root = PuzzleSteps::ReduzeRoot();
    return root ? glm::distance(root->transform()->position(), transform()->position())
                : std::numeric_limits<float>::max();
}

void Engagement_TurtleCrossing_Component::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform* self = transform();
    if (!exclude && !IsFlipped) {
        if (glm::distance(self->position(), startinglocation) < maxDistance) {
            // The turtle travels against its forward axis.
            self->SetPosition(self->position() - self->forward() * (speed * dt));
        } else {
            exclude = true;
            oldRotation2 = self->rotation();
            newRotation2 = oldRotation2 * engine::QuaternionMath::AngleAxis(180.0f, {0.0f, 1.0f, 0.0f});
            t2 = 0.0f;
        }
    }
    if (exclude) {
        t2 += dt;
        self->SetRotation(engine::QuaternionMath::Slerp(oldRotation2, newRotation2, std::min(t2, 1.0f)));
        // The pull towards the start point brings the turtle back inside maxDistance during the
        // one-second turn: from 30 units it ends near 27. Without it the next frame would still
        // measure maxDistance or more and begin another turn.
        self->SetPosition(engine::VectorMath::Lerp(self->position(), startinglocation, dt * kTurnDrift));
        if (t2 >= 1.0f)
            exclude = false;
    }
    // The step is a share of what remains, so the drift slows as it nears: of 8 units about 1.1
    // are left after one second.
    if (isProperlyFlipped)
        self->SetPosition(engine::VectorMath::Lerp(self->position(), startinglocation, kDrift * dt));
}

void Engagement_TurtleCrossing_Component::OnStartle() {
    if (IsFlipped || exclude || ReduzeDistance() > kStartleRange)
        return;
    OnFlip();
    // This has to follow OnFlip, which clears the flag. Flip reads it only after its loop, which
    // waits at least one frame, so the value set here is seen in time.
    if (glm::distance(transform()->position(), startinglocation) < kDriftRange) {
        isProperlyFlipped = true;
        LogInfo("flipped near its start point: it drifts there");
    }
}

void Engagement_TurtleCrossing_Component::OnFlip() {
    // A roll still running is stopped first, because t, duration and both rotations are shared and
    // two loops would overwrite each other.
    StopAllCoroutines();
    isProperlyFlipped = false;
    // Each roll begins with the obstacle on; only the end of a roll close to the start point turns
    // it off.
    if (ThisObstacle)
        ThisObstacle->SetEnabled(true);
    IsFlipped = !IsFlipped;
    if (FlipObject) {
        oldRotation = FlipObject->transform()->rotation();
        const engine::Vector3 euler = engine::QuaternionMath::EulerAngles(oldRotation);
        newRotation = engine::QuaternionMath::Euler(euler.x, euler.y, IsFlipped ? 180.0f : 0.0f);
    }
    t = 0.0f;
    duration = IsFlipped ? random_.Range(0.5f, 2.0f) : random_.Range(1.5f, 3.0f);
    if (IsFlipped) {
        PuzzleSteps::Trigger(ThisAnimator.Get(), kIdle);
        if (ThisAnimator)
            ThisAnimator->speed = 1.0f;
    } else {
        PuzzleSteps::Trigger(ThisAnimator.Get(), kSwim);
        if (ThisAnimator)
            ThisAnimator->speed = speed * 0.5f;
    }
    LogInfo("{}", IsFlipped ? "rolls onto its back" : "rolls back onto its belly and swims on");
    StartCoroutine(Flip());
}

engine::Routine Engagement_TurtleCrossing_Component::Flip() {
    while (t < 1.0f) {
        t += engine::Time::deltaTime() / duration;
        if (FlipObject)
            FlipObject->transform()->SetRotation(
                engine::QuaternionMath::Slerp(oldRotation, newRotation, ThisFlipCurve.Evaluate(t)));
        co_await engine::NextFrame();
    }
    if (isProperlyFlipped && ThisObstacle) {
        ThisObstacle->SetEnabled(false);
        LogInfo("its obstacle is off");
    }
    if (IsFlipped)
        Invoke(kUnStartle, kRecheck);
}

void Engagement_TurtleCrossing_Component::UnStartle() {
    // The handler schedules itself anew while Reduze is near, so the turtle may lie up to kRecheck
    // seconds longer after he has left.
    if (ReduzeDistance() <= kStayRange) {
        Invoke(kUnStartle, kRecheck);
        return;
    }
    OnFlip();
}

} // namespace brisal
