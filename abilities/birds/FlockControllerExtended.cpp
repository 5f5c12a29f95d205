/*
 * Runs a timer and a distance check over the same list of landing spots. When the timer runs out,
 * SwitchFlock handles each spot by its own state: an occupied one is released, an empty one calls
 * a bird and is moved. Every frame after that, spots too near Reduze are released and moved as
 * well. All moves go through PlaceSpot, which needs Reduze's position; without him the timer still
 * runs but the spots stay put.
 */
#include "abilities/birds/FlockControllerExtended.h"

#include "abilities/critters/WandererRules.h"
#include "characters/hub/Hub.h"
#include "characters/hub/ReduzeLocations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/VectorMath.h"
#include "engine/physics/Physics.h"
#include "engine/solvers/LandingSpot.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(FlockControllerExtended)

namespace {

constexpr int kGroundMask = 1 << 8;

/// Reduze's position, or null without the characters hub and its anchors.
const engine::Transform* ReduzeTransform() {
    const ReduzeLocations* anchors = hub::ReduzeLocation();
    return anchors ? anchors->transform() : nullptr;
}

} // namespace

void FlockControllerExtended::Reflect(engine::TypeBuilder<FlockControllerExtended>& t) {
    ENGINE_FIELD(LandingSpots);
    ENGINE_FIELD(TimerEnd);
    ENGINE_FIELD(distance);
}

void FlockControllerExtended::Start() {
    // Equal to TimerEnd's default of 10, so unless the scene sets a longer time the first switch
    // comes as soon as a frame adds to the timer.
    timer = 10.0f;
    for (const engine::Ref<engine::LandingSpot>& spot : LandingSpots)
        if (spot)
            PlaceSpot(*spot);
}

void FlockControllerExtended::Update() {
    timer += engine::Time::deltaTime();
    if (timer > TimerEnd)
        SwitchFlock();

    const engine::Transform* reduze = ReduzeTransform();
    if (!reduze)
        return;
    const engine::Vector3 at = reduze->position();
    for (const engine::Ref<engine::LandingSpot>& ref : LandingSpots) {
        engine::LandingSpot* spot = ref.Get();
        if (spot && engine::VectorMath::Distance(at, spot->transform()->position()) < kTooNear) {
            // Released before the move, so the bird leaves even when PlaceSpot finds no new place.
            spot->Release();
            PlaceSpot(*spot);
        }
    }
}

void FlockControllerExtended::SwitchFlock() {
    timer = 0.0f;
    // Drawn before the loop because CallBird below gets two thirds of it: 10 for a new TimerEnd of
    // 15.
    TimerEnd = static_cast<float>(engine::Random::Global().RangeInclusive(5, 29));
    for (const engine::Ref<engine::LandingSpot>& ref : LandingSpots) {
        engine::LandingSpot* spot = ref.Get();
        if (!spot)
            continue;
        if (spot->occupied()) {
            spot->Release();
        } else {
            spot->CallBird(0.0f, TimerEnd / 1.5f);
            PlaceSpot(*spot);
        }
    }
}

bool FlockControllerExtended::PlaceSpot(engine::LandingSpot& spot) {
    const engine::Transform* reduze = ReduzeTransform();
    if (!reduze)
        return false;
    const engine::Vector3 at = reduze->position();
    engine::Random& random = engine::Random::Global();

    // The point drawn itself (Reduze plus the offset) must lie away from him: a spot closer than
    // kTooNear would be released and moved again in the same frame.
    bool found = false;
    engine::Vector3 point = at;
    for (maxTries = 0; maxTries < kMaxDraws && !found; ++maxTries) {
        const float x = random.Range(-distance, distance);
        const float z = random.Range(-distance, distance);
        point = at + engine::Vector3(x, 0.0f, z);
        // Draws fill a square, and those inside the circle of radius kTooNear are refused. With
        // distance at 10 just the corners pass, about a fifth of the draws; below about 7.1 not
        // even a corner reaches 10, and the spot stays. The ground's height, unknown here, can
        // only add to the distance.
        found = engine::VectorMath::Distance(point, at) >= kTooNear;
    }
    if (!found)
        return false;

    // The drawn point has Reduze's height, so the probe starts 100 above it to allow for higher
    // ground.
    if (!wander::GroundProbe(point + engine::Vector3(0.0f, 100.0f, 0.0f), engine::Physics::Infinity, kGroundMask,
                             hit))
        return false;
    const engine::Vector3 ground = hit.point;
    // The line ends 0.1 above the ground so that the ground itself does not count as an obstacle;
    // a hit on any layer above it refuses the point.
    if (engine::Physics::Linecast(ground + engine::Vector3(0.0f, 10.0f, 0.0f), ground + engine::Vector3(0.0f, 0.1f, 0.0f),
                                  engine::Physics::AllLayers))
        return false;
    spot.transform()->SetPosition(ground + engine::Vector3(0.0f, 0.5f, 0.0f));
    return true;
}

} // namespace brisal
