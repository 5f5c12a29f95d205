/*
 * Runs a contest over a list of turtles whose shared state is each turtle's IsFlipped. LateStart
 * makes the first search; GetNewTarget then sets CurrentTurtle, and Update throws that turtle once
 * the flipper is in reach and searches again. With no turtle standing, GetNewTarget opens the drop
 * places and keeps calling itself until one stands up or all is delivered. On the turtle's side,
 * Turn stores the start and end values of a roll, and Flip plays them and schedules what follows:
 * the push marker or the next walk.
 */
#include "encounters/engagements/Engagement_Turtles.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/responders/ResponderSteps.h"
#include "abilities/scan/ScanableObject.h"
#include "characters/hub/CharactersManager.h"
#include "core/flow/Layer.h"
#include "encounters/engagements/Engagement_DropLocation.h"
#include "puzzles/pattern/PuzzleSteps.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/QuaternionMath.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Renderer.h"

#include <glm/geometric.hpp>

#include <utility>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Engagement_Turtles)
ENGINE_REGISTER_COMPONENT(Engagement_TurtlesComponent)

namespace {

// Names handed to Invoke, InvokeRepeating and CancelInvoke; each has to match a handler registered
// in the Reflect methods below.
const engine::Name kGetNewTarget("GetNewTarget");
const engine::Name kFollowTurtle("FollowTurtle");
const engine::Name kLateStartName("LateStart");
const engine::Name kDelayForReady("DelayForReady");
const engine::Name kWalkDelay("WalkDelay");

// The agent's base offset and the roll's length, on its back and on its feet.
constexpr float kOffsetOnBack = 0.14f;
constexpr float kOffsetOnFeet = -0.4f;
constexpr float kOnBackSeconds = 0.5f;
constexpr float kOnFeetSeconds = 1.5f;

} // namespace

// --- The flipper -----------------------------------------------------------------------------------

void Engagement_Turtles::Reflect(engine::TypeBuilder<Engagement_Turtles>& t) {
    ENGINE_FIELD(FabricReward);
    ENGINE_FIELD(FabricScanableObject);
    ENGINE_FIELD(TurtleHiderObject);
    ENGINE_FIELD(Turtles);
    ENGINE_FIELD(Flipper);
    ENGINE_FIELD(HomeBase);
    ENGINE_FIELD(DropLocations);
    ENGINE_HANDLER(GetNewTarget);
    ENGINE_HANDLER(FollowTurtle);
    ENGINE_HANDLER(LateStart);
}

void Engagement_Turtles::Awake() {
    if (FabricScanableObject)
        FabricScanableObject->FabricReward = FabricReward;
}

// Null covers three cases: an index past the end, an unset marker, and a marker without the
// component. Callers treat all three as a place that is not part of the task.
Engagement_DropLocation* Engagement_Turtles::DropOf(size_t k) const {
    const ReduzeAbility_Object* marker = k < DropLocations.size() ? DropLocations[k].Get() : nullptr;
    return marker ? marker->GetComponent<Engagement_DropLocation>() : nullptr;
}

void Engagement_Turtles::Start() {
    if (DropLocations.size() != static_cast<size_t>(kDropLocations))
        LogError("field 'DropLocations' holds {} markers, not {}; the task ends when those given are delivered",
                 DropLocations.size(), kDropLocations);
    for (size_t k = 0; k < DropLocations.size(); ++k)
        if (!DropOf(k))
            LogError("'DropLocations' entry {} {}; it is left out of the task", k,
                     DropLocations[k] ? "has no Engagement_DropLocation" : "is not set");
    if (!Flipper)
        LogError("field 'Flipper' is not set; no turtle is thrown");
    else
        Flipper->SetEnabled(false);
    // The flipper's agent stays disabled until this call has looked at the drop places. If they
    // are already delivered, GetNewTarget is never reached from here and the agent stays off.
    Invoke(kLateStartName, kLateStart);
}

void Engagement_Turtles::LateStart() {
    if (AllDelivered()) {
        LogInfo("loaded delivered: the flipper rests");
        finished_ = true;
        return;
    }
    GetNewTarget();
}

bool Engagement_Turtles::AllDelivered() const {
    int wired = 0;
    for (size_t k = 0; k < DropLocations.size(); ++k) {
        const Engagement_DropLocation* drop = DropOf(k);
        if (!drop)
            continue;
        ++wired;
        if (!drop->isComplete)
            return false;
    }
    // With no wired place the answer is false, so an empty list does not count as delivered and
    // the hunt goes on. With two of three wired, those two being complete is enough.
    return wired > 0;
}

void Engagement_Turtles::DropLocationsReady(bool ready) const {
    for (size_t k = 0; k < DropLocations.size(); ++k)
        if (DropOf(k))
            DropLocations[k]->IsReady = ready;
}

void Engagement_Turtles::GetNewTarget() {
    if (!Flipper)
        return;
    Flipper->SetEnabled(true);
    if (AllDelivered()) {
        // The exchange lets the message through only once. Returning without a new Invoke is what
        // ends the search.
        if (!std::exchange(finished_, true))
            LogInfo("all three places are delivered: the flipper stops");
        return;
    }
    // The loop has no early exit, so the last standing turtle in the list becomes the target: with
    // entries 0, 1 and 2 standing, the flipper heads for 2. Repeats started for an earlier walking
    // entry may keep running, but FollowTurtle re-aims only if the current target walks.
    for (const engine::Ref<Engagement_TurtlesComponent>& turtle : Turtles) {
        if (!turtle || turtle->IsFlipped)
            continue;
        isHome = false;
        DropLocationsReady(false);
        Flipper->SetDestination(turtle->transform()->position());
        CurrentTurtle = turtle;
        if (turtle->WalkingTurtle) {
            // A target chosen anew must not add a second repeat to one already running.
            CancelInvoke(kFollowTurtle);
            InvokeRepeating(kFollowTurtle, 0.0f, kFollowPeriod);
        }
    }
    if (CurrentTurtle) {
        LogInfo("the flipper heads for '{}'", CurrentTurtle->gameObject()->name());
        return;
    }
    // isHome keeps the destination and the message to the first pass, while the lines below run
    // again on each retry. It starts out true, so a first search that finds no standing turtle
    // sends the flipper nowhere.
    if (!isHome) {
        if (HomeBase)
            Flipper->SetDestination(HomeBase->transform()->position());
        LogInfo("every turtle lies on its back: the flipper goes home");
    }
    isHome = true;
    // The places open as soon as no turtle stands, not when the flipper arrives at its base. A
    // turtle that gets up closes them again at the next look, within about kHomeRetry seconds.
    DropLocationsReady(true);
    Invoke(kGetNewTarget, kHomeRetry);
}

void Engagement_Turtles::FollowTurtle() {
    if (!CurrentTurtle) {
        CancelInvoke(kFollowTurtle);
        return;
    }
    if (CurrentTurtle->WalkingTurtle && Flipper)
        Flipper->SetDestination(CurrentTurtle->transform()->position());
}

void Engagement_Turtles::Update() {
    // Scanable is written anew each frame, so a value set elsewhere on this target does not last.
    // At exactly kHiderDistance it is still false.
    if (FabricScanableObject && TurtleHiderObject)
        FabricScanableObject->Scanable =
            glm::distance(FabricScanableObject->transform()->position(), TurtleHiderObject->transform()->position()) >
            kHiderDistance;
    if (!CurrentTurtle || !Flipper)
        return;
    if (glm::distance(Flipper->transform()->position(), CurrentTurtle->transform()->position()) > kReach)
        return;
    Engagement_TurtlesComponent* thrown = CurrentTurtle.Get();
    // The target is cleared and the turtle marked as flipped before the new search. A target left
    // set would make GetNewTarget return early instead of going home, and a turtle not yet flipped
    // could be picked again.
    CurrentTurtle.Reset();
    thrown->OnFlipOnBack();
    GetNewTarget();
}

// --- One turtle ------------------------------------------------------------------------------------

void Engagement_TurtlesComponent::Reflect(engine::TypeBuilder<Engagement_TurtlesComponent>& t) {
    ENGINE_FIELD(IsFlipped);
    ENGINE_FIELD(ThisLayer);
    ENGINE_FIELD(ThisAnimator);
    ENGINE_FIELD(ThisScanableObject);
    ENGINE_FIELD(ThisAgent);
    ENGINE_FIELD(FlipObject);
    ENGINE_FIELD(WalkLocation);
    ENGINE_FIELD(WalkingTurtle);
    ENGINE_FIELD(WalkSpeed);
    ENGINE_FIELD(ThisFlipCurve);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(OnFlipOnBack);
    ENGINE_HANDLER(OnFlipRightWay);
    ENGINE_HANDLER(OnFlip);
    ENGINE_HANDLER(DelayForReady);
    ENGINE_HANDLER(WalkDelay);
}

void Engagement_TurtlesComponent::Start() {
    thisRenderer = GetComponentInChildren<engine::Renderer>();
    if (!thisRenderer)
        LogError("no renderer on the turtle or below; it is never seen, so it never moves");
    // The push marker is closed until the turtle has lain on its back for kReadyDelay seconds.
    SetMarkerReady(false);
    const int layer = Layer::GetLayerMask(ThisLayer);
    if (layer < 0)
        LogError("field 'ThisLayer' names no layer; the turtle keeps its layers");
    else
        layers::SetLayerDeep(transform(), layer);
    if (WalkingTurtle)
        Invoke(kWalkDelay, kFirstWalk);
}

void Engagement_TurtlesComponent::Update() {
    engine::Renderer* renderer = thisRenderer.Get();
    if (!renderer)
        return;
    if (!renderer->isVisible()) {
        // toggle limits the switching to the frame in which visibility changes. A turtle out of
        // view also stops circling, as the return skips the walk below, but a roll already running
        // in Flip goes on.
        if (!toggle) {
            toggle = true;
            if (ThisAnimator)
                ThisAnimator->SetEnabled(false);
            if (ThisAgent)
                ThisAgent->SetEnabled(false);
        }
        return;
    }
    if (toggle) {
        toggle = false;
        if (ThisAnimator)
            ThisAnimator->SetEnabled(true);
        if (ThisAgent)
            ThisAgent->SetEnabled(true);
    }
    if (IsFlipped || !allowWalk)
        return;
    // Turning the parent carries the turtle round it, so one without a parent stays in place. At a
    // WalkSpeed of 10 a full circle takes 36 seconds.
    if (engine::Transform* pivot = transform()->parent())
        pivot->Rotate(pivot->up(), WalkSpeed * engine::Time::deltaTime(), engine::Space::World);
}

void Engagement_TurtlesComponent::SetMarkerReady(bool ready) const {
    if (auto* marker = GetComponent<ReduzeAbility_Object>())
        marker->IsReady = ready;
}

void Engagement_TurtlesComponent::GoToLocation(engine::Component* _marker) {
    ResponderSteps::WalkTo(*this, WalkLocation.Get(), "WalkLocation", _marker);
}

// This only starts the push on Reduze's side; the turtle gets up in OnActivateAbility.
void Engagement_TurtlesComponent::OnTriggerAbility() {
    if (CharactersManager* hub = ResponderSteps::Hub(*this))
        hub->OnPushByObject();
}

void Engagement_TurtlesComponent::OnActivateAbility(ReduzeAbility_Object*) {
    OnFlipRightWay();
}

void Engagement_TurtlesComponent::OnFlipOnBack() {
    // Rolls share t, the rotations and the offsets, so a running one is stopped before Turn stores
    // new values. IsFlipped is set first because Flip reads it at its end.
    StopAllCoroutines();
    IsFlipped = true;
    Turn(true);
}

void Engagement_TurtlesComponent::OnFlipRightWay() {
    StopAllCoroutines();
    // The flag drops when the roll begins, so the flipper can choose this turtle while it is still
    // getting up.
    IsFlipped = false;
    Turn(false);
}

void Engagement_TurtlesComponent::OnFlip() {
    StopAllCoroutines();
    IsFlipped = !IsFlipped;
    Turn(IsFlipped);
}

void Engagement_TurtlesComponent::Turn(bool onBack) {
    if (onBack) {
        if (ThisScanableObject)
            ThisScanableObject->Scanable = false;
        PuzzleSteps::Trigger(ThisAnimator.Get(), "Run");
    } else {
        // A DelayForReady still pending would otherwise open the push marker on a standing turtle.
        CancelInvoke(kDelayForReady);
        SetMarkerReady(false);
        PuzzleSteps::Trigger(ThisAnimator.Get(), "Idle");
    }
    LogInfo("{}", onBack ? "thrown onto its back" : "back on its feet");
    if (FlipObject) {
        oldRotation = FlipObject->transform()->rotation();
        const engine::Vector3 euler = engine::QuaternionMath::EulerAngles(oldRotation);
        // The half turn is added to the present angle, so finished rolls take z from 0 to 180 and
        // then to 360, which is 0 again.
        newRotation = engine::QuaternionMath::Euler(euler.x, euler.y, euler.z + 180.0f);
    } else {
        LogError("field 'FlipObject' is not set; the turtle rolls over unseen");
    }
    oldOffset = ThisAgent ? ThisAgent->baseOffset : 0.0f;
    newOffset = onBack ? kOffsetOnBack : kOffsetOnFeet;
    duration = onBack ? kOnBackSeconds : kOnFeetSeconds;
    StartCoroutine(Flip());
}

engine::Routine Engagement_TurtlesComponent::Flip() {
    allowWalk = false;
    // A walk still pending, such as the first one after kFirstWalk seconds, would start the walk
    // animation on a turtle lying on its back.
    CancelInvoke(kWalkDelay);
    t = 0.0f;
    while (t < 1.0f) {
        // Dividing by duration makes t run from 0 to 1 over that many seconds: with frames of 0.02
        // seconds, about 25 frames onto its back and 75 onto its feet.
        t += engine::Time::deltaTime() / duration;
        const float eased = ThisFlipCurve.Evaluate(t);
        if (FlipObject)
            FlipObject->transform()->SetRotation(engine::QuaternionMath::Slerp(oldRotation, newRotation, eased));
        if (ThisAgent)
            ThisAgent->baseOffset = engine::Mathf::Lerp(oldOffset, newOffset, eased);
        co_await engine::NextFrame();
    }
    // A turtle on its back leaves here, so its scan target stays off until a roll onto its feet
    // has finished.
    if (IsFlipped) {
        Invoke(kDelayForReady, kReadyDelay);
        co_return;
    }
    if (ThisScanableObject)
        ThisScanableObject->Scanable = true;
    if (WalkingTurtle)
        Invoke(kWalkDelay, kWalkAgain);
}

void Engagement_TurtlesComponent::DelayForReady() {
    SetMarkerReady(true);
}

void Engagement_TurtlesComponent::WalkDelay() {
    allowWalk = true;
    PuzzleSteps::Trigger(ThisAnimator.Get(), "Walk");
}

} // namespace brisal
