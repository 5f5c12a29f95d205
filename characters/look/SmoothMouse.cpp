#include "characters/look/SmoothMouse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Mathf.h"
#include "engine/math/QuaternionMath.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace brisal {

ENGINE_REGISTER_COMPONENT(SmoothMouse)

void SmoothMouse::Reflect(engine::TypeBuilder<SmoothMouse>& t) {
    ENGINE_FIELD(axes);
    ENGINE_FIELD(sensitivityX);
    ENGINE_FIELD(sensitivityY);
    ENGINE_FIELD(minimumX);
    ENGINE_FIELD(maximumX);
    ENGINE_FIELD(minimumY);
    ENGINE_FIELD(maximumY);
    ENGINE_FIELD(frameCounter);
}

float SmoothMouse::ClampAngle(float angle, float min, float max) {
    angle = std::fmod(angle, 360.0f);
    return engine::Mathf::Clamp(angle, min, max);
}

void SmoothMouse::Start() {
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->SetFreezeRotation(true);
    originalRotation = transform()->localRotation();
    rotArrayX.reserve(static_cast<size_t>(std::max(frameCounter, 1)));
    rotArrayY.reserve(static_cast<size_t>(std::max(frameCounter, 1)));
}

float SmoothMouse::Average(std::vector<float>& list, float value) const {
    list.push_back(value);
    if (static_cast<int>(list.size()) >= frameCounter)
        list.erase(list.begin());
    float sum = 0.0f;
    for (float v : list)
        sum += v;
    return list.empty() ? 0.0f : sum / static_cast<float>(list.size());
}

void SmoothMouse::Update() {
    if (engine::Input::GetKey(engine::KeyCode::Space))
        transform()->Translate(engine::Vector3(0.0f, 5.0f, 0.0f));
    engine::Quaternion turn = engine::QuaternionMath::Identity();
    if (axes != RotationAxes::MouseY) {
        rotationX += engine::Input::GetAxis("Mouse X") * sensitivityX;
        rotAverageX = ClampAngle(Average(rotArrayX, rotationX), minimumX, maximumX);
        turn = turn * engine::QuaternionMath::AngleAxis(rotAverageX, engine::Vector3(0.0f, 1.0f, 0.0f));
    }
    if (axes != RotationAxes::MouseX) {
        rotationY += engine::Input::GetAxis("Mouse Y") * sensitivityY;
        rotAverageY = ClampAngle(Average(rotArrayY, rotationY), minimumY, maximumY);
        turn = turn * engine::QuaternionMath::AngleAxis(rotAverageY, engine::Vector3(-1.0f, 0.0f, 0.0f));
    }
    transform()->SetLocalRotation(originalRotation * turn);
}

} // namespace brisal
