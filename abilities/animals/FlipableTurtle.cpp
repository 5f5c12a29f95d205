/*
 * Runs a small turtle that can be pushed over and the mother who answers it. GoToLocation sends
 * Reduze to the turtle, OnTriggerAbility plays his push, and OnFlip prepares a turn that the Flip
 * routine carries out frame by frame. When a turn ends on the back, Flip calls the mother's
 * OnActivateAbility; her delayed Return calls OnFlip again, and Rest then frees the path. Counted
 * from a push of an upright turtle, she is called at about 0.5 s, turns it back at 8.5 s, it is
 * upright at 10 s and the path opens at 12.5 s.
 */
#include "abilities/animals/FlipableTurtle.h"

#include "abilities/markers/ReduzeAbility_Object.h"
#include "abilities/responders/ResponderSteps.h"
#include "abilities/scan/ScanableObject.h"
#include "characters/hub/CharactersManager.h"
#include "core/flow/Layer.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/QuaternionMath.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Renderer.h"

#include <glm/geometric.hpp>

namespace brisal {

ENGINE_REGISTER_COMPONENT(FlipableTurtle)
ENGINE_REGISTER_COMPONENT(LureTurtleByMakeNoise)

namespace {

// Handed to Invoke. Each spells a method that Reflect lists with ENGINE_HANDLER, so a renamed
// method must be changed in both places.
const engine::Name kReturn("Return");
const engine::Name kRest("Rest");

// The agent's base offset and the turn's length, on its back and upright.
constexpr float kOffsetOnBack = 0.14f;
constexpr float kOffsetUpright = -0.4f;
constexpr float kTurnOverSeconds = 0.5f;
constexpr float kTurnUprightSeconds = 1.5f;
constexpr float kStandingSpeed = 0.1f;

} // namespace

// --- The small turtle ------------------------------------------------------------------------------

void FlipableTurtle::Reflect(engine::TypeBuilder<FlipableTurtle>& t) {
    ENGINE_FIELD(IsFlipped);
    ENGINE_FIELD(ThisLayer);
    ENGINE_FIELD(ThisAnimator);
    ENGINE_FIELD(ThisScanableObject);
    ENGINE_FIELD(ThisAgent);
    ENGINE_FIELD(FlipObject);
    ENGINE_FIELD(WalkLocation);
    ENGINE_FIELD(ThisFlipCurve);
    ENGINE_FIELD(MotherTurtleScript);
    ENGINE_HANDLER(GoToLocation);
    ENGINE_HANDLER(OnTriggerAbility);
    ENGINE_HANDLER(OnFlip);
}

void FlipableTurtle::Start() {
    // The link is made from this side, so the mother needs no field for her small turtle.
    // OnLinkScript only stores the reference, so it does not matter which of the two starts first.
    if (MotherTurtleScript)
        MotherTurtleScript->OnLinkScript(this);
    else
        LogError("field 'MotherTurtleScript' is not set; lying on its back calls nobody");
    thisRenderer = GetComponentInChildren<engine::Renderer>();
    const int layer = Layer::GetLayerMask(ThisLayer);
    if (layer < 0)
        LogError("field 'ThisLayer' names no layer; the turtle keeps its layers");
    else
        layers::SetLayerDeep(transform(), layer);
}

void FlipableTurtle::Update() {
    engine::Renderer* renderer = thisRenderer.Get();
    if (!renderer || !ThisAnimator)
        return;
    const bool visible = renderer->isVisible();
    // Nothing to do while the animator already matches the view: visible with toggle false, or
    // hidden with toggle true. SetEnabled is thus called only when visibility changes.
    if (visible == !toggle)
        return;
    toggle = !visible;
    ThisAnimator->SetEnabled(visible);
}

void FlipableTurtle::Fire(const char* trigger) const {
    if (ThisAnimator)
        ThisAnimator->SetTrigger(trigger);
}

void FlipableTurtle::SetMarkerReady(bool value) const {
    if (auto* marker = GetComponent<ReduzeAbility_Object>())
        marker->IsReady = value;
}

void FlipableTurtle::SetScanable(bool value) const {
    if (ThisScanableObject)
        ThisScanableObject->Scanable = value;
}

void FlipableTurtle::GoToLocation(engine::Component* _marker) {
    // The cast gives null when the marker is of another type; the walk is still requested with the
    // marker as it came.
    source = dynamic_cast<ReduzeAbility_Object*>(_marker);
    ResponderSteps::WalkTo(*this, WalkLocation.Get(), "WalkLocation", _marker);
}

void FlipableTurtle::OnTriggerAbility(ReduzeAbility_Object* /*_marker*/) {
    // Without a hub only Reduze's push is missing; the turtle turns over all the same.
    if (CharactersManager* hub = ResponderSteps::Hub(*this))
        hub->OnPushByObject();
    OnFlip();
}

void FlipableTurtle::OnFlip() {
    // Flip keeps its progress in the member t, so two routines running at once would both advance
    // it. The old turn is stopped before the state below is overwritten.
    StopAllCoroutines();
    IsFlipped = !IsFlipped;
    if (!IsFlipped) {
        SetMarkerReady(false);
        Fire("Idle");
    } else {
        // Scanning goes off as the turtle starts onto its back and comes on again only when Flip
        // has finished the upright turn.
        SetScanable(false);
        Fire("Run");
    }
    if (FlipObject) {
        oldRotation = FlipObject->transform()->rotation();
        const engine::Vector3 euler = engine::QuaternionMath::EulerAngles(oldRotation);
        // Half a turn about z from where the body is now: 10 degrees becomes 190. No wrap is
        // needed, since 200 becomes 380, the same orientation as 20.
        newRotation = engine::QuaternionMath::Euler(euler.x, euler.y, euler.z + 180.0f);
    } else {
        LogError("field 'FlipObject' is not set; the turtle turns over unseen");
    }
    // The turn starts from the agent's present offset rather than from a constant, so the height
    // does not jump at the first frame.
    oldOffset = ThisAgent ? ThisAgent->baseOffset : 0.0f;
    newOffset = IsFlipped ? kOffsetOnBack : kOffsetUpright;
    t = 0.0f;
    duration = IsFlipped ? kTurnOverSeconds : kTurnUprightSeconds;
    LogInfo("turns {}", IsFlipped ? "onto its back" : "upright");
    StartCoroutine(Flip());
}

engine::Routine FlipableTurtle::Flip() {
    while (t < 1.0f) {
        // Each frame adds its share of the duration: at 0.02 s per frame that is 0.04 on the way
        // over, about 25 frames, and about 0.013 on the way up, about 75 frames. The last step can
        // carry t a little past 1.
        t += engine::Time::deltaTime() / duration;
        const float eased = ThisFlipCurve.Evaluate(t);
        if (FlipObject)
            FlipObject->transform()->SetRotation(
                engine::QuaternionMath::Slerp(oldRotation, newRotation, eased));
        if (ThisAgent)
            ThisAgent->baseOffset = engine::Mathf::Lerp(oldOffset, newOffset, eased);
        co_await engine::NextFrame();
    }
    if (IsFlipped) {
        // The marker is closed before the mother is called, as she is the one who turns the turtle
        // back.
        SetMarkerReady(false);
        if (MotherTurtleScript)
            MotherTurtleScript->OnActivateAbility(source.Get());
    } else {
        SetMarkerReady(true);
        SetScanable(true);
    }
}

// --- The mother ------------------------------------------------------------------------------------

void LureTurtleByMakeNoise::Reflect(engine::TypeBuilder<LureTurtleByMakeNoise>& t) {
    ENGINE_FIELD(MainScript);
    ENGINE_FIELD(TurtleID);
    ENGINE_FIELD(TurtleNavMesh);
    ENGINE_FIELD(TurtleAnimator);
    ENGINE_FIELD(GoToLocation);
    ENGINE_HANDLER(OnLinkScript);
    ENGINE_HANDLER(OnActivateAbility);
    ENGINE_HANDLER(Return);
    ENGINE_HANDLER(Rest);
}

void LureTurtleByMakeNoise::Start() {
    // Return walks her back to this point, so it has to be taken before any lure moves her.
    startLocation = transform()->position();
    if (!TurtleNavMesh)
        LogError("field 'TurtleNavMesh' is not set; she cannot walk");
    if (!GoToLocation)
        LogError("field 'GoToLocation' is not set; a lure does not move her");
    if (!MainScript)
        LogError("field 'MainScript' is not set; she blocks no path of the race");
}

void LureTurtleByMakeNoise::Update() {
    if (!TurtleAnimator || !TurtleNavMesh)
        return;
    // The trigger is set again every frame from the agent's actual speed, not from whether she was
    // lured. A velocity of (0.06, 0, 0.07) has length 0.092 and counts as standing.
    TurtleAnimator->SetTrigger(glm::length(TurtleNavMesh->velocity()) < kStandingSpeed ? "Idle" : "Walk");
}

void LureTurtleByMakeNoise::OnLinkScript(FlipableTurtle* _turtle) {
    linkedScript = _turtle;
}

void LureTurtleByMakeNoise::WalkTo(const engine::Vector3& target) const {
    if (TurtleNavMesh)
        TurtleNavMesh->SetDestination(target);
}

void LureTurtleByMakeNoise::Block(bool value) {
    if (!MainScript)
        return;
    // The lure and Rest both pass through here, so the path freed is the one blocked as long as
    // TurtleID stays the same in between.
    if (TurtleID == 1)
        MainScript->OnPath1Blocked(value);
    else if (TurtleID == 2)
        MainScript->OnPath2Blocked(value);
}

void LureTurtleByMakeNoise::OnActivateAbility(ReduzeAbility_Object* /*_marker*/) {
    LogInfo("lured; back in {} s", kReturnDelay);
    // Return sets no speed of its own, so the walk home uses these values too.
    if (TurtleAnimator)
        TurtleAnimator->speed = kLuredSpeed;
    if (TurtleNavMesh)
        TurtleNavMesh->speed = kLuredSpeed;
    if (GoToLocation)
        WalkTo(GoToLocation->transform()->position());
    Block(true);
    // Not cancelled: a second lure before the return brings a second return.
    Invoke(kReturn, kReturnDelay);
}

void LureTurtleByMakeNoise::Return() {
    LogInfo("returns home");
    if (linkedScript)
        linkedScript->OnFlip();
    WalkTo(startLocation);
    // The path stays blocked while she walks off; Rest opens it on a fixed delay, not on her
    // arrival.
    Invoke(kRest, kRestDelay);
}

void LureTurtleByMakeNoise::Rest() {
    Block(false);
}

} // namespace brisal
