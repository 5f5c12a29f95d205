#pragma once
// A free mouse-look for a camera object (scene data only): the mouse turns it, averaged over the
// last frames, within the axis limits; Space lifts it.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/math/Types.h"

#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
} // namespace engine

namespace brisal {

ENGINE_ENUM(RotationAxes, MouseXAndY = 0, MouseX = 1, MouseY = 2)

class SmoothMouse : public engine::Behaviour {
    ENGINE_COMPONENT(SmoothMouse, engine::Behaviour)
public:
    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    float rotationX = 0.0f;
    float rotationY = 0.0f;
    /// The latest accumulated angles, oldest first.
    std::vector<float> rotArrayX;
    std::vector<float> rotArrayY;
    float rotAverageX = 0.0f;
    float rotAverageY = 0.0f;
    /// A list that reaches this many entries drops its oldest.
    int frameCounter = 20;
    engine::Quaternion originalRotation{1.0f, 0.0f, 0.0f, 0.0f};

    static void Reflect(engine::TypeBuilder<SmoothMouse>& t);

    /// `angle` modulo 360, then clamped to min..max.
    static float ClampAngle(float angle, float min, float max);

protected:
    void Start() override;
    void Update() override;

private:
    /// Appends `value`, drops the oldest once the list is full, and returns the average.
    float Average(std::vector<float>& list, float value) const;
};

} // namespace brisal
