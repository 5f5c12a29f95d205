/*
 * Rides a platform between two landing marks and saves the landing it reaches. `timer` drives it
 * all: above 1 the lift rests, and OnUse sets it to 0, after which Update carries it up to 1 and
 * moves the platform along the curve. LiftState names the destination from the moment a ride
 * starts, so Update takes both ends of the movement from it. Start must have run first, as it
 * restores the landing and works out the ride's duration.
 */
#include "puzzles/rides/Lift_Controller.h"

#include "abilities/props/RotateMe.h"
#include "characters/hub/Hub.h"
#include "puzzles/melody/MelodyVoice.h"

#include "core/common/Layers.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/VectorMath.h"

#include <algorithm>

namespace brisal {

ENGINE_REGISTER_COMPONENT(Lift_Controller)

namespace {

constexpr float kArrivedVolume = 0.2f;

// The blocker is the landing's first child; a landing without children has nothing to switch.
void Block(const engine::GameObject* landing, bool blocked) {
    if (landing && landing->transform()->childCount() > 0)
        landing->transform()->GetChild(0)->gameObject()->SetActive(blocked);
}

// An unset mark reads as the origin, so callers need no null test; Start reports the missing
// field.
engine::Vector3 At(const engine::GameObject* mark) {
    return mark ? mark->transform()->position() : engine::Vector3{0, 0, 0};
}

} // namespace

void Lift_Controller::Reflect(engine::TypeBuilder<Lift_Controller>& t) {
    ENGINE_FIELD(StartDown);
    ENGINE_FIELD(Platform);
    ENGINE_FIELD(TopLocation);
    ENGINE_FIELD(BottomLocation);
    ENGINE_FIELD(ReduzeLocationPlatform);
    ENGINE_FIELD(Gears);
    ENGINE_FIELD(Moving);
    ENGINE_FIELD(Arrived);
    ENGINE_FIELD(maxDuration);
    ENGINE_FIELD(thisCurve);
    ENGINE_HANDLER(OnUse);
    ENGINE_HANDLER(OnForceLiftDown);
}

void Lift_Controller::PlaceAt(int state) {
    const bool bottom = state == 1;
    if (Platform)
        Platform->transform()->SetPosition(At(bottom ? BottomLocation.Get() : TopLocation.Get()));
    Block(BottomLocation.Get(), !bottom);
    Block(TopLocation.Get(), bottom);
}

void Lift_Controller::Start() {
    key_.Of(*this);
    if (!Platform || !TopLocation || !BottomLocation)
        LogError(
            "fields 'Platform', 'TopLocation' and 'BottomLocation' must all be set; the lift cannot ride");
    if (Platform)
        Platform->SetLayer(layers::kTerrain);
    LiftState = key_.LoadInt(*this);
    if (LiftState == 1 || LiftState == 2) {
        PlaceAt(LiftState);
    } else if (LiftState == 0) {
        // This first placing is not saved, so StartDown decides again at each load until a ride or
        // a forced drop saves a landing.
        LiftState = StartDown ? 1 : 2;
        PlaceAt(LiftState);
    } else {
        LogWarning("saved landing {} is neither 1 nor 2; the platform stays where the scene put it",
                   LiftState);
    }
    // Landings 12 units apart give 12 / 3 = 4 s. At 45 units the 15 s are cut to maxDuration, by
    // default 10 s, and the platform moves faster instead, 4.5 units a second on average.
    duration =
        std::min(maxDuration,
                 engine::VectorMath::Distance(At(TopLocation.Get()), At(BottomLocation.Get())) / kRideSpeed);
}

void Lift_Controller::SetGears(bool on) {
    for (const engine::Ref<RotateMe>& gear : Gears)
        if (gear)
            gear->SetEnabled(on);
}

void Lift_Controller::OnUse() {
    // A press during a ride is ignored: timer then lies between 0 and 1.
    if (timer <= 1.0f)
        return;
    MelodyVoice::PlayAt(Moving, Platform.Get());
    // From 2 the lift goes down; from any other value, also an unknown saved one, it goes up.
    LiftState = LiftState == 2 ? 1 : 2;
    timer = 0.0f;
    // The landing being left is blocked and the destination opened at departure, not on arrival.
    Block(BottomLocation.Get(), LiftState != 1);
    Block(TopLocation.Get(), LiftState == 1);
    SetGears(true);
    RideSteps::Seat(ReduzeLocationPlatform.Get());
    hub::ForceHideGameUI();
    LogInfo("rides {} ({} s)", LiftState == 1 ? "down" : "up", duration);
}

void Lift_Controller::Update() {
    if (timer > 1.0f)
        return;
    // Landings at one place make a ride of no length: it ends in its first frame.
    timer += duration > 0.0f ? engine::Time::smoothDeltaTime() / duration : 2.0f;
    hub::SetCurrentCharacterState(E_CharacterStates::LockedCinematic);
    const engine::Vector3 top = At(TopLocation.Get());
    const engine::Vector3 bottom = At(BottomLocation.Get());
    const engine::Vector3 from = LiftState == 1 ? top : bottom;
    const engine::Vector3 to = LiftState == 1 ? bottom : top;
    if (timer < 1.0f) {
        // The curve turns even progress into eased movement: with a 4 s ride, a frame of 0.02 s
        // adds 0.005 to timer. Unclamped, the platform also follows a curve that swings outside 0
        // to 1.
        if (Platform)
            Platform->transform()->SetPosition(
                engine::VectorMath::LerpUnclamped(from, to, thisCurve.Evaluate(timer)));
        return;
    }
    // At rest from now on, also when the last step landed exactly on 1.
    timer = 2.0f;
    // Sets the landing's exact position, whatever value the curve ends on.
    if (Platform)
        Platform->transform()->SetPosition(to);
    MelodyVoice::PlayAt(Arrived, Platform.Get(), kArrivedVolume);
    SetGears(false);
    hub::ForceNormalGameUI();
    RideSteps::Release(ReduzeLocationPlatform.Get());
    // Saved on arrival, not at departure, so a game left in mid-ride loads with the landing saved
    // before it.
    key_.Save(*this, LiftState);
    hub::OnSavePlayerLocation();
    LogInfo("at the {}", LiftState == 1 ? "bottom" : "top");
}

// Moves the platform, switches the blockers and saves in one call, with no ride, sound or gears.
// Repeating it when the lift is already down changes nothing.
void Lift_Controller::OnForceLiftDown() {
    LiftState = 1;
    PlaceAt(1);
    key_.Save(*this, 1);
    LogInfo("forced down");
}

} // namespace brisal
