/*
 * Draws an object towards charged lamps and builds two puzzles on that rule, a bullfrog that
 * follows the light and a metal butterfly, beside a volume that reports darkness to the hub.
 * LightLure::Start collects the lamps and checks the fields, so a derived Start has to call it.
 * Each puzzle's Update calls Lure while isTriggered holds; Lure moves the object and reports back
 * through OnRestingPlace and OnGlideEnded. The reachedGoal flag, set by the butterfly, turns off
 * Lure's return to a resting place.
 */
#include "puzzles/lights/LightLure.h"

#include "abilities/lights/EmissionLightComponent.h"
#include "characters/hub/Hub.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"

#include "core/common/Layers.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(LightLure)
ENGINE_REGISTER_COMPONENT(Puzzle_LightPath)
ENGINE_REGISTER_COMPONENT(Puzzle_LightPathFix)
ENGINE_REGISTER_COMPONENT(Puzzle_LureMetalButterfly)
ENGINE_REGISTER_COMPONENT(Puzzle_Darkness)

namespace {
// The search below takes only distances under this, so a resting place 1000 units away or farther
// is not picked.
constexpr float kGoalSearch = 1000.0f;
} // namespace

// --- The lure rule -----------------------------------------------------------------------------

void LightLure::Reflect(engine::TypeBuilder<LightLure>& t) {
    ENGINE_FIELD(ObjectAttractedToLight);
    ENGINE_FIELD(MaxAttractDistance);
    ENGINE_FIELD(GoalLightObjects);
    ENGINE_FIELD(Speed);
    ENGINE_FIELD(duration);
    ENGINE_FIELD(thisCurve);
    ENGINE_FIELD(resetTime);
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

void LightLure::Start() {
    lightSources.clear();
    // The lamps are gathered once, so one added under this object later does not lure; one that
    // has since been destroyed is skipped in Lure.
    for (EmissionLightComponent* lamp : GetComponentsInChildren<EmissionLightComponent>(true))
        lightSources.emplace_back(lamp);
    if (!ObjectAttractedToLight) {
        LogError("field 'ObjectAttractedToLight' is not set; nothing is lured");
        broken_ = true;
    }
    if (GoalLightObjects.empty()) {
        LogError("field 'GoalLightObjects' lists no resting place; the lured object stays where it is");
        broken_ = true;
    }
}

void LightLure::TriggerEnter(engine::GameObject*) {
    isTriggered = true;
}

void LightLure::TriggerExit(engine::GameObject*) {
    isTriggered = false;
}

// Looks for a lamp, then either returns the object to a resting place, if none has qualified for
// resetTime seconds, or carries on the glide to the last lamp found. A broken setup leaves at
// once, as the object is dereferenced right after.
void LightLure::Lure(float threshold) {
    if (broken_)
        return;
    engine::Transform* lured = ObjectAttractedToLight->transform();
    const float dt = engine::Time::deltaTime();
    currentLightStrength = 0.0f;
    for (const engine::Ref<EmissionLightComponent>& lamp : lightSources) {
        if (!lamp)
            continue;
        const engine::Vector3 at = lamp->transform()->position();
        if (engine::VectorMath::Distance(at, lured->position()) > MaxAttractDistance ||
            !(lamp->charge > threshold))
            continue;
        // The first lamp in list order that is near enough and charged above the threshold wins,
        // even if a later one holds more charge.
        currentLightStrength = lamp->charge;
        currentResetTime = 0.0f;
        brightestLight = lamp;
        // A glide starts only when the lamp changes. Its end points are fixed at that moment, so a
        // lamp that moves while it stays the chosen one does not bend the path.
        if (lamp.Get() != previousBrithestLight.Get()) {
            from = lured->position();
            to = at;
            t = 0.0f;
        }
        previousBrithestLight = lamp;
        break;
    }

    // Counts the time since a lamp last qualified, as the loop sets it to zero whenever it finds
    // one.
    currentResetTime += dt;
    if (currentResetTime > resetTime && !reachedGoal) {
        float nearest = kGoalSearch;
        for (const engine::Ref<engine::GameObject>& goal : GoalLightObjects) {
            if (!goal)
                continue;
            const float distance =
                engine::VectorMath::Distance(goal->transform()->position(), lured->position());
            if (distance < nearest) {
                nearest = distance;
                fallBackLightObject = goal;
                // Forgetting the lamp lets the same one start a fresh glide from wherever the
                // object has drifted; otherwise its old start point and progress would be used
                // again.
                previousBrithestLight = nullptr;
            }
        }
        if (fallBackLightObject) {
            OnRestingPlace(fallBackLightObject.Get());
            // Covers a share of the remaining distance each frame, so the approach slows as it
            // nears: with Speed 2 and a frame of 0.02 s it moves 4% of the way that is left.
            lured->SetPosition(engine::VectorMath::Lerp(
                lured->position(), fallBackLightObject->transform()->position(), dt * Speed));
        }
    } else if (brightestLight) {
        if (t <= 1.0f) {
            // With a duration of 2 s and frames of 0.02 s this adds 0.01, about a hundred frames
            // for a glide. A duration of 0 or less adds 2 and ends it in one frame.
            t += duration > 0.0f ? dt / duration : 2.0f;
            // Unclamped, so a curve that rises above 1 carries the object past the lamp and back.
            lured->SetPosition(engine::VectorMath::LerpUnclamped(from, to, thisCurve.Evaluate(t)));
        }
        // Holds in every later frame of this branch too, so OnGlideEnded has to bear repeated
        // calls.
        if (t >= 1.0f)
            OnGlideEnded();
    }
}

// --- The bullfrog ------------------------------------------------------------------------------

void Puzzle_LightPath::Reflect(engine::TypeBuilder<Puzzle_LightPath>& t) {
    ENGINE_FIELD(BullfrogAgent);
    ENGINE_FIELD(BullfrogAnimator);
    ENGINE_FIELD(NavMeshObstacle);
    ENGINE_FIELD(BullfrogEndLocation);
    ENGINE_HANDLER(Succes);
    ENGINE_HANDLER(OnFixError);
    ENGINE_HANDLER(AutoStop);
    ENGINE_HANDLER(Move);
}

// Built on first use and kept, so the load in Start and the save in Update use the same key.
const std::string& Puzzle_LightPath::Key() {
    if (key_.empty())
        key_ = UniqueID::GetUniqueString(this);
    return key_;
}

void Puzzle_LightPath::Start() {
    LightLure::Start();
    if (GoalLightObjects.size() < 2)
        LogError(
            "field 'GoalLightObjects' has {} resting place(s); the solved light rests at the second, so it "
            "stays where it is",
            GoalLightObjects.size());
    if (!BullfrogAgent)
        LogError("field 'BullfrogAgent' is not set; no bullfrog follows the light");
    if (Serializer::OnLoadBool(Key())) {
        LogInfo("loaded solved");
        // Solved before: the bullfrog does not come for the light again, nor save again.
        firstTime = false;
        Succes();
    }
}

// The bullfrog's check runs whether or not the volume is triggered; only the lure and the walking
// animation wait for isTriggered.
void Puzzle_LightPath::Update() {
    if (BullfrogAgent && ObjectAttractedToLight) {
        const engine::Vector3 light = ObjectAttractedToLight->transform()->position();
        if (engine::VectorMath::Distance(BullfrogAgent->transform()->position(), light) < kFollowDistance) {
            // The condition holds for many frames, so the flag keeps the stop from being scheduled
            // in each of them.
            if (moving && !autoStopAsked_) {
                autoStopAsked_ = true;
                Invoke("AutoStop", kAutoStopDelay);
            }
            BullfrogAgent->SetDestination(light);
            if (firstTime) {
                firstTime = false;
                Serializer::OnSave(Key(), true);
                LogInfo("the bullfrog follows the light");
                Succes();
            }
        }
    }
    if (isTriggered) {
        Lure(kThreshold);
        if (moving)
            Move();
    }
}

// Puts the solved state in place directly: the light at the second resting place, the bullfrog at
// its end location and the obstacle off. Start, Update and OnFixError all come here, and since it
// does not save, Update does that itself before calling it.
void Puzzle_LightPath::Succes() {
    if (BullfrogAnimator)
        BullfrogAnimator->SetTrigger("Idle");
    isComplete = true;
    if (ObjectAttractedToLight && GoalLightObjects.size() >= 2 && GoalLightObjects[1])
        ObjectAttractedToLight->transform()->SetPosition(GoalLightObjects[1]->transform()->position());
    if (BullfrogAgent && BullfrogEndLocation)
        BullfrogAgent->Warp(BullfrogEndLocation->transform()->position());
    if (NavMeshObstacle)
        NavMeshObstacle->SetActive(false);
}

void Puzzle_LightPath::OnFixError() {
    if (!isComplete)
        Succes();
}

void Puzzle_LightPath::AutoStop() {
    // Update keeps setting destinations after this, so it is the zero speed that holds the
    // bullfrog in place.
    if (BullfrogAgent)
        BullfrogAgent->speed = 0.0f;
    if (BullfrogAnimator)
        BullfrogAnimator->SetTrigger("Trigger");
    // Ends the calls to Move, whose "Walk" or "Idle" would otherwise follow the trigger just fired
    // in the next frames.
    moving = false;
    LogInfo("the bullfrog stops");
}

void Puzzle_LightPath::Move() {
    currentSpeed = BullfrogAgent ? engine::VectorMath::Magnitude(BullfrogAgent->velocity()) : 0.0f;
    if (BullfrogAnimator)
        BullfrogAnimator->SetTrigger(currentSpeed > 0.1f ? "Walk" : "Idle");
}

void Puzzle_LightPathFix::Reflect(engine::TypeBuilder<Puzzle_LightPathFix>& t) {
    ENGINE_FIELD(thisPuzzle);
    ENGINE_HANDLER(TriggerEnter);
}

void Puzzle_LightPathFix::Start() {
    gameObject()->SetLayer(layers::kIgnoreRaycast);
}

void Puzzle_LightPathFix::TriggerEnter(engine::GameObject*) {
    if (thisPuzzle)
        thisPuzzle->OnFixError();
    else
        LogError("field 'thisPuzzle' is not set; the volume fixes nothing");
}

// --- The metal butterfly -----------------------------------------------------------------------

void Puzzle_LureMetalButterfly::Reflect(engine::TypeBuilder<Puzzle_LureMetalButterfly>& t) {
    ENGINE_FIELD(ObjectAttractedToLightRotator);
    ENGINE_FIELD(GoalLight);
}

void Puzzle_LureMetalButterfly::Start() {
    LightLure::Start();
    if (!GoalLight)
        LogError("field 'GoalLight' is not set; the butterfly never reaches its goal");
}

void Puzzle_LureMetalButterfly::Update() {
    if (!isTriggered)
        return;
    const float dt = engine::Time::deltaTime();
    // Time gathers only while triggered. Each full second picks a new heading, and the turn covers
    // a share dt of the remaining angle per frame, so at 60 frames a second about 63% of it is
    // done before the next heading comes.
    timerRot += dt;
    if (timerRot >= 1.0f) {
        timerRot = 0.0f;
        rotation = static_cast<float>(engine::Random::Global().Range(0, 360));
    }
    if (ObjectAttractedToLightRotator) {
        engine::Transform* rotator = ObjectAttractedToLightRotator->transform();
        rotator->SetRotation(engine::QuaternionMath::Slerp(
            rotator->rotation(), engine::QuaternionMath::Euler(0.0f, rotation, 0.0f), dt));
    }
    Lure(kThreshold);
}

void Puzzle_LureMetalButterfly::OnRestingPlace(const engine::GameObject* goal) {
    // Lure calls this in each frame of the return, before it moves the object, and for whichever
    // place is nearest; only GoalLight counts, and only once.
    if (goal && goal == GoalLight.Get() && !reachedGoal) {
        reachedGoal = true;
        LogInfo("the butterfly rests at its goal");
    }
}

void Puzzle_LureMetalButterfly::OnGlideEnded() {
    // Glides to a lamp end here as well, so the collider stays on until the goal has been reached.
    if (reachedGoal)
        if (auto* collider = GetComponent<engine::Collider>())
            collider->SetEnabled(false);
}

// --- The dark place ----------------------------------------------------------------------------

void Puzzle_Darkness::Reflect(engine::TypeBuilder<Puzzle_Darkness>& t) {
    ENGINE_HANDLER(TriggerEnter);
    ENGINE_HANDLER(TriggerExit);
}

// Enter and exit pass the state straight to the hub, and nothing is stored in this component.
void Puzzle_Darkness::TriggerEnter(engine::GameObject*) {
    hub::SetInDarkPlace(true);
}

void Puzzle_Darkness::TriggerExit(engine::GameObject*) {
    hub::SetInDarkPlace(false);
}

} // namespace brisal
