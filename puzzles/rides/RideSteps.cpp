/*
 * Wraps the save, camera and hub calls of the rides, so that a missing camera or viewpoint turns a
 * step into nothing instead of a failure. RideKey puts its cached key in front of the serializer,
 * and the shot methods go through Camera, which looks the controller up anew at each call.
 */
#include "puzzles/rides/RideSteps.h"

#include "characters/camera/CameraController.h"
#include "characters/hub/Hub.h"
#include "core/save/Serializer.h"
#include "core/save/UniqueID.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace brisal {

// The first call fixes the key, and later calls return it whatever owner they pass, so one RideKey
// must serve one component.
const std::string& RideKey::Of(const engine::Component& owner) {
    if (key_.empty())
        key_ = UniqueID::GetUniqueString(&owner);
    return key_;
}

int RideKey::LoadInt(const engine::Component& owner) {
    return Serializer::OnLoadInt(Of(owner));
}

bool RideKey::LoadBool(const engine::Component& owner) {
    return Serializer::OnLoadBool(Of(owner));
}

void RideKey::Save(const engine::Component& owner, int value) {
    Serializer::OnSave(Of(owner), value);
}

void RideKey::Save(const engine::Component& owner, bool value) {
    Serializer::OnSave(Of(owner), value);
}

CameraController* RideSteps::Camera() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->GetComponent<CameraController>() : nullptr;
}

void RideSteps::Shot(engine::GameObject* viewpoint, E_CameraTransitions transition, float seconds) {
    if (CameraController* camera = Camera(); camera && viewpoint)
        camera->OnToggleFixedCinematic(viewpoint, transition, seconds);
}

void RideSteps::EndShot() {
    // A null viewpoint is how the controller is told to leave the fixed shot; Shot refuses one, so
    // ending needs its own call.
    if (CameraController* camera = Camera())
        camera->OnToggleFixedCinematic(nullptr, E_CameraTransitions::None, 0.0f);
}

void RideSteps::Seat(engine::GameObject* seat) {
    hub::OnEnableCinematicEvent(seat);
}

void RideSteps::Release(engine::GameObject* seat) {
    hub::OnDisableCinematicEvent(seat);
}

} // namespace brisal
