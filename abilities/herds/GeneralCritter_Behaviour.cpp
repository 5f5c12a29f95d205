/*
 * Moves, animates and turns one herd animal. The controller calls AttachController, which finds
 * the components and asks for a first destination; after that Update drives everything while the
 * animal is in view. When the pause runs out, OnSetNavMesh picks a point around the herd's centre
 * and SetDestination turns it into a path and a walking speed. That speed then decides the clip in
 * UpdateAnimator and how quickly UpdateFacing turns the animal.
 */
#include "abilities/herds/GeneralCritter_Behaviour.h"

#include "abilities/critters/WandererRules.h"
#include "abilities/herds/GeneralCritter_Controller.h"
#include "abilities/herds/HerdSteps.h"
#include "characters/hub/Hub.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(GeneralCritter_Behaviour)

namespace {
constexpr int kGroundMask = 1 << 8;
constexpr float kFarFromReduze = 200.0f;
constexpr int kChatterDraws = 6;
/// After a missed ground or path, the next destination comes this soon.
constexpr float kRetry = 0.1f;
/// The one animal whose destinations are traced, to follow a herd in a long run.
constexpr const char* kTracedAnimal = "Bison_generic123";
} // namespace

void GeneralCritter_Behaviour::Reflect(engine::TypeBuilder<GeneralCritter_Behaviour>& t) {
    ENGINE_FIELD(ChangeLocationFrequency);
    ENGINE_FIELD(MinimumWalkSpeed);
    ENGINE_FIELD(MaximumWalkSpeed);
    ENGINE_FIELD(WhenRun);
    ENGINE_FIELD(WalkAnimatorMultiplier);
    ENGINE_FIELD(RunAnimatorMultiplier);
    ENGINE_HANDLER(OnSetNavMesh);
}

void GeneralCritter_Behaviour::AttachController(GeneralCritter_Controller* controller) {
    myController = controller;
    wander::PutOnLayer(*gameObject(), layers::kCritters);
    ThisAnimator = GetComponentInChildren<engine::Animator>();
    ThisAgent = GetComponentInChildren<engine::NavMeshAgent>();
    thisRenderer = GetComponentInChildren<engine::Renderer>();
    if (ThisAnimator)
        ThisAnimator->cullingMode = engine::AnimatorCullingMode::CullUpdateTransforms;
    if (ThisAgent) {
        // The agent must not turn the animal, because UpdateFacing sets the rotation itself each
        // visible frame. Enabling the agent comes before OnSetNavMesh, which already asks it for a
        // path.
        ThisAgent->updateRotation = false;
        ThisAgent->SetEnabled(true);
    }
    OnSetNavMesh();
    if (ThisAgent)
        ThisAgent->updateUpAxis = false;
}

void GeneralCritter_Behaviour::Start() {
    // AttachController may already have run, but it leaves lastPosition alone. Without this line
    // the first UpdateFacing would measure the move from the origin.
    lastPosition = transform()->position();
    if (!thisRenderer)
        thisRenderer = GetComponentInChildren<engine::Renderer>();
}

void GeneralCritter_Behaviour::Update() {
    if (!myController || !ThisAgent)
        return;
    // Without a renderer there is nothing to cull: the animal counts as seen.
    const bool visible = !thisRenderer || thisRenderer->isVisible();
    if (!visible) {
        // The animator's enabled state marks whether the switch-off has been done, for the agent
        // too, so it happens once per disappearance. An animal without an animator keeps its agent
        // on. The stop flag is cleared while the agent is still enabled.
        if (ThisAnimator && ThisAnimator->enabled()) {
            ThisAgent->SetIsStopped(false);
            ThisAnimator->SetEnabled(false);
            ThisAgent->SetEnabled(false);
        }
        return;
    }
    if (ThisAnimator && !ThisAnimator->enabled()) {
        ThisAnimator->SetEnabled(true);
        ThisAgent->SetEnabled(true);
    }
    currentChangeFreq += engine::Time::deltaTime();
    if (currentChangeFreq > randomChangeFreq) {
        currentChangeFreq = 0.0f;
        engine::Random& random = engine::Random::Global();
        // The pause is drawn before OnSetNavMesh because a failed SetDestination overwrites it
        // with kRetry; the other way round the short retry would be lost. Time out of view does
        // not count towards the pause, since Update returns earlier.
        randomChangeFreq = random.Range(1.0f, ChangeLocationFrequency);
        wander::RandomChatter(random, kChatterDraws, myController->AudioSamples, 1.0f, transform()->position());
        OnSetNavMesh();
    }
    UpdateAnimator();
    UpdateFacing();
}

void GeneralCritter_Behaviour::OnSetNavMesh() {
    if (!myController)
        return;
    if (hub::Instance()) {
        engine::Vector3 reduze;
        // Too far away, the animal keeps its present path and the pause already drawn, so it asks
        // again after a normal wait and not after kRetry.
        if (wander::ReduzePosition(reduze) && glm::distance(reduze, transform()->position()) > kFarFromReduze)
            return;
    }
    const engine::GameObject* leader = myController->GroupLeader.Get();
    float range = 0.0f;
    const engine::Vector3 centre =
        herd::HerdCentre(*myController->transform(), leader ? leader->transform() : nullptr, *transform(),
                         myController->AllowedPackDistance / 2.0f, myController->AllowedLeaderDistance / 2.0f, range);
    const engine::Vector3 target = herd::Around(engine::Random::Global(), centre, range);
    if (gameObject()->name() == kTracedAnimal)
        engine::Log::Info("[GeneralCritter_Behaviour] {} destination ({:.1f}, {:.1f}, {:.1f})", kTracedAnimal,
                          target.x, target.y, target.z);
    SetDestination(target);
}

void GeneralCritter_Behaviour::SetDestination(const engine::Vector3& _targetDestination) {
    engine::RaycastHit hit;
    bool taken = false;
    // Starting 100 above the point finds ground that lies higher than the herd's centre: a target
    // at height 5 is probed from 105.
    if (ThisAgent && wander::GroundProbe(_targetDestination + engine::Vector3(0.0f, 100.0f, 0.0f),
                                         engine::Physics::Infinity, kGroundMask, hit)) {
        taken = wander::TakePath(*ThisAgent, hit.point, wander::PathAcceptance::CompleteOrPartial);
        if (taken) {
            navMeshPath = ThisAgent->path();
            // One speed is drawn per accepted path, and it settles the gait for the whole way.
            // With the defaults, 1.3 walks and 1.7, being above WhenRun, runs.
            ThisAgent->speed = engine::Random::Global().Range(MinimumWalkSpeed, MaximumWalkSpeed);
        }
    }
    if (!taken)
        randomChangeFreq = kRetry;
}

// ThisAnimator must be set; UpdateAnimator checks it before calling. The first entry that has a
// clip gives the name, and with none the result is empty and matches no clip. The reference is to
// a member that a later call may change.
const std::string& GeneralCritter_Behaviour::PlayingClip() {
    const engine::AnimatorStateInfo state = ThisAnimator->GetCurrentAnimatorStateInfo(0);
    if (state.name != clipState_ || clipState_.Empty()) {
        clipState_ = state.name;
        clipName_.clear();
        for (const engine::AnimatorClipInfo& info : ThisAnimator->GetCurrentAnimatorClipInfo(0))
            if (info.clip) {
                clipName_ = info.clip->name();
                break;
            }
    }
    return clipName_;
}

void GeneralCritter_Behaviour::UpdateAnimator() {
    if (!ThisAnimator || !ThisAgent)
        return;
    const std::string& clip = PlayingClip();
    const engine::Vector3 velocity = ThisAgent->velocity();
    engine::Random& random = engine::Random::Global();
    if (velocity != engine::Vector3(0.0f)) {
        // The gait follows the agent's set speed, not its momentary velocity, so slowing down near
        // the destination does not switch a runner to "Walk". The velocity only scales the
        // playback.
        const bool run = ThisAgent->speed > WhenRun;
        const char* wanted = run ? "Run" : "Walk";
        if (clip != wanted) {
            ThisAnimator->SetTrigger(wanted);
            animatorMultiplier = run ? RunAnimatorMultiplier : WalkAnimatorMultiplier;
        }
        ThisAnimator->speed = glm::length(velocity) * animatorMultiplier;
    } else if (isTriggered) {
        if (clip != "TriggerEnter" && clip != "Triggered") {
            ThisAnimator->SetTrigger("TriggerEnter");
            ThisAnimator->speed = random.Range(0.5f, 1.5f);
        }
    } else if (clip != "Idle" && clip != "Idle2" && clip != "Idle3") {
        ThisAnimator->SetTrigger("Idle");
        ThisAnimator->speed = random.Range(0.5f, 1.5f);
    }
}

void GeneralCritter_Behaviour::UpdateFacing() {
    position = transform()->position();
    const engine::Vector3 moved = position - lastPosition;
    direction = glm::length(moved) > 0.0f ? glm::normalize(moved) : engine::Vector3(0.0f);
    // The share of the turn made this frame: 0.02 s at speed 1.5 gives 0.03. The clamp stops a
    // long frame from overshooting the direction. For a standing animal direction is zero, which
    // shortens the facing but leaves its heading, so a turn made by GeneralCritter_Trigger is
    // kept.
    const float fraction = std::clamp(engine::Time::deltaTime() * (ThisAgent ? ThisAgent->speed : 0.0f), 0.0f, 1.0f);
    const engine::Vector3 facing = transform()->forward() + (direction - transform()->forward()) * fraction;
    // Looking along the facing keeps the animal upright; a facing eased to nothing keeps the last one.
    const engine::Vector3 flat(facing.x, 0.0f, facing.z);
    if (glm::length(flat) > 1e-5f)
        transform()->SetRotation(engine::QuaternionMath::LookRotation(flat, engine::Vector3(0.0f, 1.0f, 0.0f)));
    lastPosition = position;
}

} // namespace brisal
