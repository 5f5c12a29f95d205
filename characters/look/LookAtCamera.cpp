/*
 * Four independent components that set their own object's transform, with no state shared between
 * them. They differ mainly in when they act: at creation, at the first frame, each frame, or about
 * once a second.
 */
#include "characters/look/LookAtCamera.h"

#include "characters/hub/CharactersManager.h"
#include "characters/hub/ReduzeLocations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/QuaternionMath.h"
#include "engine/render/Camera.h"

namespace brisal {

ENGINE_REGISTER_COMPONENT(LookAtCamera)
ENGINE_REGISTER_COMPONENT(LookDown)
ENGINE_REGISTER_COMPONENT(PositionLookUp)
ENGINE_REGISTER_COMPONENT(AutoLookAtReduze)

void LookAtCamera::Reflect(engine::TypeBuilder<LookAtCamera>& t) {
    ENGINE_FIELD(lookAtCamera);
    ENGINE_FIELD(lookOnlyOnAwake);
}

void LookAtCamera::Start() {
    // Looked up only here, so without a main camera at this moment the object does not turn until
    // lookAtCamera is set.
    if (!lookAtCamera)
        lookAtCamera = engine::Camera::main();
    if (lookOnlyOnAwake)
        Face();
}

void LookAtCamera::Update() {
    if (!lookOnlyOnAwake)
        Face();
}

void LookAtCamera::Face() {
    if (lookAtCamera)
        transform()->LookAt(lookAtCamera->transform()->position());
}

void LookDown::Reflect(engine::TypeBuilder<LookDown>&) {}

void LookDown::Awake() {
    startingRotation = transform()->rotation();
}

// Runs after the frame's Update calls, so turns the parent made there are undone in the same
// frame.
void LookDown::LateUpdate() {
    transform()->SetRotation(startingRotation);
}

void PositionLookUp::Reflect(engine::TypeBuilder<PositionLookUp>&) {}

void PositionLookUp::Awake() {
    // Done once at creation, from the world angles: pitch and roll become 0 and later turns are
    // not corrected.
    transform()->SetRotation(engine::QuaternionMath::Euler(0.0f, transform()->eulerAngles().y, 0.0f));
}

void AutoLookAtReduze::Reflect(engine::TypeBuilder<AutoLookAtReduze>&) {}

void AutoLookAtReduze::Update() {
    currentUpdateFreq += engine::Time::deltaTime();
    if (currentUpdateFreq <= 1.0f)
        return;
    // Restarts even when the head is not available, so the next try is again more than a second
    // away.
    currentUpdateFreq = 0.0f;
    const CharactersManager* hub = CharactersManager::Instance.Get();
    // Copies only the head's position; the rotation stays as it is.
    if (hub && hub->ReduzeLocation && hub->ReduzeLocation->Head)
        transform()->SetPosition(hub->ReduzeLocation->Head->transform()->position());
}

} // namespace brisal
